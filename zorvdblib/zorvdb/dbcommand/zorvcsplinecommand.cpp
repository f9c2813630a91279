// The cubic spline command (id 12): points picked one at a time, each with option byte 1 when
// picked with the Ctrl key held; U takes the last back, O closes the curve and finishes.
#include "zorvdb/dbcommand/zorvcommandhandler.h"

#include "zorvdb/dbobject/dbentity/zorvdbcspline.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbtracker/zorvcsplinetracker.h"
#include "zorvdb/zorvdbdatabase.h"

#include <memory>

// Choices of our own: the first point's option byte comes from the key held when it was picked
// (a typed first point, or the last point taken over, has option 0), and a cubic spline of
// fewer than two points is no spline: nothing is returned.
CZorvDbEntity* CZorvCommandHandler::CommandCSpline(unsigned long& option)
{
    if (!m_database) return nullptr;
    CZorvGePoint2d f;
    m_modifier = 0;
    if (option != 0) f = m_database->lastPoint();
    else if (GetGePoint(ZorvDb::kPromptLineFirst, f) != 1) return nullptr;

    auto spline = std::make_unique<CZorvDbCSpline>();
    spline->setDatabase(m_database);
    spline->AppendCtrlVertex(f, m_modifier == 1 ? 1 : 0);
    m_modifier = 0;
    m_database->setLastPoint(f);

    auto rubber = std::make_unique<CZorvDbLine>(f, f);
    rubber->setDatabase(m_database);
    int r = 0;
    {
        CZorvCSplineTracker tracker(m_dispWindow, spline.get(), ZorvDb::kTransNone, true);
        tracker.SetKeyWords(L"UO");
        tracker.SetEntity(rubber.get());
        tracker.SetCSpline(spline.get());
        int k = 0;
        do {
            CZorvGePoint2d q = m_database->lastPoint();
            if (r == 1) {
                ++k;
            } else if (r == Return_Struct::kKeyword && tracker.resBuffer().value.key == L'U' && k >= 1) {
                tracker.DrawCSpline();
                spline->RemoveCtrlVertexAt(static_cast<unsigned long>(k));
                tracker.DrawCSpline();
                --k;
                spline->GetCtrlVertexAt(static_cast<unsigned long>(k), q);
                m_database->setLastPoint(q);
            } else if (r == Return_Struct::kKeyword && tracker.resBuffer().value.key == L'O') {
                spline->SetClosed(true);
                r = Return_Struct::kNone;
                break;
            }
            tracker.SetStartPoint(q, true);
            SetPrompt(ZorvDb::kPromptCurveNext);
            rubber->set(q, q);
            r = tracker.Track(m_dispWindow, CPoint(0, 0));
        } while (r != Return_Struct::kNone && r != 0);
    }
    if (r == 0 || spline->NumCtrlVerts() < 2) return nullptr;
    spline->setGripPoints();
    return spline.release();
}
