// Loading templates and single parts into a document that has no viewer (no display needed).
#include "app/ifcbrowserdoc.h"

#include "parametric/bujea.h"
#include "shell/parametertable.h"
#include "parametric/template.h"
#include "shell/messagebox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::string kTemplates = std::string(ZORV_FIXTURES) + "/templates";
const std::string kParts = std::string(ZORV_FIXTURES) + "/parts";

// A document that no framework made: it stays alive until the test ends.
struct HeadlessDoc {
    CQerdIfcBrowserDoc doc{Handle(Graphic3d_GraphicDriver)()};
    HeadlessDoc() { doc.m_bAutoDelete = FALSE; }
};

bool HasMember(const CTemplate& tpl, const char* name)
{
    void* found = nullptr;
    return tpl.GetMembers().Lookup(CStringA(name), found) && found;
}

bool HasTable(CQerdIfcBrowserDoc& doc, const char* name)
{
    void* found = nullptr;
    return doc.GetParameterTables() && doc.GetParameterTables()->Lookup(CStringA(name), found) && found;
}

} // namespace

TEST(LoadTemplate, AssemblyTemplateFillsTheTemplateAndItsTable)
{
    HeadlessDoc h;
    MessageBoxRecorder boxes;
    ASSERT_TRUE(h.doc.LoadTemplate(kTemplates.c_str(), "assembly.xml"));
    ASSERT_NE(h.doc.GetTemplate(), nullptr);
    EXPECT_FALSE(h.doc.GetTemplate()->IsEmpty());
    EXPECT_TRUE(HasMember(*h.doc.GetTemplate(), "Post1"));
    EXPECT_FALSE(HasMember(*h.doc.GetTemplate(), "assembly")); // not taken as a part
    EXPECT_TRUE(HasTable(h.doc, "assembly.xml"));
    EXPECT_EQ(h.doc.GetTemplate()->GetName().Str(), "assembly.xml");
}

TEST(LoadTemplate, SampleTemplateBesideTheProgram)
{
    const std::string folder = std::string(ZORV_SOURCE_DIR) + "/data/Sample/01_zud";
    if (!std::filesystem::exists(folder + "/01_Template.xml")) GTEST_SKIP() << "no sample template";
    HeadlessDoc h;
    MessageBoxRecorder boxes;
    ASSERT_TRUE(h.doc.LoadTemplate(folder.c_str(), "01_Template.xml"));
    EXPECT_FALSE(h.doc.GetTemplate()->IsEmpty());
    EXPECT_FALSE(HasMember(*h.doc.GetTemplate(), "01_Template"));
    EXPECT_TRUE(HasTable(h.doc, "01_Template.xml"));
}

TEST(LoadTemplate, SinglePartBecomesOneMemberNamedAfterTheFile)
{
    HeadlessDoc h;
    MessageBoxRecorder boxes;
    ASSERT_TRUE(h.doc.LoadTemplate(kTemplates.c_str(), "post.xml"));
    const CTemplate& tpl = *h.doc.GetTemplate();
    EXPECT_EQ(tpl.GetMembers().GetCount(), 1);
    ASSERT_TRUE(HasMember(tpl, "post"));
    void* found = nullptr;
    tpl.GetMembers().Lookup(CStringA("post"), found);
    auto* member = static_cast<CBuJea*>(found);
    EXPECT_TRUE(member->HasCommands());
    // The part's parameters went into the table entered under the file name.
    ASSERT_TRUE(HasTable(h.doc, "post.xml"));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(LoadTemplate, PartTextFileIsLoadedAsAPartWithoutBeingReadAsXml)
{
    HeadlessDoc h;
    MessageBoxRecorder boxes;
    ASSERT_TRUE(h.doc.LoadTemplate(kParts.c_str(), "filepath_only.ifc"));
    ASSERT_TRUE(HasMember(*h.doc.GetTemplate(), "filepath_only"));
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes().front().text;
}

TEST(LoadTemplate, UnreadableFileGivesOneMessageAndEntersNothing)
{
    const char* files[] = {"broken.xml", "missing.xml"};
    for (const char* file : files) {
        HeadlessDoc h;
        MessageBoxRecorder boxes;
        EXPECT_FALSE(h.doc.LoadTemplate(kTemplates.c_str(), file)) << file;
        EXPECT_EQ(boxes.Boxes().size(), 1u) << file;
        ASSERT_NE(h.doc.GetTemplate(), nullptr);
        EXPECT_TRUE(h.doc.GetTemplate()->IsEmpty()) << file;
        EXPECT_FALSE(HasTable(h.doc, file)) << file;
    }
}

TEST(LoadTemplate, SameFileNameTwiceReplacesTheTableEntry)
{
    HeadlessDoc h;
    MessageBoxRecorder boxes;
    ASSERT_TRUE(h.doc.LoadTemplate(kTemplates.c_str(), "post.xml"));
    void* first = nullptr;
    h.doc.GetParameterTables()->Lookup(CStringA("post.xml"), first);
    ASSERT_TRUE(h.doc.LoadTemplate(kTemplates.c_str(), "post.xml"));
    void* second = nullptr;
    h.doc.GetParameterTables()->Lookup(CStringA("post.xml"), second);
    EXPECT_NE(first, second);
    EXPECT_EQ(h.doc.GetParameterTables()->GetCount(), 1);
}

TEST(OpenDocument, FilePathLineLoadsTheNamedTemplateFromTheFilesFolder)
{
    const auto dir = std::filesystem::temp_directory_path() / "quenlo_view_open";
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(kTemplates + "/post.xml", dir / "post.xml",
                               std::filesystem::copy_options::overwrite_existing);
    const auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    };
    std::string early = "ISO-10303-21;\r\nHEADER;\r\nFILE_DESCRIPTION(('FILEPATH','post.xml'),'2;1');\r\n";
    std::string late;
    for (int i = 0; i < 100; ++i) late += "/* filler */\n";
    late += "FILEPATH, 'post.xml'\n";

    {
        HeadlessDoc h;
        MessageBoxRecorder boxes;
        ASSERT_TRUE(h.doc.OnOpenDocument(write("early.ifc", early).c_str()));
        ASSERT_NE(h.doc.GetTemplate(), nullptr);
        EXPECT_TRUE(HasMember(*h.doc.GetTemplate(), "post"));
        EXPECT_EQ(h.doc.GetPath().Str(), (dir / "early.ifc").string());
    }
    {
        HeadlessDoc h;
        MessageBoxRecorder boxes;
        ASSERT_TRUE(h.doc.OnOpenDocument(write("late.ifc", late).c_str()));
        EXPECT_EQ(h.doc.GetTemplate(), nullptr);
    }
    std::filesystem::remove_all(dir);
}

TEST(OpenDocument, ConnectionPointsResolveAgainstTheDocumentsTemplate)
{
    HeadlessDoc h;
    const auto none = h.doc.ResolveConnectionPoint("Model\\P1");
    ASSERT_TRUE(none.has_value());
    EXPECT_DOUBLE_EQ(none->x, 0.0);
}
