/*
 * Lets a test drive a polyline command from start to finish: points and words are queued in an
 * input script, the command runs by its number, and the test then looks at the returned entity,
 * the drawing's entities and the shown messages. The base set-up has to run first, since the undo
 * handler is taken from its database. Run hands the new entity to the test, while addPolyline puts
 * one into the drawing as a starting state.
 */
#pragma once
// The headless command host with the real line class, the drawing's undo handler and helpers for
// polylines: scripted typed points, adding polylines to the drawing, reading their vertices.
#include "commandfixture.h"
#include "../entityfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/dbundo/zorvundohandler.h"
#include "zorvdb/zorvdbdatabase.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class ZorvPolylineTest : public ZorvCommandTest {
protected:
    void SetUp() override
    {
        ZorvCommandTest::SetUp();
        ZorvDbEntityRegistry::Register(ZorvDb::kLine, entitytest::RealClass(ZorvDb::kLine));
        ZorvDbEntityRegistry::Register(ZorvDb::kCircle, entitytest::RealClass(ZorvDb::kCircle));
        undo = dynamic_cast<CZorvUndoHandler*>(db->undoHandler());
        ASSERT_NE(undo, nullptr);
    }

public:
    // Scripting helpers, open to the tables of scripted steps.
    using ZorvCommandTest::Enter;
    using ZorvCommandTest::Esc;
    using ZorvCommandTest::Type;
    // Types "x,y" and Enter.
    void Point(CZorvInputScript& s, double x, double y)
    {
        // std::to_wstring writes six decimals, so 2.5 is typed as 2.500000 and a third as
        // 0.333333; finer coordinates come back rounded by more than the 1e-9 that ExpectNear
        // allows.
        Type(s, std::to_wstring(x) + L"," + std::to_wstring(y));
        Enter(s);
    }
    void Typed(CZorvInputScript& s, const std::wstring& text)
    {
        Type(s, text);
        Enter(s);
    }

protected:
    std::unique_ptr<CZorvDbEntity> Run(unsigned long id)
    {
        unsigned long option = 0;
        return std::unique_ptr<CZorvDbEntity>(handler->DoCommand(static_cast<ZorvDb::CommandID>(id), option));
    }
    CZorvDbPolyline* addPolyline(const std::vector<std::pair<CZorvGePoint2d, double>>& vertices, bool closed)
    {
        auto* pl = new CZorvDbPolyline(0, db.get());
        for (const auto& [p, b] : vertices) pl->AppendVertex(p, b, -1.0, -1.0);
        pl->SetClosed(closed);
        pl->setGripPoints();
        CZorvDbObjectId id;
        db->addEntity(pl, id);
        return pl;
    }
    std::vector<CZorvDbEntity*> liveEntities()
    {
        std::vector<CZorvDbEntity*> out;
        // Erased entities stay in the space's list, so they are filtered out here; an id without
        // an entity fails the cast and is skipped too.
        for (const CZorvDbObjectId& id : db->blockTable()->currentSpace()->entities())
            if (auto* e = dynamic_cast<CZorvDbEntity*>(id.getPObject()); e && !e->isErased()) out.push_back(e);
        return out;
    }
    static CZorvGePoint2d Vertex(const CZorvDbPolyline& pl, unsigned long i)
    {
        CZorvGePoint2d p;
        pl.GetPointAt(i, p);
        return p;
    }
    static void ExpectNear(const CZorvGePoint2d& p, const CZorvGePoint2d& q, double tol = 1e-9)
    {
        EXPECT_NEAR(p.x, q.x, tol);
        EXPECT_NEAR(p.y, q.y, tol);
    }
    std::vector<std::wstring>& sinkMessages() { return messages(); }

    CZorvUndoHandler* undo = nullptr;
};
