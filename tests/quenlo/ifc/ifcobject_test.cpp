/*
 * Checks what elements read from one building fixture expose: colour, transparency, texts, the
 * solid body and the presentations derived from it. Each test opens the fixture afresh, so
 * presentations made in one test do not reach another. Most go through OpenModel, which sets the
 * schema path before opening, then look an element up by label and stop if it is absent. The last
 * test builds an element directly on a model handle, so it has to set the schema path and close
 * the model itself.
 */
#include "ifcmodeltesthelpers.h"
#include "quenlo/ifc/shapemeasures.h"

#include "ifc/ifcbodybuilder.h"
#include "ifc/ifcrelcontainedinspatialstructure.h"

#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Plane.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>

using modeltest::Fixture;
using modeltest::FindElement;
using modeltest::OpenModel;

namespace {

// AddOptimal is told to ignore triangulation and shape tolerance, so the box follows the exact
// geometry. A box widened by tolerances could miss the 1e-3 comparisons made with it.
Bnd_Box BoundsOf(const TopoDS_Shape& shape)
{
    Bnd_Box box;
    BRepBndLib::AddOptimal(shape, box, false, false);
    return box;
}

} // namespace

TEST(IfcObject, ColoursAndTransparenciesOfTheFixture)
{
    const auto model = OpenModel(Fixture("model_building.ifc"));
    struct Case {
        const char* name;
        double r, g, b;
        double transparency;
        bool hasBody;
    };
    // Names are matched against the label, not the name: "WALLB-GUID" finds an element whose name
    // is empty. Colours written as n / 255.0 are 8-bit channels, so 170 becomes about 0.6667.
    const Case cases[] = {
        // The wall's red opening does not colour the wall.
        {"Wall A", 170 / 255.0, 170 / 255.0, 170 / 255.0, 0.0, true},
        {"WALLB-GUID", 170 / 255.0, 170 / 255.0, 170 / 255.0, 0.0, false},
        {"Window 1", 80 / 255.0, 241 / 255.0, 230 / 255.0, 0.6, true},
        {"Stair", 150 / 255.0, 100 / 255.0, 0.0, 0.0, false},
        {"Column 1", 92 / 255.0, 30 / 255.0, 22 / 255.0, 0.0, true},
        {"Beam 1", 92 / 255.0, 30 / 255.0, 22 / 255.0, 0.0, true},
        {"Slab 1", 0.0, 130 / 255.0, 33 / 255.0, 0.0, true},
        // A styled boundary representation shows its surface colour.
        {"Styled Brep", 0.2, 0.4, 0.6, 0.0, true},
        {"Footing 1", 120 / 255.0, 120 / 255.0, 120 / 255.0, 0.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto element = FindElement(*model, c.name);
        // A missing element ends the whole test, not just this case, because the lines below
        // dereference the pointer.
        ASSERT_NE(element, nullptr);
        // Quantity_Color keeps its channels in single precision, so an exact comparison with these
        // doubles would fail.
        EXPECT_NEAR(element->GetColour().Red(), c.r, 1e-6);
        EXPECT_NEAR(element->GetColour().Green(), c.g, 1e-6);
        EXPECT_NEAR(element->GetColour().Blue(), c.b, 1e-6);
        EXPECT_DOUBLE_EQ(element->GetTransparency(), c.transparency);
        EXPECT_EQ(!element->GetBody().IsNull(), c.hasBody);
    }
    // Equals the number of rows above, so an element added to the fixture needs its own row as
    // well as a new count here.
    EXPECT_EQ(model->GetElements().size(), 9u);
}

TEST(IfcObject, TextsOfAnElement)
{
    const auto model = OpenModel(Fixture("model_building.ifc"));
    const auto wall = FindElement(*model, "Wall A");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->GetGlobalId(), CStringA("WALLA-GUID"));
    EXPECT_EQ(wall->GetDescription(), CStringA());
    const auto unnamed = FindElement(*model, "WALLB-GUID");
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->GetName(), CStringA());
}

TEST(IfcObject, BothOpeningsAreCutFromTheWall)
{
    const auto model = OpenModel(Fixture("model_building.ifc"));
    const auto wall = FindElement(*model, "Wall A");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->GetOpeningsCut(), 2);
    // 4000 x 200 x 3000 less the extruded opening (800 x 200 inside the wall x 2000) and the
    // boundary-representation one (800 x 200 x 2000).
    const double whole = 4000.0 * 200.0 * 3000.0;
    // 2.4e9 less 0.64e9 leaves 1.76e9. The tolerance is 2400, while one uncut opening would be off
    // by 3.2e8.
    const double cut = 2 * 800.0 * 200.0 * 2000.0;
    EXPECT_NEAR(shapetest::Volume(wall->GetBody()), whole - cut, whole * 1e-6);
}

TEST(IfcObject, ElementWithoutBodyDoesNothing)
{
    const auto model = OpenModel(Fixture("model_building.ifc"));
    const auto stair = FindElement(*model, "Stair");
    ASSERT_NE(stair, nullptr);
    // The point, scale and axes are all usable, which leaves the missing body as the reason for
    // the null presentation.
    stair->MakePresentation(nullptr, CParamPoint(1, 2, 3), CZorvGeVector3d(1, 1, 1), CZorvGeVector3d(1, 0, 0),
                            CZorvGeVector3d(0, 0, 1), 0.0);
    EXPECT_TRUE(stair->GetPresentation().IsNull());
    // Without presentation and context these do nothing.
    stair->Display(nullptr);
    stair->Erase();
    stair->Highlight();
    stair->Unhighlight();
    EXPECT_TRUE(stair->GetContext().IsNull());
}

TEST(IfcObject, PresentationIsPlacedScaledAndTurned)
{
    const auto model = OpenModel(Fixture("model_building.ifc"));
    const auto column = FindElement(*model, "Column 1");
    ASSERT_NE(column, nullptr);
    // Column: x 4850..5150, y -150..150, z 0..3000.
    struct Case {
        CParamPoint point;
        CZorvGeVector3d scale;
        double angle;
        double xmin, ymin, zmin, xmax, ymax, zmax;
    };
    // The scale acts about the origin: x 4850..5150 doubles to 9700..10300 and z 3000 halves to
    // 1500. The angle is in degrees; a quarter turn maps (x, y) to (-y, x), so the x range moves
    // to y.
    const Case cases[] = {
        {CParamPoint(0, 0, 0), CZorvGeVector3d(1, 1, 1), 0.0, 4850, -150, 0, 5150, 150, 3000},
        {CParamPoint(100, 200, 300), CZorvGeVector3d(1, 1, 1), 0.0, 4950, 50, 300, 5250, 350, 3300},
        {CParamPoint(0, 0, 0), CZorvGeVector3d(2, 1, 0.5), 0.0, 9700, -150, 0, 10300, 150, 1500},
        // A quarter turn about the z axis through the point.
        {CParamPoint(0, 0, 0), CZorvGeVector3d(1, 1, 1), 90.0, -150, 4850, 0, 150, 5150, 3000},
    };
    // The same column serves all cases, so each call must start from the unplaced body. If
    // placements accumulated, the third case would begin at x 9900 instead of 9700.
    for (const Case& c : cases) {
        column->MakePresentation(nullptr, c.point, c.scale, CZorvGeVector3d(1, 0, 0), CZorvGeVector3d(0, 0, 1),
                                 c.angle);
        ASSERT_FALSE(column->GetPresentation().IsNull());
        const Bnd_Box box = BoundsOf(column->GetPresentation()->Shape());
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        EXPECT_NEAR(x0, c.xmin, 1e-3);
        EXPECT_NEAR(y0, c.ymin, 1e-3);
        EXPECT_NEAR(z0, c.zmin, 1e-3);
        EXPECT_NEAR(x1, c.xmax, 1e-3);
        EXPECT_NEAR(y1, c.ymax, 1e-3);
        EXPECT_NEAR(z1, c.zmax, 1e-3);
    }
}

TEST(IfcObject, UnitScaleKeepsExactSurfaces)
{
    const auto model = OpenModel(Fixture("model_building.ifc"));
    const auto column = FindElement(*model, "Column 1");
    ASSERT_NE(column, nullptr);
    column->MakePresentation(nullptr, CParamPoint(), CZorvGeVector3d(1, 1, 1), CZorvGeVector3d(1, 0, 0),
                             CZorvGeVector3d(0, 0, 1), 0.0);
    ASSERT_FALSE(column->GetPresentation().IsNull());
    // No general transformation: the faces stay planes.
    int planes = 0, faces = 0;
    // A general transformation would turn the faces into B-spline surfaces, for which the downcast
    // gives a null handle and the plane count falls short.
    for (TopExp_Explorer it(column->GetPresentation()->Shape(), TopAbs_FACE); it.More(); it.Next()) {
        ++faces;
        if (!Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(TopoDS::Face(it.Current()))).IsNull())
            ++planes;
    }
    EXPECT_EQ(faces, 6);
    EXPECT_EQ(planes, faces);
}

TEST(IfcObject, ArrayPresentationsAreKeptPerPosition)
{
    const auto model = OpenModel(Fixture("model_building.ifc"));
    const auto column = FindElement(*model, "Column 1");
    ASSERT_NE(column, nullptr);
    // The two calls differ only in position, and each must add an entry of its own.
    column->AddArrayPresentation(CParamPoint(1000, 0, 0), CZorvGeVector3d(1, 1, 1), CZorvGeVector3d(0, 0, 1), 0.0);
    column->AddArrayPresentation(CParamPoint(2000, 0, 0), CZorvGeVector3d(1, 1, 1), CZorvGeVector3d(0, 0, 1), 0.0);
    EXPECT_EQ(column->GetArrayPresentations().size(), 2u);
    column->ClearArrayPresentations();
    EXPECT_TRUE(column->GetArrayPresentations().empty());
}

TEST(IfcObject, ElementMadeWithoutSharedBuilder)
{
    modeltest::UseSchema();
    const SdaiModel m = sdaiOpenModelBN(0, Fixture("model_building.ifc").c_str(), IfcSchemaPath);
    ASSERT_NE(m, 0);
    SdaiInstance proxy = 0;
    const SdaiAggr all = sdaiGetEntityExtentBN(m, "IFCBUILDINGELEMENTPROXY");
    // Takes the first proxy in the extent; the fixture's styled one is expected there.
    engiGetAggrElement(all, 0, sdaiINSTANCE, &proxy);
    {
        // The inner scope destroys the element before the model it was built on is closed. Black
        // and 0.25 are passed in: the blue of 0.6 shows that the element's own style replaces the
        // given colour, while the given transparency stays.
        CIfcObject element(proxy, m, Quantity_Color(Quantity_NOC_BLACK), 0.25);
        EXPECT_EQ(element.GetName(), CStringA("Styled Brep"));
        EXPECT_NEAR(element.GetColour().Blue(), 0.6, 1e-6);
        EXPECT_DOUBLE_EQ(element.GetTransparency(), 0.25);
        EXPECT_FALSE(element.GetBody().IsNull());
    }
    sdaiCloseModel(m);
}
