// The arc command (id 2) in its four ways.
#include "zorvdb/dbcommand/zorvcommandhandler.h"

#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbtracker/zorvarctracker.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbhelpers.h"
#include "zorvge/gemath/zorvge.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cmath>
#include <cwchar>
#include <memory>

// Choices of our own, where the plain reading would hand back an arc nobody asked for:
// - A lost capture cancels like Esc.
// - Wherever a point is asked, a typed point counts as much as a picked one: a typed start point
//   of a centre-based arc, a typed second point, a typed end point at the end-angle prompt (the
//   end angle is then the angle towards it) and a typed end point of the tangent arc.
// - Text that is not a number, or a number where a point is asked, is reported and asked again;
//   so is a pick that makes no arc (three points on one line, an end on the start).
// - A start angle of 0 or below is accepted in the centre-radius-angle way (brought into
//   [0, 2 pi)); cancelling the start angle there cancels the command.
// - The tangent way continues only from a line or an arc; after any other entity the arc leaves
//   its start towards +x as if nothing had been drawn before.
namespace {

constexpr unsigned long kWayAsk = 0;
constexpr unsigned long kWayThreePoints = 100;
constexpr unsigned long kWayCentreStart = 200;
constexpr unsigned long kWayCentreRadius = 300;
constexpr unsigned long kWayContinue = 400;
using ZorvGe::kTwoPi;

struct ArcInput {
    int result = 0;
    double number = 0.0;
    CZorvGePoint2d point;
    CStringW text;
};

// Runs an arc tracker in create mode on the display window with the prompt.
ArcInput TrackArc(CZorvCommandHandler& h, CZorvDbArc& arc, const CZorvGePoint2d& start, unsigned long way, int prompt,
                  const CZorvGePoint2d& arcPoint, CZorvDbEntity* previous)
{
    CZorvArcTracker tracker(h.GetDispWindow(), &arc, ZorvDb::kTransNone, true);
    tracker.SetKeyWords(L"");
    tracker.SetStartPoint(start, true);
    tracker.SetOption(way);
    tracker.SetArcPoint(arcPoint);
    tracker.SetPrevEntity(previous);
    h.SetPrompt(prompt);
    ArcInput in;
    in.result = tracker.Track(h.GetDispWindow(), CPoint(0, 0));
    if (in.result == Return_Struct::kReal) in.number = tracker.resBuffer().value.real;
    if (in.result == Return_Struct::kPoint) in.point = CZorvGePoint2d(tracker.resBuffer().value.point.x, tracker.resBuffer().value.point.y);
    if (in.result == Return_Struct::kText) in.text = tracker.typedText();
    if (in.result == -1) in.result = 0;
    return in;
}

// The leading number of a text; false when it does not start with one.
bool LeadingNumber(const CStringW& text, double& value)
{
    const wchar_t* s = text.GetString();
    wchar_t* end = nullptr;
    value = std::wcstod(s, &end);
    return end != s && std::isfinite(value);
}

// Whether three points make a circle: not on one line (relative to their spread).
bool MakesCircle(const CZorvGePoint2d& p1, const CZorvGePoint2d& p2, const CZorvGePoint2d& p3)
{
    const CZorvGeVector2d a = p2 - p1, b = p3 - p1;
    const double scale = std::max({a.length(), b.length(), (p3 - p2).length()});
    if (!(scale > 1e-9)) return false;
    return std::fabs(a.x * b.y - a.y * b.x) > 1e-9 * scale * scale;
}

} // namespace

CZorvDbEntity* CZorvCommandHandler::CommandArc(unsigned long& option)
{
    if (!m_database) return nullptr;
    if (option != kWayAsk && option != kWayThreePoints && option != kWayCentreStart && option != kWayCentreRadius &&
        option != kWayContinue)
        return nullptr;

    // The last steps of every centre-based way: the end angle pulled, typed or aimed at a typed
    // point; the drawing's last point is left at the arc's end however it ends.
    auto finishCentred = [this](std::unique_ptr<CZorvDbArc> arc, const CZorvGePoint2d& centre,
                                unsigned long way) -> CZorvDbEntity* {
        arc->setDatabase(m_database);
        int r = 0;
        for (;;) {
            ArcInput in = TrackArc(*this, *arc, centre, way, ZorvDb::kPromptEndAngle, CZorvGePoint2d(), nullptr);
            r = in.result;
            double degrees = 0.0;
            if (r == Return_Struct::kReal || (r == Return_Struct::kText && LeadingNumber(in.text, degrees))) {
                if (r == Return_Struct::kReal) degrees = in.number;
                arc->setEndAngle(_degreeToRadian(degrees));
                if (CDC* dc = m_database->viewDC()) arc->Draw(dc);
            } else if (r == Return_Struct::kPoint) {
                if (in.point.distanceTo(centre) > 0.0) arc->setEndAngle(centre.angleTo(in.point));
            } else if (r == Return_Struct::kText) {
                RejectTypedValue(ZorvDb::kPromptEndAngle);
                continue;
            }
            break;
        }
        m_database->setLastPoint(arc->EndPoint());
        if (r == 0) return nullptr;
        m_lastCreated = arc.get();
        return arc.release();
    };

    // The last steps of the three-point ways, from the first and the second point.
    auto finishThreePoints = [this](const CZorvGePoint2d& p1, const CZorvGePoint2d& p2) -> CZorvDbEntity* {
        auto arc = std::make_unique<CZorvDbArc>(p1, p2, p2 + CZorvGeVector2d(1.0, 1.0));
        arc->setDatabase(m_database);
        for (;;) {
            ArcInput in = TrackArc(*this, *arc, p1, kWayThreePoints, ZorvDb::kPromptLineSecond, p2, nullptr);
            if (in.result == 0) return nullptr;
            CZorvGePoint2d p3 = m_database->lastPoint();
            if (in.result == Return_Struct::kPoint) p3 = in.point;
            else if (in.result != 1) {
                RejectTypedValue(ZorvDb::kPromptLineSecond);
                continue;
            }
            if (!MakesCircle(p1, p2, p3)) {
                RejectTypedValue(ZorvDb::kPromptLineSecond);
                continue;
            }
            arc->set(p1, p2, p3);
            break;
        }
        m_lastCreated = arc.get();
        return arc.release();
    };

    auto isPoint = [](int r) { return r == 1 || r == Return_Struct::kPoint; };

    // A centre and a radius by distance, then the start angle.
    auto centreRadius = [&](const CZorvGePoint2d& centre, bool cancelAngleEnds) -> CZorvDbEntity* {
        const double radius = GetDistance(ZorvDb::kPromptRadius, const_cast<CZorvGePoint2d*>(&centre));
        if (!(radius > 0.0) || !std::isfinite(radius)) return nullptr;
        double start = GetAngle(ZorvDb::kPromptStartAngle, const_cast<CZorvGePoint2d*>(&centre));
        const bool given = m_typed.type == 1 || m_typed.type == Return_Struct::kReal;
        if (!given) {
            if (cancelAngleEnds) return nullptr;
            start = 0.0;
        }
        if (!std::isfinite(start)) start = 0.0;
        start = std::fmod(start, kTwoPi);
        if (start < 0.0) start += kTwoPi;
        return finishCentred(std::make_unique<CZorvDbArc>(centre, radius, start, start + 0.1), centre,
                             kWayCentreRadius);
    };

    // A centre and the start point: radius and start angle from it.
    auto centreStart = [&](const CZorvGePoint2d& centre, const CZorvGePoint2d& start) -> CZorvDbEntity* {
        const double radius = centre.distanceTo(start);
        if (!(radius > 0.0)) return nullptr;
        const double a = centre.angleTo(start);
        return finishCentred(std::make_unique<CZorvDbArc>(centre, radius, a, a + 0.1), centre, kWayCentreStart);
    };

    switch (option) {
    case kWayAsk: {
        CZorvGePoint2d first;
        wchar_t key = 0;
        const int r = GetGePoint(ZorvDb::kPromptArcStartOrCenter, first, L"C", key);
        if (r == Return_Struct::kKeyword && key == L'C') {
            option = kWayCentreStart;
            CZorvGePoint2d centre;
            if (GetGePoint(ZorvDb::kPromptCenter, centre) != 1) return nullptr;
            CZorvGePoint2d start;
            const int r2 = GetGePoint(ZorvDb::kPromptArcEndOrRadius, start, centre, L'R');
            if (r2 == Return_Struct::kKeyword) {
                option = kWayCentreRadius;
                return centreRadius(centre, false);
            }
            if (isPoint(r2)) return centreStart(centre, start);
            return nullptr;
        }
        if (r != 1) return nullptr;
        option = kWayThreePoints;
        CZorvGePoint2d second;
        if (!isPoint(GetGePoint(ZorvDb::kPromptArcSecond, second, first, 0))) return nullptr;
        return finishThreePoints(first, second);
    }
    case kWayThreePoints: {
        CZorvGePoint2d first, second;
        if (GetGePoint(ZorvDb::kPromptLineFirst, first) != 1) return nullptr;
        if (!isPoint(GetGePoint(ZorvDb::kPromptArcSecond, second, first, 0))) return nullptr;
        return finishThreePoints(first, second);
    }
    case kWayCentreStart: {
        CZorvGePoint2d centre, start;
        if (GetGePoint(ZorvDb::kPromptCenter, centre) != 1) return nullptr;
        if (!isPoint(GetGePoint(ZorvDb::kPromptLineFirst, start, centre, 0))) return nullptr;
        return centreStart(centre, start);
    }
    case kWayCentreRadius: {
        CZorvGePoint2d centre;
        if (GetGePoint(ZorvDb::kPromptCenter, centre) != 1) return nullptr;
        return centreRadius(centre, true);
    }
    case kWayContinue:
    default: {
        CZorvDbEntity* previous = m_lastCreated;
        if (!previous) {
            option = kWayAsk;
            return CommandArc(option);
        }
        // Only a line or an arc gives a direction to continue in.
        if (!dynamic_cast<CZorvDbLine*>(previous) && !dynamic_cast<CZorvDbArc*>(previous)) previous = nullptr;
        const CZorvGePoint2d a = m_database->lastPoint();
        auto arc = std::make_unique<CZorvDbArc>(a, a + CZorvGeVector2d(0.5, 0.5), a + CZorvGeVector2d(1.5, 0.5));
        arc->setDatabase(m_database);
        for (;;) {
            ArcInput in = TrackArc(*this, *arc, a, kWayContinue, ZorvDb::kPromptLineSecond, CZorvGePoint2d(), previous);
            if (in.result == 0) return nullptr;
            CZorvGePoint2d b = m_database->lastPoint();
            if (in.result == Return_Struct::kPoint) b = in.point;
            else if (in.result != 1) {
                RejectTypedValue(ZorvDb::kPromptLineSecond);
                continue;
            }
            if (!(b.distanceTo(a) > 1e-9)) {
                RejectTypedValue(ZorvDb::kPromptLineSecond);
                continue;
            }
            CZorvArcTracker::SetTangentArc(*arc, previous, a, b);
            break;
        }
        m_lastCreated = arc.get();
        return arc.release();
    }
    }
}
