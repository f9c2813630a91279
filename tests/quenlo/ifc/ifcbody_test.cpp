// Body representations to shapes: products, swept solids, mapped items, boundary
// representations, surface models, clipping results and openings, on a hand-written fixture.
#include "geomtesthelpers.h"
#include "ifc/ifcbodybuilder.h"

#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <TopoDS.hxx>

using geomtest::Area;
using geomtest::Box;
using geomtest::Count;
using geomtest::Fixture;
using geomtest::Model;
using geomtest::Volume;

namespace {

constexpr double kCube = 1000.0 * 1000.0 * 1000.0;

class BodyFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_model = new Model(Fixture("geom_bodies.ifc")); }
    static void TearDownTestSuite()
    {
        delete s_model;
        s_model = nullptr;
    }
    void SetUp() override { ASSERT_NE(s_model->get(), 0); }

    static SdaiInstance Item(SdaiInteger id) { return s_model->ById("IFCREPRESENTATIONITEM", id); }
    static SdaiInstance Representation(SdaiInteger id) { return s_model->ById("IFCSHAPEREPRESENTATION", id); }
    static SdaiInstance Product(SdaiInteger id) { return s_model->ById("IFCPRODUCT", id); }
    static CIfcBodyBuilder Builder() { return CIfcBodyBuilder(CIfcUnits::Read(s_model->get())); }
    static bool Logged(const CIfcBodyBuilder& builder, const std::string& start)
    {
        for (const auto& [reason, count] : builder.GetLog().GetCounts())
            if (reason.rfind(start, 0) == 0)
                return true;
        return false;
    }
    static void ExpectBox(const TopoDS_Shape& shape, std::array<double, 6> expected, const char* what)
    {
        const auto box = Box(shape);
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(box[k], expected[k], 1e-6) << what << " box coordinate " << k;
    }

    static Model* s_model;
};
Model* BodyFixture::s_model = nullptr;

// ---- products: placement chains and the choice of representation ----

struct ProductCase {
    const char* what;
    SdaiInteger id;
    std::array<double, 6> box;
};

class ProductBodies : public BodyFixture, public ::testing::WithParamInterface<ProductCase> {};

TEST_P(ProductBodies, ArePlacedWhereHandComputationSays)
{
    const ProductCase& c = GetParam();
    CIfcBodyBuilder builder = Builder();
    TopoDS_Shape body;
    ASSERT_TRUE(builder.BuildShape(body, Product(c.id))) << c.what;
    ExpectBox(body, c.box, c.what);
    EXPECT_NEAR(Volume(body), 200.0 * 100 * 300, 1e-3) << c.what;
}

const ProductCase kProducts[] = {
    // element turned a quarter and moved (10,0,0); storey up 3000; building turned a quarter and
    // moved (0,2000,0); site moved (1000,0,0)
    {"four-level placement chain", 45, {900, 1960, 3000, 1100, 2060, 3300}},
    {"the later of Body and MODEL representations wins", 70, {-100, -50, 1000, 100, 50, 1300}},
};

INSTANTIATE_TEST_SUITE_P(Fixture, ProductBodies, ::testing::ValuesIn(kProducts));

// Placements that refer to each other say nothing of where the ring stands: the product is
// left out, named (it used to be shown with each placement applied once).
TEST_F(BodyFixture, LoopingPlacementLeavesTheProductOut)
{
    CIfcBodyBuilder builder = Builder();
    TopoDS_Shape body;
    EXPECT_FALSE(builder.BuildShape(body, Product(52)));
    EXPECT_TRUE(body.IsNull());
    EXPECT_EQ(builder.GetLastFailure(), "placement chain returns to itself");
}

TEST_F(BodyFixture, ProductWithoutBodyRepresentationGivesNothing)
{
    CIfcBodyBuilder builder = Builder();
    TopoDS_Shape body;
    EXPECT_FALSE(builder.BuildShape(body, Product(72)));
    EXPECT_TRUE(body.IsNull());
    EXPECT_TRUE(Logged(builder, "no Body representation"));
    EXPECT_FALSE(builder.BuildShape(body, Product(197)));
    EXPECT_FALSE(builder.BuildShape(body, 0));
}

// ---- representations ----

TEST_F(BodyFixture, SweptSolidWithTwoExtrusionsGivesTwoSolids)
{
    CIfcBodyBuilder builder = Builder();
    TopoDS_Shape shape;
    ASSERT_TRUE(builder.BuildRepresentation(Representation(63), shape));
    EXPECT_EQ(shape.ShapeType(), TopAbs_COMPOUND);
    EXPECT_EQ(Count(shape, TopAbs_SOLID), 2);
    ExpectBox(shape, {-100, -50, 0, 100, 50, 1300}, "two extrusions");
}

TEST_F(BodyFixture, FailureOfOneItemLeavesTheOthers)
{
    // The first item's position has parallel axis and reference direction.
    CIfcBodyBuilder builder = Builder();
    TopoDS_Shape shape;
    ASSERT_TRUE(builder.BuildRepresentation(Representation(66), shape));
    EXPECT_EQ(Count(shape, TopAbs_SOLID), 1);
    EXPECT_TRUE(Logged(builder, "extrusion position: axis and reference direction are parallel"));
    EXPECT_FALSE(Logged(builder, "Open CASCADE"));
}

TEST_F(BodyFixture, MappedItemIsRaisedByItsOriginAndIgnoresItsTarget)
{
    CIfcBodyBuilder builder = Builder();
    TopoDS_Shape shape;
    ASSERT_TRUE(builder.BuildRepresentation(Representation(86), shape));
    ExpectBox(shape, {-100, -50, 3000, 100, 50, 3300}, "mapped item");
    EXPECT_NEAR(Volume(shape), 200.0 * 100 * 300, 1e-3);

    TopoDS_Shape none;
    EXPECT_FALSE(builder.BuildRepresentation(Representation(90), none));
    EXPECT_EQ(Count(none, TopAbs_SOLID), 0);
    EXPECT_TRUE(Logged(builder, "mapped representation not identified Body"));
}

TEST_F(BodyFixture, FacetedBrepHasItsHoleAndMergesClosePoints)
{
    CIfcBodyBuilder builder = Builder();
    TopoDS_Shape shape;
    ASSERT_TRUE(builder.BuildRepresentation(Representation(143), shape));
    // Six faces: the inner bound is a hole of the top face, not a face of its own.
    EXPECT_EQ(Count(shape, TopAbs_FACE), 6);
    EXPECT_NEAR(Area(shape), 6.0 * 1000 * 1000 - 200.0 * 200, 1e-3);
    EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
    // The bottom polygon's point (5, 0, 0) lies within 10 mm of (0, 0, 0): the face is the square.
    int bottomVertices = -1;
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
        const auto box = Box(f.Current());
        if (std::abs(box[2]) < 1e-9 && std::abs(box[5]) < 1e-9)
            bottomVertices = Count(f.Current(), TopAbs_EDGE);
    }
    EXPECT_EQ(bottomVertices, 4);
    // The first item is styled.
    ASSERT_TRUE(builder.GetSurfaceColour().has_value());
    EXPECT_NEAR(builder.GetSurfaceColour()->Red(), 0.5, 1e-12);
    EXPECT_NEAR(builder.GetSurfaceColour()->Green(), 0.25, 1e-12);
    EXPECT_NEAR(builder.GetSurfaceColour()->Blue(), 1.0, 1e-12);
}

TEST_F(BodyFixture, SurfaceModelsOfBothKindsGiveTheirFaces)
{
    CIfcBodyBuilder builder = Builder();
    TopoDS_Shape shape;
    ASSERT_TRUE(builder.BuildRepresentation(Representation(154), shape));
    // Two faces from the face-based model, one from the shell-based one; the extrusion among
    // the items is no surface model and adds nothing.
    EXPECT_EQ(Count(shape, TopAbs_FACE), 3);
    EXPECT_EQ(Count(shape, TopAbs_SOLID), 0);
    EXPECT_NEAR(Area(shape), 3.0 * 1000 * 1000, 1e-3);
    EXPECT_TRUE(Logged(builder, "surface model IFCEXTRUDEDAREASOLID not supported"));
}

TEST_F(BodyFixture, ClippingRepresentationCutsByTheHalfSpace)
{
    CIfcBodyBuilder builder = Builder();
    TopoDS_Shape shape;
    ASSERT_TRUE(builder.BuildRepresentation(Representation(188), shape));
    EXPECT_NEAR(Volume(shape), 0.6 * kCube, kCube * 1e-9);
    ExpectBox(shape, {0, 0, 0, 1000, 1000, 600}, "clipping representation");
}

// ---- clipping results ----

struct ClippingCase {
    const char* what;
    SdaiInteger id;
    double volume;
    double zmin;
    double zmax;
};

class ClippingResults : public BodyFixture, public ::testing::WithParamInterface<ClippingCase> {};

TEST_P(ClippingResults, GiveTheExpectedVolume)
{
    const ClippingCase& c = GetParam();
    CIfcBodyBuilder builder = Builder();
    TopoDS_Shape shape;
    ASSERT_TRUE(builder.BuildClippingResult(Item(c.id), shape)) << c.what;
    EXPECT_NEAR(Volume(shape), c.volume, kCube * 1e-9) << c.what;
    const auto box = Box(shape);
    EXPECT_NEAR(box[2], c.zmin, 1e-6) << c.what;
    EXPECT_NEAR(box[5], c.zmax, 1e-6) << c.what;
    EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid()) << c.what;
}

const ClippingCase kClippings[] = {
    {"difference of two extrusions", 164, kCube - 200.0 * 200 * 1000, 0, 1000},
    {"half-space whose normal points into it", 169, 0.6 * kCube, 0, 600},
    {"half-space whose normal points away from it", 171, 0.4 * kCube, 600, 1000},
    {"polygonally bounded half-space", 178, kCube - 500.0 * 1000 * 400, 0, 1000},
    {"sloped half-space", 184, kCube - 0.5 * 500 * 500 * 1000, 0, 1000},
    {"clipping of a clipping result", 185, 0.6 * (kCube - 200.0 * 200 * 1000), 0, 600},
    {"second operand that is not read leaves the first whole", 186, kCube, 0, 1000},
    {"level plane, then a sloped one", 199, 1000.0 * (55000 + 900 * 600), 0, 600},
    {"bounded half-space, then a sloped plane", 200, 1000.0 * (55000 + 400 * 600 + 500 * 1000), 0, 1000},
};

INSTANTIATE_TEST_SUITE_P(Fixture, ClippingResults, ::testing::ValuesIn(kClippings));

TEST_F(BodyFixture, ClippingWithAnUnknownOperatorGivesNothing)
{
    CIfcBodyBuilder builder = Builder();
    TopoDS_Shape shape;
    EXPECT_FALSE(builder.BuildClippingResult(Item(187), shape));
    EXPECT_TRUE(shape.IsNull());
}

// ---- openings ----

TEST_F(BodyFixture, OpeningsAreCutOneAfterTheOther)
{
    CIfcBodyBuilder builder = Builder();
    TopoDS_Shape body;
    ASSERT_TRUE(builder.BuildShape(body, Product(192)));
    EXPECT_NEAR(Volume(body), kCube, 1e-3);
    // The second opening has no body and is skipped.
    EXPECT_EQ(builder.CutOpenings(Product(192), body), 1);
    EXPECT_NEAR(Volume(body), kCube - 200.0 * 200 * 1000, kCube * 1e-9);
}

} // namespace

namespace {

// A gable wall of a sample file: 29600 long, 150 thick, extruded 11482 high and clipped under
// two roof planes (polygonally bounded half-spaces) that rise 1:10 from 10002 at both ends to
// the ridge in the middle.
TEST(SampleBodies, GableWallIsClippedUnderTheRoof)
{
    const std::string path = geomtest::SharedIfcFolder() + "/revit2011_wall1.ifc";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no sample " << path;
    Model model(path);
    ASSERT_NE(model.get(), 0);
    CIfcBodyBuilder builder(CIfcUnits::Read(model.get()));
    TopoDS_Shape body;
    ASSERT_TRUE(builder.BuildShape(body, model.ById("IFCPRODUCT", 86)));
    const double clipped = 150.0 * 14800.0 * (10002.49595653486 + 11482.34121197529);
    const double whole = 150.0 * 29600.0 * 11482.34121197529;
    EXPECT_NEAR(Volume(body), clipped, clipped * 1e-3);
    EXPECT_LT(Volume(body), whole * 0.95);
}

} // namespace
