// The ellipse command (id 4) and the elliptical arc command (id 5).
#include "zorvdb/dbcommand/zorvcommandhandler.h"

#include "mfcwnd/wnd.h"
#include "zorvdb/dbobject/dbentity/zorvdbellipse.h"
#include "zorvdb/dbobject/dbentity/zorvdbellipsearc.h"
#include "zorvdb/dbtracker/zorvellipsetracker.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbhelpers.h"
#include "zorvge/gemath/zorvge.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cwchar>
#include <memory>
#include <numbers>

namespace {

using ZorvGe::kTwoPi;

// The leading number of a typed text (0 for none).
double LeadingNumber(const CStringW& text) { return text.IsEmpty() ? 0.0 : std::wcstod(text.GetString(), nullptr); }

void InvalidateWhole(CWnd* wnd)
{
    if (wnd && wnd->m_hWnd) wnd->Invalidate(TRUE);
}

} // namespace

// Choices of our own: a lost capture cancels like Esc, and a typed number that is not positive
// leaves the major radius as it was (as typed text does).
CZorvDbEntity* CZorvCommandHandler::CommandEllipse(unsigned long&)
{
    if (!m_database) return nullptr;
    CZorvGePoint2d o;
    if (GetGePoint(ZorvDb::kPromptCenter, o) != 1) return nullptr;
    const double d = GetDistance(ZorvDb::kPromptRadius, &o);
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (!(d > 0.0)) return nullptr;
    auto ellipse = std::make_unique<CZorvDbEllipse>(o, CZorvGeVector2d(d, 0.0), 1.0);
    ellipse->setDatabase(m_database);
    int r = 0;
    {
        // The tracker works on the ellipse through a plain pointer. The inner block ends it before
        // the ellipse is returned or discarded, and r is declared outside to survive it.
        CZorvEllipseTracker tracker(m_dispWindow, ellipse.get(), ZorvDb::kTransNone, true);
        tracker.SetKeyWords(L"");
        tracker.SetStartPoint(o, true);
        SetPrompt(ZorvDb::kPromptCurveAxis);
        r = tracker.Track(m_dispWindow, CPoint(0, 0));
        // Typed text counts by its leading number: "12abc" gives 12, while "abc" gives 0 and
        // leaves the radius alone.
        if (r == Return_Struct::kText || r == Return_Struct::kReal) {
            const double v = r == Return_Struct::kReal ? tracker.resBuffer().value.real : LeadingNumber(tracker.typedText());
            if (v > 0.0) {
                ellipse->SetMajorRadius(v);
                ellipse->setGripPoints();
                ellipse->invalidateCurveCache();
                InvalidateWhole(m_dispWindow);
            }
        } else if (r == Return_Struct::kPoint) {
            const auto& xy = tracker.resBuffer().value.point;
            // The picked point is the end of the major axis. With centre (10,10) and point (13,14)
            // the axis is (3,4), length 5. A pick on the centre has no direction and is ignored.
            CZorvGeVector2d axis = CZorvGePoint2d(xy.x, xy.y) - o;
            if (axis.length() > 0.0) ellipse->SetVecMajorAxis(axis);
            InvalidateWhole(m_dispWindow);
        }
    }
    if (r == 0 || r == -1) return nullptr;
    // A plain pointer for later use; ownership goes to the caller through release.
    m_lastCreated = ellipse.get();
    setMsg();
    return ellipse.release();
}

CZorvDbEntity* CZorvCommandHandler::CommandEllipseArc(unsigned long&)
{
    if (!m_database) return nullptr;
    CZorvGePoint2d o;
    if (GetGePoint(ZorvDb::kPromptCenter, o) != 1) return nullptr;
    const double d = GetDistance(ZorvDb::kPromptRadius, &o);
    if (!(d > 0.0)) return nullptr;
    // Begins as a full turn from 0 to 2 pi; the start and end angles are set once the axis is
    // settled.
    auto arc = std::make_unique<CZorvDbEllipseArc>(o, CZorvGeVector2d(d, 0.0), 1.0, 0.0, kTwoPi);
    arc->setDatabase(m_database);
    // One tracker serves both the axis and the end angle, so unlike in CommandEllipse it lives to
    // the end of the method. Declared after the arc, it is destroyed first on an early return.
    CZorvEllipseArcTracker tracker(m_dispWindow, arc.get(), ZorvDb::kTransNone, true);
    tracker.SetKeyWords(L"");
    tracker.SetStartPoint(o, true);
    SetPrompt(ZorvDb::kPromptCurveAxis);
    int r = tracker.Track(m_dispWindow, CPoint(0, 0));
    if (r == Return_Struct::kText || r == Return_Struct::kReal) {
        const double v = r == Return_Struct::kReal ? tracker.resBuffer().value.real : LeadingNumber(tracker.typedText());
        if (v > 0.0) {
            arc->SetMajorRadius(v);
            arc->setGripPoints();
            arc->invalidateCurveCache();
        }
    } else if (r == Return_Struct::kPoint) {
        const auto& xy = tracker.resBuffer().value.point;
        const CZorvGeVector2d axis = CZorvGePoint2d(xy.x, xy.y) - o;
        if (axis.length() > 0.0) arc->SetVecMajorAxis(axis);
    }
    if (r == 0 || r == -1) return nullptr;
    tracker.DrawOrgEntity();

    // The arc keeps its angles relative to the major axis, while the user gives them relative to
    // the x axis. With the axis at 30 degrees, a start of 90 is stored as 60.
    double a = arc->VecMajorAxis().angle();
    const double start = GetAngle(ZorvDb::kPromptStartAngle, &o);
    arc->SetStartAngle(start - a);
    // Set between the two Track calls, so that the second one runs with the start angle known.
    tracker.SetStartAngleFlag(true);
    SetPrompt(ZorvDb::kPromptEndAngle);
    r = tracker.Track(m_dispWindow, CPoint(0, 0));
    // Read again because the tracker has been working on this arc since the first reading.
    a = arc->VecMajorAxis().angle();
    if (r == Return_Struct::kText) {
        const CStringW text = tracker.typedText();
        // Typed angles are in degrees. Text that is empty, not a number or not positive leaves the
        // end angle unchanged.
        const double e = _degreeToRadian(LeadingNumber(text));
        if (!text.IsEmpty() && e > 0.0) arc->SetEndAngle(e - a);
    } else if (r == Return_Struct::kPoint) {
        const auto& xy = tracker.resBuffer().value.point;
        const CZorvGePoint2d p(xy.x, xy.y);
        if (p.distanceTo(o) > 0.0) arc->SetEndAngle(o.angleTo(p) - a);
    } else if (r == Return_Struct::kReal) {
        arc->SetEndAngle(_degreeToRadian(tracker.resBuffer().value.real) - a);
    }
    // Cancelling here discards the whole arc, although its axis and start angle were already
    // given.
    if (r == 0 || r == -1) return nullptr;
    m_lastCreated = arc.get();
    setMsg();
    return arc.release();
}
