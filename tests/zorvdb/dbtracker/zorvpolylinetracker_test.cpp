// The polyline tracker: its grips (count, order, what dragging each does, the undo record), the
// right click that commits, the transforms, the rubber bands of the construction commands and
// the vertex mark.
#include "../dbcommand/polylinefixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbtracker/zorvpolylinetracker.h"

#include <cmath>

namespace {

using P = CZorvGePoint2d;

// Drives the polyline tracker in three ways: through the handler's grip drag, by calling Track
// with a grip index or with -1 for a transform, and by calling its construction and marking
// methods without an input loop. Drag covers the first way; the others create their own tracker.
// Polylines are given as pairs of point and bulge, where a vertex's bulge shapes the segment that
// leaves it. Undo and redo then have to reproduce the vertices and bulges.
class ZorvPolylineTrackerTest : public ZorvPolylineTest {
protected:
    // The world point a click at the device point of (x, y) gives.
    P At(double x, double y)
    {
        // Going through whole pixels and back gives the position the tracker works with, at 100
        // logical units to the world unit.
        CPoint p = Dev(x, y);
        dc->DPtoLP(&p);
        return P(p.x / 100.0, p.y / 100.0);
    }
    // Drags the grip at (fx, fy) to (tx, ty) through the handler's grip tracker.
    void Drag(CZorvDbPolyline* pl, double fx, double fy, double tx, double ty)
    {
        handler->DoDragEntity(pl, CPoint());
        // A failure here only leaves this helper; the calling test carries on and fails at its own
        // checks.
        ASSERT_EQ(handler->TrackerCount(), 1u);
        CZorvInputScript script;
        // The first move lies 0.5 off the straight line, so a result that kept anything from it
        // would miss the target.
        Move(script, (fx + tx) / 2, (fy + ty) / 2 + 0.5);
        Move(script, tx, ty);
        const CPoint up = Dev(tx, ty);
        script.ButtonUp(hwnd(), up.x, up.y);
        handler->TrackTracker(view, Dev(fx, fy));
        handler->ClearTracker(false);
    }
};

TEST_F(ZorvPolylineTrackerTest, TheTrackerTableMakesOneForPolylines)
{
    CZorvDbPolyline* pl = addPolyline({{P(5, 5), 0}, {P(20, 5), 0}}, false);
    std::unique_ptr<CZorvDbEntityTracker> t(handler->CreateTracker(view, pl, ZorvDb::kTransNone, false));
    // This check also makes the static_cast below valid.
    ASSERT_NE(dynamic_cast<CZorvPolylineTracker*>(t.get()), nullptr);
    EXPECT_EQ(t->TrackType(), CZorvDbEntityTracker::kPolyline);
    // -1 stands for no marked vertex, the state before DrawSelBoxByProperty is called.
    EXPECT_EQ(static_cast<CZorvPolylineTracker*>(t.get())->SelectedVertex(), -1);
}

TEST_F(ZorvPolylineTrackerTest, GripsAreVerticesWithArcMiddlesInOrder)
{
    CZorvDbPolyline* pl = addPolyline({{P(5, 5), 0}, {P(25, 5), 0.5}, {P(25, 25), 0}}, false);
    handler->DoDragEntity(pl, CPoint());
    ASSERT_EQ(handler->TrackerCount(), 1u);
    std::vector<CZorvGePoint2d>* grips = nullptr;
    // grips points at the polyline's own list, so it must not be deleted.
    ASSERT_TRUE(pl->getGripPointVec(grips));
    // Three vertices and one middle for the single arc segment; straight segments add none. The
    // middle lies bulge times half the chord from the chord, here 0.5 * 10 = 5, which puts it at
    // (30, 15).
    ASSERT_EQ(grips->size(), 4u);
    ExpectNear((*grips)[0], P(5, 5));
    ExpectNear((*grips)[1], P(25, 5));
    // The arc from (25,5) to (25,25) with bulge 0.5 bulges to the right (x > 25).
    ExpectNear((*grips)[2], P(25 + 10 * 0.5, 15), 1e-9);
    ExpectNear((*grips)[3], P(25, 25));
    handler->ClearTracker(false);
}

TEST_F(ZorvPolylineTrackerTest, DraggingAVertexMovesItAndUndoPutsItBack)
{
    CZorvDbPolyline* pl = addPolyline({{P(5, 5), 0}, {P(25, 5), 0}, {P(25, 25), 0}}, false);
    Drag(pl, 25, 5, 30, 10);
    ExpectNear(Vertex(*pl, 1), At(30, 10));
    ExpectNear(Vertex(*pl, 0), P(5, 5));
    // Adding the polyline leaves no record, so the one found here comes from the drag.
    ASSERT_EQ(undo->UndoList().size(), 1u);
    const tagUndoEditEntity& r = undo->UndoList().front();
    EXPECT_EQ(r.nEditKind, ZorvDbUndo::kMovePoint);
    EXPECT_EQ(r.nIndex, 1);
    // The record keeps the place the vertex came from, and undo puts it back from there.
    ExpectNear(r.ptBase, P(25, 5));
    EXPECT_FALSE(r.bContinue);
    ASSERT_TRUE(undo->Undo());
    ExpectNear(Vertex(*pl, 1), P(25, 5), 1e-12);
    ASSERT_TRUE(undo->Redo());
    ExpectNear(Vertex(*pl, 1), At(30, 10));
}

TEST_F(ZorvPolylineTrackerTest, DraggingAnArcMiddleBendsItThroughTheCursor)
{
    struct Row {
        const char* name;
        double tx, ty;
        int sign; // of the new bulge, 0 for none
    } rows[] = {
        {"onto the chord's midpoint: straight", 25, 15, 0},
        {"further right: larger positive bulge", 32, 15, 1},
        {"to the other side: the sign flips", 20, 15, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh polyline per row, because each row expects to start from a bulge of 0.5.
        CZorvDbPolyline* pl = addPolyline({{P(5, 5), 0}, {P(25, 5), 0.5}, {P(25, 25), 0}}, false);
        const std::size_t records = undo->UndoList().size();
        // The middle grip sits at (30, 15).
        Drag(pl, 30, 15, row.tx, row.ty);
        const double b = pl->GetBulgeAt(1);
        const P e = At(row.tx, row.ty);
        if (row.sign == 0) {
            // The cursor's pixel may lie slightly off the chord, so the bulge need only be close
            // to zero.
            EXPECT_NEAR(b, 0.0, 0.01);
        } else {
            EXPECT_EQ(b > 0 ? 1 : -1, row.sign);
            // The bulge is the distance from the chord's midpoint divided by half the chord, which
            // is 20 long. At x = 32 that is 7 / 10 = 0.7, and at x = 20 it is 5 / 10, with a
            // negative sign.
            EXPECT_NEAR(std::fabs(b), 2 * e.distanceTo(P(25, 15)) / 20, 1e-9);
        }
        ASSERT_EQ(undo->UndoList().size(), records + 1);
        EXPECT_EQ(undo->UndoList().front().nEditKind, ZorvDbUndo::kBulge);
        // The index is that of the vertex where the segment starts, not of the dragged grip, which
        // is number 2 in the grip list.
        EXPECT_EQ(undo->UndoList().front().nIndex, 1);
        ASSERT_TRUE(undo->Undo());
        EXPECT_DOUBLE_EQ(pl->GetBulgeAt(1), 0.5);
        // The next row's polyline lies in the same place, so this one is taken out of the drawing
        // first.
        pl->setErased();
    }
}

TEST_F(ZorvPolylineTrackerTest, TheMiddleOfTheClosingArcBendsTheLastSegment)
{
    // The closing segment from (25,25) back to (5,5) is an arc.
    CZorvDbPolyline* pl = addPolyline({{P(5, 5), 0}, {P(25, 5), 0}, {P(25, 25), 0.4}}, true);
    std::vector<CZorvGePoint2d>* grips = nullptr;
    ASSERT_TRUE(pl->getGripPointVec(grips));
    ASSERT_EQ(grips->size(), 4u);
    // Copied, since the drag may rebuild the list that grips points to.
    const P mid = (*grips)[3];
    // (15, 15) is the midpoint of the closing chord from (25, 25) to (5, 5), so the segment should
    // become straight. Grip 3 has to be traced back to vertex 2, as there is no vertex 3.
    Drag(pl, mid.x, mid.y, 15, 15);
    EXPECT_NEAR(pl->GetBulgeAt(2), 0.0, 0.01);
    EXPECT_EQ(pl->GetBulgeAt(0), 0.0);
    // Bending the closing segment must not add a vertex.
    EXPECT_EQ(pl->NumVerts(), 3u);
}

TEST_F(ZorvPolylineTrackerTest, RightClickCommitsTheDraggedShapeAndFinishes)
{
    CZorvDbPolyline* pl = addPolyline({{P(5, 5), 0}, {P(25, 5), 0}, {P(25, 25), 0}}, false);
    std::unique_ptr<CZorvDbEntityTracker> t(handler->CreateTracker(view, pl, ZorvDb::kTransNone, false));
    CZorvInputScript script;
    Move(script, 10, 15);
    Move(script, 12, 18);
    // The right click falls on an unrelated device point, yet the vertex has to end at the last
    // mouse move, (12, 18), so the click commits the shape as last dragged.
    script.ButtonDown(hwnd(), 5, 5, WM_RBUTTONDOWN);
    EXPECT_EQ(t->Track(view, Dev(5, 5), 0), 3008);
    ExpectNear(Vertex(*pl, 0), At(12, 18));
    ASSERT_EQ(undo->UndoList().size(), 1u);
    EXPECT_EQ(undo->UndoList().front().nIndex, 0);
    // Esc leaves the polyline and records nothing.
    CZorvInputScript esc;
    Move(esc, 20, 20);
    Esc(esc);
    // The same tracker runs a second loop on another grip, so nothing of the first drag may carry
    // over. Esc returns 0.
    EXPECT_EQ(t->Track(view, Dev(25, 25), 2), 0);
    ExpectNear(Vertex(*pl, 2), P(25, 25));
    EXPECT_EQ(undo->UndoList().size(), 1u);
    // Both ways of ending the loop have to release the mouse capture, or later clicks would still
    // go to this window.
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(ZorvPolylineTrackerTest, TransformsRecordByOption)
{
    struct Row {
        ZorvDb::TransFormOption option;
        int kind;
    } rows[] = {{ZorvDb::kTransMove, ZorvDbUndo::kMove}, {ZorvDb::kTransRotate, ZorvDbUndo::kRotate},
                {ZorvDb::kTransMirror, ZorvDbUndo::kMirror}, {ZorvDb::kTransScale, ZorvDbUndo::kScale}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        CZorvDbPolyline* pl = addPolyline({{P(5, 5), 0}, {P(15, 5), 0.3}, {P(15, 15), 0}}, false);
        const std::vector<P> before = {Vertex(*pl, 0), Vertex(*pl, 1), Vertex(*pl, 2)};
        std::unique_ptr<CZorvDbEntityTracker> t(handler->CreateTracker(view, pl, row.option, false));
        // The start point is the base of the transform and coincides with vertex 0.
        t->SetStartPoint(P(5, 5), true);
        CZorvInputScript script;
        Move(script, 10, 12);
        Click(script, 20, 15);
        const std::size_t records = undo->UndoList().size();
        // With -1 no grip is dragged. The point passed here plays no part in the expected result,
        // because the base has already been set.
        EXPECT_EQ(t->Track(view, CPoint(1, 1), -1), 1);
        ASSERT_EQ(undo->UndoList().size(), records + 1);
        EXPECT_EQ(undo->UndoList().front().nEditKind, row.kind);
        // Vertex 2 is compared because vertex 0 sits on the base point, which rotating, mirroring
        // and scaling leave in place.
        EXPECT_NE(Vertex(*pl, 2).distanceTo(before[2]), 0.0);
        ASSERT_TRUE(undo->Undo());
        // Looser than elsewhere, as turning and scaling back leave small rounding errors.
        for (unsigned long i = 0; i < 3; ++i) ExpectNear(Vertex(*pl, i), before[i], 1e-6);
        // The tracker goes before the polyline it works on is erased.
        t.reset();
        pl->setErased();
    }
}

TEST_F(ZorvPolylineTrackerTest, RegularPolygonsByMode)
{
    const P s(0, 0), e(10, 0);
    // In mode 1 the two points are the ends of the first edge, and the polygon lies to the left of
    // it.
    const auto edge = CZorvPolylineTracker::RegularPolygon(1, 4, s, e);
    ASSERT_EQ(edge.size(), 4u);
    ExpectNear(edge[0], P(0, 0));
    ExpectNear(edge[1], P(10, 0));
    ExpectNear(edge[2], P(10, 10));
    ExpectNear(edge[3], P(0, 10));
    // In mode 2 the first point is the centre and the second a corner, so the corners lie 10 from
    // the centre, 60 degrees apart.
    const auto inscribed = CZorvPolylineTracker::RegularPolygon(2, 6, s, e);
    ASSERT_EQ(inscribed.size(), 6u);
    ExpectNear(inscribed[0], P(10, 0));
    ExpectNear(inscribed[1], P(5, 10 * std::sin(M_PI / 3)));
    // In mode 3 the second point is the middle of a side, so the corners lie further out: 10 / cos
    // 45 degrees = 14.14, which puts the first at (10, 10).
    const auto outside = CZorvPolylineTracker::RegularPolygon(3, 4, s, e);
    ASSERT_EQ(outside.size(), 4u);
    ExpectNear(outside[0], P(10, 10));
    // Degenerate: too few or too many sides, another mode, no size.
    EXPECT_TRUE(CZorvPolylineTracker::RegularPolygon(1, 2, s, e).empty());
    EXPECT_TRUE(CZorvPolylineTracker::RegularPolygon(2, 100000, s, e).empty());
    EXPECT_TRUE(CZorvPolylineTracker::RegularPolygon(4, 5, s, e).empty());
    EXPECT_TRUE(CZorvPolylineTracker::RegularPolygon(2, 5, s, s).empty());
    // 1024 sides are still accepted, while the 100000 above give nothing.
    EXPECT_EQ(CZorvPolylineTracker::RegularPolygon(2, 1024, s, e).size(), 1024u);
}

TEST_F(ZorvPolylineTrackerTest, RubberBandsByOptionAndTrackedClass)
{
    CZorvDbPolyline empty(0, db.get());
    CZorvPolylineTracker t(view, &empty, ZorvDb::kTransNone, true);
    t.SetStartPoint(P(0, 0), true);
    // Given in logical units, so this is the world point (10, 0).
    CPoint cursor(1000, 0);
    {
        // 10002 (two sides) or an option of 10000 or less leaves the polygon empty.
        for (unsigned long option : {10002ul, 10000ul, 400ul, 0ul}) {
            // A fresh copy for each option, so no vertices from an earlier pass can hide a
            // failure.
            CZorvDbPolyline work(empty);
            t.SetOption(option);
            t.CheckCreateOption(&work, cursor);
            EXPECT_EQ(work.NumVerts(), 0u) << option;
        }
        CZorvDbPolyline work(empty);
        // The leading digit is the polygon mode and the rest the number of sides: 20005 is mode 2
        // with five sides.
        t.SetOption(20005);
        t.CheckCreateOption(&work, cursor);
        EXPECT_EQ(work.NumVerts(), 5u);
    }
    {
        // The tangent arc without a previous segment heads along +x: straight to the right it is
        // nearly straight, up to the right a quarter circle about (0, 10).
        CZorvDbArc arc(P(0, 0), P(1, 0), 0.1);
        t.SetOption(400);
        t.CheckCreateOption(&arc, cursor);
        // A truly straight arc would have no centre, so a tiny bulge of 0.001 takes its place.
        EXPECT_NEAR(arc.Bulge(), 0.001, 1e-9);
        CPoint up(1000, 1000);
        t.CheckCreateOption(&arc, up);
        // The arc leaves (0, 0) along +x, so its centre is (0, r). Passing through (10, 10) needs
        // 100 + (10 - r)^2 = r^2, which gives r = 10. The quarter circle has the bulge tan(90 / 4
        // degrees), about 0.414.
        ExpectNear(arc.Center(), P(0, 10), 1e-9);
        EXPECT_NEAR(arc.Bulge(), std::tan(M_PI / 8), 1e-9);
        ExpectNear(arc.StartPoint(), P(0, 0), 1e-9);
        // Down to the right the arc turns right: it runs from the end point counter-clockwise.
        CPoint down(1000, -1000);
        t.CheckCreateOption(&arc, down);
        ExpectNear(arc.Center(), P(0, -10), 1e-9);
        ExpectNear(arc.StartPoint(), P(10, -10), 1e-9);
        // After an arc that ended at the start heading up, the next arc continues upward.
        CZorvDbArc prev(P(-10, 0), 10, -M_PI / 2, 0);
        t.SetPrevEntity(&prev);
        CPoint left(-1000, 1000);
        t.CheckCreateOption(&arc, left);
        // Leaving (0, 0) upward and reaching (-10, 10) calls for a centre level with the start and
        // 10 from both points, which is (-10, 0).
        ExpectNear(arc.Center(), P(-10, 0), 1e-9);
        // Another class as the previous entity gives no direction.
        CZorvDbPolyline other(0, db.get());
        t.SetPrevEntity(&other);
        t.CheckCreateOption(&arc, up);
        ExpectNear(arc.Center(), P(0, 10), 1e-9);
        // The tracker keeps only a pointer, and both previous entities are locals of this block,
        // so it is cleared before they go.
        t.SetPrevEntity(nullptr);
    }
    {
        // Three points; collinear ones give a nearly straight arc.
        CZorvDbArc arc(P(0, 0), P(1, 0), 0.1);
        t.SetOption(100);
        // The arc runs from (0, 0) through (5, 5) to the cursor at (10, 0), half a circle about
        // (5, 0).
        t.SetArcPoint(P(5, 5));
        t.CheckCreateOption(&arc, cursor);
        ExpectNear(arc.Center(), P(5, 0), 1e-9);
        t.SetArcPoint(P(5, 0));
        t.CheckCreateOption(&arc, cursor);
        EXPECT_NEAR(arc.Bulge(), 0.001, 1e-9);
    }
    {
        CZorvDbLine line(P(0, 0), P(1, 0));
        // The option for three-point arcs is still set; for a line the end point simply follows
        // the cursor.
        t.CheckCreateOption(&line, cursor);
        ExpectNear(line.EndPoint(), P(10, 0));
    }
}

TEST_F(ZorvPolylineTrackerTest, VertexMarkIsDrawnOnceAndRemoved)
{
    CZorvDbPolyline* pl = addPolyline({{P(5, 5), 0}, {P(25, 5), 0}, {P(25, 25), 0}}, false);
    // Held by a plain pointer because the test deletes it itself, to see what the destructor
    // leaves on the screen.
    auto* t = new CZorvPolylineTracker(view, pl, ZorvDb::kTransNone, false);
    ASSERT_NE(surface(), nullptr);
    const auto pixel = [&](CPoint p) { return surface()->pixel(p.x, p.y); };
    const CPoint at = Dev(25, 5);
    // A point on the mark's diagonal, a few pixels from the vertex.
    const CPoint probe(at.x + 2, at.y + 2);
    // The colour before any mark, which the removal has to bring back exactly.
    const auto clean = pixel(probe);
    t->DrawSelBoxByProperty(1);
    EXPECT_EQ(t->SelectedVertex(), 1);
    const auto marked = pixel(probe);
    EXPECT_NE(marked, clean);
    // Asking for the same vertex again must change nothing; a second inverting draw would wipe the
    // mark out.
    t->DrawSelBoxByProperty(1);
    EXPECT_EQ(pixel(probe), marked);
    t->DrawSelBoxByProperty(-1);
    EXPECT_EQ(t->SelectedVertex(), -1);
    EXPECT_EQ(pixel(probe), clean);
    // The tracker takes its mark with it.
    const CPoint last = Dev(25, 25);
    // Vertex 2 has its own pixel to compare, taken before the mark is drawn there.
    const auto before = pixel(CPoint(last.x + 2, last.y + 2));
    t->DrawSelBoxByProperty(2);
    delete t;
    EXPECT_EQ(pixel(CPoint(last.x + 2, last.y + 2)), before);
}

} // namespace
