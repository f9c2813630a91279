/*
 * Checks which point the handler puts in place of the cursor when it lies near a grid point, a
 * grip or a feature of an entity. Most tests set the snap switches in the database settings, call
 * CheckSnapPoint through snap and compare both the point and the blip mode, which tells the kind
 * of snap that won. The later tests send clicks and keys through GetGePoint, so the same snapping
 * is seen from inside an input loop.
 */
#include "commandfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"

#include <functional>
#include <string>

namespace {

class ZorvSnapTest : public ZorvCommandTest {
protected:
    // The display record is given the entity by its object id, so that step follows db->addEntity.
    // The returned pointer lets a test go on using the entity.
    template <class T>
    T* add(T* e)
    {
        e->setDatabase(db.get());
        CZorvDbObjectId id;
        db->addEntity(e, id);
        rec()->addEntity(e->objectId());
        e->setGripPoints();
        return e;
    }
    bool snap(double x, double y, CZorvGePoint2d& result)
    {
        CZorvGePoint2d cursor(x, y);
        return handler->CheckSnapPoint(blip, cursor, result);
    }
    // Kept across calls, because the handler is passed the same blip point for consecutive snaps
    // and for the final CheckBlipDraw.
    CZorvGePoint2d blip;
};

TEST_F(ZorvSnapTest, GridPointWithinTheTolerance)
{
    auto& s = db->settings();
    s.gridSpacing = 10;
    s.gridFactor = 0;
    s.gridShown = 1;
    s.gridPointSnap = 1;
    CZorvGePoint2d r;
    // The tolerance is 10 pixels: about one unit at this zoom.
    const double tol = 10 * rec()->scaleX() / _dDispScale;
    // At 14.9 the nearest grid point, (10, 20), is 4.9 away, so the refusal below holds only while
    // the tolerance is smaller. The accepted cursor (10.4, 19.7) is 0.5 away.
    ASSERT_LT(tol, 4.9);
    EXPECT_FALSE(snap(14.9, 20.0, r));
    EXPECT_TRUE(snap(10.4, 19.7, r));
    EXPECT_EQ(r.x, 10.0);
    EXPECT_EQ(r.y, 20.0);
    EXPECT_EQ(CZorvCommandHandler::blipMode(), 8);
    // A grid factor of 1 halves the step.
    s.gridFactor = 1;
    // With the step at 5 the cursor is about 0.36 from (15, 0); with the step of 10 it would be
    // more than 4 from a grid point.
    EXPECT_TRUE(snap(14.8, 0.3, r));
    EXPECT_EQ(r.x, 15.0);
    // Without the grid shown there is no grid snap.
    s.gridShown = 0;
    EXPECT_FALSE(snap(10.1, 20.0, r));
}

TEST_F(ZorvSnapTest, GripWinsOverTheGrid)
{
    add(new CZorvDbLine(CZorvGePoint2d(2, 2), CZorvGePoint2d(12, 2)));
    auto& s = db->settings();
    s.gridSpacing = 5;
    s.gridShown = 1;
    s.gridPointSnap = 1;
    s.snapToEntity = 1;
    CZorvGePoint2d r;
    // The grip box spans five pixels on each side of its grip.
    EXPECT_TRUE(snap(11.8, 1.9, r));
    EXPECT_EQ(r.x, 12.0);
    EXPECT_EQ(r.y, 2.0);
    // Mode 6 marks a grip, where the grid snap gave 8.
    EXPECT_EQ(CZorvCommandHandler::blipMode(), 6);
}

TEST_F(ZorvSnapTest, OneShotIntersectionCentreAndNearest)
{
    add(new CZorvDbLine(CZorvGePoint2d(0, 10), CZorvGePoint2d(30, 10)));
    add(new CZorvDbLine(CZorvGePoint2d(15, 0), CZorvGePoint2d(15, 20)));
    add(new CZorvDbCircle(CZorvGePoint2d(30, 20), 5));
    CZorvGePoint2d r;
    // Letters typed in a loop set the one-shot snaps.
    EXPECT_TRUE(handler->CheckSnapChar(L'I'));
    EXPECT_FALSE(handler->CheckSnapChar(L'Q'));
    EXPECT_TRUE(snap(15.3, 10.2, r));
    EXPECT_NEAR(r.x, 15.0, 1e-9);
    EXPECT_NEAR(r.y, 10.0, 1e-9);
    EXPECT_EQ(CZorvCommandHandler::blipMode(), 3);
    // The flag is cleared by hand so that the next letter is tried without the intersection snap.
    db->settings().snapIntersection = 0;

    handler->CheckSnapChar(L'C');
    // The cursor is at the circle's right edge, 30 + 5, and the answer is its centre rather than
    // the touched point.
    EXPECT_TRUE(snap(35.0, 20.1, r));
    EXPECT_NEAR(r.x, 30.0, 1e-9);
    EXPECT_NEAR(r.y, 20.0, 1e-9);
    // Over a line the centre snap finds nothing.
    EXPECT_FALSE(snap(5.0, 10.1, r));
    db->settings().snapCentre = 0;

    handler->CheckSnapChar(L'N');
    // The nearest point on the line y = 10 is straight below the cursor, so x stays 5.
    EXPECT_TRUE(snap(5.0, 10.2, r));
    EXPECT_NEAR(r.x, 5.0, 1e-9);
    EXPECT_NEAR(r.y, 10.0, 1e-9);
    EXPECT_EQ(CZorvCommandHandler::blipMode(), 7);
}

TEST_F(ZorvSnapTest, BlipsRemoveThemselves)
{
    db->settings().gridSpacing = 10;
    db->settings().gridShown = 1;
    db->settings().gridPointSnap = 1;
    QImage before = surface()->copy();
    // With an exclusive-or pen, drawing the same mark twice restores the pixels, which is what
    // makes the comparison with the saved image possible. The surface matches only if the marks of
    // both snaps are gone.
    dc->SetROP2(R2_XORPEN);
    CZorvGePoint2d r;
    ASSERT_TRUE(snap(10.2, 10.2, r));
    EXPECT_TRUE(handler->blipPending());
    EXPECT_NE(*surface(), before);
    ASSERT_TRUE(snap(20.2, 10.2, r));
    handler->CheckBlipDraw(blip);
    EXPECT_FALSE(handler->blipPending());
    EXPECT_EQ(*surface(), before);
}

TEST_F(ZorvSnapTest, SnapInTheLoopMovesTheClick)
{
    add(new CZorvDbLine(CZorvGePoint2d(4, 4), CZorvGePoint2d(14, 4)));
    db->settings().snapToEntity = 1;
    CZorvInputScript script;
    Click(script, 13.8, 3.9);
    CZorvGePoint2d pt;
    ASSERT_EQ(handler->GetGePoint(3, pt), 1);
    EXPECT_EQ(pt.x, 14.0);
    EXPECT_EQ(pt.y, 4.0);
    // F4 switches the grip snap off in a loop.
    CZorvInputScript off;
    // The key is queued ahead of the click, so the switch is off by the time the click is read.
    off.Key(hwnd(), VK_F4);
    Click(off, 13.8, 3.9);
    ASSERT_EQ(handler->GetGePoint(3, pt), 1);
    EXPECT_EQ(db->settings().snapToEntity, 0);
    EXPECT_NE(pt.x, 14.0);
}

TEST_F(ZorvSnapTest, ASnapLetterTypedAtAPointPromptIsTakenWithoutComplaint)
{
    add(new CZorvDbCircle(CZorvGePoint2d(30, 20), 5));
    const CZorvGePoint2d base(0, 0);
    struct Case {
        const char* name;
        std::function<int(CZorvGePoint2d&)> ask;
    };
    // Both overloads of GetGePoint run the same script, as a snap letter has to be taken in either
    // loop.
    const Case cases[] = {
        {"point loop", [this](CZorvGePoint2d& pt) { return handler->GetGePoint(3, pt); }},
        {"rubber-band loop", [this, &base](CZorvGePoint2d& pt) { return handler->GetGePoint(3, pt, base, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZorvInputScript script;
        // No Enter follows the letter: it arms the centre snap and the click then answers the
        // prompt.
        Type(script, L"c");
        Click(script, 35.0, 20.1);
        CZorvGePoint2d pt;
        ASSERT_EQ(c.ask(pt), 1);
        EXPECT_NEAR(pt.x, 30.0, 1e-9) << "the centre snap took the click";
        EXPECT_NEAR(pt.y, 20.0, 1e-9);
        // The next prompt moves the line to the history as it stands.
        handler->SetPrompt(3);
        const std::wstring history = History();
        EXPECT_NE(history.rfind(Prompt(3) + L"c"), std::wstring::npos) << std::string(CStringA(history.c_str()));
        EXPECT_EQ(history.find(Prompt(72)), std::wstring::npos);
    }
    // Other letters at a point prompt are still no value.
    handler->SetMessageText(CStringW((Prompt(3) + L"q").c_str()));
    EXPECT_FALSE(handler->setMsg());
}

} // namespace
