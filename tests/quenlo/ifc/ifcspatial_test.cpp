/*
 * Checks how an IFC model is laid out as projects, sites, buildings, storeys and categorised
 * elements. The tree tests open a model, let FillTree fill a new control and compare the indented
 * lines DumpTree makes of it; the others ask the nodes or the category table directly. No test
 * uses another's model or tree, so they can run in any order. The last one needs a shared sample
 * file and is skipped without it.
 */
#include "ifcmodeltesthelpers.h"
#include "support/testtempdir.h"

#include "ifc/ifcbuilding.h"
#include "ifc/ifcproject.h"
#include "ifc/ifcrelcontainedinspatialstructure.h"
#include "ifc/ifcsite.h"
#include "shell/messagebox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using modeltest::DumpTree;
using modeltest::Fixture;
using modeltest::OpenModel;

TEST(IfcSpatial, FixtureGivesTheFullTree)
{
    const auto model = OpenModel(Fixture("model_building.ifc"));
    ASSERT_NE(model->GetModel(), 0);
    CTreeCtrl tree;
    model->FillTree(&tree);
    // The building has no Name and is listed under its GlobalId; the storey without elements
    // has no item; the first floor gathers both of its containment relations; the footing,
    // contained directly in the site, hangs under the project after the site's subtree.
    const std::vector<std::string> expected = {
        "Project [x]",
        "  Site",
        "    BLDG-GUID",
        "      Ground Floor [x]",
        "        WallStandardcases [x]",
        "          Wall A [x] *",
        "        Walls [x]",
        "          WALLB-GUID [x] *",
        "        Windows [x]",
        "          Window 1 [x] *",
        "        Others [x]",
        "          Stair [x] *",
        "      First Floor [x]",
        "        Cloumns [x]",
        "          Column 1 [x] *",
        "        Beams [x]",
        "          Beam 1 [x] *",
        "        Slabs [x]",
        "          Slab 1 [x] *",
        "        BuildingElementProxies [x]",
        "          Styled Brep [x] *",
        "  Footings [x]",
        "    Footing 1 [x] *",
    };
    // The whole list is compared, so the order, the indentation of two spaces per level and the
    // marks count as much as the texts. Category labels are also held letter by letter in
    // CategoriesFollowTheTable; a changed label has to change in both tests.
    EXPECT_EQ(DumpTree(tree), expected);
}

TEST(IfcSpatial, NodesKeepTheirTextsAndRelations)
{
    const auto model = OpenModel(Fixture("model_building.ifc"));
    // The sizes are asserted, not just expected, because the next lines index into these lists.
    ASSERT_EQ(model->GetProjects().size(), 1u);
    const auto& project = model->GetProjects()[0];
    // The label is what the tree shows and is not the file's Name: the project is listed as
    // "Project" though it is named "Test Project", and the site likewise.
    EXPECT_EQ(project->GetLabel(), CStringA("Project"));
    EXPECT_EQ(project->GetName(), CStringA("Test Project"));
    EXPECT_EQ(project->GetDescription(), CStringA("Demo"));
    ASSERT_EQ(project->GetSites().size(), 1u);
    const auto& site = project->GetSites()[0];
    EXPECT_EQ(site->GetLabel(), CStringA("Site"));
    EXPECT_EQ(site->GetName(), CStringA("Site A"));
    // Empty although the footing is contained directly in the site: the project holds that
    // containment, as the last two checks show.
    EXPECT_TRUE(site->GetContainments().empty());
    ASSERT_EQ(site->GetBuildings().size(), 1u);
    const auto& building = site->GetBuildings()[0];
    EXPECT_EQ(building->GetGlobalId(), CStringA("BLDG-GUID"));
    // Without a Name the label falls back to the GlobalId.
    EXPECT_EQ(building->GetLabel(), CStringA("BLDG-GUID"));
    ASSERT_EQ(building->GetStoreys().size(), 2u);
    const auto& first = building->GetStoreys()[1];
    // The storey's own texts come from its (first) containment relation; its containment
    // carries the storey's name.
    EXPECT_EQ(first->GetName(), CStringA("First content"));
    // Like the name, the id is the relation's and not that of the storey.
    EXPECT_EQ(first->GetGlobalId(), CStringA("CON2"));
    EXPECT_EQ(first->GetContainment()->GetName(), CStringA("First Floor"));
    EXPECT_EQ(first->GetContainment()->GetRelations().size(), 2u);
    // Both relations are counted together: the column, the beam, the slab and the proxy of the
    // tree above make 4.
    EXPECT_EQ(first->GetContainment()->GetElementCount(), 4);
    ASSERT_EQ(project->GetContainments().size(), 1u);
    // The containment held by the project still carries the name of the structure it came from,
    // the site.
    EXPECT_EQ(project->GetContainments()[0]->GetName(), CStringA("Site A"));
}

// Two aggregation relations name the same project #1, one with site #2 and one with site #3. Each
// relation gives a project node of its own, so one project in the file makes two lines in the
// tree.
TEST(IfcSpatial, ProjectAggregatedTwiceIsListedTwice)
{
    const std::string path = (zorvtest::TempDir() / "zorv_model_twice.ifc").string();
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('t','',(''),(''),'','','');\n"
                   "FILE_SCHEMA(('IFC2X3'));\nENDSEC;\nDATA;\n"
                   "#1=IFCPROJECT('P',$,'P',$,$,$,$,$,$);\n#2=IFCSITE('S',$,'S',$,$,$,$,$,.ELEMENT.,$,$,$,$,$);\n"
                   "#3=IFCSITE('T',$,'T',$,$,$,$,$,.ELEMENT.,$,$,$,$,$);\n"
                   "#4=IFCRELAGGREGATES('A',$,$,$,#1,(#2));\n#5=IFCRELAGGREGATES('B',$,$,$,#1,(#3));\n"
                   "ENDSEC;\nEND-ISO-10303-21;\n",
                   f);
        // Closing writes out what is still buffered; the model must not be opened before that.
        std::fclose(f);
    }
    const auto model = OpenModel(path);
    CTreeCtrl tree;
    model->FillTree(&tree);
    // Sites that aggregate nothing give no node.
    EXPECT_EQ(DumpTree(tree), (std::vector<std::string>{"Project [x]", "Project [x]"}));
    std::filesystem::remove(path);
}

TEST(IfcSpatial, CategoriesFollowTheTable)
{
    using Rel = CIfcRelContainedInSpatialStructure;
    struct Case {
        const char* entity;
        const char* label;
        int r, g, b;
        double transparency;
    };
    // Colours are given as 0 to 255. The mixed-case wall entry shows that letter case does not
    // matter, and IFCWALLELEMENTEDCASE that the whole name must match: it begins with IFCWALL but
    // falls to "Others", as does an empty name.
    const Case cases[] = {
        {"IFCFOOTING", "Footings", 120, 120, 120, 0.0},
        {"ifcWallStandardCase", "WallStandardcases", 170, 170, 170, 0.0},
        {"IFCWALL", "Walls", 170, 170, 170, 0.0},
        {"IFCCOLUMN", "Cloumns", 92, 30, 22, 0.0},
        {"IFCBEAM", "Beams", 92, 30, 22, 0.0},
        {"IFCWINDOW", "Windows", 80, 241, 230, 0.6},
        {"IFCDOOR", "Doors", 128, 128, 192, 0.0},
        {"IFCSLAB", "Slabs", 0, 130, 33, 0.0},
        {"IFCBUILDINGELEMENTPROXY", "BuildingElementProxies", 100, 50, 0, 0.0},
        {"IFCSTAIR", "Others", 150, 100, 0, 0.0},
        {"IFCWALLELEMENTEDCASE", "Others", 150, 100, 0, 0.0},
        {"", "Others", 150, 100, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entity);
        const int category = Rel::CategoryOf(c.entity);
        EXPECT_STREQ(Rel::GetCategoryInfo(category).label, c.label);
        const Quantity_Color colour = Rel::DefaultColour(category);
        // The table's 120, for instance, is expected as 120 / 255 = 0.470588. Quantity_Color keeps
        // its parts in single precision, hence the tolerance.
        EXPECT_NEAR(colour.Red(), c.r / 255.0, 1e-6);
        EXPECT_NEAR(colour.Green(), c.g / 255.0, 1e-6);
        EXPECT_NEAR(colour.Blue(), c.b / 255.0, 1e-6);
        EXPECT_DOUBLE_EQ(Rel::GetCategoryInfo(category).transparency, c.transparency);
    }
    std::vector<std::string> walk;
    for (int category : Rel::WalkOrder())
        walk.emplace_back(Rel::GetCategoryInfo(category).label);
    // The categories under a storey in the full tree above come in this order, with those that
    // have no elements left out.
    EXPECT_EQ(walk, (std::vector<std::string>{"Footings", "Cloumns", "Beams", "WallStandardcases", "Walls", "Windows",
                                              "Doors", "Slabs", "BuildingElementProxies", "Others"}));
}

// A site with a body of its own (the terrain of FZK-Haus, a boundary representation) shows it,
// listed under the site; the buildings come first.
TEST(IfcSpatial, TheSiteShowsItsOwnBody)
{
    const auto model = OpenModel(modeltest::SharedIfc("AC11-FZK-Haus-IFC.ifc"));
    if (model->GetModel() == 0)
        GTEST_SKIP() << "shared sample missing";
    ASSERT_EQ(model->GetProjects().size(), 1u);
    const auto& sites = model->GetProjects()[0]->GetSites();
    ASSERT_EQ(sites.size(), 1u);
    // The terrain has no instance of its own: it is the model element that shares the site's
    // instance, so it is looked up by that and not by its label.
    const SdaiInstance site = sites[0]->GetInstance();
    std::shared_ptr<CIfcObject> terrain;
    for (const auto& element : model->GetElements())
        if (element->GetInstance() == site)
            terrain = element;
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->GetLabel(), "Gelaende");
    EXPECT_FALSE(terrain->GetBody().IsNull());
    EXPECT_EQ(terrain->GetProductsShown(), 1);
    // The body is already there before this call; the presentation is checked only after it.
    model->Build(nullptr);
    EXPECT_FALSE(terrain->GetPresentation().IsNull());

    CTreeCtrl tree;
    model->FillTree(&tree);
    const std::vector<std::string> lines = DumpTree(tree);
    const auto at = std::find(lines.begin(), lines.end(), "      Gelaende [x] *");
    ASSERT_NE(at, lines.end()) << testing::PrintToString(lines);
    // The category stands at four spaces, the depth of a building, so it hangs directly under the
    // site with no storey between.
    EXPECT_EQ(*(at - 1), "    Others [x]");
    EXPECT_EQ(lines[1], "  Site");
    EXPECT_EQ(at, lines.end() - 1) << "listed after the building";
}
