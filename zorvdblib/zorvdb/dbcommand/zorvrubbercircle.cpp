/*
 * Asks for a circle's radius with a tracker that the constructor gets from the tracker table, or
 * with a plain distance prompt when there is none. Pull writes the answer into the caller's
 * circle, which is held by raw pointer and has to outlive this object.
 */
#include "zorvdb/dbcommand/zorvrubbercircle.h"

#include "mfcwnd/wnd.h"
#include "zorvdb/dbcommand/zorvcommandtable.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbtracker/zorvdbentitytracker.h"

#include <cwchar>

CZorvRubberCircle::CZorvRubberCircle(CZorvCommandHandler& handler, CZorvDbCircle* circle)
    : m_handler(handler), m_circle(circle)
{
    if (const ZorvTrackerRow* row = ZorvFindTracker(ZorvDb::kCircle)) {
        m_tracker.reset(row->make(handler.GetDispWindow(), circle, ZorvDb::kTransNone, true));
        if (m_tracker) {
            m_tracker->SetKeyWords(L"");
            m_tracker->SetStartPoint(circle->Center(), true);
        }
    }
}

CZorvRubberCircle::~CZorvRubberCircle() = default;

void CZorvRubberCircle::SetCircle(CZorvDbCircle* circle)
{
    // Both pointers change together, because Pull sets typed values through m_circle while the
    // tracker works on its own entity.
    m_circle = circle;
    if (m_tracker) m_tracker->SetEntity(circle);
}

int CZorvRubberCircle::Pull(int prompt)
{
    CWnd* wnd = m_handler.GetDispWindow();
    if (!m_tracker) {
        const CZorvGePoint2d centre = m_circle->Center();
        const double d = m_handler.GetDistance(prompt, const_cast<CZorvGePoint2d*>(&centre));
        if (d > 0.0) m_circle->setRadius(d);
        // A distance of 0 or less leaves the radius alone and answers 0, the same result as a
        // cancel.
        return d > 0.0 ? 1 : 0;
    }
    m_handler.SetPrompt(prompt);
    const int r = m_tracker->Track(wnd, CPoint(0, 0));
    if (r == 1) return r;
    double v = 0.0;
    if (r == Return_Struct::kText) {
        const CStringW text = m_tracker->typedText();
        // Text "12abc" gives 12; "abc" gives 0, which leaves the radius as it was.
        if (!text.IsEmpty()) v = std::wcstod(text.GetString(), nullptr);
    } else if (r == Return_Struct::kReal) {
        v = m_tracker->resBuffer().value.real;
    }
    if (v > 0.0) {
        m_circle->setRadius(v);
        if (wnd && wnd->m_hWnd) wnd->Invalidate(TRUE);
    }
    return r;
}
