#pragma once
// The command fixture with what the curve command and tracker tests share: world points of
// clicks, the database's undo handler, entities added to the drawing, and the messages shown.
#include "commandfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbundo/zorvundohandler.h"

#include <memory>
#include <string>

class ZorvCurveCommandTest : public ZorvCommandTest {
public:
    // The world point a click at the device point of (x, y) gives.
    CZorvGePoint2d At(double x, double y)
    {
        CPoint p = Dev(x, y);
        dc->DPtoLP(&p);
        return CZorvGePoint2d(p.x / 100.0, p.y / 100.0);
    }

protected:
    void SetUp() override
    {
        ZorvCommandTest::SetUp();
        undo = dynamic_cast<CZorvUndoHandler*>(db->undoHandler());
        ASSERT_NE(undo, nullptr);
    }
    template <typename E>
    E* Add(E* e)
    {
        CZorvDbObjectId id;
        db->addEntity(e, id);
        return e;
    }
    // Runs a command on the scripted input; the new entity (owned by the test) or null.
    template <typename E>
    std::unique_ptr<E> Run(ZorvDb::CommandID id, unsigned long option = 0)
    {
        CZorvDbEntity* e = handler->DoCommand(id, option);
        auto* typed = dynamic_cast<E*>(e);
        if (e && !typed) delete e;
        return std::unique_ptr<E>(typed);
    }
    // Drags grip `grip` of a selected entity from (fx, fy) to (tx, ty).
    void DragGrip(CZorvDbEntity* e, double fx, double fy, double tx, double ty)
    {
        handler->DoDragEntity(e, CPoint());
        CZorvInputScript script;
        Move(script, (fx + tx) / 2, (fy + ty) / 2);
        Move(script, tx, ty);
        const CPoint up = Dev(tx, ty);
        script.ButtonUp(hwnd(), up.x, up.y);
        handler->TrackTracker(view, Dev(fx, fy));
        handler->ClearTracker(false);
    }
    static void ExpectNear(const CZorvGePoint2d& p, const CZorvGePoint2d& q, double tol = 1e-9)
    {
        EXPECT_NEAR(p.x, q.x, tol);
        EXPECT_NEAR(p.y, q.y, tol);
    }
    static bool Shown(const std::wstring& text)
    {
        for (const std::wstring& m : messages())
            if (m.find(text) != std::wstring::npos) return true;
        return false;
    }

    CZorvUndoHandler* undo = nullptr;
};
