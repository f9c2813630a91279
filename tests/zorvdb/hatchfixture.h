#pragma once
// Fixture for the hatch tests: the entity fixture with the test pattern file as the default
// pattern file, the library's log captured, and helpers that make boundaries.
#include "entityfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/zorvdblog.h"

#include <string>
#include <vector>

class HatchTest : public EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        CHatchPattern::SetDefaultFile(CStringW(ZORV_FIXTURES "/hatch/syntax.hpt"));
        logs().clear();
        m_oldLog = ZorvDbSetLogSink(&Log);
    }
    void TearDown() override
    {
        ZorvDbSetLogSink(m_oldLog);
        CHatchPattern::SetDefaultFile(CStringW());
        EntityTest::TearDown();
    }
    static std::vector<std::wstring>& logs()
    {
        static std::vector<std::wstring> l;
        return l;
    }
    static void Log(const wchar_t* text) { logs().push_back(text); }

    // A polyline through the points, closed unless told otherwise; not in the database.
    static CZorvDbPolyline* polygon(std::initializer_list<CZorvGePoint2d> points, bool closed = true)
    {
        auto* pl = new CZorvDbPolyline(0, nullptr);
        for (const CZorvGePoint2d& p : points) pl->AppendVertex(p);
        pl->SetClosed(closed);
        pl->setGripPoints();
        return pl;
    }
    static CZorvDbPolyline* square(double x0, double y0, double size)
    {
        return polygon({{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}});
    }
    // The first hatch of the drawing's current space.
    static CZorvDbHatch* FindHatch(CZorvDbDatabase& d)
    {
        for (const CZorvDbObjectId& id : d.blockTable()->currentSpace()->entities())
            if (auto* h = dynamic_cast<CZorvDbHatch*>(id.getPObject())) return h;
        return nullptr;
    }
    // A hatch of the pattern at scale 1, rotation 0, with the boundaries (all in the database
    // when `inDb`).
    CZorvDbHatch* hatch(const wchar_t* pattern, std::initializer_list<CZorvDbEntity*> boundaries, bool inDb = true)
    {
        auto* h = new CZorvDbHatch(CStringW(pattern), 1.0, 0.0);
        for (CZorvDbEntity* b : boundaries) {
            if (inDb) add(b);
            h->AddBoundary(b);
        }
        if (inDb) add(h);
        return h;
    }

private:
    ZorvDbLogSink m_oldLog = nullptr;
};
