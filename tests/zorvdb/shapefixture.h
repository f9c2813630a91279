#pragma once
// The command fixture with the round and rectangular entity classes registered, the drawing's
// undo handler at hand, and helpers to add entities and to read the world point of a click.
#include "dbcommand/commandfixture.h"
#include "entityfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbbox.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbundo/zorvundohandler.h"

#include <memory>

class ZorvShapeTest : public ZorvCommandTest {
protected:
    void SetUp() override
    {
        ZorvCommandTest::SetUp();
        // Some tests put stand-ins in place of the line and circle classes: the real ones back.
        ZorvDbEntityRegistry::Register(ZorvDb::kLine, entitytest::RealClass(ZorvDb::kLine));
        ZorvDbEntityRegistry::Register(ZorvDb::kCircle, entitytest::RealClass(ZorvDb::kCircle));
        undo = dynamic_cast<CZorvUndoHandler*>(db->undoHandler());
        ASSERT_NE(undo, nullptr);
    }
    // The world point a click at the device point of (x, y) gives.
    CZorvGePoint2d At(double x, double y)
    {
        CPoint p = Dev(x, y);
        dc->DPtoLP(&p);
        return CZorvGePoint2d(p.x / 100.0, p.y / 100.0);
    }
    template <typename E>
    E* add(E* e)
    {
        CZorvDbObjectId id;
        db->addEntity(e, id);
        return e;
    }
    // Presses on the grip at world (fx, fy), drags through the middle to (tx, ty) and lets go.
    void dragGrip(CZorvDbEntity* e, double fx, double fy, double tx, double ty)
    {
        handler->DoDragEntity(e, CPoint());
        ASSERT_EQ(handler->TrackerCount(), 1u);
        CZorvInputScript script;
        Move(script, (fx + tx) / 2, (fy + ty) / 2);
        Move(script, tx, ty);
        const CPoint up = Dev(tx, ty);
        script.ButtonUp(hwnd(), up.x, up.y);
        handler->TrackTracker(view, Dev(fx, fy));
        handler->ClearTracker(false);
    }
    // Runs a command with the scripted input; the entity it returns is owned by the caller.
    std::unique_ptr<CZorvDbEntity> run(ZorvDb::CommandID id, unsigned long& option)
    {
        return std::unique_ptr<CZorvDbEntity>(handler->DoCommand(id, option));
    }
    static void ExpectNear(const CZorvGePoint2d& p, const CZorvGePoint2d& q, double tol = 1e-9)
    {
        EXPECT_NEAR(p.x, q.x, tol);
        EXPECT_NEAR(p.y, q.y, tol);
    }
    std::vector<CZorvGePoint2d> grips(CZorvDbEntity* e)
    {
        std::vector<CZorvGePoint2d>* g = nullptr;
        e->setGripPoints();
        if (!e->getGripPointVec(g) || !g) return {};
        return *g;
    }

    CZorvUndoHandler* undo = nullptr;
};
