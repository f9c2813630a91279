// The polyline commands with scripted input: straight segments, tangent and three-point arcs,
// taking segments back, closing, the arc polyline, and what is refused.
#include "polylinefixture.h"

#include <cmath>
#include <functional>

namespace {

// Runs the polyline and arc polyline commands on queued input and compares the vertices, bulges
// and closed flag of the result. Most sequences are rows of a table that Check plays one by one;
// clicked input, the prompts shown and undo have tests of their own. A bulge is the tangent of a
// quarter of the arc's angle, positive when counter-clockwise, and is stored at the vertex where
// the segment starts. A quarter circle therefore gives tan 22.5°, about 0.414, and a half circle
// gives 1.
const double kQuarterBulge = std::tan(M_PI / 8.0); // a quarter circle

// One row of the table: the input to play and the polyline it must give.
struct PolylineCase {
    const char* name;
    unsigned long command;
    // Gets the fixture as an argument, so the rows need no captures to reach its input helpers.
    std::function<void(ZorvPolylineTest&, CZorvInputScript&)> steps;
    // Vertices and bulges expected; empty: no polyline.
    std::vector<std::pair<CZorvGePoint2d, double>> vertices;
    // Not looked at when no vertices are expected, since Check returns before comparing it.
    bool closed;
};

class ZorvPolylineCommandTest : public ZorvPolylineTest {
protected:
    // Plays one row from an empty script to a finished command. The mouse capture and the active
    // input are checked before the result, so they also hold for rows where the command is
    // cancelled.
    void Check(const PolylineCase& c)
    {
        SCOPED_TRACE(c.name);
        CZorvInputScript script;
        c.steps(*this, script);
        std::unique_ptr<CZorvDbEntity> e = Run(c.command);
        EXPECT_EQ(::GetCapture(), nullptr);
        EXPECT_FALSE(handler->IsInputActive());
        if (c.vertices.empty()) {
            EXPECT_EQ(e, nullptr);
            return;
        }
        auto* pl = dynamic_cast<CZorvDbPolyline*>(e.get());
        ASSERT_NE(pl, nullptr);
        // The command must have registered the very entity it returned and tied it to the
        // database, though it has not been added there yet.
        EXPECT_EQ(handler->lastCreatedEntity(), pl);
        EXPECT_EQ(pl->database(), db.get());
        ASSERT_EQ(pl->NumVerts(), c.vertices.size());
        for (unsigned long i = 0; i < pl->NumVerts(); ++i) {
            ExpectNear(Vertex(*pl, i), c.vertices[i].first, 1e-6);
            EXPECT_NEAR(pl->GetBulgeAt(i), c.vertices[i].second, 1e-6) << "vertex " << i;
        }
        EXPECT_EQ(pl->IsClosed(), c.closed);
        // The polyline is freed when this method returns, so the handler must not keep pointing at
        // it while the next row runs.
        handler->setLastCreatedEntity(nullptr);
    }
};

using P = CZorvGePoint2d;

TEST_F(ZorvPolylineCommandTest, TableOfTypedSequences)
{
    const PolylineCase cases[] = {
        {"first point then Enter", 6,
         [](ZorvPolylineTest& t, CZorvInputScript& s) {
             // A single vertex is no polyline, so Enter here gives nothing.
             t.Point(s, 2, 2);
             t.Enter(s);
         },
         {}, false},
        {"two points then Enter", 6,
         [](ZorvPolylineTest& t, CZorvInputScript& s) {
             t.Point(s, 2, 2);
             t.Point(s, 10, 2);
             t.Enter(s);
         },
         {{P(2, 2), 0}, {P(10, 2), 0}}, false},
        {"O after two points closes", 6,
         [](ZorvPolylineTest& t, CZorvInputScript& s) {
             t.Point(s, 2, 2);
             t.Point(s, 10, 2);
             // Closing sets the flag and adds no vertex: the first point is not repeated at the
             // end.
             t.Type(s, L"o");
         },
         {{P(2, 2), 0}, {P(10, 2), 0}}, true},
        {"typed number runs along +x", 6,
         [](ZorvPolylineTest& t, CZorvInputScript& s) {
             t.Point(s, 2, 2);
             // A bare number is a distance from the last vertex, here 2 + 5 = 7 along +x.
             t.Typed(s, L"5");
             t.Enter(s);
         },
         {{P(2, 2), 0}, {P(7, 2), 0}}, false},
        {"A right after the first point: tangent along +x", 6,
         [](ZorvPolylineTest& t, CZorvInputScript& s) {
             t.Point(s, 0, 0);
             // With no segment before it, the arc leaves along +x. Reaching (10, 10) that way is a
             // quarter circle about (0, 10).
             t.Type(s, L"A");
             t.Point(s, 10, 10);
             t.Enter(s);
         },
         {{P(0, 0), kQuarterBulge}, {P(10, 10), 0}}, false},
        {"tangent arc on the tangent is straight", 6,
         [](ZorvPolylineTest& t, CZorvInputScript& s) {
             t.Point(s, 0, 0);
             t.Type(s, L"a");
             // An end point straight ahead leaves no arc to bend, so the bulge must come out as 0
             // rather than fail.
             t.Point(s, 10, 0);
             t.Enter(s);
         },
         {{P(0, 0), 0}, {P(10, 0), 0}}, false},
        {"three-point arc clockwise stores a negative bulge", 6,
         [](ZorvPolylineTest& t, CZorvInputScript& s) {
             t.Point(s, 0, 0);
             t.Type(s, L"P");
             // The middle point only shapes the arc and is not stored. Going over (5, 5) is a half
             // circle run clockwise, hence -1.
             t.Point(s, 5, 5);
             t.Point(s, 10, 0);
             t.Enter(s);
         },
         {{P(0, 0), -1}, {P(10, 0), 0}}, false},
        {"three-point arc counter-clockwise", 6,
         [](ZorvPolylineTest& t, CZorvInputScript& s) {
             t.Point(s, 0, 0);
             t.Type(s, L"P");
             t.Point(s, 5, -5);
             t.Point(s, 10, 0);
             t.Enter(s);
         },
         {{P(0, 0), 1}, {P(10, 0), 0}}, false},
        {"line, tangent arc, L, line", 6,
         [](ZorvPolylineTest& t, CZorvInputScript& s) {
             t.Point(s, 0, 0);
             t.Point(s, 10, 0);
             // The arc takes its direction from the line before it, +x at (10, 0). L then goes
             // back to straight segments, so (20, 10) has bulge 0.
             t.Type(s, L"A");
             t.Point(s, 20, 10);
             t.Type(s, L"L");
             t.Point(s, 20, 20);
             t.Enter(s);
         },
         {{P(0, 0), 0}, {P(10, 0), kQuarterBulge}, {P(20, 10), 0}, {P(20, 20), 0}}, false},
        {"U after a line returns to lines", 6,
         [](ZorvPolylineTest& t, CZorvInputScript& s) {
             t.Point(s, 0, 0);
             t.Point(s, 10, 0);
             t.Point(s, 20, 0);
             // Takes back (20, 0); the next point continues from (10, 0) and is still joined by a
             // line.
             t.Type(s, L"U");
             t.Point(s, 10, 10);
             t.Enter(s);
         },
         {{P(0, 0), 0}, {P(10, 0), 0}, {P(10, 10), 0}}, false},
        {"U after an arc returns to tangent arcs from it", 6,
         [](ZorvPolylineTest& t, CZorvInputScript& s) {
             t.Point(s, 0, 0);
             t.Point(s, 10, 0);
             t.Type(s, L"A");
             t.Point(s, 20, 10);
             t.Type(s, L"L");
             t.Point(s, 20, 20);
             // Takes back the line to (20, 20). The last segment left is the arc, so its kind is
             // resumed although L had been typed.
             t.Type(s, L"U");
             // The arc from (20,10) heads along +y: a quarter circle about (10,10).
             t.Point(s, 10, 20);
             t.Enter(s);
         },
         {{P(0, 0), 0}, {P(10, 0), kQuarterBulge}, {P(20, 10), kQuarterBulge}, {P(10, 20), 0}}, false},
        {"U of the arc then O closes straight", 6,
         [](ZorvPolylineTest& t, CZorvInputScript& s) {
             t.Point(s, 0, 0);
             t.Point(s, 10, 0);
             t.Type(s, L"A");
             t.Point(s, 20, 10);
             // Removing the arc must also clear the bulge it left at (10, 0); otherwise the
             // closing segment would be drawn curved.
             t.Type(s, L"U");
             t.Type(s, L"O");
         },
         {{P(0, 0), 0}, {P(10, 0), 0}}, true},
        {"U with one vertex does nothing", 6,
         [](ZorvPolylineTest& t, CZorvInputScript& s) {
             t.Point(s, 0, 0);
             // The first vertex cannot be taken back. The W after it changes nothing in the result
             // either.
             t.Type(s, L"U");
             t.Type(s, L"W");
             t.Point(s, 0, 10);
             t.Enter(s);
         },
         {{P(0, 0), 0}, {P(0, 10), 0}}, false},
        {"a point on the last vertex is asked again", 6,
         [](ZorvPolylineTest& t, CZorvInputScript& s) {
             t.Point(s, 3, 3);
             // A segment of no length is refused, so the repeated point leaves no second vertex.
             t.Point(s, 3, 3);
             t.Point(s, 9, 3);
             t.Enter(s);
         },
         {{P(3, 3), 0}, {P(9, 3), 0}}, false},
        {"text that is no point is asked again", 6,
         [](ZorvPolylineTest& t, CZorvInputScript& s) {
             t.Point(s, 3, 3);
             t.Typed(s, L"1,x");
             t.Point(s, 9, 3);
             t.Enter(s);
         },
         {{P(3, 3), 0}, {P(9, 3), 0}}, false},
        {"Esc discards the polyline", 6,
         [](ZorvPolylineTest& t, CZorvInputScript& s) {
             t.Point(s, 2, 2);
             t.Point(s, 10, 2);
             // Unlike Enter, Esc throws away the points already placed, even when there are enough
             // for a polyline.
             t.Esc(s);
         },
         {}, false},
        {"arc polyline through three points", 7,
         [](ZorvPolylineTest& t, CZorvInputScript& s) {
             t.Point(s, 0, 0);
             // This command reads points in pairs after the first: one on the arc, then its end.
             // Only the end becomes a vertex.
             t.Point(s, 5, 5);
             t.Point(s, 10, 0);
             t.Enter(s);
         },
         {{P(0, 0), -1}, {P(10, 0), 0}}, false},
        {"arc polyline: two arcs, the second through its own second point", 7,
         [](ZorvPolylineTest& t, CZorvInputScript& s) {
             t.Point(s, 0, 0);
             t.Point(s, 5, -5);
             t.Point(s, 10, 0);
             // The second arc starts from the end of the first, (10, 0), and passes over (15, 5),
             // so its sign flips. Five points give three vertices.
             t.Point(s, 15, 5);
             t.Point(s, 20, 0);
             t.Enter(s);
         },
         {{P(0, 0), 1}, {P(10, 0), -1}, {P(20, 0), 0}}, false},
        {"arc polyline: typed number at the second point is asked again", 7,
         [](ZorvPolylineTest& t, CZorvInputScript& s) {
             t.Point(s, 0, 0);
             // A number is no distance here, as a point on the arc is wanted; the command keeps
             // waiting for it.
             t.Typed(s, L"4");
             t.Point(s, 5, 5);
             t.Point(s, 10, 0);
             t.Enter(s);
         },
         {{P(0, 0), -1}, {P(10, 0), 0}}, false},
        {"arc polyline: Esc at the second point", 7,
         [](ZorvPolylineTest& t, CZorvInputScript& s) {
             t.Point(s, 0, 0);
             t.Esc(s);
         },
         {}, false},
        {"first point cancelled", 6, [](ZorvPolylineTest& t, CZorvInputScript& s) { t.Esc(s); }, {}, false},
    };
    // A failed assertion inside Check ends that row only, and the rows after it still run.
    for (const PolylineCase& c : cases) Check(c);
}

TEST_F(ZorvPolylineCommandTest, ClickedPointsAndRightClickFinish)
{
    CZorvInputScript script;
    Click(script, 5, 5);
    Move(script, 10, 8);
    Click(script, 20, 5);
    Move(script, 22, 10);
    Click(script, 20, 15);
    Move(script, 12, 12);
    // The right button finishes the polyline as Enter does. Its own position adds no vertex, and
    // neither do the moves between clicks.
    script.ButtonDown(hwnd(), 50, 50, WM_RBUTTONDOWN);
    std::unique_ptr<CZorvDbEntity> e = Run(ZorvDb::kCmdPolyline);
    auto* pl = dynamic_cast<CZorvDbPolyline*>(e.get());
    ASSERT_NE(pl, nullptr);
    ASSERT_EQ(pl->NumVerts(), 3u);
    // The click is rounded to a pixel, so the expected vertex is worked out from that pixel.
    CPoint d = Dev(20, 15);
    dc->DPtoLP(&d);
    ExpectNear(Vertex(*pl, 2), CZorvGePoint2d(d.x / 100.0, d.y / 100.0));
    // Creation records nothing; the host records the addition.
    EXPECT_TRUE(undo->UndoList().empty());
}

TEST_F(ZorvPolylineCommandTest, PromptsFollowTheSegmentKind)
{
    CZorvInputScript script;
    std::vector<int> seen;
    // Queued between inputs, this reads the prompt in force once the input before it has been
    // handled.
    auto note = [&] { seen.push_back(handler->currentPrompt()); };
    Point(script, 0, 0);
    script.Do(note);
    Point(script, 10, 0);
    script.Do(note);
    Type(script, L"A");
    script.Do(note);
    Type(script, L"P");
    script.Do(note);
    Point(script, 15, 5);
    script.Do(note);
    // Cancelling halfway through a three-point arc discards the whole polyline, not just the arc.
    Esc(script);
    EXPECT_EQ(Run(ZorvDb::kCmdPolyline), nullptr);
    // Line prompts come after each of the first two points, then the tangent arc's after A, the
    // three-point arc's after P, and the one for the arc's end after its middle point.
    EXPECT_EQ(seen, (std::vector<int>{18, 18, 19, 20, 5}));
}

TEST_F(ZorvPolylineCommandTest, CreationThroughTheHostIsOneUndoStep)
{
    CZorvInputScript script;
    Point(script, 0, 0);
    Point(script, 10, 0);
    Point(script, 10, 10);
    Enter(script);
    unsigned long option = 0;
    CZorvDbEntity* e = handler->DoCommand(ZorvDb::kCmdPolyline, option);
    ASSERT_NE(e, nullptr);
    CZorvDbObjectId id;
    // From here the test plays the host: it adds the entity, which yields the id, and records the
    // addition itself.
    db->addEntity(e, id);
    tagUndoEditEntity r;
    r.bContinue = false;
    r.nEditKind = ZorvDbUndo::kAddedEntity;
    r.idEntity = id;
    ZorvDbAddUndo(r);
    ASSERT_TRUE(undo->Undo());
    // Undo marks the entity as erased and keeps the object, so the same pointer can be asked again
    // after Redo. One step covers the polyline with all its points.
    EXPECT_TRUE(e->isErased());
    ASSERT_TRUE(undo->Redo());
    EXPECT_FALSE(e->isErased());
}

} // namespace
