// Editing the polyline entity: trim, extend, offsets, division, fillets, join and explode with
// the undo records each writes.
#include "entityfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvge.h"

#include <cfloat>
#include <cmath>
#include <numbers>

using namespace entitytest;
using PolylineEditTest = EntityTest;

namespace {
using ZorvGe::kPi;
// The tolerance is absolute: at 1e-8 of the length, a cut on a polyline 30 long may be off by
// 3e-7, which still passes.
void ExpectCutPoint(const CZorvGePoint2d& p, double x, double y, const char* what = "")
{
    // Cut points come from parameters kept to 1e-8 of the length.
    EXPECT_NEAR(p.x, x, 1e-6) << what;
    EXPECT_NEAR(p.y, y, 1e-6) << what;
}
// A value-returning function cannot use ASSERT, so a bad index only marks the test as failed and
// the point is returned as it stands. Check NumVerts first.
CZorvGePoint2d CutVertex(const CZorvDbPolyline& pl, unsigned long i)
{
    CZorvGePoint2d p;
    EXPECT_TRUE(pl.GetPointAt(i, p)) << i;
    return p;
}
// Flattens the records to their kinds in the order they were written, so one comparison checks
// count, kinds and order together.
std::vector<int> Kinds(const std::vector<tagUndoEditEntity>& records)
{
    std::vector<int> kinds;
    for (const tagUndoEditEntity& r : records) kinds.push_back(r.nEditKind);
    return kinds;
}
// Reads the chaining flag of each record in order. In a trim the first record carries 0 and those
// that belong to it carry 1, so the list shows where one undoable step starts.
std::vector<int> Chains(const std::vector<tagUndoEditEntity>& records)
{
    std::vector<int> chains;
    for (const tagUndoEditEntity& r : records) chains.push_back(r.bContinue);
    return chains;
}
// Gives straight segments only and does not put the polyline into the database. The caller passes
// it to add or holds it in a unique_ptr, and calls SetClosed itself when a closed shape is wanted.
CZorvDbPolyline* Open(std::initializer_list<CZorvGePoint2d> pts)
{
    auto* pl = new CZorvDbPolyline;
    for (const CZorvGePoint2d& p : pts) pl->AppendVertex(p);
    return pl;
}
using V = std::vector<int>;
} // namespace

TEST_F(PolylineEditTest, TrimTheStartTheEndAndBetween)
{
    auto* wall = add(new CZorvDbLine(CZorvGePoint2d(15, -5), CZorvGePoint2d(15, 5)));
    auto* wall2 = add(new CZorvDbLine(CZorvGePoint2d(25, -5), CZorvGePoint2d(25, 5)));
    std::vector<CZorvDbEntity*> one{wall}, two{wall, wall2};
    // Only cut after the pick: everything before it goes.
    auto* pl = add(Open({CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(20, 0), CZorvGePoint2d(30, 0)}));
    // The pick lies at x = 5, before the only cut at x = 15, so the start is the side that goes.
    CZorvGePoint2d pick(5, 0);
    EXPECT_EQ(pl->Trim(pick, one, FLT_EPSILON), nullptr);
    // Of four vertices, (0,0) is gone and (10,0) has moved to the cut, which leaves (15,0), (20,0)
    // and (30,0).
    ASSERT_EQ(pl->NumVerts(), 3u);
    ExpectCutPoint(CutVertex(*pl, 0), 15, 0);
    EXPECT_EQ(Kinds(undos()), (V{27, 18}));
    EXPECT_EQ(Chains(undos()), (V{0, 1}));
    // The records keep the old positions, which undo needs: (0,0) for the vertex that went and
    // (10,0) for the one now standing at (15,0).
    ExpectCutPoint(undos()[0].ptBase, 0, 0);
    ExpectCutPoint(undos()[1].ptBase, 10, 0);

    // Cuts on both sides: this ends at the cut before the pick, the piece starts after it.
    undos().clear();
    auto* pl2 = add(Open({CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(20, 0), CZorvGePoint2d(30, 0)}));
    // The pick is 0.1 off the polyline, so it need not lie on the curve. Its place along it, x =
    // 20, falls between the cuts at 15 and 25.
    CZorvGePoint2d between(20, 0.1);
    CZorvDbEntity* piece = pl2->Trim(between, two, FLT_EPSILON);
    auto* far = dynamic_cast<CZorvDbPolyline*>(piece);
    ASSERT_NE(far, nullptr);
    ASSERT_EQ(pl2->NumVerts(), 3u);
    ExpectCutPoint(CutVertex(*pl2, 2), 15, 0);
    ASSERT_EQ(far->NumVerts(), 2u);
    ExpectCutPoint(CutVertex(*far, 0), 25, 0);
    ExpectCutPoint(CutVertex(*far, 1), 30, 0);
    EXPECT_EQ(Kinds(undos()), (V{27, 18})) << "the piece records nothing";
    // The piece was never added to the database, so the test still owns it.
    delete piece;

    // Nothing meets it.
    undos().clear();
    // This polyline runs at y = 10, while the wall ends at y = 5. Trim returns null here as it
    // does after cutting off an end, so only the vertex count and the empty record list show that
    // nothing was cut.
    auto* lonely = add(Open({CZorvGePoint2d(0, 10), CZorvGePoint2d(10, 10)}));
    EXPECT_EQ(lonely->Trim(pick, one, FLT_EPSILON), nullptr);
    EXPECT_EQ(lonely->NumVerts(), 2u);
    EXPECT_TRUE(undos().empty());
}

TEST_F(PolylineEditTest, TrimAClosedSquareRecordsItsOpening)
{
    auto* a = add(new CZorvDbLine(CZorvGePoint2d(5, -5), CZorvGePoint2d(5, 5)));
    auto* b = add(new CZorvDbLine(CZorvGePoint2d(-5, 5), CZorvGePoint2d(5, 5)));
    auto* square = add(Open({CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(10, 10), CZorvGePoint2d(0, 10)}));
    square->SetClosed(true);
    std::vector<CZorvDbEntity*> cuts{a, b};
    // Cuts at (5,0) (param 0.125) and (5,10)/(0,5); pick on the bottom right.
    CZorvGePoint2d pick(10, 5);
    // The perimeter is 40 and the pick lies 15 along it, at parameter 0.375. That is between the
    // cuts at 0.125 and, for (0,5) at length 35, 0.875, so the stretch through the right and top
    // sides goes.
    CZorvDbEntity* piece = square->Trim(pick, cuts, FLT_EPSILON);
    EXPECT_FALSE(square->IsClosed());
    ASSERT_NE(piece, nullptr);
    EXPECT_FALSE(static_cast<CZorvDbPolyline*>(piece)->IsClosed());
    ExpectCutPoint(CutVertex(*square, square->NumVerts() - 1), 5, 0);
    // The opened square ends in a copy of vertex 0, so the part after the second cut runs from
    // (0,5) to (0,0) and comes back as the piece.
    ExpectCutPoint(CutVertex(*static_cast<CZorvDbPolyline*>(piece), 0), 0, 5);
    ExpectCutPoint(CutVertex(*static_cast<CZorvDbPolyline*>(piece), 1), 0, 0);
    ASSERT_GE(undos().size(), 4u);
    // The closing segment's bulge first (closing again works the closing arc out anew), then the
    // opening (its undo closes it), then the appended copy of vertex 0 (its undo removes it).
    EXPECT_EQ(undos()[0].nEditKind, 15);
    // Segments are numbered by their start vertex: the closing one runs from vertex 3, (0,10),
    // back to vertex 0.
    EXPECT_EQ(undos()[0].nIndex, 3);
    EXPECT_EQ(undos()[0].bContinue, 0);
    EXPECT_EQ(undos()[1].nEditKind, 17);
    EXPECT_EQ(undos()[2].nEditKind, 26);
    // The square has vertices 0 to 3, so the appended copy takes index 4.
    EXPECT_EQ(undos()[2].nIndex, 4);
    // Record 0 starts the step. All later ones must be chained to it, or one undo would stop at a
    // half restored square.
    for (std::size_t i = 1; i < undos().size(); ++i) EXPECT_EQ(undos()[i].bContinue, 1);
    delete piece;
}

TEST_F(PolylineEditTest, TrimAnArcSegmentKeepsItsCircle)
{
    // A half circle from (10,0) to (-10,0) through (0,10), cut by the vertical x = 0... at (0,10).
    auto* cut = add(new CZorvDbLine(CZorvGePoint2d(5, 0), CZorvGePoint2d(5, 20)));
    auto* pl = add(new CZorvDbPolyline);
    // A bulge is the tangent of a quarter of the arc's angle, positive when counterclockwise: a
    // half circle gives tan(45°) = 1.
    pl->AppendVertex(CZorvGePoint2d(10, 0), 1.0);
    pl->AppendVertex(CZorvGePoint2d(-10, 0));
    std::vector<CZorvDbEntity*> cuts{cut};
    // The pick is next to the end vertex, past the crossing, so the end is cut back and vertex 0
    // stays.
    CZorvGePoint2d pick(-10, 0.5);
    EXPECT_EQ(pl->Trim(pick, cuts, FLT_EPSILON), nullptr);
    // The end moved to the crossing at 60 degrees; the remaining arc spans 60 degrees.
    ExpectCutPoint(CutVertex(*pl, 1), 5, std::sqrt(75.0));
    // The bulge must shrink with the arc: 60 degrees gives tan(15°), about 0.268. If it stayed
    // 1.0, the shorter chord would carry a half circle of another radius.
    EXPECT_NEAR(pl->GetBulgeAt(0), std::tan(kPi / 3 / 4), 1e-7);
    EXPECT_EQ(Kinds(undos()), (V{18, 15}));
    // The second record holds the bulge from before the trim. Restoring the end point alone would
    // not bring the half circle back.
    EXPECT_DOUBLE_EQ(undos()[1].xyValue.x, 1.0);
}

TEST_F(PolylineEditTest, ExtendPicksTheEndByParameter)
{
    auto* left = add(new CZorvDbLine(CZorvGePoint2d(-5, -5), CZorvGePoint2d(-5, 5)));
    auto* right = add(new CZorvDbLine(CZorvGePoint2d(25, -5), CZorvGePoint2d(25, 5)));
    auto* across = add(new CZorvDbLine(CZorvGePoint2d(5, -5), CZorvGePoint2d(5, 5)));
    // The third wall crosses the polyline itself at x = 5. It is in the list to show that such a
    // crossing is passed over in favour of the walls beyond the ends.
    std::vector<CZorvDbEntity*> walls{left, right, across};
    auto* pl = add(Open({CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(20, 0)}));
    CZorvGePoint2d middle(10.5, 0); // past the middle: the end
    ASSERT_TRUE(pl->Extend(middle, walls, FLT_EPSILON));
    ExpectCutPoint(CutVertex(*pl, 2), 25, 0);
    EXPECT_EQ(Kinds(undos()), (V{18}));
    EXPECT_EQ(undos()[0].nIndex, 2);
    undos().clear();
    // The polyline now runs from 0 to 25, and x = 1 is in its first half, so this time vertex 0
    // moves.
    CZorvGePoint2d nearStart(1, 0);
    ASSERT_TRUE(pl->Extend(nearStart, walls, FLT_EPSILON));
    ExpectCutPoint(CutVertex(*pl, 0), -5, 0);
    // Exactly the middle counts as the end.
    auto* other = add(Open({CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(20, 0)}));
    std::vector<CZorvDbEntity*> rightOnly{right};
    CZorvGePoint2d exactMiddle(10, 0);
    ASSERT_TRUE(other->Extend(exactMiddle, rightOnly, FLT_EPSILON));
    ExpectCutPoint(CutVertex(*other, 2), 25, 0);
    // After both extensions the polyline spans -5 to 25, so the line at x = 5 meets it only
    // between its ends.
    std::vector<CZorvDbEntity*> onlyOn{across};
    EXPECT_FALSE(pl->Extend(nearStart, onlyOn, FLT_EPSILON)) << "a crossing on the polyline is no target";
}

TEST_F(PolylineEditTest, DivideSegments)
{
    // The polyline stays outside the database, yet its edits still reach the undo list.
    std::unique_ptr<CZorvDbPolyline> line(Open({CZorvGePoint2d(0, 0), CZorvGePoint2d(3, 0)}));
    ASSERT_TRUE(line->DivideSegment(3, 0, true));
    ASSERT_EQ(line->NumVerts(), 4u);
    ExpectCutPoint(CutVertex(*line, 1), 1, 0);
    ExpectCutPoint(CutVertex(*line, 2), 2, 0);
    EXPECT_EQ(Kinds(undos()), (V{26, 26}));
    // With true as the last argument even the first record is chained, so the division joins the
    // step recorded before it.
    EXPECT_EQ(Chains(undos()), (V{1, 1}));
    EXPECT_FALSE(line->DivideSegment(0, 0, false));
    EXPECT_FALSE(line->DivideSegment(-2, 0, false));
    // After the division the vertices are 0 to 3, and no segment starts at vertex 3.
    EXPECT_FALSE(line->DivideSegment(2, 3, false)) << "the end vertex of an open polyline";

    struct Case {
        double bulge;
        // The side the arc bows to, as a sign of y. Counterclockwise from (-1,0) to (1,0) passes
        // below the axis, so a bulge of 1 goes with -1.
        double midY;
    } cases[] = {{1.0, -1}, {-1.0, 1}};
    for (const Case& c : cases) {
        undos().clear();
        CZorvDbPolyline half;
        half.AppendVertex(CZorvGePoint2d(-1, 0), c.bulge);
        half.AppendVertex(CZorvGePoint2d(1, 0));
        ASSERT_TRUE(half.DivideSegment(3, 0, true));
        ASSERT_EQ(half.NumVerts(), 4u);
        // Each third of the half circle spans 60 degrees, so its bulge is tan(15°). Multiplying by
        // the old bulge, 1 or -1, only carries the direction over.
        for (unsigned long i = 0; i < 3; ++i) EXPECT_NEAR(half.GetBulgeAt(i), c.bulge * std::tan(kPi / 12), 1e-9) << i;
        // Sorted along the segment from (-1,0).
        ExpectCutPoint(CutVertex(half, 1), -0.5, c.midY * std::sqrt(0.75));
        ExpectCutPoint(CutVertex(half, 2), 0.5, c.midY * std::sqrt(0.75));
        // The straight division wrote just the two 26 records. An arc needs bulge records as well,
        // and the last of them holds the segment's old bulge.
        EXPECT_EQ(Kinds(undos()), (V{26, 15, 26, 15, 15}));
        EXPECT_DOUBLE_EQ(undos().back().xyValue.x, c.bulge);
    }
}

TEST_F(PolylineEditTest, FilletEveryCornerOfARightAngle)
{
    auto* pl = add(Open({CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(10, 10)}));
    // For a right angle the tangent distance equals the radius, so the arc starts 1 before the
    // corner at (9,0) and ends 1 after it at (10,1). It turns 90 degrees, hence the bulge
    // tan(22.5°).
    pl->Fillet(1.0);
    ASSERT_EQ(pl->NumVerts(), 4u);
    ExpectCutPoint(CutVertex(*pl, 1), 9, 0);
    ExpectCutPoint(CutVertex(*pl, 2), 10, 1);
    EXPECT_NEAR(pl->GetBulgeAt(1), std::tan(kPi / 8), 1e-9);
    // The first and last records enclose the whole call and are written even when no corner
    // changes, as the next case shows. The corner's own records form a chain between them.
    EXPECT_EQ(Kinds(undos()), (V{1, 26, 15, 18, 2}));
    EXPECT_EQ(Chains(undos()), (V{0, 0, 1, 1, 0}));
    ExpectCutPoint(undos()[3].ptBase, 10, 0);
    // Inserting (9,0) at index 1 pushes the old corner to index 2 before it is moved to (10,1), so
    // the index counts vertices after the insertion.
    EXPECT_EQ(undos()[3].nIndex, 2);

    // A radius whose tangent distance reaches a segment's length leaves the corner alone.
    undos().clear();
    auto* small = add(Open({CZorvGePoint2d(0, 0), CZorvGePoint2d(2, 0), CZorvGePoint2d(2, 2)}));
    // The tangent distance would be 5 on segments only 2 long.
    small->Fillet(5.0);
    EXPECT_EQ(small->NumVerts(), 3u);
    EXPECT_EQ(Kinds(undos()), (V{1, 2}));
    // No corner at the ends of an open polyline.
    small->Fillet(0, 0.1, 0.5);
    // The first argument is a segment and the second a place along it: 0.1 on segment 0 is nearest
    // the start vertex, 0.9 on segment 1 nearest the end vertex.
    small->Fillet(1, 0.9, 0.5);
    EXPECT_EQ(small->NumVerts(), 3u);
    // A closed square gets four arcs.
    auto* square = add(Open({CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(10, 10), CZorvGePoint2d(0, 10)}));
    square->SetClosed(true);
    square->Fillet(1.0);
    EXPECT_EQ(square->NumVerts(), 8u);
    // Each side loses 1 at both ends and keeps 8. The four quarter circles of radius 1 add up to
    // one full circle, 2 pi.
    EXPECT_NEAR(square->length(), 4 * 8 + 2 * kPi, 1e-5);
}

TEST_F(PolylineEditTest, FilletArcsAreTangentToBothCurves)
{
    // Line then arc: the line (0,0)-(10,0) meets the arc of centre (10,10), radius 10 from
    // -90 to 0 degrees at (10,0), running on smoothly? No: turning up at a right angle first.
    const CZorvGeLine2d line(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0));
    const CZorvGeCircArc2d arc(CZorvGePoint2d(10, -10), 10, kPi / 2, kPi, CZorvGeVector2d::kXAxis, false);
    // The arc runs from (10,0) to (0,-10): a corner at (10,0) with the line.
    CZorvGeCircArc2d fillet;
    int dir = 0;
    ASSERT_TRUE(CZorvDbPolyline::IsFilletable(line, arc, 1.0, fillet, dir));
    EXPECT_NEAR(fillet.radius(), 1.0, 1e-9);
    const CZorvGePoint2d o = fillet.center();
    // The distance is taken to a long line along y = 0, so a centre beyond the end of the short
    // segment is still measured at right angles.
    EXPECT_NEAR(CZorvGeLine2d(CZorvGePoint2d(-100, 0), CZorvGePoint2d(100, 0)).distanceTo(o, 1e-9), 1.0, 1e-6);
    const double toCentre = o.distanceTo(arc.center());
    // Tangent circles have centres at the sum or the difference of their radii, 10 + 1 or 10 - 1.
    // Either side is accepted.
    EXPECT_TRUE(std::fabs(toCentre - 11) < 1e-6 || std::fabs(toCentre - 9) < 1e-6) << toCentre;

    // Arc then arc, end to start.
    const CZorvGeCircArc2d a1(CZorvGePoint2d(0, 0), 10, 0, kPi / 2, CZorvGeVector2d::kXAxis, false);
    const CZorvGeCircArc2d a2(CZorvGePoint2d(0, 20), 10, 3 * kPi / 2, 2 * kPi, CZorvGeVector2d::kXAxis, false);
    // The case only means something if the first arc ends where the second starts, so that is
    // checked before the fillet.
    ASSERT_LT(a1.endPoint().distanceTo(CZorvGePoint2d(0, 10)), 1e-9);
    ASSERT_LT(a2.startPoint().distanceTo(CZorvGePoint2d(0, 10)), 1e-9);
    // Starts as true so that the false expected below proves the call wrote it.
    bool headToHead = true;
    ASSERT_TRUE(CZorvDbPolyline::IsFilletable(a1, a2, 2.0, fillet, dir, headToHead));
    EXPECT_FALSE(headToHead);
    const double d1 = fillet.center().distanceTo(a1.center()), d2 = fillet.center().distanceTo(a2.center());
    EXPECT_TRUE(std::fabs(d1 - 12) < 1e-6 || std::fabs(d1 - 8) < 1e-6) << d1;
    EXPECT_TRUE(std::fabs(d2 - 12) < 1e-6 || std::fabs(d2 - 8) < 1e-6) << d2;
    // The same centres: no fillet.
    EXPECT_FALSE(CZorvDbPolyline::IsFilletable(a1, a1, 2.0, fillet, dir, headToHead));

    // Line-line: parallel lines have none.
    const CZorvGeLine2d l2(CZorvGePoint2d(10, 0), CZorvGePoint2d(20, 0));
    // Both segments lie on y = 0 and meet at (10,0), so there is no corner to round.
    EXPECT_FALSE(CZorvDbPolyline::IsFilletable(line, l2, 1.0, fillet, dir));

    // On a polyline: a line segment followed by an arc segment.
    auto* pl = add(new CZorvDbPolyline);
    pl->AppendVertex(CZorvGePoint2d(0, 0));
    // The negative bulge turns clockwise by 90 degrees about (0,0), so the arc leaves (10,0)
    // straight down, at a right angle to the line.
    pl->AppendVertex(CZorvGePoint2d(10, 0), -std::tan(kPi / 8));
    pl->AppendVertex(CZorvGePoint2d(0, -10));
    undos().clear();
    pl->Fillet(1, 0.1, 1.0);
    ASSERT_EQ(pl->NumVerts(), 4u);
    EXPECT_EQ(Kinds(undos()), (V{26, 15, 18, 15}));
    // Filleting a single corner writes no enclosing pair, so its first record opens the step
    // itself.
    EXPECT_EQ(Chains(undos()), (V{0, 1, 1, 1}));
}

TEST_F(PolylineEditTest, JoinExplodeAndOffsets)
{
    auto* pl = add(Open({CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0)}));
    CZorvDbLine line(CZorvGePoint2d(10, 0), CZorvGePoint2d(10, 10));
    int where = -1;
    // The line starts at the polyline's end, (10,0), and adds one vertex. It lives on the stack,
    // so the polyline must not take ownership of it.
    ASSERT_TRUE(pl->AppendPolyline(&line, where));
    EXPECT_EQ(pl->NumVerts(), 3u);
    CZorvDbArc arc(CZorvGePoint2d(5, 10), 5, 0, kPi);
    ASSERT_TRUE(pl->AppendPolyline(&arc, where));
    EXPECT_EQ(pl->NumVerts(), 4u);
    // It starts at (0,10), where the joined polyline now ends, so being closed is what rules it
    // out.
    std::unique_ptr<CZorvDbPolyline> closed(Open({CZorvGePoint2d(0, 10), CZorvGePoint2d(-5, 10), CZorvGePoint2d(-5, 0)}));
    closed->SetClosed(true);
    EXPECT_FALSE(pl->AppendPolyline(closed.get(), where));
    EXPECT_EQ(pl->NumVerts(), 4u);
    // Neither the two joins nor the refused one wrote an undo record.
    EXPECT_TRUE(undos().empty());

    pl->setColor(3);
    const int before = db->blockTable()->currentSpace()->getNumEntity();
    pl->Explode();
    // Two lines and one arc are added. The count rises by the full three, so exploding does not
    // take the polyline itself out of the space.
    EXPECT_EQ(db->blockTable()->currentSpace()->getNumEntity(), before + 3);
    EXPECT_EQ(Kinds(undos()), (V{6, 6, 6}));
    EXPECT_EQ(Chains(undos()), (V{0, 1, 1}));
    // Pieces are recorded in segment order, so the third is the joined arc. It takes over the
    // polyline's colour.
    auto* piece = static_cast<CZorvDbEntity*>(undos()[2].idEntity.getPObject());
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->classType(), ZorvDb::kArc);
    EXPECT_EQ(piece->ColorIndex(), 3);
    EXPECT_TRUE(undos()[2].idOther == piece->ownerId());

    std::unique_ptr<CZorvDbPolyline> square(
        Open({CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(10, 10), CZorvGePoint2d(0, 10)}));
    square->SetClosed(true);
    CZorvDbEntity* result = nullptr;
    CZorvGePoint2d inside(5, 5);
    ASSERT_TRUE(square->getOffset(inside, result, 1));
    auto* inner = dynamic_cast<CZorvDbPolyline*>(result);
    ASSERT_NE(inner, nullptr);
    // An offset of 1 towards the inside turns the 10 by 10 square into one of 8 by 8.
    EXPECT_NEAR(inner->length(), 32, 1e-6);
    delete result;
    std::vector<CZorvDbEntity*> both;
    // With true both sides are offset, whatever side the point is on. The caller owns the results.
    EXPECT_EQ(square->Offset(inside, both, 1, true), 2);
    for (CZorvDbEntity* e : both) delete e;
}
