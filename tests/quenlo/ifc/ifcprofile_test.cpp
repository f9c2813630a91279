// Extruded area solids from the profile kinds: bounding boxes and volumes of hand-written cases.
#include "geomtesthelpers.h"
#include "ifc/ifcbodybuilder.h"

#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>

#include <cmath>
#include <numbers>

using geomtest::Box;
using geomtest::Fixture;
using geomtest::Model;
using geomtest::Volume;

namespace {

constexpr double kPi = std::numbers::pi;
// Area of the outline (0,0)-(100,0), half circle around (100,50), (100,100)-(0,100).
constexpr double kDShape = 100.0 * 100.0 + kPi * 50.0 * 50.0 / 2.0;

struct SolidCase {
    const char* what;
    SdaiInteger id;
    std::array<double, 6> box;
    double volume;
};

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
};

class ProfileSolids : public ::testing::TestWithParam<SolidCase> {
protected:
    static void SetUpTestSuite() { s_model = new Model(Fixture("geom_profiles.ifc")); }
    static void TearDownTestSuite()
    {
        delete s_model;
        s_model = nullptr;
    }
    static Model* s_model;
};
Model* ProfileSolids::s_model = nullptr;

TEST_P(ProfileSolids, GiveTheExpectedBoxAndVolume)
{
    const SolidCase& c = GetParam();
    ASSERT_NE(s_model->get(), 0);
    CIfcBodyBuilder builder(CIfcUnits::Read(s_model->get()));
    TopoDS_Shape solid;
    ASSERT_TRUE(builder.BuildExtrudedAreaSolid(s_model->ById("IFCEXTRUDEDAREASOLID", c.id), solid)) << c.what;
    EXPECT_TRUE(BRepCheck_Analyzer(solid).IsValid()) << c.what;
    const auto box = Box(solid);
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(box[k], c.box[k], 1e-6) << c.what << " box coordinate " << k;
    EXPECT_NEAR(Volume(solid), c.volume, c.volume * 1e-9) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Fixture, ProfileSolids, ::testing::ValuesIn(kSolids));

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
        CIfcBodyBuilder builder(CIfcUnits::Read(model.get()));
        TopoDS_Shape out;
        EXPECT_FALSE(builder.BuildExtrudedAreaSolid(model.ById("IFCEXTRUDEDAREASOLID", c.id), out)) << c.id;
        EXPECT_TRUE(out.IsNull()) << c.id;
        EXPECT_EQ(builder.GetLog().GetCounts().count(c.reason), 1u) << c.id;
    }
}

} // namespace
