#include "ifcmodeltesthelpers.h"

#include "ifcengine/ifcengine.h"
#include "ifc/ifcrelcontainedinspatialstructure.h"
#include "shell/parametertable.h"
#include "msxml/msxml6.h"
#include "shell/messagebox.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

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

TEST(IfcInteract, CorruptFileIsReportedAndLeavesTheModelEmpty)
{
    const std::string path = (std::filesystem::temp_directory_path() / "zorv_model_corrupt.ifc").string();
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
// the number of related elements, and per category the number of elements below the
// storeys of every building of every site of every project.
namespace {

struct Expected {
    std::size_t storeys = 0;
    std::map<std::string, int> perCategory;
};

SdaiInstance Inst(SdaiInstance i, const char* a)
{
    SdaiInstance v = 0;
    sdaiGetAttrBN(i, a, sdaiINSTANCE, &v);
    return v;
}

std::vector<SdaiInstance> Members(SdaiInstance i, const char* a)
{
    SdaiAggr g = 0;
    sdaiGetAttrBN(i, a, sdaiAGGR, &g);
    std::vector<SdaiInstance> out;
    for (SdaiInteger k = 0; k < sdaiGetMemberCount(g); ++k) {
        SdaiInstance v = 0;
        engiGetAggrElement(g, k, sdaiINSTANCE, &v);
        out.push_back(v);
    }
    return out;
}

std::vector<SdaiInstance> Extent(SdaiModel m, const char* e)
{
    const SdaiAggr g = sdaiGetEntityExtentBN(m, e);
    std::vector<SdaiInstance> out;
    for (SdaiInteger k = 0; k < sdaiGetMemberCount(g); ++k) {
        SdaiInstance v = 0;
        engiGetAggrElement(g, k, sdaiINSTANCE, &v);
        out.push_back(v);
    }
    return out;
}

// Independent count: buildings are the objects aggregated by what a project's related objects
// aggregate; storeys are a building's related objects named by a containment relation.
Expected CountFromRelations(const std::string& path)
{
    Expected e;
    const SdaiModel m = sdaiOpenModelBN(0, path.c_str(), IfcSchemaPath);
    const auto aggregations = Extent(m, "IFCRELAGGREGATES");
    const auto containments = Extent(m, "IFCRELCONTAINEDINSPATIALSTRUCTURE");
    auto aggregationsOf = [&](SdaiInstance x) {
        std::vector<SdaiInstance> out;
        for (SdaiInstance a : aggregations)
            if (Inst(a, "RelatingObject") == x)
                out.push_back(a);
        return out;
    };
    for (SdaiInstance projectRel : aggregations) {
        if (std::string(engiGetInstanceClassInfoUC(Inst(projectRel, "RelatingObject"))) != "IFCPROJECT")
            continue;
        for (SdaiInstance site : Members(projectRel, "RelatedObjects"))
            for (SdaiInstance siteRel : aggregationsOf(site))
                for (SdaiInstance building : Members(siteRel, "RelatedObjects"))
                    for (SdaiInstance buildingRel : aggregationsOf(building))
                        for (SdaiInstance storey : Members(buildingRel, "RelatedObjects")) {
                            bool named = false;
                            for (SdaiInstance k : containments) {
                                if (Inst(k, "RelatingStructure") != storey)
                                    continue;
                                named = true;
                                for (SdaiInstance element : Members(k, "RelatedElements")) {
                                    const int c = CIfcRelContainedInSpatialStructure::CategoryOf(
                                        engiGetInstanceClassInfoUC(element));
                                    ++e.perCategory[CIfcRelContainedInSpatialStructure::GetCategoryInfo(c).label];
                                }
                            }
                            if (named)
                                ++e.storeys;
                        }
    }
    sdaiCloseModel(m);
    return e;
}

// What the tree shows below the building items: storeys (depth 3) and, per category item
// (depth 4), its element items (depth 5).
Expected CountFromTree(const CTreeCtrl& tree)
{
    Expected e;
    for (HTREEITEM project = tree.GetRootItem(); project; project = tree.GetNextSiblingItem(project))
        for (HTREEITEM site : tree.GetChildren(project)) {
            if (tree.GetItemText(site) != CStringA("Site") || tree.GetCheck(site))
                continue; // a category under the project
            for (HTREEITEM building : tree.GetChildren(site))
                for (HTREEITEM storey : tree.GetChildren(building)) {
                    ++e.storeys;
                    for (HTREEITEM category : tree.GetChildren(storey))
                        e.perCategory[tree.GetItemText(category).GetString()] +=
                            static_cast<int>(tree.GetChildren(category).size());
                }
        }
    return e;
}

} // namespace

class IfcInteractSamples : public testing::TestWithParam<const char*> {};

TEST_P(IfcInteractSamples, TreeMatchesTheFileRelations)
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
    const Expected want = CountFromRelations(path);
    const Expected got = CountFromTree(tree);
    EXPECT_EQ(got.storeys, want.storeys);
    EXPECT_EQ(got.perCategory, want.perCategory);
    EXPECT_GT(tree.GetCount(), 0u);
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
