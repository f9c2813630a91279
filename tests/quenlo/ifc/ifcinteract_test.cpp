#include "ifcmodeltesthelpers.h"
#include "placedproducts.h"
#include "shapemeasures.h"
#include "support/testtempdir.h"

#include "ifcengine/ifcengine.h"
#include "ifc/ifcrelcontainedinspatialstructure.h"
#include "shell/parametertable.h"
#include "msxml/msxml6.h"
#include "shell/messagebox.h"
#include "shell/zorvlogwriter.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdlib.h>

using modeltest::DumpTree;
using modeltest::Fixture;
using modeltest::OpenModel;

namespace {

// The child nodes of <r>...</r> around `inner` (the nodes keep their document alive).
IXMLDOMNodeListPtr Inner(const std::string& inner)
{
    auto document = std::make_shared<IXMLDOMDocument2>();
    if (!document->loadXML("<r>" + inner + "</r>") || !document->documentElement())
        return nullptr;
    return document->documentElement()->childNodes();
}

} // namespace

TEST(IfcInteract, ConstructedEmpty)
{
    CIfcInteract model;
    EXPECT_EQ(model.GetModel(), 0);
    EXPECT_TRUE(model.GetProjects().empty());
    EXPECT_DOUBLE_EQ(model.GetScale().x, 1.0);
    EXPECT_DOUBLE_EQ(model.GetScale().y, 1.0);
    EXPECT_DOUBLE_EQ(model.GetScale().z, 1.0);
    EXPECT_DOUBLE_EQ(model.GetReferenceDirection().x, 1.0);
    EXPECT_DOUBLE_EQ(model.GetRotationAxis().z, 1.0);
    EXPECT_DOUBLE_EQ(model.GetRotationAngle(), 0.0);
    // No default scale expression: templates without a parameter H keep working.
    for (const CStringA& expression : model.GetScaleExpressions())
        EXPECT_TRUE(expression.IsEmpty());
    EXPECT_TRUE(model.GetShape().IsNull());
}

TEST(IfcInteract, FileThatCannotBeOpenedIsReported)
{
    MessageBoxRecorder boxes;
    const auto model = OpenModel("/nonexistent/folder/missing.ifc");
    EXPECT_EQ(model->GetModel(), 0);
    EXPECT_TRUE(model->GetProjects().empty());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("missing.ifc"), std::string::npos);
    CTreeCtrl tree;
    tree.InsertItem("stale");
    model->FillTree(&tree);
    EXPECT_EQ(tree.GetCount(), 0u);
    model->Build(nullptr);
    model->Display(nullptr);
}

TEST(IfcInteract, ReadTellsNobodyOpenTellsTheUser)
{
    // Read may run on a thread of its own: it neither shows a box nor writes the log.
    MessageBoxRecorder boxes;
    ZorvLogWriter::GetInstance()->StartCollecting();
    CIfcInteract model;
    EXPECT_FALSE(model.Read("/nonexistent/folder/missing.ifc"));
    EXPECT_TRUE(model.GetProjects().empty());
    ASSERT_TRUE(model.Read(Fixture("model_building.ifc").c_str()));
    EXPECT_EQ(model.GetProjects().size(), 1u);
    model.MeshForDisplay();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(ZorvLogWriter::GetInstance()->GetMessages().empty());
    // Open says what Read leaves unsaid.
    EXPECT_FALSE(model.Open("/nonexistent/folder/missing.ifc"));
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(ZorvLogWriter::GetInstance()->GetMessages(),
              std::vector<std::string>{"IFC file cannot be opened: /nonexistent/folder/missing.ifc"});
}

TEST(IfcInteract, CorruptFileIsReportedAndLeavesTheModelEmpty)
{
    const std::string path = (zorvtest::TempDir() / "zorv_model_corrupt.ifc").string();
    {
        std::ofstream out(path, std::ios::binary);
        out << "this is not a STEP file \x01\x02\xff";
    }
    MessageBoxRecorder boxes;
    const auto model = OpenModel(path);
    EXPECT_EQ(model->GetModel(), 0);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    std::filesystem::remove(path);
}

TEST(IfcInteract, SecondOpenReplacesTheFirstModel)
{
    MessageBoxRecorder boxes;
    const auto model = OpenModel(Fixture("model_building.ifc"));
    ASSERT_EQ(model->GetProjects().size(), 1u);
    EXPECT_TRUE(model->Open("/nonexistent/other.ifc") == false);
    EXPECT_TRUE(model->GetProjects().empty());
    EXPECT_EQ(model->GetModel(), 0);
    EXPECT_TRUE(model->Open(Fixture("model_building.ifc").c_str()));
    EXPECT_EQ(model->GetProjects().size(), 1u);
    EXPECT_EQ(model->GetElements().size(), 9u);
}

TEST(IfcInteract, ReadsTheSingleBoundingBox)
{
    const auto model = OpenModel(Fixture("model_building.ifc"));
    EXPECT_TRUE(model->HasBoundingBox());
    EXPECT_DOUBLE_EQ(model->GetBoxCorner().x, 10.0);
    EXPECT_DOUBLE_EQ(model->GetBoxCorner().y, 20.0);
    EXPECT_DOUBLE_EQ(model->GetBoxCorner().z, 30.0);
    EXPECT_DOUBLE_EQ(model->GetBoxDimensions()[0], 8000.0);
    EXPECT_DOUBLE_EQ(model->GetBoxDimensions()[1], 4000.0);
    EXPECT_DOUBLE_EQ(model->GetBoxDimensions()[2], 3200.0);
}

TEST(IfcInteract, BuildPlacesAtInsertionPlusBoxCorner)
{
    const auto model = OpenModel(Fixture("model_building.ifc"));
    model->InsertionPoint() = CParamPoint(100.0, 0.0, 0.0);
    model->Build(nullptr);
    const auto column = modeltest::FindElement(*model, "Column 1");
    ASSERT_NE(column, nullptr);
    ASSERT_FALSE(column->GetPresentation().IsNull());
    Bnd_Box box;
    BRepBndLib::AddOptimal(column->GetPresentation()->Shape(), box, false, false);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    EXPECT_NEAR(x0, 4850.0 + 100.0 + 10.0, 1e-3);
    EXPECT_NEAR(y0, -150.0 + 20.0, 1e-3);
    EXPECT_NEAR(z0, 30.0, 1e-3);
    // Elements without a body get no presentation.
    EXPECT_TRUE(modeltest::FindElement(*model, "Stair")->GetPresentation().IsNull());
}

TEST(IfcInteract, BuildArrayMakesOnePresentationPerGridPosition)
{
    const auto model = OpenModel(Fixture("model_building.ifc"));
    const auto column = modeltest::FindElement(*model, "Column 1");
    ASSERT_NE(column, nullptr);
    model->BuildArray(nullptr, 1, 1, 1000.0, 500.0);
    EXPECT_TRUE(column->GetArrayPresentations().empty());
    model->BuildArray(nullptr, 3, 2, 1000.0, 500.0);
    ASSERT_EQ(column->GetArrayPresentations().size(), 5u);
    // Positions relative to the insertion point alone, (0, 0) left out, x outer and y inner.
    const double expected[5][2] = {{0, 500}, {1000, 0}, {1000, 500}, {2000, 0}, {2000, 500}};
    for (std::size_t k = 0; k < 5; ++k) {
        Bnd_Box box;
        BRepBndLib::AddOptimal(column->GetArrayPresentations()[k]->Shape(), box, false, false);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        EXPECT_NEAR(x0, 4850.0 + expected[k][0], 1e-3) << k;
        EXPECT_NEAR(y0, -150.0 + expected[k][1], 1e-3) << k;
    }
    // A new array replaces the copies of the one before.
    model->BuildArray(nullptr, 2, 1, 1000.0, 0.0);
    EXPECT_EQ(column->GetArrayPresentations().size(), 1u);
}

TEST(IfcInteract, TemplateReadersAndUpdate)
{
    MessageBoxRecorder boxes;
    const auto model = OpenModel(Fixture("model_building.ifc"));
    // One comment is skipped before a value; the third value has no attribute.
    EXPECT_TRUE(model->ReadScale(Inner("<x e=\"2*1\">3</x><!--c--><y>4</y><z>5</z>")));
    EXPECT_DOUBLE_EQ(model->GetScale().x, 3.0);
    EXPECT_DOUBLE_EQ(model->GetScale().y, 4.0);
    EXPECT_DOUBLE_EQ(model->GetScale().z, 5.0);
    EXPECT_EQ(model->GetScaleExpressions()[0], CStringA("2*1"));
    EXPECT_TRUE(model->GetScaleExpressions()[2].IsEmpty());

    // Two comments in a row: the second is taken as the value node.
    EXPECT_TRUE(model->ReadRotation(Inner("<a e=\"q\">10</a><!--c--><!--7--><c>30</c>")));
    EXPECT_DOUBLE_EQ(model->GetRotationValues()[0], 10.0);
    EXPECT_DOUBLE_EQ(model->GetRotationValues()[1], 7.0);
    EXPECT_DOUBLE_EQ(model->GetRotationValues()[2], 30.0);
    EXPECT_EQ(model->GetRotationExpressions()[0], CStringA("q"));

    // A connection point with a fraction of the box size for x: the same place before and
    // after an update.
    EXPECT_TRUE(model->ReadConnectionPoint(Inner("<n>Top</n><x e=\"0.5\">0.5</x><y>7</y><z>9</z>")));
    const CParamPoint* top = model->FindConnectionPoint("Top");
    ASSERT_NE(top, nullptr);
    EXPECT_DOUBLE_EQ(top->x, 4000.0);
    EXPECT_DOUBLE_EQ(top->y, 7.0);
    EXPECT_DOUBLE_EQ(top->z, 9.0);

    CParameterTable table;
    model->Update("W", &table);
    EXPECT_DOUBLE_EQ(top->x, 4000.0);
    EXPECT_DOUBLE_EQ(top->y, 7.0);
    EXPECT_DOUBLE_EQ(model->GetScale().x, 2.0);
    EXPECT_DOUBLE_EQ(model->GetScale().z, 5.0); // no expression, no "H/50"
    EXPECT_TRUE(boxes.Boxes().empty());

    // A second point of the same name replaces the first.
    EXPECT_TRUE(model->ReadConnectionPoint(Inner("<n>Top</n><x>1</x><y>2</y><z>3</z>")));
    EXPECT_DOUBLE_EQ(model->FindConnectionPoint("Top")->x, 1.0);
    EXPECT_EQ(model->GetConnectionPoints().GetCount(), 1);
}

TEST(IfcInteract, ShortValueListsAreRefused)
{
    CIfcInteract model;
    EXPECT_FALSE(model.ReadScale(Inner("<x e=\"S\">3</x><y>4</y>")));
    EXPECT_DOUBLE_EQ(model.GetScale().x, 1.0);
    EXPECT_TRUE(model.GetScaleExpressions()[0].IsEmpty());
    EXPECT_FALSE(model.ReadRotation(Inner("")));
    EXPECT_FALSE(model.ReadRotation(nullptr));
    EXPECT_FALSE(model.ReadConnectionPoint(Inner("<n>P</n><x>1</x>")));
    EXPECT_EQ(model.FindConnectionPoint("P"), nullptr);
}

TEST(IfcInteract, RotateObjectTurnsTheShape)
{
    CIfcInteract empty;
    RotateObjectXYZ(&empty, CParamPoint(), 10, 20, 30); // a null shape stays null
    EXPECT_TRUE(empty.GetShape().IsNull());
}

// Counts what the file's own relations say: for each storey named by containment relations
// (its own or those of the spaces below it) the number of related elements, and per category
// the number of elements below the storeys of every building of every site of every project
// (or of every building the project aggregates directly).
namespace {

struct Expected {
    std::size_t storeys = 0;
    std::map<std::string, int> perCategory;
};

SdaiInstance Inst(SdaiInstance i, const char* a) { return placedproducts::Ref(i, a); }
std::vector<SdaiInstance> Members(SdaiInstance i, const char* a) { return placedproducts::Refs(i, a); }
std::vector<SdaiInstance> Extent(SdaiModel m, const char* e) { return placedproducts::All(m, e); }

// Independent count: buildings are the objects aggregated by what a project's related objects
// aggregate, or a project's related objects that are buildings; storeys are a building's
// related objects named by a containment relation, or with a space below them that is.
Expected CountFromRelations(SdaiModel m)
{
    Expected e;
    const auto aggregations = Extent(m, "IFCRELAGGREGATES");
    const auto containments = Extent(m, "IFCRELCONTAINEDINSPATIALSTRUCTURE");
    auto aggregationsOf = [&](SdaiInstance x) {
        std::vector<SdaiInstance> out;
        for (SdaiInstance a : aggregations)
            if (Inst(a, "RelatingObject") == x)
                out.push_back(a);
        return out;
    };
    // Doors and windows that fill an opening of an element and are contained nowhere are listed
    // with that element.
    std::set<SdaiInstance> placed;
    for (SdaiInstance k : containments)
        for (SdaiInstance element : Members(k, "RelatedElements"))
            placed.insert(element);
    std::map<SdaiInstance, std::vector<SdaiInstance>> openings, fillings;
    for (SdaiInstance v : Extent(m, "IFCRELVOIDSELEMENT"))
        openings[Inst(v, "RelatingBuildingElement")].push_back(Inst(v, "RelatedOpeningElement"));
    for (SdaiInstance f : Extent(m, "IFCRELFILLSELEMENT"))
        fillings[Inst(f, "RelatingOpeningElement")].push_back(Inst(f, "RelatedBuildingElement"));
    auto count = [&](SdaiInstance element) {
        const int c = CIfcRelContainedInSpatialStructure::CategoryOf(engiGetInstanceClassInfoUC(element));
        ++e.perCategory[CIfcRelContainedInSpatialStructure::GetCategoryInfo(c).label];
    };
    auto isA = [](SdaiInstance x, const char* name) { return std::string(engiGetInstanceClassInfoUC(x)) == name; };
    // The storey and the spaces (and spaces of spaces) below it.
    std::function<void(SdaiInstance, std::vector<SdaiInstance>&)> structuresBelow =
        [&](SdaiInstance x, std::vector<SdaiInstance>& out) {
            out.push_back(x);
            for (SdaiInstance a : aggregationsOf(x))
                for (SdaiInstance y : Members(a, "RelatedObjects"))
                    if (isA(y, "IFCSPACE") || isA(y, "IFCBUILDINGSTOREY"))
                        structuresBelow(y, out);
        };
    auto countBuilding = [&](SdaiInstance buildingRel) {
        for (SdaiInstance storey : Members(buildingRel, "RelatedObjects")) {
            std::vector<SdaiInstance> structures;
            structuresBelow(storey, structures);
            bool named = false;
            for (SdaiInstance structure : structures)
                for (SdaiInstance k : containments) {
                    if (Inst(k, "RelatingStructure") != structure)
                        continue;
                    named = true;
                    for (SdaiInstance element : Members(k, "RelatedElements")) {
                        count(element);
                        for (SdaiInstance opening : openings[element])
                            for (SdaiInstance filling : fillings[opening])
                                if (filling != 0 && placed.insert(filling).second)
                                    count(filling);
                    }
                }
            if (named)
                ++e.storeys;
        }
    };
    for (SdaiInstance projectRel : aggregations) {
        if (!isA(Inst(projectRel, "RelatingObject"), "IFCPROJECT"))
            continue;
        for (SdaiInstance site : Members(projectRel, "RelatedObjects")) {
            if (isA(site, "IFCBUILDING")) {
                for (SdaiInstance buildingRel : aggregationsOf(site))
                    countBuilding(buildingRel);
                continue;
            }
            for (SdaiInstance siteRel : aggregationsOf(site))
                for (SdaiInstance building : Members(siteRel, "RelatedObjects"))
                    for (SdaiInstance buildingRel : aggregationsOf(building))
                        countBuilding(buildingRel);
        }
    }
    return e;
}

// A category item: its children are element items, which carry data.
bool IsCategoryItem(const CTreeCtrl& tree, HTREEITEM item)
{
    const HTREEITEM child = tree.GetChildItem(item);
    return child != nullptr && tree.GetItemData(child) != 0;
}

// What the tree shows below the building items: storeys (depth 3; the categories of elements
// contained directly in the building are left aside) and, per category item (depth 4), its
// element items (depth 5).
Expected CountFromTree(const CTreeCtrl& tree)
{
    Expected e;
    for (HTREEITEM project = tree.GetRootItem(); project; project = tree.GetNextSiblingItem(project))
        for (HTREEITEM site : tree.GetChildren(project)) {
            if (tree.GetItemText(site) != CStringA("Site") || tree.GetCheck(site))
                continue; // a category under the project
            for (HTREEITEM building : tree.GetChildren(site)) {
                if (IsCategoryItem(tree, building))
                    continue; // the site's own body
                for (HTREEITEM storey : tree.GetChildren(building)) {
                    if (IsCategoryItem(tree, storey))
                        continue;
                    ++e.storeys;
                    for (HTREEITEM category : tree.GetChildren(storey))
                        e.perCategory[tree.GetItemText(category).GetString()] +=
                            static_cast<int>(tree.GetChildren(category).size());
                }
            }
        }
    return e;
}

// Every element item of the tree (items with data), wherever it hangs.
void ElementItems(const CTreeCtrl& tree, HTREEITEM parent, std::vector<DWORD_PTR>& out)
{
    for (HTREEITEM item = tree.GetChildItem(parent); item != nullptr; item = tree.GetNextSiblingItem(item)) {
        if (tree.GetItemData(item) != 0)
            out.push_back(tree.GetItemData(item));
        ElementItems(tree, item, out);
    }
}

// Files whose products are not all shown because they hold geometry the program does not read;
// the products left out are reported with their reasons, and shown + left out still equals the
// products with a body.
const std::set<std::string> kFilesWithUnreadGeometry = {"ISSUE_021_Mini_Project.ifc"};

} // namespace

class IfcInteractSamples : public testing::TestWithParam<const char*> {};

// One open per file for the tree and the products: the large files are slow under the sanitizer.
TEST_P(IfcInteractSamples, TreeAndProductsMatchTheFileRelations)
{
    const std::string path = modeltest::SharedIfc(GetParam());
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "shared sample missing: " << path;
    MessageBoxRecorder boxes;
    const auto model = OpenModel(path);
    ASSERT_NE(model->GetModel(), 0);
    EXPECT_TRUE(boxes.Boxes().empty());
    CTreeCtrl tree;
    model->FillTree(&tree);
    const Expected want = CountFromRelations(model->GetModel());
    const Expected got = CountFromTree(tree);
    EXPECT_EQ(got.storeys, want.storeys);
    EXPECT_EQ(got.perCategory, want.perCategory);
    EXPECT_GT(tree.GetCount(), 0u);

    // Each element once in the tree, and every element of the model in it.
    std::vector<DWORD_PTR> items;
    ElementItems(tree, TVI_ROOT, items);
    EXPECT_EQ(std::set<DWORD_PTR>(items.begin(), items.end()).size(), items.size());
    EXPECT_EQ(items.size(), model->GetElements().size());

    // Products: what the file places with a body is shown, or left out with a reason.
    const placedproducts::Count placed = placedproducts::CountPlacedProducts(model->GetModel());
    const CIfcLoadReport& report = model->GetLoadReport();
    EXPECT_EQ(report.withBody, placed.withBody);
    EXPECT_EQ(report.shown + report.LeftOutCount(), placed.withBody);
    if (kFilesWithUnreadGeometry.count(GetParam()) == 0) {
        EXPECT_EQ(report.shown, placed.withBody) << testing::PrintToString(report.leftOut);
    }
    EXPECT_TRUE(report.fileProblems.empty()) << testing::PrintToString(report.fileProblems);
}

INSTANTIATE_TEST_SUITE_P(Shared, IfcInteractSamples,
                         testing::Values("revit2012_janesville_restaurant.ifc", "AC11-FZK-Haus-IFC.ifc", "AC90R1-Jasmin-Sun-105-2x3.ifc",
                                         "BathroomWindow.ifc", "ISSUE_021_Mini_Project.ifc",
                                         "Office_A_20110811.ifc", "TST.ifc", "WallStandardCase-01A.ifc",
                                         "acad2010_objects.ifc", "acad2010_walls.ifc", "duplex.ifc",
                                         "revit2011_wall1.ifc", "revit2014_multiple_bounded_halfspaces.ifc",
                                         "tested_sample_project.ifc"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

namespace {

// A private temporary folder, removed with everything in it at the end of the test.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zorv_ifc_XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

} // namespace

// No site, a wall contained in a space below the storey, a beam contained directly in the
// building, a roof made of two slabs, a door that fills an opening and is contained nowhere, and
// a column whose placement refers to an instance the file does not hold.
TEST(IfcInteract, ModelWalkPlacesEveryProductOnce)
{
    MessageBoxRecorder boxes;
    const auto model = OpenModel(Fixture("model_walk.ifc"));
    ASSERT_NE(model->GetModel(), 0);
    CTreeCtrl tree;
    model->FillTree(&tree);
    const std::vector<std::string> want = {
        "Project [x]",
        "  Site",
        "    Building B",
        "      Level 1 [x]",
        "        Cloumns [x]",
        "          Column [x] *",
        "        WallStandardcases [x]",
        "          Wall with door [x] *",
        "        Walls [x]",
        "          Wall in room [x] *",
        "        Doors [x]",
        "          Door [x] *",
        "        Others [x]",
        "          Roof [x] *",
        "      Beams [x]",
        "        Beam in building [x] *",
    };
    EXPECT_EQ(DumpTree(tree), want);

    const CIfcLoadReport& report = model->GetLoadReport();
    EXPECT_EQ(report.withBody, 7);
    EXPECT_EQ(report.shown, 6);
    const std::map<std::string, int> leftOut = {{"placement refers to a missing instance", 1}};
    EXPECT_EQ(report.leftOut, leftOut);
    EXPECT_TRUE(report.fileProblems.empty());
    EXPECT_TRUE(boxes.Boxes().empty());

    // The column is not moved to the origin: it has no body at all.
    EXPECT_TRUE(modeltest::FindElement(*model, "Column")->GetBody().IsNull());
    // The roof shows both slabs; the door's opening is cut from its wall.
    const auto roof = modeltest::FindElement(*model, "Roof");
    EXPECT_EQ(roof->GetProductsShown(), 2);
    EXPECT_NEAR(shapetest::Volume(roof->GetBody()), 2e9, 1.0);
    const auto wall = modeltest::FindElement(*model, "Wall with door");
    EXPECT_EQ(wall->GetOpeningsCut(), 1);
    EXPECT_NEAR(shapetest::Volume(wall->GetBody()), 1e9 - 200.0 * 1000 * 500, 1.0);
    EXPECT_EQ(report.Summary("model_walk.ifc"), "model_walk.ifc: 6 products shown, 1 left out (see the log)");
}

// A wall with a body of its own, and a part aggregated into it that nothing contains: the wall's
// body shows the part; it is not shown (or listed) a second time as an element no spatial
// structure places.
TEST(IfcInteract, APartOfAWallWithABodyIsShownOnceByItsWall)
{
    MessageBoxRecorder boxes;
    const auto model = OpenModel(Fixture("part_of_wall_with_body.ifc"));
    ASSERT_NE(model->GetModel(), 0);
    CTreeCtrl tree;
    model->FillTree(&tree);
    const std::vector<std::string> want = {
        "Project [x]", "  Site", "    Building B", "      Level 1 [x]", "        Walls [x]", "          Wall [x] *",
    };
    EXPECT_EQ(DumpTree(tree), want);
    const CIfcLoadReport& report = model->GetLoadReport();
    EXPECT_EQ(report.shown, 1);
    EXPECT_TRUE(report.IsClean());
    EXPECT_EQ(modeltest::FindElement(*model, "Wall layer"), nullptr);
    const auto wall = modeltest::FindElement(*model, "Wall");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->GetProductsShown(), 1);
    EXPECT_NEAR(shapetest::Volume(wall->GetBody()), 4000.0 * 200 * 3000, 1.0);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// A file cut short opens as far as it goes and says so; so does a file with a record that does
// not parse and a header that names another schema.
TEST(IfcInteract, DamagedFilesOpenPartiallyAndReportIt)
{
    const std::string whole = ReadWholeFile(modeltest::SharedIfc("acad2010_walls.ifc"));
    if (whole.empty())
        GTEST_SKIP() << "shared sample missing";
    TempFolder folder;
    const std::string cutPath = folder.File("cut.ifc");
    WriteAll(cutPath, whole.substr(0, whole.size() * 3 / 4));
    MessageBoxRecorder boxes;
    const auto full = OpenModel(modeltest::SharedIfc("acad2010_walls.ifc"));
    const auto cut = OpenModel(cutPath);
    ASSERT_NE(cut->GetModel(), 0);
    EXPECT_TRUE(boxes.Boxes().empty()); // told once, in the status bar and the log, not in boxes
    const CIfcLoadReport& report = cut->GetLoadReport();
    ASSERT_FALSE(report.fileProblems.empty());
    EXPECT_NE(report.fileProblems.front().find("ends early"), std::string::npos);
    EXPECT_LE(report.shown, full->GetLoadReport().shown);
    EXPECT_NE(report.Summary("cut.ifc").find("damaged"), std::string::npos);
    EXPECT_TRUE(full->GetLoadReport().fileProblems.empty());

    std::string other = ReadWholeFile(Fixture("model_walk.ifc"));
    other.replace(other.find("('IFC2X3')"), 10, "('IFC4')");
    other.replace(other.find("#61="), 4, "#61 IFCWALL(;\n#62=");
    const std::string otherPath = folder.File("other.ifc");
    WriteAll(otherPath, other);
    const auto damaged = OpenModel(otherPath);
    ASSERT_NE(damaged->GetModel(), 0);
    const std::vector<std::string>& problems = damaged->GetLoadReport().fileProblems;
    ASSERT_EQ(problems.size(), 2u) << testing::PrintToString(problems);
    EXPECT_NE(problems[0].find("1 record(s) do not parse"), std::string::npos);
    EXPECT_NE(problems[1].find("IFC4"), std::string::npos);
}
