// The polygon command (id 8: a closed regular polygon by one edge, or around a centre with the
// cursor on a vertex or on the middle of an edge) and the star command (id 9: a closed star
// polyline from a point count, a centre and two radii).
//
// Choices of our own:
// - A side count below 3, a point count below 2, or either above kMaxPolyCount is reported and
//   asked again (so is a count that is not a number).
// - A polygon of no size (the cursor, or a typed point, on the first point or centre; a typed 0)
//   is reported and asked again; typed text that is neither a point nor a number too.
// - A polygon finished without placing its size (Enter) gives nothing.
#include "zorvdb/dbcommand/zorvcommandhandler.h"

#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbtracker/zorvpolylinetracker.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <climits>
#include <cmath>
#include <cwchar>
#include <memory>

namespace {

enum : int {
    kPromptEdgeFirst = 1,
    kPromptEdgeSecond = 2,
    kPromptStarCentre = 4,
    kPromptSize = 9,
    kPromptSides = 15,
    kPromptCentre = 16,
    kPromptInOut = 17,
    kPromptStarPoints = 32,
    kPromptInner = 33,
    kPromptOuter = 34,
};

// The integer a count text reads as: its leading digits (0 without), clamped to the int range.
int CountOf(const CStringW& text)
{
    const long v = std::wcstol(text.GetString(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

} // namespace

// A count asked as text: empty text gives `empty`; a count outside min..kMaxPolyCount is
// reported and asked again. False when the prompt was cancelled.
static bool AskCount(CZorvCommandHandler& h, int prompt, int empty, int min, int& count)
{
    for (;;) {
        CStringW text;
        if (h.GetString(prompt, text) != 1) return false;
        text.Trim();
        count = text.IsEmpty() ? empty : CountOf(text);
        if (count >= min && count <= CZorvCommandHandler::kMaxPolyCount) return true;
        h.RejectTypedValue(prompt);
    }
}

CZorvDbEntity* CZorvCommandHandler::CommandPolygon(unsigned long& option)
{
    if (!m_database || !m_dispWindow) return nullptr;
    int sides = 0;
    if (!AskCount(*this, kPromptSides, 4, 3, sides)) return nullptr;
    option = 10000;
    CZorvGePoint2d point;
    wchar_t key = 0;
    const int r = GetGePoint(kPromptCentre, point, CStringW(L"E"), key);
    if (r == Return_Struct::kKeyword && key == L'E') {
        if (GetGePoint(kPromptEdgeFirst, point) != 1) return nullptr;
    } else {
        // Only "I" marks a vertex; any other answer, Esc included, the middle of an edge.
        wchar_t inOut = 0;
        const int k = GetKeyWord(kPromptInOut, CStringW(L"IO"), inOut);
        option = k == 1 && inOut == L'I' ? 20000 : 30000;
        if (r != 1) return nullptr;
    }
    auto polygon = std::make_unique<CZorvDbPolyline>(0, nullptr);
    polygon->setDatabase(m_database);
    const int prompt = option == 10000 ? kPromptEdgeSecond : kPromptSize;
    int result = 0;
    for (;;) {
        CZorvPolylineTracker tracker(m_dispWindow, polygon.get(), ZorvDb::kTransNone, true);
        tracker.SetKeyWords(L"");
        tracker.SetOption(option + static_cast<unsigned long>(sides));
        tracker.SetStartPoint(point, false);
        tracker.SetPos(point + CZorvGeVector2d(1.0, 0.0));
        SetPrompt(prompt);
        result = tracker.Track(m_dispWindow, CPoint(0, 0));
        if (result == Return_Struct::kText || (result == 1 && polygon->NumVerts() < 3)) {
            RejectTypedValue(prompt);
            continue;
        }
        break;
    }
    polygon->SetClosed(true);
    if (result == 0 || polygon->NumVerts() < 3) return nullptr;
    polygon->setGripPoints();
    m_lastCreated = polygon.get();
    return polygon.release();
}

CZorvDbEntity* CZorvCommandHandler::CommandPolyStar(unsigned long&)
{
    if (!m_database || !m_dispWindow) return nullptr;
    int n = 0;
    if (!AskCount(*this, kPromptStarPoints, 5, 2, n)) return nullptr;
    CZorvGePoint2d centre;
    if (GetGePoint(kPromptStarCentre, centre) != 1) return nullptr;
    double r1 = GetDistance(kPromptInner, &centre);
    if (r1 < 0.0) r1 = 0.0;
    const double r2 = GetDistance(kPromptOuter, &centre);
    if (!(r2 > 0.0) || !std::isfinite(r1) || !std::isfinite(r2)) return nullptr;
    auto star = std::make_unique<CZorvDbPolyline>(0, nullptr);
    const double theta = 2.0 * M_PI / n;
    for (int i = 0; i < n; ++i) {
        const double a = i * theta;
        star->AppendVertex(centre + CZorvGeVector2d(r2 * std::cos(a), r2 * std::sin(a)), 0.0, -1.0, -1.0);
        const double b = a + theta / 2.0;
        const CZorvGePoint2d inner = r1 != 0.0 ? centre + CZorvGeVector2d(r1 * std::cos(b), r1 * std::sin(b)) : centre;
        star->AppendVertex(inner, 0.0, -1.0, -1.0);
    }
    star->SetClosed(true);
    star->setDatabase(m_database);
    star->setGripPoints();
    return star.release();
}
