// Loading templates and single parts into a document that has no viewer (no display needed).
#include "app/ifcbrowserdoc.h"
#include "app/panes/propertygridxml.h"
#include "support/testtempdir.h"

#include "parametric/bujea.h"
#include "shell/parametertable.h"
#include "parametric/template.h"
#include "shell/messagebox.h"
#include "shell/zorvlogwriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Templates and bare parts lie in separate fixture folders; LoadTemplate takes the folder and the
// file name as two arguments.
const std::string kTemplateFolder = std::string(ZORV_FIXTURES) + "/templates";
const std::string kParts = std::string(ZORV_FIXTURES) + "/parts";

// A document that no framework made: it stays alive until the test ends.
struct HeadlessTemplateDoc {
    CQerdIfcBrowserDoc doc{Handle(Graphic3d_GraphicDriver)()};
    HeadlessTemplateDoc() { doc.m_bAutoDelete = FALSE; }
};

// True only when the name is entered and its pointer is not null, so an empty entry counts as
// missing. Members are keyed without the extension: post.xml gives "post".
bool HasMember(const CTemplate& tpl, const char* name)
{
    void* found = nullptr;
    return tpl.GetMembers().Lookup(CStringA(name), found) && found;
}

// A document without a table map has no table, so the null check comes first. Unlike members,
// tables are keyed by the full file name, such as "post.xml".
bool HasTable(CQerdIfcBrowserDoc& doc, const char* name)
{
    void* found = nullptr;
    return doc.GetParameterTables() && doc.GetParameterTables()->Lookup(CStringA(name), found) && found;
}

} // namespace

// A template that places parts must yield those parts as members under their own names, while its
// parameters go into one table under the file name.
TEST(LoadTemplate, AssemblyTemplateFillsTheTemplateAndItsTable)
{
    HeadlessTemplateDoc h;
    MessageBoxRecorder boxes;
    ASSERT_TRUE(h.doc.LoadTemplate(kTemplateFolder.c_str(), "assembly.xml"));
    ASSERT_NE(h.doc.GetTemplate(), nullptr);
    EXPECT_FALSE(h.doc.GetTemplate()->IsEmpty());
    EXPECT_TRUE(HasMember(*h.doc.GetTemplate(), "Post1"));
    EXPECT_FALSE(HasMember(*h.doc.GetTemplate(), "assembly")); // not taken as a part
    EXPECT_TRUE(HasTable(h.doc, "assembly.xml"));
    EXPECT_EQ(h.doc.GetTemplate()->GetName().Str(), "assembly.xml");
}

TEST(LoadTemplate, SampleTemplateBesideTheProgram)
{
    // The sample data is looked up in the source tree and may be absent; the test is then skipped,
    // not failed.
    const std::string folder = std::string(ZORV_SOURCE_DIR) + "/data/Sample/01_zud";
    if (!std::filesystem::exists(folder + "/01_Template.xml")) GTEST_SKIP() << "no sample template";
    HeadlessTemplateDoc h;
    MessageBoxRecorder boxes;
    ASSERT_TRUE(h.doc.LoadTemplate(folder.c_str(), "01_Template.xml"));
    EXPECT_FALSE(h.doc.GetTemplate()->IsEmpty());
    EXPECT_FALSE(HasMember(*h.doc.GetTemplate(), "01_Template"));
    EXPECT_TRUE(HasTable(h.doc, "01_Template.xml"));
}

TEST(LoadTemplate, SinglePartBecomesOneMemberNamedAfterTheFile)
{
    HeadlessTemplateDoc h;
    MessageBoxRecorder boxes;
    ASSERT_TRUE(h.doc.LoadTemplate(kTemplateFolder.c_str(), "post.xml"));
    const CTemplate& tpl = *h.doc.GetTemplate();
    EXPECT_EQ(tpl.GetMembers().GetCount(), 1);
    ASSERT_TRUE(HasMember(tpl, "post"));
    // The map holds untyped pointers, so the cast below is valid only while CBuJea objects are
    // what gets entered. The assertion above has already ruled out a null entry.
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
    HeadlessTemplateDoc h;
    MessageBoxRecorder boxes;
    ASSERT_TRUE(h.doc.LoadTemplate(kParts.c_str(), "filepath_only.ifc"));
    ASSERT_TRUE(HasMember(*h.doc.GetTemplate(), "filepath_only"));
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes().front().text;
}

// A file that cannot be read, and a template that makes more parts than one may, give one
// message and change nothing: a document that held a template keeps it as it was.
TEST(LoadTemplate, UnreadableFileGivesOneMessageAndEntersNothing)
{
    // Each file is tried twice: on a fresh document, which must stay empty, and on one that
    // already holds assembly.xml, which must not change.
    const char* files[] = {"broken.xml", "missing.xml", "parts_fan_0.xml", "parts_array.xml"};
    for (const char* file : files) {
        HeadlessTemplateDoc h;
        MessageBoxRecorder boxes;
        EXPECT_FALSE(h.doc.LoadTemplate(kTemplateFolder.c_str(), file)) << file;
        EXPECT_EQ(boxes.Boxes().size(), 1u) << file;
        // After a failed first load the document has a template object, but an empty one. Callers
        // must test IsEmpty() and not just the pointer.
        ASSERT_NE(h.doc.GetTemplate(), nullptr);
        EXPECT_TRUE(h.doc.GetTemplate()->IsEmpty()) << file;
        EXPECT_FALSE(HasTable(h.doc, file)) << file;

        HeadlessTemplateDoc held;
        ASSERT_TRUE(held.doc.LoadTemplate(kTemplateFolder.c_str(), "assembly.xml"));
        // The counts are taken before the failing load, so a member or table entered and left
        // behind by a half-finished load would show as a difference.
        const int members = held.doc.GetTemplate()->GetMembers().GetCount();
        const int tables = held.doc.GetParameterTables()->GetCount();
        EXPECT_FALSE(held.doc.LoadTemplate(kTemplateFolder.c_str(), file)) << file;
        EXPECT_EQ(held.doc.GetTemplate()->GetName().Str(), "assembly.xml") << file;
        EXPECT_EQ(held.doc.GetTemplate()->GetMembers().GetCount(), members) << file;
        EXPECT_EQ(held.doc.GetParameterTables()->GetCount(), tables) << file;
        EXPECT_FALSE(HasTable(held.doc, file)) << file;
    }
}

TEST(LoadTemplate, SameFileNameTwiceReplacesTheTableEntry)
{
    HeadlessTemplateDoc h;
    MessageBoxRecorder boxes;
    ASSERT_TRUE(h.doc.LoadTemplate(kTemplateFolder.c_str(), "post.xml"));
    // Kept only as an address to compare with the second one. It must not be followed after the
    // reload, since the entry it came from has been replaced.
    void* first = nullptr;
    h.doc.GetParameterTables()->Lookup(CStringA("post.xml"), first);
    ASSERT_TRUE(h.doc.LoadTemplate(kTemplateFolder.c_str(), "post.xml"));
    void* second = nullptr;
    h.doc.GetParameterTables()->Lookup(CStringA("post.xml"), second);
    EXPECT_NE(first, second);
    // One entry after two loads: the file name is the key, so the second load overwrites and does
    // not add.
    EXPECT_EQ(h.doc.GetParameterTables()->GetCount(), 1);
}

TEST(OpenDocument, FilePathLineLoadsTheNamedTemplateFromTheFilesFolder)
{
    const auto dir = zorvtest::TempDir() / "quenlo_view_open";
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(kTemplateFolder + "/post.xml", dir / "post.xml",
                               std::filesystem::copy_options::overwrite_existing);
    // Binary mode keeps the CR LF ends as written. The stream is a temporary, so the file is
    // closed before its path is returned for opening.
    const auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    };
    // The word stands on the third line, inside a header record. The first comma follows
    // 'FILEPATH', and the next quoted text, post.xml, is the name; the later '2;1' plays no part.
    std::string early = "ISO-10303-21;\r\nHEADER;\r\nFILE_DESCRIPTION(('FILEPATH','post.xml'),'2;1');\r\n";
    std::string late;
    for (int i = 0; i < 100; ++i) late += "/* filler */\n";
    late += "FILEPATH, 'post.xml'\n";

    {
        HeadlessTemplateDoc h;
        MessageBoxRecorder boxes;
        ASSERT_TRUE(h.doc.OnOpenDocument(write("early.ifc", early).c_str()));
        ASSERT_NE(h.doc.GetTemplate(), nullptr);
        EXPECT_TRUE(HasMember(*h.doc.GetTemplate(), "post"));
        EXPECT_EQ(h.doc.GetPath().Str(), (dir / "early.ifc").string());
    }
    {
        HeadlessTemplateDoc h;
        MessageBoxRecorder boxes;
        ASSERT_TRUE(h.doc.OnOpenDocument(write("late.ifc", late).c_str()));
        EXPECT_EQ(h.doc.GetTemplate(), nullptr);
    }
    std::filesystem::remove_all(dir);
}

TEST(OpenDocument, ConnectionPointsResolveAgainstTheDocumentsTemplate)
{
    HeadlessTemplateDoc h;
    // With no template loaded the answer is still a value, with x at 0, and not an empty optional.
    // The C++ escape makes the path Model\P1.
    const auto none = h.doc.ResolveConnectionPoint("Model\\P1");
    ASSERT_TRUE(none.has_value());
    EXPECT_DOUBLE_EQ(none->x, 0.0);
}

// What the elements of the files hold wrongly is reported as the parameters' faults are: in the
// log and, together, in one error view once the template is loaded. An expression that uses a
// faulty parameter is not told again.
TEST(LoadTemplate, FaultsOfTheElementsAreReportedWithTheParameterFaults)
{
    HeadlessTemplateDoc h;
    MessageBoxRecorder boxes;
    // One inner list per call of the handler, so the outer size tells how often the view was
    // opened and the inner one what it showed.
    std::vector<std::vector<std::string>> views;
    CPropertyGridXML::ErrorViewHandler previous =
        CPropertyGridXML::SetErrorViewHandler([&](const std::vector<std::string>& m) { views.push_back(m); });
    ZorvLogWriter::GetInstance()->StartCollecting();
    // The log writer is shared by the whole process. This mark lets the check below count only the
    // messages this load adds.
    const std::size_t logged = ZorvLogWriter::GetInstance()->GetMessages().size();
    ASSERT_TRUE(h.doc.LoadTemplate(kTemplateFolder.c_str(), "faulty_elements.xml"));
    CPropertyGridXML::SetErrorViewHandler(std::move(previous));
    // Compared as a whole, so order counts too: the parameter's fault comes first, then wrongly
    // written values, then expressions that fail when calculated. BAY is 2000 here, so 0-BAY gives
    // the -2000 in the last line, and H-H is 0 whatever H is.
    const std::vector<std::string> want = {
        "[BAD = BAY/0] divides by zero",
        "[faulty_elements.xml] INSERT number 1 has no name (result_object_name)",
        "[faulty_elements.xml] INSERT \"NoPart\" names no part (selected_part): it shows nothing",
        "[faulty_elements.xml] MODIFY_ARRAY \"Negative\": its column count -3 is below zero: no copies are made",
        "[faulty_elements.xml] MODIFY_ARRAY \"NotANumber\": its row count \"NaN\" is no number: no copies are made",
        "[post_bad_depth.xml] SOLID_Create_Protrusion_Extrude \"Body\"/end_depth = H/(H-H): divides by zero",
        "[faulty_elements.xml] INSERT \"Div\"/point/x = BAY/0: divides by zero",
        "[faulty_elements.xml] MODIFY_ARRAY \"Shrinking\"/column = 0-BAY: is below zero (-2000)",
    };
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0], want);
    // A name that is no parameter is logged only: the element keeps its written value.
    std::vector<std::string> toLog = want;
    toLog.push_back("[faulty_elements.xml] INSERT \"Div\"/point/y = NOPE*2: cannot be calculated: NOPE is no parameter");
    const std::vector<std::string> all = ZorvLogWriter::GetInstance()->GetMessages();
    // Each of the nine messages, the eight shown and the one logged only, must appear exactly once
    // after the mark. Their order in the log and further messages are not checked.
    for (const std::string& message : toLog)
        EXPECT_EQ(std::count(all.begin() + static_cast<std::ptrdiff_t>(logged), all.end(), message), 1) << message;
    // These faults do not stop the load: it returns true and opens no message box, unlike a file
    // that cannot be read.
    EXPECT_TRUE(boxes.Boxes().empty());

    // A sound template reports nothing.
    HeadlessTemplateDoc sound;
    // Empties the record of the first load, so that anything found below comes from the sound
    // template alone.
    views.clear();
    previous = CPropertyGridXML::SetErrorViewHandler([&](const std::vector<std::string>& m) { views.push_back(m); });
    ASSERT_TRUE(sound.doc.LoadTemplate(kTemplateFolder.c_str(), "assembly.xml"));
    CPropertyGridXML::SetErrorViewHandler(std::move(previous));
    EXPECT_TRUE(views.empty()) << testing::PrintToString(views);
}

// The sample templates beside the program hold no fault.
TEST(LoadTemplate, SampleTemplatesHoldNoFault)
{
    const std::string folder = std::string(ZORV_SOURCE_DIR) + "/data/Sample/01_zud";
    // Only the first file is looked for; once it exists the other four are expected beside it, and
    // a missing one fails the test.
    if (!std::filesystem::exists(folder + "/01_Template.xml")) GTEST_SKIP() << "no sample template";
    for (const char* file : {"01_Template.xml", "01_GUJO_Template.xml", "01_IBMYEON_Template.xml",
                             "01_PYEONGMYEON_Template.xml", "01_SEOKKARAE_Template.xml"}) {
        SCOPED_TRACE(file);
        HeadlessTemplateDoc h;
        MessageBoxRecorder boxes;
        std::vector<std::string> shown;
        // The handler is shared by the process and holds a reference to this pass's list, so the
        // previous one must be put back before the list goes out of scope.
        CPropertyGridXML::ErrorViewHandler previous =
            CPropertyGridXML::SetErrorViewHandler([&](const std::vector<std::string>& m) { shown = m; });
        // A check that does not end the test, so a failed load still reaches the line that
        // restores the handler, and the remaining files are tried.
        EXPECT_TRUE(h.doc.LoadTemplate(folder.c_str(), file));
        CPropertyGridXML::SetErrorViewHandler(std::move(previous));
        EXPECT_TRUE(shown.empty()) << testing::PrintToString(shown);
        EXPECT_TRUE(boxes.Boxes().empty());
    }
}
