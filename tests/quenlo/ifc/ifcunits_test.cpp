// The units an IFC file assigns: length (metres per unit) and plane angle (radians per unit).
#include "geomtesthelpers.h"
#include "ifc/ifcbodybuilder.h"
#include "ifc/ifcunits.h"

#include <gtest/gtest.h>

#include <numbers>

using geomtest::Count;
using geomtest::Model;

namespace {

// One row of the table: the unit lines written into a file and the factors expected from reading
// it. A 0 means that the matching Has... method must answer false.
struct UnitCase {
    const char* what;
    const char* data; // the units; #9 is the assignment, or none
    double metres;    // 0: none assigned
    double radians;   // 0: none assigned
};

// A conversion-based unit is its measure times the unit that measure is given in: the foot is
// 0.3048 times 1 metre, the degree 0.01745... times 1 radian. Rows with only a length unit expect
// no angle unit.
const UnitCase kUnits[] = {
    {"millimetres and degrees",
     "#1=IFCSIUNIT(*,.LENGTHUNIT.,.MILLI.,.METRE.);\n#2=IFCSIUNIT(*,.PLANEANGLEUNIT.,$,.RADIAN.);\n"
     "#3=IFCMEASUREWITHUNIT(IFCPLANEANGLEMEASURE(0.017453292519943295),#2);\n"
     "#4=IFCDIMENSIONALEXPONENTS(0,0,0,0,0,0,0);\n#5=IFCCONVERSIONBASEDUNIT(#4,.PLANEANGLEUNIT.,'DEGREE',#3);\n"
     "#9=IFCUNITASSIGNMENT((#1,#5));\n",
     0.001, std::numbers::pi / 180},
    {"metres and radians",
     "#1=IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);\n#2=IFCSIUNIT(*,.PLANEANGLEUNIT.,$,.RADIAN.);\n"
     "#9=IFCUNITASSIGNMENT((#1,#2));\n",
     1.0, 1.0},
    {"feet by conversion",
     "#1=IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);\n#3=IFCMEASUREWITHUNIT(IFCLENGTHMEASURE(0.3048),#1);\n"
     "#4=IFCDIMENSIONALEXPONENTS(1,0,0,0,0,0,0);\n#5=IFCCONVERSIONBASEDUNIT(#4,.LENGTHUNIT.,'FOOT',#3);\n"
     "#9=IFCUNITASSIGNMENT((#5));\n",
     0.3048, 0.0},
    {"centimetres only", "#1=IFCSIUNIT(*,.LENGTHUNIT.,.CENTI.,.METRE.);\n#9=IFCUNITASSIGNMENT((#1));\n", 0.01, 0.0},
    {"no assignment", "", 0.0, 0.0},
};

class Units : public ::testing::TestWithParam<UnitCase> {};

TEST_P(Units, AreReadFromTheProject)
{
    const UnitCase& c = GetParam();
    // The project refers to the assignment #9, or has $ in its place when the row has no units. It
    // takes #10 so that it cannot clash with the numbers in the rows.
    const std::string data = std::string(c.data) + "#10=IFCPROJECT('0YvctVUKr0kugbFTf53O9L',$,'P',$,$,$,$,$," +
                             (c.data[0] ? "#9" : "$") + ");\n";
    Model model(geomtest::WriteTempIfc("units.ifc", data));
    ASSERT_NE(model.get(), 0) << c.what;
    const CIfcUnits units = CIfcUnits::Read(model.get());
    EXPECT_NEAR(units.LengthUnitInMetres(), c.metres, 1e-15) << c.what;
    EXPECT_NEAR(units.PlaneAngleUnitInRadians(), c.radians, 1e-15) << c.what;
    EXPECT_EQ(units.HasLengthUnit(), c.metres > 0) << c.what;
    EXPECT_EQ(units.HasPlaneAngleUnit(), c.radians > 0) << c.what;
}

// The prefix names these tests Table/Units, which keeps them apart from the plain Units tests
// below.
INSTANTIATE_TEST_SUITE_P(Table, Units, ::testing::ValuesIn(kUnits));

TEST(Units, WithoutAssignmentAnglesAreDegreesAndFacePointsMergeWithin10)
{
    const CIfcUnits none;
    EXPECT_NEAR(none.AngleToRadians(90.0), std::numbers::pi / 2, 1e-15);
    // The distance is in the file's own unit. With a known length unit it is 10 mm: 0.01 / 1.0 =
    // 0.01 in metres, 0.01 / 0.001 = 10 in millimetres. With none it is 10.
    EXPECT_EQ(none.FacePointDistance(), 10.0);
    CIfcUnits metres;
    metres.SetLengthUnit(1.0);
    metres.SetPlaneAngleUnit(1.0);
    EXPECT_EQ(metres.AngleToRadians(0.5), 0.5);
    EXPECT_NEAR(metres.FacePointDistance(), 0.01, 1e-15);
    CIfcUnits millimetres;
    millimetres.SetLengthUnit(0.001);
    EXPECT_NEAR(millimetres.FacePointDistance(), 10.0, 1e-12);
}

TEST(Units, MetreFileKeepsItsFacesAndMergesPointsWithin10Millimetres)
{
    Model model(geomtest::Fixture("geom_metre_faces.ifc"));
    ASSERT_NE(model.get(), 0);
    CIfcBodyBuilder builder(CIfcUnits::Read(model.get()));
    TopoDS_Shape shape;
    ASSERT_TRUE(builder.BuildRepresentation(model.ById("IFCSHAPEREPRESENTATION", 27), shape));
    // The square stays (with four edges: the point 5 mm from its start merged); the triangle
    // of 8 mm sides is merged away.
    EXPECT_EQ(Count(shape, TopAbs_FACE), 1);
    EXPECT_EQ(Count(shape, TopAbs_EDGE), 4);
    // The square has sides of 0.5 m, far above the merging distance of 0.01, so its area stays 0.5
    // * 0.5 = 0.25. A distance of 10 taken as metres would merge this face away too.
    EXPECT_NEAR(geomtest::Area(shape), 0.25, 1e-12);
}

} // namespace
