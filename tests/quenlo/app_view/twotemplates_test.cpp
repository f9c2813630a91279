// A document that reads several template files into its one template, and opening a template
// or part file as a document (no display needed).
#include "app/ifcbrowserdoc.h"
#include "app/panes/propertygridxml.h"

#include "parametric/template.h"
#include "shell/messagebox.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <TopoDS_Shape.hxx>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

const std::string kSampleFolder = std::string(ZORV_SOURCE_DIR) + "/data/Sample/01_zud";
const char* const kStructure = "01_GUJO_Template.xml";
const char* const kElevation = "01_IBMYEON_Template.xml";

struct HeadlessDoc {
    CQerdIfcBrowserDoc doc{Handle(Graphic3d_GraphicDriver)()};
    HeadlessDoc() { doc.m_bAutoDelete = FALSE; }
};

// xmin, ymin, zmin, xmax, ymax, zmax of what the document's template shows.
std::array<double, 6> Box(const CTemplate& tpl)
{
    std::vector<TopoDS_Shape> shapes;
    tpl.CollectShapes(shapes);
    Bnd_Box box;
    for (const TopoDS_Shape& shape : shapes)
        if (!shape.IsNull()) BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
    std::array<double, 6> b{};
    if (!box.IsVoid()) box.Get(b[0], b[1], b[2], b[3], b[4], b[5]);
    return b;
}

std::array<double, 6> Union(const std::array<double, 6>& a, const std::array<double, 6>& b)
{
    return {std::min(a[0], b[0]), std::min(a[1], b[1]), std::min(a[2], b[2]),
            std::max(a[3], b[3]), std::max(a[4], b[4]), std::max(a[5], b[5])};
}

void ExpectBoxNear(const std::array<double, 6>& actual, const std::array<double, 6>& expected)
{
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(actual[i], expected[i], 1.0) << "coordinate " << i;
}

// The property grid's road for an edit of `name` to `text`: every table checks it, then every
// table is committed and the document's template updated with it; the template is built again.
bool Edit(CQerdIfcBrowserDoc& doc, const char* name, const char* text)
{
    if (!CPropertyGridXML::ApplyToTables(doc.GetParameterTables(), doc.GetTemplate(), name, text)) return false;
    doc.GetTemplate()->Build(nullptr);
    return true;
}

// The box of `file` loaded alone, built, and edited as given (no edit when `name` is null).
std::array<double, 6> AloneBox(const char* file, const char* name, const char* text)
{
    HeadlessDoc h;
    EXPECT_TRUE(h.doc.LoadTemplate(kSampleFolder.c_str(), file));
    h.doc.GetTemplate()->Build(nullptr);
    if (name) {
        EXPECT_TRUE(Edit(h.doc, name, text));
    }
    return Box(*h.doc.GetTemplate());
}

} // namespace

TEST(TwoTemplates, AnEditUpdatesEachTemplatesMembersAgainstTheirOwnTable)
{
    MessageBoxRecorder boxes;
    const auto before = Union(AloneBox(kStructure, nullptr, nullptr), AloneBox(kElevation, nullptr, nullptr));
    const auto edited = Union(AloneBox(kStructure, "칸너비", "3000"), AloneBox(kElevation, "칸너비", "3000"));
    ASSERT_TRUE(boxes.Boxes().empty()) << boxes.Texts().front();
    // The edit widens the structure: the reference is not the unedited house.
    ASSERT_GT(edited[3] - before[3], 1000.0);

    HeadlessDoc h;
    ASSERT_TRUE(h.doc.LoadTemplate(kSampleFolder.c_str(), kStructure));
    ASSERT_TRUE(h.doc.LoadTemplate(kSampleFolder.c_str(), kElevation));
    ASSERT_EQ(h.doc.GetParameterTables()->GetCount(), 2);
    CTemplate& tpl = *h.doc.GetTemplate();
    tpl.Build(nullptr);
    ExpectBoxNear(Box(tpl), before);

    ASSERT_TRUE(Edit(h.doc, "칸너비", "3000"));
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes().size() << " message boxes, the first: "
                                       << boxes.Texts().front();
    ExpectBoxNear(Box(tpl), edited);

    // Out of range: refused by the table that has it, and nothing moves.
    EXPECT_FALSE(Edit(h.doc, "칸너비", "9000"));
    ExpectBoxNear(Box(tpl), edited);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(TwoTemplates, EveryChildKeepsTheTableOfTheFileItCameFrom)
{
    MessageBoxRecorder boxes;
    HeadlessDoc h;
    ASSERT_TRUE(h.doc.LoadTemplate(kSampleFolder.c_str(), kStructure));
    ASSERT_TRUE(h.doc.LoadTemplate(kSampleFolder.c_str(), kElevation));
    void* structureTable = nullptr;
    void* elevationTable = nullptr;
    ASSERT_TRUE(h.doc.GetParameterTables()->Lookup(CStringA(kStructure), structureTable));
    ASSERT_TRUE(h.doc.GetParameterTables()->Lookup(CStringA(kElevation), elevationTable));
    const CTemplate& tpl = *h.doc.GetTemplate();
    int fromStructure = 0;
    int fromElevation = 0;
    for (const CMapStringToPtr* map : {&tpl.GetMembers(), &tpl.GetArrays(), &tpl.GetRotations()}) {
        for (const auto& entry : *map) {
            const void* table = tpl.GetChildTable(entry.value);
            EXPECT_TRUE(table == structureTable || table == elevationTable) << entry.key.GetString();
            fromStructure += table == structureTable;
            fromElevation += table == elevationTable;
        }
    }
    EXPECT_GT(fromStructure, 0);
    EXPECT_GT(fromElevation, 0);
}

TEST(OpenTemplateFile, ATemplateOrPartXmlOpensAsTheTemplate)
{
    const std::string fixtures = std::string(ZORV_FIXTURES) + "/templates";
    for (const char* file : {"01_Template.xml", "01_GUJO_Template.xml"}) {
        SCOPED_TRACE(file);
        MessageBoxRecorder boxes;
        HeadlessDoc h;
        ASSERT_TRUE(h.doc.OnOpenDocument((kSampleFolder + "/" + file).c_str()));
        EXPECT_TRUE(boxes.Boxes().empty());
        ASSERT_NE(h.doc.GetTemplate(), nullptr);
        EXPECT_FALSE(h.doc.GetTemplate()->IsEmpty());
        EXPECT_EQ(h.doc.GetTemplate()->GetName().Str(), file);
    }
    // A part file opens as one member named after it; a file that is no template is refused
    // with one message.
    {
        MessageBoxRecorder boxes;
        HeadlessDoc h;
        ASSERT_TRUE(h.doc.OnOpenDocument((fixtures + "/post.xml").c_str()));
        EXPECT_EQ(h.doc.GetTemplate()->GetMembers().GetCount(), 1);
        EXPECT_TRUE(boxes.Boxes().empty());
    }
    {
        MessageBoxRecorder boxes;
        HeadlessDoc h;
        EXPECT_FALSE(h.doc.OnOpenDocument((fixtures + "/broken.xml").c_str()));
        EXPECT_EQ(boxes.Boxes().size(), 1u);
    }
}

TEST(OpenTemplateFile, OnlyXmlFilesAreTemplateFiles)
{
    EXPECT_TRUE(CQerdIfcBrowserDoc::IsTemplateFilePath("a/b/01_Template.xml"));
    EXPECT_TRUE(CQerdIfcBrowserDoc::IsTemplateFilePath("PART.XML"));
    EXPECT_FALSE(CQerdIfcBrowserDoc::IsTemplateFilePath("house.ifc"));
    EXPECT_FALSE(CQerdIfcBrowserDoc::IsTemplateFilePath("house.xml.ifc"));
    EXPECT_FALSE(CQerdIfcBrowserDoc::IsTemplateFilePath("xml"));
}
