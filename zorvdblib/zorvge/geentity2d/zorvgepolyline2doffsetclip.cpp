// Offset clipping: one side's outline is cut where it crosses the other side's outline or
// itself, and every part of it that comes nearer to the source polyline than the distance is
// cut away exactly where it enters and leaves that region.
//
// The region within the distance of a source segment is bounded by the two parallels (or
// concentric arcs) at the distance and the circles of that radius around its two ends. The
// outline is cut wherever it meets one of those curves; between two cuts its distance to the
// source stays on one side of the distance, so one point in the middle decides whether that
// stretch stays. Segments are found through box indexes, so the work grows with n log n for
// outlines that do not crowd into one place.
#include "zorvge/geentity2d/zorvgeboxindex.h"
#include "zorvge/geentity2d/zorvgeoffsetcurve.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

// A stretch cut off at a boundary on either side and not longer than this is dropped.
constexpr double kShortFragment = 0.002;

struct Cut {
    std::size_t seg;
    double u;
    bool split; // a crossing that divides the outline into pieces
};

struct Curves {
    std::vector<ZorvGeOffsetCurve> segs;
    std::vector<ZorvGeBox> boxes;

    void add(CZorvGePoint2d const& a, CZorvGePoint2d const& b, double bulge)
    {
        segs.push_back(ZorvGeOffsetCurve::segment(a, b, bulge));
        boxes.push_back(segs.back().box());
    }
};

Curves outlineCurves(std::vector<CZorvGePoint2d> const& v, std::vector<double> const& b)
{
    Curves c;
    for (std::size_t i = 0; i + 1 < v.size(); ++i)
        c.add(v[i], v[i + 1], i < b.size() ? b[i] : 0.0);
    return c;
}

double extentOf(std::vector<ZorvGeBox> const& boxes)
{
    double e = 1.0;
    for (ZorvGeBox const& b : boxes)
        e = std::max({e, std::fabs(b.minX), std::fabs(b.minY), std::fabs(b.maxX), std::fabs(b.maxY)});
    return e;
}

class Clipper {
public:
    Clipper(Curves const& source, Curves const& outline, double distance, double tol)
        : m_source(source), m_outline(outline), m_sourceIndex(source.boxes), m_distance(distance), m_tol(tol)
    {
    }

    // The distance from the point to the source, exact up to the distance; beyond it, at least
    // the distance.
    double nearestWithin(double x, double y) const
    {
        double best = m_distance;
        m_sourceIndex.query({x - best, y - best, x + best, y + best}, [&](int q) {
            best = std::min(best, m_source.segs[static_cast<std::size_t>(q)].distanceTo(x, y));
        });
        return best;
    }

    // Takes the corners where two straight outline segments were extended to meet beyond the
    // distance: each adds the four-sided region between the source vertex, the two points where
    // the offsets end at the distance and the corner to what the offset covers.
    void findCorners(bool wraps)
    {
        std::size_t const n = m_outline.segs.size();
        for (std::size_t k = wraps ? 0 : 1; k < n; ++k) {
            ZorvGeOffsetCurve const& a = m_outline.segs[k == 0 ? n - 1 : k - 1];
            ZorvGeOffsetCurve const& b = m_outline.segs[k];
            if (a.isArc || b.isArc)
                continue;
            double const la = a.length(), lb = b.length();
            if (!(la > m_tol) || !(lb > m_tol))
                continue;
            double const ux = (a.x1 - a.x0) / la, uy = (a.y1 - a.y0) / la;
            double const vx = (b.x1 - b.x0) / lb, vy = (b.y1 - b.y0) / lb;
            double const cr = ux * vy - uy * vx, dt = ux * vx + uy * vy;
            double const turn = std::fabs(std::atan2(cr, dt));
            // Extensions are made up to a right angle.
            if (!(turn > 1e-9) || turn > std::numbers::pi / 2.0 + 1e-9)
                continue;
            double const h = m_distance * std::tan(turn / 2.0);
            if (h > la + m_tol || h > lb + m_tol)
                continue;
            double const cx = b.x0, cy = b.y0;
            // An extended corner lies beyond the distance. (The nearest distance found is capped
            // at the distance itself, so the test is that the corner is not nearer.)
            if (tooNear(cx, cy))
                continue;
            // The source lies on the side the outline turns to.
            double const side = cr < 0.0 ? -1.0 : 1.0;
            Kite q;
            q.x[0] = cx - ux * h;
            q.y[0] = cy - uy * h;
            q.x[1] = cx;
            q.y[1] = cy;
            q.x[2] = cx + vx * h;
            q.y[2] = cy + vy * h;
            q.x[3] = q.x[0] - uy * side * m_distance;
            q.y[3] = q.y[0] + ux * side * m_distance;
            if (nearestWithin(q.x[3], q.y[3]) > 1e3 * m_tol)
                continue;
            q.side = side;
            m_kites.push_back(q);
            ZorvGeBox box{cx, cy, cx, cy};
            for (int i = 0; i < 4; ++i)
                box = {std::min(box.minX, q.x[i]), std::min(box.minY, q.y[i]), std::max(box.maxX, q.x[i]),
                       std::max(box.maxY, q.y[i])};
            m_kiteBoxes.push_back(box);
        }
        m_kiteIndex = std::make_unique<ZorvGeBoxIndex>(m_kiteBoxes);
    }

    // True when the point lies in what the offset covers: nearer the source than the distance
    // or inside an extended corner.
    bool covered(double x, double y) const
    {
        if (tooNear(x, y))
            return true;
        bool inside = false;
        if (m_kiteIndex)
            m_kiteIndex->query({x, y, x, y}, [&](int k) {
                if (!inside && m_kites[static_cast<std::size_t>(k)].contains(x, y, m_tol))
                    inside = true;
            });
        return inside;
    }

    // Distance from the point to the source, only exact below the distance.
    bool tooNear(double x, double y) const
    {
        bool near = false;
        double const reach = m_distance;
        m_sourceIndex.query({x - reach, y - reach, x + reach, y + reach}, [&](int q) {
            if (!near && m_source.segs[static_cast<std::size_t>(q)].distanceTo(x, y) < m_distance - m_tol)
                near = true;
        });
        return near;
    }

    // Cuts of outline segment s where it meets the boundary of the region near the source.
    void boundaryCuts(std::size_t s, std::vector<Cut>& cuts) const
    {
        ZorvGeOffsetCurve const& seg = m_outline.segs[s];
        std::vector<ZorvGeOffsetCurve> bounds;
        std::vector<std::pair<double, double>> hits;
        m_sourceIndex.query(m_outline.boxes[s].inflated(m_distance + m_tol), [&](int q) {
            bounds.clear();
            zorvGeOffsetBoundary(m_source.segs[static_cast<std::size_t>(q)], m_distance, bounds);
            for (ZorvGeOffsetCurve const& b : bounds) {
                hits.clear();
                zorvGeOffsetIntersect(seg, b, m_tol, hits);
                for (auto const& h : hits)
                    cuts.push_back({s, h.first, false});
            }
        });
    }

private:
    // An extended corner: the point where the offset ends before the corner, the corner, the
    // point where the next offset starts, the source vertex; side is +1 when they run
    // counter-clockwise.
    struct Kite {
        double x[4], y[4];
        double side;
        bool contains(double px, double py, double tol) const
        {
            for (int i = 0; i < 4; ++i) {
                double const ex = x[(i + 1) % 4] - x[i], ey = y[(i + 1) % 4] - y[i];
                double const len = std::hypot(ex, ey);
                if (!(len > 0.0))
                    return false;
                if (side * (ex * (py - y[i]) - ey * (px - x[i])) / len <= tol)
                    return false;
            }
            return true;
        }
    };

    Curves const& m_source;
    Curves const& m_outline;
    ZorvGeBoxIndex m_sourceIndex;
    double m_distance;
    double m_tol;
    std::vector<Kite> m_kites;
    std::vector<ZorvGeBox> m_kiteBoxes;
    std::unique_ptr<ZorvGeBoxIndex> m_kiteIndex;
};

} // namespace

int CZorvGePolyline2d::clipOffsetPoly(std::vector<CZorvGePoint2d>& vertices, std::vector<double>& bulges,
                                      std::vector<CZorvGePoint2d>& otherVertices, std::vector<double>& otherBulges,
                                      double distance, std::vector<void*>& results) const
{
    Curves const outline = outlineCurves(vertices, bulges);
    std::size_t const n = outline.segs.size();
    if (n == 0 || !(distance > 0.0))
        return static_cast<int>(results.size());

    Curves source;
    std::size_t const sv = numVerts();
    for (std::size_t i = 0; i + 1 < sv; ++i)
        source.add(m_vertices[i], m_vertices[i + 1], m_bulges[i]);
    if (m_closed && sv >= 2)
        source.add(m_vertices[sv - 1], m_vertices[0], m_bulges[sv - 1]);
    if (sv == 1)
        source.add(m_vertices[0], m_vertices[0], 0.0);
    Curves const other = outlineCurves(otherVertices, otherBulges);

    double const scale = std::max({extentOf(outline.boxes), extentOf(source.boxes), distance});
    double const tol = 1e-9 * scale;

    std::vector<Cut> cuts;
    std::vector<std::pair<double, double>> hits;

    // Crossings with the other side's outline.
    ZorvGeBoxIndex const outlineIndex(outline.boxes);
    if (!other.segs.empty()) {
        ZorvGeBoxIndex const otherIndex(other.boxes);
        for (std::size_t i = 0; i < n; ++i) {
            otherIndex.query(outline.boxes[i].inflated(tol), [&](int j) {
                hits.clear();
                zorvGeOffsetIntersect(outline.segs[i], other.segs[static_cast<std::size_t>(j)], tol, hits);
                for (auto const& h : hits)
                    cuts.push_back({i, h.first, true});
            });
        }
    }

    // Self-crossings, except where neighbouring segments (and the two ends of an outline that
    // goes round) join.
    bool const wraps = n > 1 && std::hypot(outline.segs[0].x0 - outline.segs[n - 1].x1,
                                           outline.segs[0].y0 - outline.segs[n - 1].y1) <= tol;
    auto atEnd = [&](std::size_t s, double u, bool end) {
        return (end ? 1.0 - u : u) * outline.segs[s].length() <= tol;
    };
    for (std::size_t i = 0; i < n; ++i) {
        outlineIndex.query(outline.boxes[i].inflated(tol), [&](int jj) {
            std::size_t const j = static_cast<std::size_t>(jj);
            if (j <= i)
                return;
            hits.clear();
            zorvGeOffsetIntersect(outline.segs[i], outline.segs[j], tol, hits);
            for (auto const& h : hits) {
                if (j == i + 1 && atEnd(i, h.first, true) && atEnd(j, h.second, false))
                    continue;
                if (wraps && i == 0 && j == n - 1 && atEnd(i, h.first, false) && atEnd(j, h.second, true))
                    continue;
                cuts.push_back({i, h.first, true});
                cuts.push_back({j, h.second, true});
            }
        });
    }

    // Where the outline enters or leaves the region nearer the source than the distance.
    Clipper clipper(source, outline, distance, tol);
    clipper.findCorners(wraps);
    for (std::size_t i = 0; i < n; ++i)
        clipper.boundaryCuts(i, cuts);

    // Positions along the outline: a cut at the end of a segment is the start of the next.
    for (Cut& c : cuts) {
        c.u = std::clamp(c.u, 0.0, 1.0);
        if (c.u >= 1.0 && c.seg + 1 < n) {
            ++c.seg;
            c.u = 0.0;
        }
    }
    std::sort(cuts.begin(), cuts.end(), [](Cut const& a, Cut const& b) {
        return a.seg != b.seg ? a.seg < b.seg : a.u < b.u;
    });
    std::vector<Cut> stops;
    stops.push_back({0, 0.0, true});
    for (Cut const& c : cuts) {
        Cut& last = stops.back();
        if (c.seg == last.seg && (c.u - last.u) * outline.segs[c.seg].length() <= tol) {
            last.split = last.split || c.split;
            continue;
        }
        stops.push_back(c);
    }
    Cut const end{n - 1, 1.0, true};
    if (stops.back().seg == end.seg && (1.0 - stops.back().u) * outline.segs[end.seg].length() <= tol)
        stops.back() = end;
    else
        stops.push_back(end);

    // One stretch between two stops: keep it when its middle is not too near the source.
    auto pointAt = [&](Cut const& c, double& x, double& y) { outline.segs[c.seg].pointAt(c.u, x, y); };
    auto middleOf = [&](Cut const& a, Cut const& b, double& x, double& y) {
        if (a.seg == b.seg) {
            outline.segs[a.seg].pointAt((a.u + b.u) / 2.0, x, y);
        } else {
            // The middle of the longer of the two end parts, or of a segment between them.
            std::size_t s = a.seg;
            double u0 = a.u, u1 = 1.0;
            if (b.seg > a.seg + 1) {
                s = a.seg + 1;
                u0 = 0.0;
            } else if ((1.0 - a.u) * outline.segs[a.seg].length() < b.u * outline.segs[b.seg].length()) {
                s = b.seg;
                u0 = 0.0;
                u1 = b.u;
            }
            outline.segs[s].pointAt((u0 + u1) / 2.0, x, y);
        }
    };
    auto lengthBetween = [&](Cut const& a, Cut const& b) {
        if (a.seg == b.seg)
            return (b.u - a.u) * outline.segs[a.seg].length();
        double len = (1.0 - a.u) * outline.segs[a.seg].length() + b.u * outline.segs[b.seg].length();
        for (std::size_t s = a.seg + 1; s < b.seg; ++s)
            len += outline.segs[s].length();
        return len;
    };
    auto emit = [&](Cut const& a, Cut const& b, bool trimmed) {
        double const len = lengthBetween(a, b);
        if (!(len > tol) || (trimmed && len <= kShortFragment))
            return;
        auto* pl = new CZorvGePolyline2d();
        double x, y;
        pointAt(a, x, y);
        CZorvGePoint2d p(x, y);
        std::size_t s = a.seg;
        double u = a.u;
        while (s < b.seg) {
            double const bulge = u == 0.0 ? (s < bulges.size() ? bulges[s] : 0.0) : outline.segs[s].bulgeBetween(u, 1.0);
            pl->appendVertex(p, bulge, -1.0, -1.0);
            p = vertices[s + 1];
            ++s;
            u = 0.0;
        }
        if (b.u > u) {
            double const bulge = (u == 0.0 && b.u >= 1.0) ? (s < bulges.size() ? bulges[s] : 0.0)
                                                         : outline.segs[s].bulgeBetween(u, b.u);
            pl->appendVertex(p, bulge, -1.0, -1.0);
            pointAt(b, x, y);
            p = CZorvGePoint2d(x, y);
        }
        pl->appendVertex(p, 0.0, -1.0, -1.0);
        if (pl->numVerts() < 2) {
            delete pl;
            return;
        }
        results.push_back(pl);
    };

    // Runs of stretches that stay, bounded by crossings and by stretches that go.
    bool open = false;
    bool openTrimmed = false;
    Cut runStart{};
    for (std::size_t k = 0; k + 1 < stops.size(); ++k) {
        Cut const& a = stops[k];
        Cut const& b = stops[k + 1];
        if (a.split && open) {
            emit(runStart, a, openTrimmed);
            open = false;
        }
        double x, y;
        middleOf(a, b, x, y);
        bool const keep = !clipper.covered(x, y);
        if (keep && !open) {
            open = true;
            runStart = a;
            openTrimmed = !a.split;
        } else if (!keep && open) {
            emit(runStart, a, true);
            open = false;
        }
    }
    if (open)
        emit(runStart, stops.back(), openTrimmed);
    return static_cast<int>(results.size());
}
