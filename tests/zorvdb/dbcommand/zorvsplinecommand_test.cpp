// The spline and cubic spline commands with scripted input, and the grips of their trackers.
#include "curvecommandfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbcspline.h"
#include "zorvdb/dbobject/dbentity/zorvdbspline.h"
#include "zorvdb/dbtracker/zorvcsplinetracker.h"
#include "zorvdb/dbtracker/zorvsplinetracker.h"
#include "zorvdb/zorvdbdatabase.h"

#include <functional>
#include <vector>

namespace {

using P = CZorvGePoint2d;
using ZorvSplineCommandTest = ZorvCurveCommandTest;

// Works for both spline classes, since it needs only NumCtrlVerts and GetCtrlVertexAt. The vector
// gets its full size first because each call writes into an existing element.
template <typename S>
std::vector<P> Points(const S& s)
{
    std::vector<P> out(s.NumCtrlVerts());
    for (unsigned long i = 0; i < s.NumCtrlVerts(); ++i) s.GetCtrlVertexAt(i, out[i]);
    return out;
}

void ExpectPoints(const std::vector<P>& got, const std::vector<P>& expected)
{
    // Stops this helper before the loop could read past the shorter vector. The calling test
    // carries on after the failure.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(got[i].y, expected[i].y, 1e-9) << i;
    }
}

// The first point is typed, so it must be exactly (5, 5); clicked points are compared through At
// because they pass through screen positions.
TEST_F(ZorvSplineCommandTest, SplinePointsTakeBackAndRightClick)
{
    // The steps are functions because each row fills a fresh script, and the expected points are
    // worked out after the command has run.
    struct Row {
        const char* name;
        std::function<void(CZorvInputScript&)> steps;
        std::function<std::vector<P>()> expected;
    };
    P lastAfterU;
    const Row rows[] = {
        {"three picks",
         [&](CZorvInputScript& s) { Click(s, 10, 12); Move(s, 14, 10); Click(s, 18, 8); Move(s, 22, 9); Enter(s); },
         [&] { return std::vector<P>{P(5, 5), At(10, 12), At(18, 8)}; }},
        {"U then D",
         [&](CZorvInputScript& s) {
             // U takes back (18, 8), so the next click at (25, 15) follows (10, 12).
             Click(s, 10, 12);
             Click(s, 18, 8);
             Move(s, 20, 9);
             // U acts as soon as it is typed. An Enter here would end the command.
             Type(s, L"u");
             // Runs at this place in the script, while the command is still active, to catch the
             // last point right after U. It is checked once the loop is done.
             s.Do([&] { lastAfterU = db->lastPoint(); });
             Move(s, 22, 14);
             Click(s, 25, 15);
             Enter(s);
         },
         [&] { return std::vector<P>{P(5, 5), At(10, 12), At(25, 15)}; }},
        {"U three times after four picks",
         [&](CZorvInputScript& s) {
             // Four picks and the typed start make five points. Three times U leaves (5, 5) and
             // (10, 12), and the click at (12, 20) becomes the third.
             Click(s, 10, 12);
             Click(s, 18, 8);
             Click(s, 25, 15);
             Click(s, 30, 5);
             Type(s, L"u");
             Type(s, L"u");
             Type(s, L"u");
             Click(s, 12, 20);
             Enter(s);
         },
         [&] { return std::vector<P>{P(5, 5), At(10, 12), At(12, 20)}; }},
        {"right click adds nothing",
         [&](CZorvInputScript& s) {
             Click(s, 10, 12);
             const CPoint p = Dev(20, 20);
             // For this command the right button only ends the input: (20, 20) must not turn up
             // among the points. The cubic spline below does add it.
             s.MouseMove(hwnd(), p.x, p.y).ButtonDown(hwnd(), p.x, p.y, WM_RBUTTONDOWN);
         },
         [&] { return std::vector<P>{P(5, 5), At(10, 12)}; }},
        {"typed point", [&](CZorvInputScript& s) { Type(s, L"10,20"); Enter(s); Enter(s); },
         [&] { return std::vector<P>{P(5, 5), P(10, 20)}; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CZorvInputScript script;
        Type(script, L"5,5");
        Enter(script);
        r.steps(script);
        auto s = Run<CZorvDbSpline>(ZorvDb::kCmdSpline);
        ASSERT_NE(s, nullptr);
        ExpectPoints(Points(*s), r.expected());
        // The fit parameter when none was typed.
        EXPECT_DOUBLE_EQ(s->GetFitParam(), 0.49);
        EXPECT_EQ(handler->lastCreatedEntity(), s.get());
        EXPECT_EQ(s->gripPoints().size(), s->NumCtrlVerts());
        EXPECT_GE(s->approximation().numVerts(), 2u);
        EXPECT_EQ(::GetCapture(), nullptr);
        // The handler still points to the spline that s deletes at the end of this pass, so the
        // pointer is cleared first.
        handler->setLastCreatedEntity(nullptr);
    }
    ExpectNear(lastAfterU, At(10, 12));
}

TEST_F(ZorvSplineCommandTest, SplineFitParameterTypedAfterTheFirstPoint)
{
    // A number between 0 and 1 is taken as it is, 1.5 is cut to 0.99, and 0 or a negative number
    // leaves the default of 0.49. Of "0.2x" the leading 0.2 counts.
    struct Row {
        const wchar_t* typed;
        double fit;
    } rows[] = {{L"0.3", 0.3}, {L"1.5", 0.99}, {L"0", 0.49}, {L"-1", 0.49}, {L"0.2x", 0.2}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::wstring(r.typed));
        CZorvInputScript script;
        Type(script, L"5,5");
        Enter(script);
        Type(script, r.typed);
        Enter(script);
        Click(script, 10, 12);
        // A number after the second point changes nothing.
        Type(script, L"0.7");
        Enter(script);
        Click(script, 18, 8);
        Enter(script);
        auto s = Run<CZorvDbSpline>(ZorvDb::kCmdSpline);
        ASSERT_NE(s, nullptr);
        EXPECT_DOUBLE_EQ(s->GetFitParam(), r.fit);
        // The start and the two clicks: neither typed number may have become a point.
        EXPECT_EQ(s->NumCtrlVerts(), 3u);
    }
}

TEST_F(ZorvSplineCommandTest, SplineCancelledOrWithOnePointGivesNothing)
{
    // Esc at the first prompt, Enter after a single point, and Esc after two points. The last row
    // shows that Esc drops even a spline that already has enough points.
    const std::function<void(CZorvInputScript&)> rows[] = {
        [&](CZorvInputScript& s) { Esc(s); },
        [&](CZorvInputScript& s) { Type(s, L"5,5"); Enter(s); Enter(s); },
        [&](CZorvInputScript& s) { Type(s, L"5,5"); Enter(s); Click(s, 10, 10); Esc(s); },
    };
    for (ZorvDb::CommandID id : {ZorvDb::kCmdSpline, ZorvDb::kCmdCSpline})
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            SCOPED_TRACE(i);
            CZorvInputScript script;
            rows[i](script);
            EXPECT_EQ(Run<CZorvDbEntity>(id), nullptr);
            EXPECT_EQ(::GetCapture(), nullptr);
        }
}

TEST_F(ZorvSplineCommandTest, ContinuingFromTheLastPoint)
{
    for (ZorvDb::CommandID id : {ZorvDb::kCmdSpline, ZorvDb::kCmdCSpline}) {
        // Set anew for each command, because the commands move the last point while they run.
        db->setLastPoint(P(3, 3));
        CZorvInputScript script;
        Click(script, 10, 12);
        Enter(script);
        // With option 1 the command starts at the last point and does not ask for one, so the only
        // click is already the second point.
        auto s = Run<CZorvDbCurve>(id, 1);
        ASSERT_NE(s, nullptr);
        ExpectNear(s->gripPoints().front(), P(3, 3));
        ExpectNear(s->gripPoints().back(), At(10, 12));
    }
}

TEST_F(ZorvSplineCommandTest, CubicSplinePointsOptionsTakeBackAndClose)
{
    // ctrlFirst holds Ctrl during the first pick. options lists the byte expected for each control
    // point: 1 where Ctrl was down at the pick, otherwise 0.
    struct Row {
        const char* name;
        bool ctrlFirst;
        std::function<void(CZorvInputScript&)> steps;
        std::function<std::vector<P>()> expected;
        std::vector<unsigned char> options;
        bool closed;
    };
    const Row rows[] = {
        {"three picks", false, [&](CZorvInputScript& s) { Click(s, 10, 12); Click(s, 18, 8); Enter(s); },
         [&] { return std::vector<P>{At(5, 5), At(10, 12), At(18, 8)}; }, {0, 0, 0}, false},
        {"Ctrl at A", false,
         [&](CZorvInputScript& s) {
             // Ctrl is down for this one click and up again before the next, which gives the
             // options 0, 1, 0.
             s.Hold(VK_CONTROL, true);
             Click(s, 10, 12);
             s.Hold(VK_CONTROL, false);
             Click(s, 18, 8);
             Enter(s);
         },
         [&] { return std::vector<P>{At(5, 5), At(10, 12), At(18, 8)}; }, {0, 1, 0}, false},
        {"Ctrl at the first point", true, [&](CZorvInputScript& s) { Click(s, 10, 12); Enter(s); },
         [&] { return std::vector<P>{At(5, 5), At(10, 12)}; }, {1, 0}, false},
        {"O closes", false, [&](CZorvInputScript& s) { Click(s, 10, 12); Type(s, L"o"); },
         [&] { return std::vector<P>{At(5, 5), At(10, 12)}; }, {0, 0}, true},
        {"U then D", false,
         [&](CZorvInputScript& s) {
             Click(s, 10, 12);
             Click(s, 18, 8);
             // The point taken back must take its option byte with it, so that three points and
             // three options remain.
             Type(s, L"U");
             Click(s, 25, 15);
             Enter(s);
         },
         [&] { return std::vector<P>{At(5, 5), At(10, 12), At(25, 15)}; }, {0, 0, 0}, false},
        {"right click adds its point", false,
         [&](CZorvInputScript& s) {
             Click(s, 10, 12);
             const CPoint p = Dev(20, 20);
             // Here the right click both adds its point and ends the input.
             s.MouseMove(hwnd(), p.x, p.y).ButtonDown(hwnd(), p.x, p.y, WM_RBUTTONDOWN);
         },
         [&] { return std::vector<P>{At(5, 5), At(10, 12), At(20, 20)}; }, {0, 0, 0}, false},
        {"typed point", false, [&](CZorvInputScript& s) { Type(s, L"10,20"); Enter(s); Enter(s); },
         [&] { return std::vector<P>{At(5, 5), P(10, 20)}; }, {0, 0}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CZorvInputScript script;
        // Ctrl goes down before the first press and up after its release, so the clicks in the
        // row's own steps are plain ones.
        if (r.ctrlFirst) script.Hold(VK_CONTROL, true);
        const CPoint f = Dev(5, 5);
        script.MouseMove(hwnd(), f.x, f.y).ButtonDown(hwnd(), f.x, f.y).ButtonUp(hwnd(), f.x, f.y);
        if (r.ctrlFirst) script.Hold(VK_CONTROL, false);
        r.steps(script);
        auto s = Run<CZorvDbCSpline>(ZorvDb::kCmdCSpline);
        ASSERT_NE(s, nullptr);
        std::vector<P> expected = r.expected();
        // The first point came from the point loop, which does not round to logical units.
        expected[0] = Points(*s)[0];
        // The first point was just copied from the spline itself, so the comparison below cannot
        // fail on it. This is its only real check.
        EXPECT_NEAR(expected[0].x, 5.0, 0.1);
        ExpectPoints(Points(*s), expected);
        // Also keeps the loop below within the control points.
        ASSERT_EQ(s->NumCtrlVerts(), r.options.size());
        for (unsigned i = 0; i < r.options.size(); ++i) EXPECT_EQ(s->GetCtrlOption(i), r.options[i]) << i;
        EXPECT_EQ(s->IsClosed(), r.closed);
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

// Dragging one control point must leave the others alone, and the record must hold its index and
// old place, which is what Undo needs.
TEST_F(ZorvSplineCommandTest, SplineGripDragRecordsTheOldPointAndUndoes)
{
    auto* s = Add(new CZorvDbSpline(0.49));
    const std::vector<P> pts{P(5, 5), P(12, 20), P(20, 8), P(30, 18)};
    s->SetCtrlVertexes(&pts);
    s->updatePoly();
    // The drag finds its grip by position, so the grips have to be set from the new points first.
    s->setGripPoints();
    DragGrip(s, 20, 8, 22, 12);
    ExpectNear(Points(*s)[2], At(22, 12));
    ASSERT_EQ(undo->UndoList().size(), 1u);
    const tagUndoEditEntity& rec = undo->UndoList().front();
    EXPECT_EQ(rec.nEditKind, ZorvDbUndo::kMovePoint);
    EXPECT_EQ(rec.nIndex, 2);
    ExpectNear(rec.ptBase, P(20, 8));
    ASSERT_TRUE(undo->Undo());
    ExpectPoints(Points(*s), pts);
    // Undo must bring back the grips as well as the points, or the next drag would aim at the
    // wrong place.
    ExpectNear(s->gripPoints()[2], P(20, 8));
    ASSERT_TRUE(undo->Redo());
    ExpectNear(Points(*s)[2], At(22, 12));
}

TEST_F(ZorvSplineCommandTest, CubicSplineGripDragKeepsTheOptionByteThroughUndo)
{
    auto* s = Add(new CZorvDbCSpline(std::vector<P>{P(5, 5), P(12, 20), P(20, 8)}));
    // Marks the point that is dragged next. The byte must survive both the move and the undo,
    // which each put a new position into this control point.
    s->SetControlOption(1, 1);
    s->setGripPoints();
    DragGrip(s, 12, 20, 15, 24);
    ExpectNear(Points(*s)[1], At(15, 24));
    EXPECT_EQ(s->GetCtrlOption(1), 1);
    ASSERT_EQ(undo->UndoList().size(), 1u);
    EXPECT_EQ(undo->UndoList().front().nEditKind, ZorvDbUndo::kMovePoint);
    EXPECT_EQ(undo->UndoList().front().nIndex, 1);
    ExpectNear(undo->UndoList().front().ptBase, P(12, 20));
    ASSERT_TRUE(undo->Undo());
    ExpectNear(Points(*s)[1], P(12, 20));
    EXPECT_EQ(s->GetCtrlOption(1), 1);
}

TEST_F(ZorvSplineCommandTest, SplineTrackersMoveAndTheirVertexMark)
{
    auto* s = Add(new CZorvDbSpline(0.49));
    const std::vector<P> pts{P(5, 5), P(12, 20), P(20, 8)};
    s->SetCtrlVertexes(&pts);
    s->updatePoly();
    s->setGripPoints();
    {
        CZorvSplineTracker t(view, s, ZorvDb::kTransMove, false);
        t.SetStartPoint(At(10, 10), true);
        // Marks vertex 1 before the move. The mark must not turn the move into a drag of that
        // vertex: point 0 is expected to shift as well.
        t.DrawSelBoxByProperty(1);
        EXPECT_EQ(t.SelectedVertex(), 1);
        CZorvInputScript script;
        Move(script, 12, 12);
        Click(script, 15, 12);
        EXPECT_EQ(t.Track(view, Dev(10, 10), -1), 1);
    }
    // The shift runs from the start point to the click; the intermediate mouse position at (12,
    // 12) plays no part.
    const CZorvGeVector2d d = At(15, 12) - At(10, 10);
    ExpectNear(Points(*s)[0], P(5, 5) + d);
    ASSERT_TRUE(undo->Undo());
    ExpectPoints(Points(*s), pts);
}

// A point typed during a move or a grip drag places the spline there; undo puts it back exactly,
// wherever the mouse last was.
TEST_F(ZorvSplineCommandTest, SplineTrackerTypedPointDuringMoveAndGripDrag)
{
    const std::vector<P> pts{P(5, 5), P(12, 20), P(20, 8)};
    auto* s = Add(new CZorvDbSpline(0.49));
    s->SetCtrlVertexes(&pts);
    s->updatePoly();
    s->setGripPoints();
    {
        CZorvSplineTracker t(view, s, ZorvDb::kTransMove, false);
        t.SetStartPoint(At(10, 10), true);
        CZorvInputScript script;
        Move(script, 12, 12);
        Type(script, L"30,40");
        Enter(script);
        EXPECT_EQ(t.Track(view, Dev(10, 10), -1), 1);
    }
    // The typed target is exact while the start point went through At, so the shift is about (20,
    // 30) and (5, 5) lands near (25, 35).
    const CZorvGeVector2d d = P(30, 40) - At(10, 10);
    ExpectPoints(Points(*s), {pts[0] + d, pts[1] + d, pts[2] + d});
    ASSERT_TRUE(undo->Undo());
    ExpectPoints(Points(*s), pts);

    // The second half drags a grip, so the grips are set again from the restored points.
    s->setGripPoints();
    {
        // With kTransNone and grip 1, only that control point goes to the typed place; the mouse
        // position at (14, 22) must be ignored.
        CZorvSplineTracker t(view, s, ZorvDb::kTransNone, false);
        CZorvInputScript script;
        Move(script, 14, 22);
        Type(script, L"11,25");
        Enter(script);
        EXPECT_EQ(t.Track(view, Dev(12, 20), 1), 1);
    }
    ExpectNear(Points(*s)[1], P(11, 25));
    ASSERT_TRUE(undo->Undo());
    ExpectPoints(Points(*s), pts);
}

} // namespace
