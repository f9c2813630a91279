// Extruded area solids from the profile kinds: bounding boxes and volumes of hand-written cases.
#include "geomtesthelpers.h"
#include "ifc/ifcbodybuilder.h"
#include "ifc/ifccompositecurve.h"
#include "ifc/ifcprofile.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <TopoDS.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <filesystem>
#include <string>
#include <numbers>

using geomtest::Box;
using geomtest::Fixture;
using geomtest::Model;
using geomtest::Volume;

namespace {

using geomtest::kPi;
// Area of the outline (0,0)-(100,0), half circle around (100,50), (100,100)-(0,100).
constexpr double kDShape = 100.0 * 100.0 + kPi * 50.0 * 50.0 / 2.0;

struct SolidCase {
    const char* what;
    SdaiInteger id;
    // The smallest x, y and z come first, then the largest.
    std::array<double, 6> box;
    double volume;
};

// The volumes are profile area times depth. Instance 26 is turned, so its 200 lies along y and its
// 100 along x, and its position lifts z to 500 to 3500. The I-shape has two flanges of 200 by 20
// and a web of 10 by 360, an area of 11600, which a depth of 100 makes 1160000. The arc around
// (100,50) with radius 50 takes the box of the composites to x = 150.
const SolidCase kSolids[] = {
    {"rectangle turned and moved, raised by its position", 26, {0, -100, 500, 100, 100, 3500}, 200.0 * 100 * 3000},
    {"rectangle without reference direction, ratios (0,0,2)", 34, {-100, -50, 0, 100, 50, 6000}, 200.0 * 100 * 6000},
    {"arbitrary polyline closed by a repeated point", 46, {0, 0, 0, 1000, 500, 100}, 1000.0 * 500 * 100},
    {"arbitrary polyline left open", 49, {0, 0, 0, 1000, 500, 100}, 1000.0 * 500 * 100},
    {"composite with an arc in the circle's sense", 75, {0, 0, 0, 150, 100, 10}, kDShape * 10},
    {"composite with an arc against the circle's sense", 88, {0, 0, 0, 150, 100, 10}, kDShape * 10},
    {"composite with an arc trimmed by points", 94, {0, 0, 0, 150, 100, 10}, kDShape * 10},
    {"I-shape placed by its own position", 103, {800, -100, 0, 1200, 100, 100}, (2 * 200.0 * 20 + 10.0 * 360) * 100},
    {"circle profile", 111, {-150, -150, 0, 150, 150, 1000}, kPi * 150 * 150 * 1000},
    {"hollow rectangle (a subtype of the rectangle)", 141, {-100, -50, 0, 100, 50, 1000},
     (200.0 * 100 - 180.0 * 80) * 1000},
    {"hollow circle (a subtype of the circle): a tube", 151, {-50, -50, 0, 50, 50, 1000},
     kPi * (50.0 * 50 - 45.0 * 45) * 1000},
    {"arbitrary profile with two voids", 176, {0, 0, 0, 1000, 1000, 10}, (1000.0 * 1000 - 2 * 200.0 * 200) * 10},
    {"outline given as a 2D composite curve", 189, {0, 0, 0, 300, 200, 10}, 300.0 * 200 * 10},
};

// The fixture file is opened once for the whole suite and shared by its cases, which read from it
// and keep their results in a builder of their own.
class ProfileSolids : public ::testing::TestWithParam<SolidCase> {
protected:
    static void SetUpTestSuite() { s_model = new Model(Fixture("geom_profiles.ifc")); }
    static void TearDownTestSuite()
    {
        // The pointer is reset after the delete, so it does not outlast the model if the suite is
        // run again in the same process.
        delete s_model;
        s_model = nullptr;
    }
    static Model* s_model;
};
// Null until SetUpTestSuite has run, so it must not be used while the cases are still being
// registered.
Model* ProfileSolids::s_model = nullptr;

TEST_P(ProfileSolids, GiveTheExpectedBoxAndVolume)
{
    const SolidCase& c = GetParam();
    ASSERT_NE(s_model->get(), 0);
    CIfcBodyBuilder builder(CIfcUnits::Read(s_model->get()));
    TopoDS_Shape solid;
    ASSERT_TRUE(builder.BuildExtrudedAreaSolid(s_model->ById("IFCEXTRUDEDAREASOLID", c.id), solid)) << c.what;
    // Box and volume can both be right for a solid with faulty topology, so validity is checked on
    // its own.
    EXPECT_TRUE(BRepCheck_Analyzer(solid).IsValid()) << c.what;
    const auto box = Box(solid);
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(box[k], c.box[k], 1e-6) << c.what << " box coordinate " << k;
    // The allowance is relative: for the first row, with a volume of 6e7, it is 0.06.
    EXPECT_NEAR(Volume(solid), c.volume, c.volume * 1e-9) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Fixture, ProfileSolids, ::testing::ValuesIn(kSolids));

// A refused extrusion shows in three ways: the return value is false, the shape stays null and the
// builder's log holds the reason.
TEST(ProfileSolidFailures, NoSolidWithoutDirectionDepthOrKnownProfile)
{
    Model model(Fixture("geom_profiles.ifc"));
    ASSERT_NE(model.get(), 0);
    const struct {
        SdaiInteger id;
        const char* reason;
    } cases[] = {
        {35, "extrusion without direction or depth"},
        {36, "extrusion without direction or depth"},
        {121, "profile IFCLSHAPEPROFILEDEF not supported"},
    };
    for (const auto& c : cases) {
        // A new builder for each case. Instances 35 and 36 give the same reason, so in a shared
        // log the note of the first would satisfy the check of the second.
        CIfcBodyBuilder builder(CIfcUnits::Read(model.get()));
        TopoDS_Shape out;
        EXPECT_FALSE(builder.BuildExtrudedAreaSolid(model.ById("IFCEXTRUDEDAREASOLID", c.id), out)) << c.id;
        EXPECT_TRUE(out.IsNull()) << c.id;
        // Looks the reason up as a key of the counts: 1 says that it was noted, not how often.
        EXPECT_EQ(builder.GetLog().GetCounts().count(c.reason), 1u) << c.id;
    }
}

} // namespace

namespace {

// The window frames of a sample house are extrusions of profiles with voids: each solid is
// smaller than the extrusion of its outer outline alone, by the area of its voids.
TEST(SampleProfiles, WindowFramesHaveTheirOpenings)
{
    const std::string path = geomtest::SharedIfcFolder() + "/duplex.ifc";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no sample " << path;
    Model model(path);
    ASSERT_NE(model.get(), 0);
    CIfcBodyBuilder builder(CIfcUnits::Read(model.get()));
    const SdaiAggr solids = sdaiGetEntityExtentBN(model.get(), "IFCEXTRUDEDAREASOLID");
    int withVoids = 0;
    for (SdaiInteger i = 0; i < sdaiGetMemberCount(solids); ++i) {
        SdaiInstance solid = 0;
        engiGetAggrElement(solids, i, sdaiINSTANCE, &solid);
        SdaiInstance area = 0;
        sdaiGetAttrBN(solid, "SweptArea", sdaiINSTANCE, &area);
        // Profiles of other classes are passed over, since the comparison below needs voids to
        // measure.
        if (std::string(engiGetInstanceClassInfoUC(area)) != "IFCARBITRARYPROFILEDEFWITHVOIDS")
            continue;
        ++withVoids;
        TopoDS_Shape built;
        ASSERT_TRUE(builder.BuildExtrudedAreaSolid(solid, built));
        // The outline alone: the same profile read without its holes.
        CIfcCompositeCurve outer;
        std::string reason;
        ASSERT_TRUE(ReadIfcProfile(area, builder.GetUnits(), outer, reason));
        TopoDS_Wire wire;
        ASSERT_TRUE(outer.MakeClosedWire(wire));
        double depth = 0.0;
        sdaiGetAttrBN(solid, "Depth", sdaiREAL, &depth);
        // Placing a solid does not change its volume, so the outline can be swept where it was
        // read, without the solid's position. The sign of the volume depends on how the faces are
        // oriented; fabs leaves the size.
        const double outline = std::fabs(Volume(BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(wire, Standard_False).Face(),
                                                                      gp_Vec(0, 0, depth)).Shape()));
        // The factor asks the voids to take more than a thousandth of the outline's volume, so
        // mere rounding cannot pass for an opening.
        EXPECT_LT(Volume(built), outline * 0.999) << "#" << engiGetInstanceLocalId(solid);
        // Rules out a solid that is empty or turned inside out, which the upper bound alone would
        // let through.
        EXPECT_GT(Volume(built), 0.0) << "#" << engiGetInstanceLocalId(solid);
    }
    // If the sample held no profile with voids, the loop would check nothing; this makes that a
    // failure.
    EXPECT_GT(withVoids, 0);
}

} // namespace
