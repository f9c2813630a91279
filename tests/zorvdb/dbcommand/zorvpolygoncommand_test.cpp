// The polygon and star commands with scripted input: the three ways of a polygon, the star's
// vertices, and the counts and sizes that are asked again.
#include "polylinefixture.h"

#include <cmath>
#include <functional>

namespace {

// Queues a whole command dialogue in a script, runs the polygon or star command against it, and
// checks the geometry of the polyline that comes back. RunPolygon does the queuing and running,
// and ExpectRegular proves that a result is a regular polygon about a given centre. Answers must
// be queued in the order the command asks for them: count, centre or edge, the inscribed or
// circumscribed question, then size; for a star, count, centre, inner radius, outer radius.
// Refused answers are followed in the same script by a good one, so a finished polyline shows that
// the command asked again.
class ZorvPolygonCommandTest : public ZorvPolylineTest {
protected:
    // The steps only fill the script; nothing is consumed until Run starts the command, so the
    // script has to outlive that call. The caller owns the result. Null means that the command
    // gave no entity, or one that is not a polyline.
    std::unique_ptr<CZorvDbPolyline> RunPolygon(unsigned long id, const std::function<void(CZorvInputScript&)>& steps)
    {
        CZorvInputScript script;
        steps(script);
        std::unique_ptr<CZorvDbEntity> e = Run(id);
        // Whichever way the command ended, it must have let go of the mouse.
        EXPECT_EQ(::GetCapture(), nullptr);
        return std::unique_ptr<CZorvDbPolyline>(dynamic_cast<CZorvDbPolyline*>(e.release()));
    }
    // Equal radii alone would also fit unevenly spaced vertices, so tests pair this with checks of
    // single vertices. The bulges must be exactly 0, as every edge is straight. A failed assertion
    // in here leaves only this helper, not the calling test.
    void ExpectRegular(const CZorvDbPolyline& pl, unsigned long n, const CZorvGePoint2d& centre, double radius)
    {
        ASSERT_EQ(pl.NumVerts(), n);
        EXPECT_TRUE(pl.IsClosed());
        for (unsigned long i = 0; i < n; ++i) {
            EXPECT_NEAR(Vertex(pl, i).distanceTo(centre), radius, 1e-9) << i;
            EXPECT_EQ(pl.GetBulgeAt(i), 0.0);
        }
        // Bounds n: a polygon of more than 1100 vertices would overrun the array.
        CZorvGePoint2d points[1100];
        for (unsigned long i = 0; i < n; ++i) points[i] = Vertex(pl, i);
        EXPECT_TRUE(_isCounterClockwise(points, static_cast<int>(n)));
    }
};

TEST_F(ZorvPolygonCommandTest, EmptyCountCentreInscribedTenToTheRight)
{
    auto pl = RunPolygon(ZorvDb::kCmdPolygon, [&](CZorvInputScript& s) {
        Enter(s); // 4 sides
        Point(s, 10, 10);
        Type(s, L"i");
        Typed(s, L"10");
    });
    ASSERT_NE(pl, nullptr);
    ExpectRegular(*pl, 4, CZorvGePoint2d(10, 10), 10);
    // Inscribed puts a vertex at the typed size along +x, (10 + 10, 10), and the next one a
    // quarter turn counter-clockwise at (10, 20).
    ExpectNear(Vertex(*pl, 0), CZorvGePoint2d(20, 10));
    ExpectNear(Vertex(*pl, 1), CZorvGePoint2d(10, 20));
    EXPECT_EQ(handler->lastCreatedEntity(), pl.get());
}

TEST_F(ZorvPolygonCommandTest, EdgeWayLiesLeftOfTheEdge)
{
    auto pl = RunPolygon(ZorvDb::kCmdPolygon, [&](CZorvInputScript& s) {
        Typed(s, L"6");
        Type(s, L"E");
        Point(s, 1, 2);
        // A bare number in place of the edge's second point is a length along +x: (1, 2) becomes
        // (11, 2).
        Typed(s, L"10");
    });
    ASSERT_NE(pl, nullptr);
    ASSERT_EQ(pl->NumVerts(), 6u);
    ExpectNear(Vertex(*pl, 0), CZorvGePoint2d(1, 2));
    ExpectNear(Vertex(*pl, 1), CZorvGePoint2d(11, 2));
    // Counter-clockwise order puts the inside to the left of the first edge, so no vertex may lie
    // below y = 2. The modulo takes in the closing edge from vertex 5 back to vertex 0.
    for (unsigned long i = 0; i < 6; ++i) {
        EXPECT_GE(Vertex(*pl, i).y, 2 - 1e-9);
        EXPECT_NEAR(Vertex(*pl, i).distanceTo(Vertex(*pl, (i + 1) % 6)), 10, 1e-9);
    }
}

TEST_F(ZorvPolygonCommandTest, CircumscribedAndEscAtTheQuestion)
{
    // "O", and Esc at the question, both put the middle of an edge under the cursor.
    for (const wchar_t* answer : {L"O", L""}) {
        SCOPED_TRACE(answer[0] ? "O" : "Esc");
        auto pl = RunPolygon(ZorvDb::kCmdPolygon, [&](CZorvInputScript& s) {
            Typed(s, L"4");
            Point(s, 0, 0);
            if (answer[0]) Type(s, answer);
            else Esc(s);
            Typed(s, L"10");
        });
        ASSERT_NE(pl, nullptr);
        // The 10 is the distance to the middle of an edge, so the corners of a square lie at 10 /
        // cos 45°, about 14.14. The edge under the cursor runs through (10, 0), and vertex 0 is
        // its upper end (10, 10).
        ExpectRegular(*pl, 4, CZorvGePoint2d(0, 0), 10 * std::sqrt(2.0));
        ExpectNear(Vertex(*pl, 0), CZorvGePoint2d(10, 10));
    }
}

TEST_F(ZorvPolygonCommandTest, ClickedSizeFollowsTheCursor)
{
    auto pl = RunPolygon(ZorvDb::kCmdPolygon, [&](CZorvInputScript& s) {
        Typed(s, L"5");
        Point(s, 20, 15);
        Type(s, L"I");
        Move(s, 25, 18);
        Click(s, 30, 15);
    });
    ASSERT_NE(pl, nullptr);
    // A click lands on a whole pixel, so the expected point is that pixel converted back to
    // drawing units, 100 logical units to each, rather than (30, 15) itself.
    CPoint d = Dev(30, 15);
    dc->DPtoLP(&d);
    const CZorvGePoint2d cursor(d.x / 100.0, d.y / 100.0);
    ExpectRegular(*pl, 5, CZorvGePoint2d(20, 15), cursor.distanceTo(CZorvGePoint2d(20, 15)));
    ExpectNear(Vertex(*pl, 0), cursor);
}

TEST_F(ZorvPolygonCommandTest, CountsOutsideTheRangeAreAskedAgain)
{
    // Covers a count just too small, zero, text, one too large and a negative one. The 3 that
    // follows is accepted, which puts the lower limit between 2 and 3.
    for (const wchar_t* bad : {L"2", L"0", L"abc", L"100000", L"-5"}) {
        SCOPED_TRACE(std::wstring(bad));
        auto pl = RunPolygon(ZorvDb::kCmdPolygon, [&](CZorvInputScript& s) {
            Typed(s, bad);
            Typed(s, L"3");
            Point(s, 0, 0);
            Type(s, L"I");
            Typed(s, L"5");
        });
        ASSERT_NE(pl, nullptr);
        EXPECT_EQ(pl->NumVerts(), 3u);
        EXPECT_NE(History().find(Prompt(72)), std::wstring::npos);
    }
}

TEST_F(ZorvPolygonCommandTest, NoSizeIsAskedAgainAndNothingPlacedGivesNothing)
{
    {
        // A typed size of 0, or a point on the centre, is no polygon: asked again.
        auto pl = RunPolygon(ZorvDb::kCmdPolygon, [&](CZorvInputScript& s) {
            // The 7 is reached only if both refusals leave the command waiting at the size; the
            // radius of 7 proves that neither was taken.
            Typed(s, L"3");
            Point(s, 4, 4);
            Type(s, L"I");
            Typed(s, L"0");
            Point(s, 4, 4);
            Typed(s, L"7");
        });
        ASSERT_NE(pl, nullptr);
        ExpectRegular(*pl, 3, CZorvGePoint2d(4, 4), 7);
    }
    // Enter without a size, Esc at the size, Esc at the count and at the edge's first point.
    const std::function<void(ZorvPolylineTest&, CZorvInputScript&)> nothing[] = {
        [](ZorvPolylineTest& t, CZorvInputScript& s) {
            t.Typed(s, L"3");
            t.Point(s, 4, 4);
            t.Type(s, L"I");
            t.Enter(s);
        },
        [](ZorvPolylineTest& t, CZorvInputScript& s) {
            t.Typed(s, L"3");
            t.Point(s, 4, 4);
            t.Type(s, L"I");
            t.Esc(s);
        },
        [](ZorvPolylineTest& t, CZorvInputScript& s) { t.Esc(s); },
        [](ZorvPolylineTest& t, CZorvInputScript& s) {
            t.Typed(s, L"3");
            t.Type(s, L"E");
            t.Esc(s);
        },
        [](ZorvPolylineTest& t, CZorvInputScript& s) {
            // The question is asked after a cancelled centre too; the command then ends.
            t.Typed(s, L"3");
            t.Esc(s);
            t.Type(s, L"I");
        },
    };
    for (const auto& steps : nothing) {
        auto pl = RunPolygon(ZorvDb::kCmdPolygon, [&](CZorvInputScript& s) { steps(*this, s); });
        EXPECT_EQ(pl, nullptr);
    }
}

TEST_F(ZorvPolygonCommandTest, StarTipsAndInnerPoints)
{
    // The inner radius is asked before the outer one, so 5 belongs to the notches and 10 to the
    // tips.
    auto star = RunPolygon(ZorvDb::kCmdPolyStar, [&](CZorvInputScript& s) {
        Enter(s); // 5 points
        Point(s, 3, 4);
        Typed(s, L"5");
        Typed(s, L"10");
    });
    ASSERT_NE(star, nullptr);
    ASSERT_EQ(star->NumVerts(), 10u);
    EXPECT_TRUE(star->IsClosed());
    const CZorvGePoint2d c(3, 4);
    ExpectNear(Vertex(*star, 0), CZorvGePoint2d(13, 4));
    // Ten vertices share the full turn, 36° apart. Tips have even indexes and start along +x at
    // (13, 4); vertex 1 is the first notch, at about (7.05, 6.94).
    const double a = 36.0 * M_PI / 180.0;
    ExpectNear(Vertex(*star, 1), CZorvGePoint2d(3 + 5 * std::cos(a), 4 + 5 * std::sin(a)));
    for (unsigned long i = 0; i < 10; ++i) EXPECT_NEAR(Vertex(*star, i).distanceTo(c), i % 2 ? 5 : 10, 1e-9);
    // The star is not the last created entity.
    EXPECT_NE(handler->lastCreatedEntity(), star.get());
}

TEST_F(ZorvPolygonCommandTest, StarInnerRadiusZeroAndRefusals)
{
    {
        auto star = RunPolygon(ZorvDb::kCmdPolyStar, [&](CZorvInputScript& s) {
            Typed(s, L"3");
            Point(s, 1, 1);
            Esc(s); // inner radius cancelled: 0
            Typed(s, L"4");
        });
        ASSERT_NE(star, nullptr);
        ASSERT_EQ(star->NumVerts(), 6u);
        // With an inner radius of 0 the odd vertices all fall on the centre, yet they are still
        // stored: 3 points give 6 vertices.
        for (unsigned long i = 1; i < 6; i += 2) ExpectNear(Vertex(*star, i), CZorvGePoint2d(1, 1));
    }
    {
        // A count of 0 is asked again.
        auto star = RunPolygon(ZorvDb::kCmdPolyStar, [&](CZorvInputScript& s) {
            Typed(s, L"0");
            Typed(s, L"4");
            Point(s, 1, 1);
            Typed(s, L"1");
            Typed(s, L"2");
        });
        ASSERT_NE(star, nullptr);
        EXPECT_EQ(star->NumVerts(), 8u);
    }
    {
        // No outer radius: nothing.
        auto star = RunPolygon(ZorvDb::kCmdPolyStar, [&](CZorvInputScript& s) {
            Typed(s, L"4");
            Point(s, 1, 1);
            Typed(s, L"1");
            // Esc at the outer radius gives up the star, whereas at the inner radius it only
            // stands for 0.
            Esc(s);
        });
        EXPECT_EQ(star, nullptr);
    }
}

} // namespace
