// IFC curves: trimmed circles (senses, units, point trims) and composite curves joined in order.
#include "geomtesthelpers.h"
#include "ifc/ifccompositecurve.h"
#include "ifc/ifcunits.h"

#include <gtest/gtest.h>

#include <BRep_Tool.hxx>
#include <TopoDS_Wire.hxx>

#include <numbers>

using geomtest::Count;
using geomtest::Fixture;
using geomtest::Model;

namespace {

using geomtest::kPi;

// Units blocks: degrees by conversion, radians, none.
const char* const kDegrees = "#1=IFCSIUNIT(*,.PLANEANGLEUNIT.,$,.RADIAN.);\n"
                             "#2=IFCMEASUREWITHUNIT(IFCPLANEANGLEMEASURE(0.0174532925199433),#1);\n"
                             "#3=IFCDIMENSIONALEXPONENTS(0,0,0,0,0,0,0);\n"
                             "#4=IFCCONVERSIONBASEDUNIT(#3,.PLANEANGLEUNIT.,'DEGREE',#2);\n"
                             "#5=IFCUNITASSIGNMENT((#4));\n";
const char* const kRadians = "#1=IFCSIUNIT(*,.PLANEANGLEUNIT.,$,.RADIAN.);\n#5=IFCUNITASSIGNMENT((#1));\n";
const char* const kNoUnits = "";

// One row gives both the text of the file and the arc expected from it. The trims are pasted
// between brackets, so one string may hold a point and a parameter separated by a comma.
struct TrimCase {
    const char* what;
    const char* units;
    const char* refDirection; // "$" or a direction instance text
    const char* trim1;
    const char* trim2;
    const char* sense;
    // Expected angles are in radians whatever the file's unit, and run counter-clockwise, so start
    // is never above end. The direction of travel is held by reversed alone.
    double start;
    double end;
    bool reversed;
};

const TrimCase kTrims[] = {
    {"in the circle's sense", kDegrees, "$", "IFCPARAMETERVALUE(0.)", "IFCPARAMETERVALUE(90.)", ".T.", 0, kPi / 2, false},
    {"against the circle's sense", kDegrees, "$", "IFCPARAMETERVALUE(0.)", "IFCPARAMETERVALUE(90.)", ".F.",
     -3 * kPi / 2, 0, true},
    {"turned reference direction", kDegrees, "#12", "IFCPARAMETERVALUE(0.)", "IFCPARAMETERVALUE(90.)", ".T.", kPi / 2,
     kPi, false},
    {"equal trims", kDegrees, "$", "IFCPARAMETERVALUE(45.)", "IFCPARAMETERVALUE(45.)", ".T.", kPi / 4, kPi / 4, false},
    {"radians file", kRadians, "$", "IFCPARAMETERVALUE(0.)", "IFCPARAMETERVALUE(1.5707963267948966)", ".T.", 0,
     kPi / 2, false},
    {"file without units: degrees", kNoUnits, "$", "IFCPARAMETERVALUE(0.)", "IFCPARAMETERVALUE(1.5707963267948966)",
     ".T.", 0, 1.5707963267948966 * kPi / 180, false},
    {"trimmed by points", kDegrees, "$", "#13", "#14", ".T.", 0, kPi / 2, false},
    {"trimmed by points, turned reference direction", kDegrees, "#12", "#14", "#15", ".T.", kPi / 2, kPi, false},
    {"point and parameter: the parameter", kDegrees, "$", "#14,IFCPARAMETERVALUE(0.)", "IFCPARAMETERVALUE(90.),#13",
     ".T.", 0, kPi / 2, false},
};

// A composite curve of one segment: an arc of the circle of radius 10 around (0, 0).
std::string TrimFile(const TrimCase& c)
{
    // The project names the unit assignment #5 only if the row brings a units block; otherwise it
    // gets $, so that it does not refer to a missing record.
    return std::string(c.units) +
           "#6=IFCPROJECT('0YvctVUKr0kugbFTf53O9L',$,'P',$,$,$,$,$," + (c.units[0] ? "#5" : "$") +
           ");\n"
           "#10=IFCCARTESIANPOINT((0.,0.));\n"
           "#12=IFCDIRECTION((0.,1.));\n"
           "#13=IFCCARTESIANPOINT((10.,0.));\n"
           "#14=IFCCARTESIANPOINT((0.,10.));\n"
           "#15=IFCCARTESIANPOINT((-10.,0.));\n"
           "#20=IFCAXIS2PLACEMENT2D(#10," +
           c.refDirection +
           ");\n"
           "#21=IFCCIRCLE(#20,10.);\n"
           "#22=IFCTRIMMEDCURVE(#21,(" +
           c.trim1 + "),(" + c.trim2 + ")," + c.sense +
           ",.PARAMETER.);\n"
           "#23=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#22);\n"
           "#24=IFCCOMPOSITECURVE((#23),.F.);\n";
}

class TrimmedCircles : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimmedCircles, GiveTheExpectedArc)
{
    const TrimCase& c = GetParam();
    Model model(geomtest::WriteTempIfc("trim.ifc", TrimFile(c)));
    ASSERT_NE(model.get(), 0) << c.what;
    CIfcCompositeCurve curves;
    // #24 is the composite curve that TrimFile writes last. The units come from the same model,
    // since they decide how the trim parameters are read.
    curves.Read(model.ById("IFCCOMPOSITECURVE", 24), CIfcUnits::Read(model.get()));
    ASSERT_EQ(curves.GetCount(), 1) << c.what;
    // Checked before GetArc, which is asked for an arc at this index.
    ASSERT_EQ(curves.GetKind(0), CIfcCompositeCurve::kCircleArc) << c.what;
    const CCircleArc* arc = curves.GetArc(0);
    // The tolerance absorbs rounding: the degree factor in the file has 15 significant digits and
    // is multiplied by up to 90.
    EXPECT_NEAR(arc->GetStartAngle(), c.start, 1e-9) << c.what;
    EXPECT_NEAR(arc->GetEndAngle(), c.end, 1e-9) << c.what;
    EXPECT_EQ(arc->GetRadius(), 10.0) << c.what;
    EXPECT_EQ(curves.IsReversed(0), c.reversed) << c.what;
    TopoDS_Wire wire;
    ASSERT_TRUE(curves.MakeWire(wire)) << c.what;
    EXPECT_EQ(Count(wire, TopAbs_EDGE), 1) << c.what;
    // Equal angles give the whole circle: a closed wire.
    EXPECT_EQ(BRep_Tool::IsClosed(wire), c.start == c.end) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, TrimmedCircles, ::testing::ValuesIn(kTrims));

// The second trim is still valid here; one missing end is enough to drop the segment, and an empty
// container then makes no wire.
TEST(TrimmedCircle, WithoutParameterOrPointAddsNothing)
{
    // A copy of the first row, so that one trim can be changed while the table stays constant.
    TrimCase c = kTrims[0];
    c.trim1 = "$";
    Model model(geomtest::WriteTempIfc("trim_none.ifc", TrimFile(c)));
    CIfcCompositeCurve curves;
    curves.Read(model.ById("IFCCOMPOSITECURVE", 24), CIfcUnits::Read(model.get()));
    EXPECT_TRUE(curves.IsEmpty());
    TopoDS_Wire wire;
    EXPECT_FALSE(curves.MakeWire(wire));
}

// curves counts the pieces read and edges those of the finished wire. The edge count is the
// sharper check: an arc joined from its wrong end would need straight edges to bridge the gaps.
struct CompositeCase {
    const char* what;
    SdaiInteger id;
    int curves;
    int edges;
};

class CompositeCurves : public ::testing::TestWithParam<CompositeCase> {};

TEST_P(CompositeCurves, JoinInTheCurvesOrderWithoutChords)
{
    const CompositeCase& c = GetParam();
    Model model(Fixture("geom_profiles.ifc"));
    ASSERT_NE(model.get(), 0);
    CIfcCompositeCurve curves;
    curves.Read(model.ById("IFCCOMPOSITECURVE", c.id), CIfcUnits::Read(model.get()));
    ASSERT_EQ(curves.GetCount(), c.curves) << c.what;
    TopoDS_Wire wire;
    ASSERT_TRUE(curves.MakeWire(wire)) << c.what;
    EXPECT_EQ(Count(wire, TopAbs_EDGE), c.edges) << c.what;
    EXPECT_TRUE(BRep_Tool::IsClosed(wire)) << c.what;
}

// The ids are record numbers in geom_profiles.ifc and must follow it if the fixture is renumbered;
// 86 is also used by the test below.
const CompositeCase kComposites[] = {
    {"arc in the circle's sense", 73, 3, 4},
    {"arc against the circle's sense", 86, 3, 4},
    {"arc trimmed by points", 92, 3, 4},
};

INSTANTIATE_TEST_SUITE_P(Fixture, CompositeCurves, ::testing::ValuesIn(kComposites));

// The arc keeps its counter-clockwise angles even when the curve runs the other way. Code that
// walks the pieces has to ask IsReversed to know which end comes first.
TEST(CompositeCurve, ArcAgainstTheSenseIsJoinedFromItsEnd)
{
    Model model(Fixture("geom_profiles.ifc"));
    CIfcCompositeCurve curves;
    curves.Read(model.ById("IFCCOMPOSITECURVE", 86), CIfcUnits::Read(model.get()));
    ASSERT_EQ(curves.GetCount(), 3);
    EXPECT_FALSE(curves.IsReversed(0));
    EXPECT_TRUE(curves.IsReversed(1));
    // Counter-clockwise from -90 to 90 degrees around (100, 50), met first at (100, 100).
    EXPECT_NEAR(curves.GetArc(1)->GetStartAngle(), -kPi / 2, 1e-9);
    EXPECT_NEAR(curves.GetArc(1)->GetEndAngle(), kPi / 2, 1e-9);
}

// Three curves share these segments. #30 leaves a gap between (100, 0) and (100, 50), #31 takes
// its second polyline backwards, and #32 has points with a third coordinate. There is no unit
// assignment, so the tests pass a default CIfcUnits; polylines have no angles that would need one.
const char* const kSegments = "#1=IFCCARTESIANPOINT((0.,0.));\n"
                              "#2=IFCCARTESIANPOINT((100.,0.));\n"
                              "#3=IFCCARTESIANPOINT((100.,50.));\n"
                              "#4=IFCCARTESIANPOINT((0.,50.));\n"
                              "#5=IFCCARTESIANPOINT((0.,0.,5.));\n"
                              "#6=IFCCARTESIANPOINT((10.,0.,5.));\n"
                              "#10=IFCPOLYLINE((#1,#2));\n"
                              "#11=IFCPOLYLINE((#3,#4));\n"
                              "#12=IFCPOLYLINE((#4,#2));\n"
                              "#13=IFCPOLYLINE((#5,#6));\n"
                              "#20=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#10);\n"
                              "#21=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#11);\n"
                              "#22=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.F.,#12);\n"
                              "#23=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#13);\n"
                              "#30=IFCCOMPOSITECURVE((#20,#21),.F.);\n"
                              "#31=IFCCOMPOSITECURVE((#20,#22),.F.);\n"
                              "#32=IFCCOMPOSITECURVE((#23),.F.);\n";

TEST(CompositeCurve, GapsAreBridgedByStraightEdges)
{
    Model model(geomtest::WriteTempIfc("segments.ifc", kSegments));
    CIfcCompositeCurve curves;
    curves.Read(model.ById("IFCCOMPOSITECURVE", 30), CIfcUnits());
    TopoDS_Wire open;
    ASSERT_TRUE(curves.MakeWire(open));
    // (0,0)-(100,0), the gap to (100,50), (100,50)-(0,50); not closed back to the start.
    EXPECT_EQ(Count(open, TopAbs_EDGE), 3);
    EXPECT_FALSE(BRep_Tool::IsClosed(open));
    TopoDS_Wire closed;
    // Made from the same pieces, with one more straight edge from the last point (0, 50) back to
    // (0, 0): four instead of three.
    ASSERT_TRUE(curves.MakeClosedWire(closed));
    EXPECT_EQ(Count(closed, TopAbs_EDGE), 4);
    EXPECT_TRUE(BRep_Tool::IsClosed(closed));
}

// #12 is written from (0, 50) to (100, 0), and the .F. of segment #22 turns it round. If that flag
// were ignored, the first piece's end at (100, 0) would have to be bridged to (0, 50), giving
// three edges.
TEST(CompositeCurve, SegmentAgainstItsParentIsJoinedFromItsEnd)
{
    Model model(geomtest::WriteTempIfc("segments.ifc", kSegments));
    CIfcCompositeCurve curves;
    curves.Read(model.ById("IFCCOMPOSITECURVE", 31), CIfcUnits());
    ASSERT_EQ(curves.GetCount(), 2);
    EXPECT_TRUE(curves.IsReversed(1));
    TopoDS_Wire wire;
    ASSERT_TRUE(curves.MakeWire(wire));
    // The second polyline runs (100,0)-(0,50) in the curve's order: no gap edge.
    EXPECT_EQ(Count(wire, TopAbs_EDGE), 2);
}

TEST(CompositeCurve, PolylinePointsKeepTheirThirdCoordinate)
{
    Model model(geomtest::WriteTempIfc("segments.ifc", kSegments));
    CIfcCompositeCurve curves;
    curves.Read(model.ById("IFCCOMPOSITECURVE", 32), CIfcUnits());
    ASSERT_EQ(curves.GetCount(), 1);
    // Polylines are kept in three dimensions even if the file gives two coordinates, as the second
    // curve below shows.
    ASSERT_EQ(curves.GetKind(0), CIfcCompositeCurve::kPolyline3d);
    CZorvGePoint3d p;
    // The index counts from zero: 1 is the second point, (10, 0, 5) here and (100, 0) in the curve
    // read next.
    ASSERT_TRUE(curves.GetPolyline3d(0)->getPointAt(1, p));
    EXPECT_EQ(p.z, 5.0);
    CIfcCompositeCurve two;
    // Points with two coordinates must come out with z = 0 and not with a leftover value; p still
    // holds 5 from the check above.
    two.Read(model.ById("IFCCOMPOSITECURVE", 30), CIfcUnits());
    ASSERT_TRUE(two.GetPolyline3d(0)->getPointAt(1, p));
    EXPECT_EQ(p.x, 100.0);
    EXPECT_EQ(p.z, 0.0);
}

// Nothing has been read into the container, so the wire must be refused and the caller's variable
// left null.
TEST(CompositeCurve, EmptyContainerMakesNoWire)
{
    CIfcCompositeCurve curves;
    TopoDS_Wire wire;
    EXPECT_FALSE(curves.MakeWire(wire));
    EXPECT_TRUE(wire.IsNull());
}

} // namespace
