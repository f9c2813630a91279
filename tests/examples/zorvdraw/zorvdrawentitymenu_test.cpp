// ZorvDraw's entity context menu: a polyline selected with a click shows its grips; a right click
// on it opens the polyline popup through its tracker (answered through the framework's modal
// seam), and the command chosen there acts on the polyline and can be undone.
#include "zorvdrawhostfixture.h"
#include "zorvdrawapp.h"
#include "zorvdrawview.h"

#include "mfcui/zorvmodal.h"
#include "zorvdb/dbcommand/zorvcommandhandler.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/dbtracker/zorvdbentitymenu.h"
#include "zorvdb/dbtracker/zorvdbentitytracker.h"
#include "zorvdb/dbundo/zorvundohandler.h"
#include "zorvdb/zorvdbdatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace ZorvEntityMenu;

class ZorvDrawEntityMenuTest : public ZorvDrawHostFixture {
protected:
    void SetUp() override
    {
        Start({});
        ZorvModalHandlers h;
        h.popupMenu = [this](HMENU menu, POINT) -> UINT {
            std::vector<UINT> ids;
            for (int i = 0; i < ::GetMenuItemCount(menu); ++i) ids.push_back(::GetMenuItemID(menu, i));
            shown.push_back(ids);
            return choice;
        };
        old = CZorvModal::SetHandlers(h);
        ::GetClientRect(view->m_hWnd, &client);
    }
    void TearDown() override
    {
        CZorvModal::SetHandlers(old);
        ZorvDrawHostFixture::TearDown();
    }
    // The device point at the fraction (fx, fy) of the client area (fy from the top).
    CPoint Device(double fx, double fy) const
    {
        return CPoint(static_cast<int>(client.right * fx), static_cast<int>(client.bottom * fy));
    }
    CZorvGePoint2d World(CPoint p) const { return view->Record()->GetLogicalPoint(p); }
    // A polyline of two segments through three device points, in the drawing and shown.
    CZorvDbPolyline* AddPolyline(const std::vector<CPoint>& at)
    {
        CZorvDbDatabase* db = view->Database();
        auto* pl = new CZorvDbPolyline(0, db);
        for (const CPoint& p : at) pl->AppendVertex(World(p), 0.0, -1.0, -1.0);
        pl->setGripPoints();
        CZorvDbObjectId id;
        db->addEntity(pl, id);
        view->Redraw();
        return pl;
    }
    void Click(UINT message, CPoint p) { view->SendMessage(message, 0, MAKELPARAM(p.x, p.y)); }
    CZorvGePoint2d Vertex(CZorvDbPolyline* pl, unsigned long i) const
    {
        CZorvGePoint2d p;
        pl->GetPointAt(i, p);
        return p;
    }
    std::size_t LiveLines() const
    {
        std::size_t n = 0;
        for (const CZorvDbObjectId& id : view->Database()->blockTable()->currentSpace()->entities())
            if (auto* e = dynamic_cast<CZorvDbLine*>(id.getPObject()); e && !e->isErased()) ++n;
        return n;
    }

    RECT client{};
    ZorvModalHandlers old;
    UINT choice = 0;
    std::vector<std::vector<UINT>> shown;
};

TEST_F(ZorvDrawEntityMenuTest, RightClickOnASelectedPolylineOpensItsPopup)
{
    const CPoint a = Device(0.3, 0.6), b = Device(0.5, 0.3), c = Device(0.7, 0.6);
    CZorvDbPolyline* pl = AddPolyline({a, b, c});
    const CZorvGePoint2d first = Vertex(pl, 0);
    // Not selected yet: a right click on it opens nothing.
    Click(WM_RBUTTONDOWN, a);
    EXPECT_TRUE(shown.empty());
    // A click on the first segment selects it with grips.
    const CPoint mid((a.x + b.x) / 2, (a.y + b.y) / 2);
    Click(WM_LBUTTONDOWN, mid);
    ASSERT_EQ(handler->TrackerCount(), 1u);
    CZorvDbEntityTracker* tracker = handler->TrackerAt(b);
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->TrackType(), CZorvDbEntityTracker::kPolyline);
    EXPECT_EQ(tracker->HitTest(b), 1) << "the grip of the middle vertex";
    // Away from the polyline and its grips there is no selected entity.
    EXPECT_EQ(handler->TrackerAt(Device(0.9, 0.1)), nullptr);
    Click(WM_RBUTTONDOWN, Device(0.9, 0.1));
    EXPECT_TRUE(shown.empty());

    // Nothing chosen: the polyline popup was shown, nothing changed, the grips stay.
    Click(WM_RBUTTONDOWN, b);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_FALSE(shown[0].empty());
    EXPECT_EQ(shown[0].front(), kChangeStart);
    EXPECT_EQ(shown[0].size(), 19u);
    EXPECT_EQ(handler->TrackerCount(), 1u);

    // Reverse from a right click on the segment (no grip there), taken back by one Undo.
    choice = kReverse;
    Click(WM_RBUTTONDOWN, mid);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NEAR(Vertex(pl, 2).x, first.x, 1e-9);
    EXPECT_EQ(handler->TrackerCount(), 1u);
    ASSERT_TRUE(view->UndoStep());
    EXPECT_NEAR(Vertex(pl, 0).x, first.x, 1e-9);

    // Undo dropped the selection: select again, then erase from the menu; the grips go with it.
    Click(WM_LBUTTONDOWN, mid);
    ASSERT_EQ(handler->TrackerCount(), 1u);
    choice = kErase;
    Click(WM_RBUTTONDOWN, b);
    EXPECT_TRUE(pl->isErased());
    EXPECT_EQ(handler->TrackerCount(), 0u);
    ASSERT_TRUE(view->UndoStep());
    EXPECT_FALSE(pl->isErased());

    // Explode from the polyline popup: two lines, the polyline erased and unselected.
    Click(WM_LBUTTONDOWN, mid);
    ASSERT_EQ(handler->TrackerCount(), 1u);
    choice = kExplode;
    Click(WM_RBUTTONDOWN, b);
    EXPECT_TRUE(pl->isErased());
    EXPECT_EQ(LiveLines(), 2u);
    EXPECT_EQ(handler->TrackerCount(), 0u);
    ASSERT_TRUE(view->UndoStep());
    EXPECT_FALSE(pl->isErased());
    EXPECT_EQ(LiveLines(), 0u);

    // The polyline popup holds no UnSelect (only the general popup does).
    EXPECT_EQ(std::count(shown[0].begin(), shown[0].end(), static_cast<UINT>(kUnSelect)), 0);
}

} // namespace
