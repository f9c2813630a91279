// Two-line and three-point angular dimensions: arc, extension lines, arrows along the arc,
// text in degrees, degenerate arms and records.
#include "dimensionfixture.h"

#include "zorvdb/dbobject/dbentity/dimension/zorvdb2lineangulardimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdb3pointangulardimension.h"
#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvge/geentity2d/zorvgeline2d.h"

using namespace dimtest;
using namespace entitytest;
using AngularDimensionTest = DimensionTest;

namespace {
// Gives null both for an index past the end and for a part that is not an arc, so a caller has to
// check the result before using it.
const CZorvDbArc* ArcAt(const CZorvDbDimension& d, std::size_t i)
{
    return i < d.subEntities().size() ? dynamic_cast<const CZorvDbArc*>(d.subEntities()[i]) : nullptr;
}
} // namespace

// The parts come in a fixed order that the indexes below rely on: the arc, two extension lines,
// two arrows, then the text.
TEST_F(AngularDimensionTest, ThreePointRightAngle)
{
    // The arguments are centre, start, end and arc point. The arc point alone sets the radius,
    // here 5, although the arms reach out to 10.
    CZorvDb3PointAngularDimension d(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(0, 10),
                                    CZorvGePoint2d(5, 0), nullptr);
    ASSERT_EQ(d.GenerateSubEntities(), 6);
    const CZorvDbArc* arc = ArcAt(d, 0);
    ASSERT_NE(arc, nullptr);
    EXPECT_DOUBLE_EQ(arc->Radius(), 5);
    EXPECT_NEAR(arc->StartAngle(), 0, 1e-12);
    EXPECT_NEAR(arc->EndAngle(), M_PI / 2, 1e-12);
    // Both extension lines start at the centre and run 1 past the arc, so they end at 5 + 1 = 6.
    ExpectLine(d, 1, 0, 0, 6, 0);
    ExpectLine(d, 2, 0, 0, 0, 6);
    // Arrows lie along the arc: each body runs along the chord to the point one arrow size on.
    const double half = 2.0 / 5 / 2;
    // An arrow of size 2 on radius 5 spans 0.4 radians, and its chord leaves the tangent by half
    // of that, 0.2. At (5, 0) the tangent into the arc points at 90 degrees and the chord turns
    // 0.2 further. At (0, 5) the tangent into the arc points at 0, so the chord direction is -0.2,
    // written as 2 pi - 0.2.
    ExpectArrow(d, 3, 5, 0, M_PI / 2 + half);
    ExpectArrow(d, 4, 0, 5, 2 * M_PI - half);
    const auto texts = Texts(d);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(TextOf(texts[0]), L"90%%d");
    const double t = 5.5 * std::sqrt(2.0) / 2;
    // The text sits on the 45 degree bisector at radius 5 + 0.5, which puts both coordinates at
    // about 3.889.
    ExpectPoint(ZorvDbDimensionText::AlignPoint(texts[0]), t, t);
    // The text runs square to the bisector: 45 - 90 = -45 degrees, kept as 315. Only the generated
    // text gets this angle.
    EXPECT_NEAR(ZorvDbDimensionText::Rotation(texts[0]), 7 * M_PI / 4, 1e-12);
    EXPECT_EQ(ZorvDbDimensionText::HorizontalMode(texts[0]), 1);
    EXPECT_EQ(d.textRotation(), 0.0) << "the stored rotation stays";
    ASSERT_EQ(d.gripPoints().size(), 5u);
    ExpectPoint(d.gripPoints()[1], 5, 0);
    ExpectPoint(d.gripPoints()[4], 0, 0);
}

// Both halves of the circle measure 180 degrees here, so the text cannot show which one was drawn.
// The arc angles do: counterclockwise from the end arm at 0 to the start arm at pi, through the
// upper half.
TEST_F(AngularDimensionTest, OppositeArmsRunFromTheEndArmToTheStartArm)
{
    CZorvDb3PointAngularDimension d(CZorvGePoint2d(0, 0), CZorvGePoint2d(-10, 0), CZorvGePoint2d(10, 0),
                                    CZorvGePoint2d(5, 0), nullptr);
    ASSERT_GT(d.GenerateSubEntities(), 0);
    const CZorvDbArc* arc = ArcAt(d, 0);
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->StartAngle(), 0, 1e-12);
    EXPECT_NEAR(arc->EndAngle(), M_PI, 1e-12);
    EXPECT_EQ(TextOf(Texts(d).at(0)), L"180%%d");
}

TEST_F(AngularDimensionTest, SmallArcPutsTheTextOutAlongTheBisector)
{
    // The arms are about 0.0997 radians apart, so on radius 1 the arc is only about 0.1 long and
    // cannot hold two arrows of size 2.
    CZorvDb3PointAngularDimension d(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(10, 1),
                                    CZorvGePoint2d(1, 0), nullptr);
    // The right angle gives six parts without a leader. Here a leader is added and the count still
    // drops to five.
    ASSERT_EQ(d.GenerateSubEntities(), 5);
    const CZorvDbLine* lead = LineAt(d, 3);
    ASSERT_NE(lead, nullptr);
    const auto texts = Texts(d);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(lead->StartPoint().distanceTo(lead->EndPoint()), 3.2, 1e-9);
    // The leader ends at the dimension's text position and starts at the text's align point, so
    // the line and the text have to be placed from the same two points.
    ExpectPoint(lead->EndPoint(), d.textPosition().x, d.textPosition().y);
    ExpectPoint(ZorvDbDimensionText::Position(texts[0]), d.textPosition().x, d.textPosition().y);
    ExpectPoint(ZorvDbDimensionText::AlignPoint(texts[0]), lead->StartPoint().x, lead->StartPoint().y);
}

// The arms point at 225 and 315 degrees, so the bisector points straight down. The 0.5 gap is then
// taken off the radius, 5 - 0.5 = 4.5, where an upward bisector adds it and gives 5.5.
TEST_F(AngularDimensionTest, BisectorPointingDownPutsTheTextInsideTheArc)
{
    CZorvDb3PointAngularDimension d(CZorvGePoint2d(0, 0), CZorvGePoint2d(-10, -10), CZorvGePoint2d(10, -10),
                                    CZorvGePoint2d(0, -5), nullptr);
    d.GenerateSubEntities();
    ExpectPoint(d.textPosition(), 0, -4.5);
}

TEST_F(AngularDimensionTest, DegenerateArms)
{
    // Equal arm directions: no measurement, no text, no crash.
    CZorvDb3PointAngularDimension same(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(20, 0),
                                       CZorvGePoint2d(5, 0), nullptr);
    double value = 1;
    EXPECT_FALSE(same.measurement(value));
    same.GenerateSubEntities();
    EXPECT_TRUE(Texts(same).empty());
    // A failed measurement drops only the text; the dimension still draws something.
    EXPECT_FALSE(record(same).empty());
    // Arc point at the origin, or start and end at the origin: nothing.
    CZorvDb3PointAngularDimension noArc(CZorvGePoint2d(1, 1), CZorvGePoint2d(10, 0), CZorvGePoint2d(0, 10),
                                        CZorvGePoint2d(0, 0), nullptr);
    // The centre is (1, 1), so the radius would be the square root of 2 and not zero. The empty
    // result comes from the arc point being the origin itself.
    EXPECT_EQ(noArc.GenerateSubEntities(), 0);
    // Arc point on the centre: a zero radius gives arrows without direction, never NaN.
    CZorvDb3PointAngularDimension zero(CZorvGePoint2d(1, 1), CZorvGePoint2d(10, 1), CZorvGePoint2d(1, 10),
                                       CZorvGePoint2d(1, 1), nullptr);
    // The span of an arrow is its size divided by the radius, which has no finite value at radius
    // 0. The loop checks that no part's rectangle picks up a NaN from it.
    zero.GenerateSubEntities();
    for (const CZorvDbEntity* e : zero.subEntities()) {
        CZorvDbRect r = const_cast<CZorvDbEntity*>(e)->GetOutRect();
        EXPECT_FALSE(std::isnan(r.left) || std::isnan(r.top)) << static_cast<int>(e->classType());
    }
    // Parallel lines: the centre stays at the origin.
    CZorvDb2LineAngularDimension parallel(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(0, 5),
                                          CZorvGePoint2d(10, 5), CZorvGePoint2d(3, 3), nullptr);
    ExpectPoint(parallel.centerPoint(), 0, 0);
    EXPECT_FALSE(parallel.measurement(value));
    parallel.GenerateSubEntities();
    EXPECT_TRUE(Texts(parallel).empty());
    EXPECT_FALSE(record(parallel).empty());
    // A line whose points coincide keeps the centre too.
    parallel.setLine2Start(CZorvGePoint2d(10, 5));
    // The setter computes the centre again, and a line of zero length has no direction to
    // intersect with.
    ExpectPoint(parallel.centerPoint(), 0, 0);
}

TEST_F(AngularDimensionTest, TwoLineExtensionLinesOnlyBeyondTheSegments)
{
    CZorvDb2LineAngularDimension inside(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(0, 0),
                                        CZorvGePoint2d(0, 10), CZorvGePoint2d(5, 0), nullptr);
    ASSERT_EQ(inside.GenerateSubEntities(), 4) << "arc, two arrows, text";
    EXPECT_EQ(inside.gripPoints().size(), 2u);

    // Both segments stop at 4 while the arc has radius 6, so each extension starts at the
    // segment's far end and runs to 6 + 1 = 7.
    CZorvDb2LineAngularDimension beyond(CZorvGePoint2d(2, 0), CZorvGePoint2d(4, 0), CZorvGePoint2d(0, 2),
                                        CZorvGePoint2d(0, 4), CZorvGePoint2d(6, 0), nullptr);
    ExpectPoint(beyond.centerPoint(), 0, 0);
    ASSERT_EQ(beyond.GenerateSubEntities(), 6);
    ExpectLine(beyond, 1, 4, 0, 7, 0);
    ExpectLine(beyond, 2, 0, 4, 0, 7);
    EXPECT_EQ(TextOf(Texts(beyond).at(0)), L"90%%d");
}

TEST_F(AngularDimensionTest, TwoLineOrdersItsLinesAwayFromTheCentreAndFollowsMoves)
{
    style().angularDecimals = 1;
    CZorvDb2LineAngularDimension d(CZorvGePoint2d(10, 0), CZorvGePoint2d(2, 0), CZorvGePoint2d(0, 2),
                                   CZorvGePoint2d(10, 10), CZorvGePoint2d(5, 0), nullptr);
    d.GenerateSubEntities();
    ExpectPoint(d.Line1Start(), 2, 0);
    ExpectPoint(d.Line1End(), 10, 0);
    double value = 0;
    ASSERT_TRUE(d.measurement(value));
    // The value is in degrees: the arc tangent of 0.8. The style's single decimal turns it into
    // 38.7 in the text.
    EXPECT_NEAR(value, 38.6598082541, 1e-9);
    EXPECT_EQ(TextOf(Texts(d).at(0)), L"38.7%%d");
    CZorvDbEntity& e = d;
    // The move has to carry the generated parts along as well as the defining points, because the
    // arc is read below with no new generation in between.
    e.TranslateBy(CZorvGeVector2d(5, 5));
    ExpectPoint(d.centerPoint(), 5 - 2.5, 5);
    const CZorvDbArc* arc = ArcAt(d, 0);
    ASSERT_NE(arc, nullptr);
    ExpectPoint(arc->Center(), 2.5, 5);
}

TEST_F(AngularDimensionTest, RecordsRoundTrip)
{
    const std::size_t empty = emptyDrawingSize();
    add(new CZorvDb3PointAngularDimension(CZorvGePoint2d(1, 1), CZorvGePoint2d(5, 1), CZorvGePoint2d(1, 5),
                                          CZorvGePoint2d(3, 1), nullptr));
    std::vector<unsigned char> bytes = saveBytes(*db);
    // The first four terms are the same for both kinds in this test; only the last differs, 80
    // bytes here and 120 for the two-line kind.
    EXPECT_EQ(bytes.size() - empty, 4u + 13u + 26u + 564u + 80u);
    EXPECT_TRUE(Contains(bytes, Bytes().point(1, 1).point(5, 1).point(1, 5).point(3, 1).data)) << "centre first";
    auto back = readBack(bytes);
    auto* q = dynamic_cast<CZorvDb3PointAngularDimension*>(firstEntity(*back));
    ASSERT_NE(q, nullptr);
    ExpectPoint(q->centerPoint(), 1, 1);
    ExpectPoint(q->arcPoint(), 3, 1);
    // The global pointer has to name the database being saved. Saving the copy must give the same
    // bytes, so a field lost or changed on reading shows up here.
    _gpDatabase = back.get();
    EXPECT_EQ(saveBytes(*back), bytes);

    db = std::make_unique<CZorvDbDatabase>();
    _gpDatabase = db.get();
    auto* two = add(new CZorvDb2LineAngularDimension(CZorvGePoint2d(10, 0), CZorvGePoint2d(2, 0), CZorvGePoint2d(0, 2),
                                                     CZorvGePoint2d(0, 10), CZorvGePoint2d(5, 0), nullptr));
    two->GenerateSubEntities();
    bytes = saveBytes(*db);
    EXPECT_EQ(bytes.size() - emptyDrawingSize(), 4u + 13u + 26u + 564u + 120u);
    // The arc point follows the four line points, and the computed centre is written last.
    EXPECT_TRUE(Contains(bytes, Bytes().point(2, 0).point(10, 0).point(0, 2).point(0, 10).point(5, 0).point(0, 0).data))
        << "written as the generation ordered them";
    back = readBack(bytes);
    auto* r = dynamic_cast<CZorvDb2LineAngularDimension*>(firstEntity(*back));
    ASSERT_NE(r, nullptr);
    ExpectPoint(r->centerPoint(), 0, 0);
    _gpDatabase = back.get();
    EXPECT_EQ(saveBytes(*back), bytes);
    // The copy is destroyed when the test ends, so the global pointer goes back to the fixture's
    // database first.
    _gpDatabase = db.get();
}

TEST_F(AngularDimensionTest, ThreePointTransformsSettersAndCopy)
{
    // The cast picks the constructor that takes a database; a bare nullptr would not say which
    // type is meant.
    CZorvDb3PointAngularDimension d(static_cast<CZorvDbDatabase*>(nullptr));
    EXPECT_FALSE(d.isRegenerateMarked());
    d.setCenterPoint(CZorvGePoint2d(1, 1));
    EXPECT_TRUE(d.isRegenerateMarked());
    d.setStartPoint(CZorvGePoint2d(5, 1));
    d.setEndPoint(CZorvGePoint2d(1, 5));
    d.setArcPoint(CZorvGePoint2d(3, 1));
    CZorvDbEntity& e = d;
    // Each axis scales about (1, 1): the start x becomes 1 + 4 * 2 = 9 and the end y becomes 1 + 4
    // * 3 = 13. The centre is the base point and stays put.
    e.ScaleBy(2, 3, CZorvGePoint2d(1, 1));
    ExpectPoint(d.startPoint(), 9, 1);
    ExpectPoint(d.endPoint(), 1, 13);
    ExpectPoint(d.arcPoint(), 5, 1);
    ExpectPoint(d.centerPoint(), 1, 1);
    e.Mirror(CZorvGeLine2d(CZorvGePoint2d(0, 0), CZorvGePoint2d(0, 1)));
    ExpectPoint(d.startPoint(), -9, 1);
    double value = 0;
    ASSERT_TRUE(d.measurement(value));
    // The mirror reverses the turn from start to end, yet the angle stays 90 and does not become
    // 270. The uneven scale keeps it too, since both arms are parallel to the axes.
    EXPECT_NEAR(value, 90, 1e-9);
    d.setColor(2);
    CZorvDb3PointAngularDimension copy(d);
    EXPECT_EQ(copy.ColorIndex(), 2);
    ExpectPoint(copy.endPoint(), -1, 13);
    EXPECT_TRUE(copy.isRegenerateMarked());
    // The two-line setters store and recompute the centre without marking.
    CZorvDb2LineAngularDimension two(static_cast<CZorvDbDatabase*>(nullptr));
    two.setLine1Start(CZorvGePoint2d(1, 0));
    two.setLine1End(CZorvGePoint2d(5, 0));
    two.setLine2Start(CZorvGePoint2d(3, 2));
    two.setLine2End(CZorvGePoint2d(3, 6));
    two.setArcPoint(CZorvGePoint2d(6, 0));
    EXPECT_FALSE(two.isRegenerateMarked());
    ExpectPoint(two.centerPoint(), 3, 0);
}
