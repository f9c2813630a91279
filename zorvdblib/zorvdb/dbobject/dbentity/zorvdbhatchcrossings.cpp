/*
 * Finds where the parallel lines of a hatch family cross the boundaries without testing each line
 * against each boundary piece. The constructor splits the boundaries into pieces that point at
 * their geometry rather than copy it, so that geometry must stay alive and unchanged during use.
 * For a family, setFamily measures how far the pieces reach across the lines, and lineRange turns
 * this into line numbers. A sweep then starts with beginSide and alternates cut and nextLine,
 * sharing a list of the pieces near the current line, so line numbers must keep moving in the
 * chosen direction.
 */
#include "zorvdb/dbobject/dbentity/zorvdbhatchcrossings.h"

#include "zorvdb/dbobject/dbentity/zorvdbcurve.h"
#include "zorvge/geentity2d/zorvgeelliparc2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

ZorvDbHatchCrossings::ZorvDbHatchCrossings(const std::vector<CZorvDbEntity*>& boundaries)
{
    for (CZorvDbEntity* e : boundaries) {
        ZorvDbCurveArgument arg;
        const bool resolved = e && arg.resolve(*e);
        // A polyline made for the boundary is tested before the result of resolve, and m_made
        // holds on to it because its pieces keep a bare pointer to it.
        if (arg.made) {
            m_made.push_back(arg.made);
            addPolyline(arg.made.get());
            continue;
        }
        if (!resolved) continue;
        Piece p;
        if (arg.polyline) {
            addPolyline(arg.polyline);
            continue;
        }
        if (arg.arc) {
            p.kind = Kind::kArc;
            p.geometry = arg.arc;
        } else if (arg.ellipse) {
            p.kind = Kind::kEllipse;
            p.geometry = arg.ellipse;
        } else if (arg.line) {
            p.kind = Kind::kLine;
            p.geometry = arg.line;
        } else {
            continue;
        }
        m_pieces.push_back(p);
    }
}

// One piece per line or arc segment, holding the polyline and the segment's index; the segment is
// fetched again whenever it is measured or cut. Segments of other types add no piece.
void ZorvDbHatchCrossings::addPolyline(const CZorvGePolyline2d* pl)
{
    m_pieces.reserve(m_pieces.size() + pl->numVerts());
    for (unsigned int i = 0; i < pl->numVerts(); ++i) {
        Piece p;
        p.index = i;
        p.geometry = pl;
        switch (pl->segType(i)) {
        case CZorvGePolyline2d::kLineSeg: p.kind = Kind::kLineSeg; break;
        case CZorvGePolyline2d::kArcSeg: p.kind = Kind::kArcSeg; break;
        default: continue;
        }
        m_pieces.push_back(p);
    }
}

// Sets low and high, the piece's signed distances from m_origin along m_normal, so both must
// already belong to the current family.
void ZorvDbHatchCrossings::extent(Piece& p) const
{
    auto across = [&](const CZorvGePoint2d& q) { return (q - m_origin).dotProduct(m_normal); };
    auto fromEnds = [&](const CZorvGePoint2d& a, const CZorvGePoint2d& b) {
        const double x = across(a), y = across(b);
        p.low = std::min(x, y);
        p.high = std::max(x, y);
    };
    // The ends, and the extremes across that lie on the arc (both for a whole circle).
    auto fromArc = [&](const CZorvGeCircArc2d& arc) {
        fromEnds(arc.startPoint(), arc.endPoint());
        const double c = across(arc.center());
        const double r = std::fabs(arc.radius());
        const double tol = 1e-9 * std::max(1.0, r);
        // An arc can bulge beyond its ends. With centre at 5, radius 2 and both ends at 5, a half
        // circle on the high side gets high 7 while low stays 5, as its opposite extreme is not on
        // the arc.
        if (arc.isOn(arc.center() + m_normal * r, tol)) p.high = std::max(p.high, c + r);
        if (arc.isOn(arc.center() - m_normal * r, tol)) p.low = std::min(p.low, c - r);
    };
    switch (p.kind) {
    case Kind::kLineSeg: {
        CZorvGeLine2d seg;
        static_cast<const CZorvGePolyline2d*>(p.geometry)->getLineSegAt(p.index, seg);
        fromEnds(seg.startPoint(), seg.endPoint());
        break;
    }
    case Kind::kArcSeg: {
        CZorvGeCircArc2d arc;
        static_cast<const CZorvGePolyline2d*>(p.geometry)->getArcSegAt(p.index, arc);
        fromArc(arc);
        break;
    }
    case Kind::kArc:
        fromArc(*static_cast<const CZorvGeCircArc2d*>(p.geometry));
        break;
    case Kind::kLine: {
        const auto* line = static_cast<const CZorvGeLine2d*>(p.geometry);
        fromEnds(line->startPoint(), line->endPoint());
        break;
    }
    case Kind::kEllipse: {
        // The circle of the larger radius holds the whole ellipse.
        const auto* e = static_cast<const CZorvGeEllipArc2d*>(p.geometry);
        const double c = across(e->center());
        const double r = std::max(std::fabs(e->majorRadius()), std::fabs(e->minorRadius()));
        p.low = c - r;
        p.high = c + r;
        break;
    }
    }
}

// The step leads from one line to the next and must be square to the lines, since its length is
// taken as their spacing. A zero step is not divided by, and lineRange then refuses the family.
void ZorvDbHatchCrossings::setFamily(const CZorvGePoint2d& origin, const CZorvGeVector2d& step, double tol)
{
    m_origin = origin;
    m_tol = tol;
    m_spacing = step.length();
    m_normal = m_spacing > 0.0 ? step / m_spacing : CZorvGeVector2d();
    double size = 1.0;
    for (Piece& p : m_pieces) {
        extent(p);
        if (std::isfinite(p.low) && std::isfinite(p.high)) size = std::max({size, std::fabs(p.low), std::fabs(p.high)});
    }
    // The slack grows with the distances, as rounding does: a reach of 5,000,000 adds 0.005 to
    // tol. It may let in a piece that the line misses, which costs just an intersection test.
    m_margin = tol + 1e-9 * size;
}

bool ZorvDbHatchCrossings::lineRange(long long& first, long long& last) const
{
    if (!(m_spacing > 0.0) || !std::isfinite(m_spacing)) return false;
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const Piece& p : m_pieces) {
        if (!std::isfinite(p.low) || !std::isfinite(p.high)) continue;
        low = std::min(low, p.low);
        high = std::max(high, p.high);
    }
    if (low > high) return false;
    // Below the largest long long (about 9.2e18), so the casts are defined and a step to the
    // neighbouring line cannot overflow.
    constexpr double kLimit = 4.0e18;
    const double a = std::ceil((low - m_margin) / m_spacing);
    const double b = std::floor((high + m_margin) / m_spacing);
    if (std::isnan(a) || std::isnan(b) || a > b) return false;
    first = static_cast<long long>(std::clamp(a, -kLimit, kLimit));
    last = static_cast<long long>(std::clamp(b, -kLimit, kLimit));
    return true;
}

// Needs the extents from setFamily. Sorting by the edge the sweep meets first lets cut stop at the
// first piece that is still ahead.
void ZorvDbHatchCrossings::beginSide(bool forward)
{
    m_forward = forward;
    m_order.clear();
    m_active.clear();
    m_next = 0;
    m_order.reserve(m_pieces.size());
    for (std::size_t i = 0; i < m_pieces.size(); ++i)
        if (std::isfinite(m_pieces[i].low) && std::isfinite(m_pieces[i].high)) m_order.push_back(static_cast<std::uint32_t>(i));
    if (forward)
        std::sort(m_order.begin(), m_order.end(), [&](std::uint32_t a, std::uint32_t b) { return m_pieces[a].low < m_pieces[b].low; });
    else
        std::sort(m_order.begin(), m_order.end(), [&](std::uint32_t a, std::uint32_t b) { return m_pieces[a].high > m_pieces[b].high; });
}

// Adds the crossings of line k to cuts without clearing the map. False means that no piece is
// active and none lies ahead, so the sweep can end; true may still come with no crossings, as in a
// gap between islands.
bool ZorvDbHatchCrossings::cut(long long k, const CZorvGePoint2d& lineStart, const CZorvGePoint2d& lineEnd,
                               std::map<double, CZorvGePoint2d>& cuts)
{
    const double c = static_cast<double>(k) * m_spacing;
    // Pieces that reach the line enter; those the sweep has passed leave.
    while (m_next < m_order.size()) {
        const Piece& p = m_pieces[m_order[m_next]];
        if (m_forward ? p.low - m_margin > c : p.high + m_margin < c) break;
        m_active.push_back(m_order[m_next++]);
    }
    // Runs after the entering loop, so a piece that was passed between two lines enters and leaves
    // in the same call. The last entry fills the hole, hence i stays put to test it too.
    for (std::size_t i = 0; i < m_active.size();) {
        const Piece& p = m_pieces[m_active[i]];
        if (m_forward ? p.high + m_margin < c : p.low - m_margin > c) {
            m_active[i] = m_active.back();
            m_active.pop_back();
        } else {
            ++i;
        }
    }
    if (m_active.empty()) return m_next < m_order.size();

    const CZorvGeLine2d line(lineStart, lineEnd);
    // The map orders the cuts along the line. Of two cuts at exactly the same distance, the first
    // stays.
    auto enter = [&](const CZorvGePoint2d& q) { cuts.emplace(lineStart.distanceTo(q), q); };
    std::vector<CZorvGePoint2d> found;
    for (std::uint32_t index : m_active) {
        const Piece& p = m_pieces[index];
        switch (p.kind) {
        case Kind::kLineSeg:
        case Kind::kLine: {
            CZorvGeLine2d seg;
            if (p.kind == Kind::kLineSeg) static_cast<const CZorvGePolyline2d*>(p.geometry)->getLineSegAt(p.index, seg);
            else seg = *static_cast<const CZorvGeLine2d*>(p.geometry);
            CZorvGePoint2d q;
            if (seg.intersectWith(line, q, CZorvGeEntity2d::kOnBoth, m_tol)) enter(q);
            break;
        }
        case Kind::kArcSeg: {
            CZorvGeCircArc2d arc;
            static_cast<const CZorvGePolyline2d*>(p.geometry)->getArcSegAt(p.index, arc);
            int n = 0;
            CZorvGePoint2d q1, q2;
            if (arc.intersectWith(line, n, q1, q2, CZorvGeEntity2d::kOnBoth, m_tol)) {
                enter(q1);
                if (n > 1) enter(q2);
            }
            break;
        }
        case Kind::kArc:
        case Kind::kEllipse: {
            int n = 0;
            found.clear();
            if (p.kind == Kind::kArc)
                line.intersectWith(*static_cast<const CZorvGeCircArc2d*>(p.geometry), n, found, CZorvGeEntity2d::kOnBoth, m_tol);
            else
                line.intersectWith(*static_cast<const CZorvGeEllipArc2d*>(p.geometry), n, found, CZorvGeEntity2d::kOnBoth, m_tol);
            for (const CZorvGePoint2d& q : found) enter(q);
            break;
        }
        }
    }
    return true;
}

long long ZorvDbHatchCrossings::nextLine(long long k) const
{
    const long long neighbour = m_forward ? k + 1 : k - 1;
    if (!m_active.empty() || m_next >= m_order.size()) return neighbour;
    const Piece& p = m_pieces[m_order[m_next]];
    const double at = m_forward ? std::ceil((p.low - m_margin) / m_spacing) : std::floor((p.high + m_margin) / m_spacing);
    constexpr double kLimit = 4.0e18;
    if (std::isnan(at)) return neighbour;
    const long long entry = static_cast<long long>(std::clamp(at, -kLimit, kLimit));
    // The neighbour is the least advance, so the sweep moves on even when the computed entry is
    // not beyond k.
    return m_forward ? std::max(neighbour, entry) : std::min(neighbour, entry);
}
