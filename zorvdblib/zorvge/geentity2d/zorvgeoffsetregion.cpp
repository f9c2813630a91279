#include "zorvge/geentity2d/zorvgeoffsetregion.h"

#include <algorithm>
#include <cmath>

namespace {

double cross(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

bool unit(double& x, double& y)
{
    double const len = zorvGeLength(x, y);
    if (!(len > 0.0) || !std::isfinite(len))
        return false;
    x /= len;
    y /= len;
    return true;
}

ZorvGeBox unite(ZorvGeBox a, ZorvGeBox const& b)
{
    return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX), std::max(a.maxY, b.maxY)};
}

// The segment's line or circle moved by dist towards the side (nx, ny) has at the point (px, py)
// of it; false when an arc's circle would shrink to nothing.
bool moved(ZorvGeOffsetCurve const& c, double px, double py, double nx, double ny, double dist, ZorvGeOffsetCurve& out)
{
    out = c;
    if (!c.isArc) {
        out.x0 += nx * dist;
        out.y0 += ny * dist;
        out.x1 += nx * dist;
        out.y1 += ny * dist;
        return true;
    }
    bool const inwards = nx * (c.cx - px) + ny * (c.cy - py) > 0.0;
    out.r = inwards ? c.r - dist : c.r + dist;
    return out.r > 0.0;
}

// The point of the segment's line or circle nearest (px, py).
void foot(ZorvGeOffsetCurve const& c, double px, double py, double& x, double& y)
{
    if (!c.isArc) {
        double const dx = c.x1 - c.x0, dy = c.y1 - c.y0;
        double const t = ((px - c.x0) * dx + (py - c.y0) * dy) / (dx * dx + dy * dy);
        x = c.x0 + t * dx;
        y = c.y0 + t * dy;
        return;
    }
    double const vx = px - c.cx, vy = py - c.cy;
    double const len = zorvGeLength(vx, vy);
    x = c.cx + c.r * vx / len;
    y = c.cy + c.r * vy / len;
}

// The part of the segment's line or circle from a to b, running as the segment does.
ZorvGeOffsetCurve partOf(ZorvGeOffsetCurve const& c, double ax, double ay, double bx, double by)
{
    if (!c.isArc)
        return ZorvGeOffsetCurve::line(ax, ay, bx, by);
    return ZorvGeOffsetCurve::arc(c.cx, c.cy, c.r, ax, ay, bx, by, c.ccw());
}

// The box of the part of the segment's line or circle from a to b, running as the segment does:
// a part of at most half a turn lies within its chord's box grown by its sagitta.
ZorvGeBox partBox(ZorvGeOffsetCurve const& c, double ax, double ay, double bx, double by)
{
    ZorvGeBox box{std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
    if (!c.isArc)
        return box;
    double const bulge = c.bulgeBetween(ax, ay, bx, by);
    if (std::fabs(bulge) > 1.0)
        return {c.cx - c.r, c.cy - c.r, c.cx + c.r, c.cy + c.r};
    return box.inflated(std::fabs(bulge) * zorvGeLength(bx - ax, by - ay) / 2.0);
}

} // namespace

void zorvGeOffsetDisc(ZorvGeOffsetCurve const& c, double& x, double& y, double& r)
{
    if (c.isArc && std::fabs(c.bulge) > 1.0) {
        x = c.cx;
        y = c.cy;
        r = c.r;
        return;
    }
    // A line, or an arc of at most half a turn, lies within the circle on its chord.
    x = (c.x0 + c.x1) / 2.0;
    y = (c.y0 + c.y1) / 2.0;
    r = zorvGeLength(c.x1 - c.x0, c.y1 - c.y0) / 2.0;
}

void ZorvGeOffsetRegion::reset(std::vector<ZorvGeOffsetCurve> const& source, std::vector<ZorvGeBox> const& boxes,
                               bool closed, double distance, double tol)
{
    m_source = &source;
    m_boxes = &boxes;
    m_closed = closed;
    m_distance = distance;
    m_tol = tol;
    m_discs.clear();
    m_discs.reserve(source.size());
    for (ZorvGeOffsetCurve const& c : source) {
        Disc d{};
        zorvGeOffsetDisc(c, d.x, d.y, d.r);
        m_discs.push_back(d);
    }
    m_cache.resize(64);
    for (Bounds& b : m_cache)
        b.j = static_cast<std::size_t>(-1);
    m_index.build(boxes);
    m_corners.clear();
    m_cornerBoxes.clear();
    m_cornerIndex.build(m_cornerBoxes);
    m_outline = nullptr;
}

void ZorvGeOffsetRegion::Bounds::add(ZorvGeOffsetCurve const& c)
{
    curves[count] = c;
    boxes[count] = c.box();
    ++count;
}

ZorvGeOffsetRegion::Bounds const& ZorvGeOffsetRegion::boundsOf(std::size_t j) const
{
    Bounds& slot = m_cache[j % m_cache.size()];
    if (slot.j != j) {
        slot.j = j;
        slot.count = 0;
        addBounds(j, slot);
    }
    return slot;
}

void ZorvGeOffsetRegion::addBounds(std::size_t j, Bounds& out) const
{
    std::vector<ZorvGeOffsetCurve> const& source = *m_source;
    std::size_t const n = source.size();
    ZorvGeOffsetCurve const& c = source[j];
    double const d = m_distance;
    if (c.isArc) {
        for (double rr : {c.r + d, c.r - d}) {
            if (!(rr > 0.0))
                continue;
            out.add(c.concentric(rr));
        }
    } else {
        double nx = -(c.y1 - c.y0), ny = c.x1 - c.x0;
        if (!unit(nx, ny)) {
            // A segment of no length: a point, all round.
            addCircle(c.x0, c.y0, out);
            return;
        }
        for (double s : {d, -d})
            out.add(ZorvGeOffsetCurve::line(c.x0 + nx * s, c.y0 + ny * s, c.x1 + nx * s, c.y1 + ny * s));
    }
    if (!m_closed && j == 0)
        addTurn(c.x0, c.y0, nullptr, &c, out);
    if (m_closed || j + 1 < n)
        addTurn(c.x1, c.y1, &c, &source[(j + 1) % n], out);
    else
        addTurn(c.x1, c.y1, &c, nullptr, out);
}

// The part of the circle about the vertex that no segment at it reaches round: on the outside of
// the turn from the segment in to the next one, or beyond an open end.
void ZorvGeOffsetRegion::addTurn(double vx, double vy, ZorvGeOffsetCurve const* in, ZorvGeOffsetCurve const* next,
                                 Bounds& out) const
{
    double ix = 0.0, iy = 0.0, ox = 0.0, oy = 0.0;
    if (in)
        in->tangentAt(true, ix, iy);
    if (next)
        next->tangentAt(false, ox, oy);
    if ((in && !unit(ix, iy)) || (next && !unit(ox, oy))) {
        addCircle(vx, vy, out);
        return;
    }
    double const d = m_distance;
    if (!next) {
        addHalfCircle(vx, vy, -iy, ix, false, out); // beyond the end
        return;
    }
    if (!in) {
        addHalfCircle(vx, vy, -oy, ox, true, out); // before the start
        return;
    }
    double const cr = cross(ix, iy, ox, oy);
    if (cr == 0.0) {
        if (ix * ox + iy * oy < 0.0)
            addHalfCircle(vx, vy, -iy, ix, false, out); // turning right back
        return;
    }
    // Turning left, the outside is on the right: from the right normal in to the right normal
    // out, counter-clockwise; turning right, the mirror.
    double const s = cr > 0.0 ? 1.0 : -1.0;
    out.add(ZorvGeOffsetCurve::arc(vx, vy, d, vx + s * iy * d, vy - s * ix * d, vx + s * oy * d, vy - s * ox * d,
                                   cr > 0.0));
}

void ZorvGeOffsetRegion::addHalfCircle(double vx, double vy, double nx, double ny, bool ccw, Bounds& out) const
{
    double const d = m_distance;
    ZorvGeOffsetCurve a = ZorvGeOffsetCurve::arc(vx, vy, d, vx + nx * d, vy + ny * d, vx - nx * d, vy - ny * d, ccw);
    a.bulge = ccw ? 1.0 : -1.0;
    out.add(a);
}

void ZorvGeOffsetRegion::addCircle(double vx, double vy, Bounds& out) const
{
    addHalfCircle(vx, vy, 1.0, 0.0, true, out);
    addHalfCircle(vx, vy, -1.0, 0.0, true, out);
}

void ZorvGeOffsetRegion::candidates(ZorvGeBox const& box, std::vector<int>& out) const
{
    m_index.queryWithin(box, m_distance + m_tol, [&](int j) { out.push_back(j); });
}

void ZorvGeOffsetRegion::crossings(ZorvGeOffsetCurve const& c, ZorvGeBox const& box, int const* candidates,
                                   std::size_t count, std::vector<ZorvGeOffsetHit>& out,
                                   std::vector<int>& nearSegments) const
{
    double dx = 0.0, dy = 0.0, dr = 0.0;
    zorvGeOffsetDisc(c, dx, dy, dr);
    double const reach = m_distance + m_tol;
    bool const onVertexCircle = c.isArc && std::fabs(c.r - m_distance) <= m_tol;
    ZorvGeBox const near = box.inflated(m_tol);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t const j = static_cast<std::size_t>(candidates[i]);
        Disc const& s = m_discs[j];
        // No point of the curve comes within the distance of this segment.
        double const gap = reach + dr + s.r;
        if ((dx - s.x) * (dx - s.x) + (dy - s.y) * (dy - s.y) >= gap * gap)
            continue;
        nearSegments.push_back(candidates[i]);
        Bounds const& bounds = boundsOf(j);
        for (int k = 0; k < bounds.count; ++k) {
            if (!bounds.boxes[k].overlaps(near))
                continue;
            ZorvGeOffsetCurve const& b = bounds.curves[k];
            zorvGeOffsetIntersect(c, b, m_tol, out, true);
            // A curve on the circle of the distance about a vertex (a joining arc) can pass from
            // the boundary into the region where a boundary piece ends on it, without crossing
            // anything: it enters the reach of a segment at that segment's parallel.
            if (onVertexCircle) {
                endOn(c, box, b.x0, b.y0, out);
                endOn(c, box, b.x1, b.y1, out);
            }
        }
    }
}

void ZorvGeOffsetRegion::endOn(ZorvGeOffsetCurve const& c, ZorvGeBox const& box, double x, double y,
                               std::vector<ZorvGeOffsetHit>& out) const
{
    if (x < box.minX - m_tol || x > box.maxX + m_tol || y < box.minY - m_tol || y > box.maxY + m_tol)
        return;
    if (zorvGeLength(x - c.x0, y - c.y0) <= m_tol || zorvGeLength(x - c.x1, y - c.y1) <= m_tol)
        return;
    if (c.distanceTo(x, y) <= m_tol)
        out.push_back({c.keyOf(x, y), 0.0, x, y});
}

double ZorvGeOffsetRegion::nearestWithin(double x, double y, double limit) const
{
    double best = limit;
    m_index.queryWithin({x, y, x, y}, limit, [&](int q) {
        best = std::min(best, (*m_source)[static_cast<std::size_t>(q)].distanceTo(x, y));
    });
    return best;
}

bool ZorvGeOffsetRegion::tooNear(double x, double y) const
{
    bool near = false;
    double const limit = m_distance - m_tol;
    m_index.queryWithin({x, y, x, y}, limit, [&](int q) {
        if (!near && (*m_source)[static_cast<std::size_t>(q)].distanceTo(x, y) < limit)
            near = true;
    });
    return near;
}

bool ZorvGeOffsetRegion::covered(double x, double y) const
{
    return tooNear(x, y) || inCorner(x, y, static_cast<std::size_t>(-1));
}

bool ZorvGeOffsetRegion::covered(double x, double y, std::size_t seg, int const* near, std::size_t count) const
{
    double const limit = m_distance - m_tol;
    for (std::size_t i = 0; i < count; ++i)
        if ((*m_source)[static_cast<std::size_t>(near[i])].distanceTo(x, y) < limit)
            return true;
    return inCorner(x, y, seg);
}

bool ZorvGeOffsetRegion::inCorner(double x, double y, std::size_t seg) const
{
    bool inside = false;
    m_cornerIndex.query({x, y, x, y}, [&](int k) {
            Corner const& c = m_corners[static_cast<std::size_t>(k)];
            // A point of one of the corner's own legs lies on its edge.
            if (!inside && c.a != seg && c.b != seg && contains(c, x, y))
                inside = true;
        });
    return inside;
}

bool ZorvGeOffsetRegion::contains(Corner const& c, double x, double y) const
{
    if (c.state < 0)
        return false;
    ZorvGeOffsetCurve const& a = (*m_outline)[c.a];
    ZorvGeOffsetCurve const& b = (*m_outline)[c.b];
    ZorvGeOffsetCurve const edges[4] = {ZorvGeOffsetCurve::line(c.vx, c.vy, c.ex, c.ey), partOf(a, c.ex, c.ey, b.x0, b.y0),
                                        partOf(b, b.x0, b.y0, c.sx, c.sy),
                                        ZorvGeOffsetCurve::line(c.sx, c.sy, c.vx, c.vy)};
    if (zorvGeOffsetWinding(edges, 4, x, y) == 0)
        return false;
    for (ZorvGeOffsetCurve const& e : edges)
        if (e.distanceTo(x, y) <= m_tol)
            return false;
    if (c.state == 0) {
        // The corner lies beyond the distance, and the source vertex on the source.
        bool const ok = !tooNear(b.x0, b.y0) && nearestWithin(c.vx, c.vy, 1e3 * m_tol) < 1e3 * m_tol;
        c.state = ok ? 1 : -1;
    }
    return c.state > 0;
}

// The side of the outline the source lies on, +1 to the left, -1 to the right, 0 when the first
// segments do not tell: a segment that is an offset has the source at the distance beside its
// middle.
int ZorvGeOffsetRegion::sourceSide(std::vector<ZorvGeOffsetCurve> const& outline) const
{
    double const probe = 1e3 * m_tol;
    for (std::size_t k = 0; k < std::min<std::size_t>(outline.size(), 16); ++k) {
        ZorvGeOffsetCurve const& c = outline[k];
        double mx = 0.0, my = 0.0;
        c.middle(c.x0, c.y0, c.x1, c.y1, mx, my);
        double tx = c.x1 - c.x0, ty = c.y1 - c.y0;
        if (c.isArc) {
            tx = c.ccw() ? -(my - c.cy) : my - c.cy;
            ty = c.ccw() ? mx - c.cx : -(mx - c.cx);
        }
        if (!unit(tx, ty))
            continue;
        for (int side : {1, -1}) {
            double const px = mx - ty * side * m_distance, py = my + tx * side * m_distance;
            if (nearestWithin(px, py, probe) < probe)
                return side;
        }
    }
    return 0;
}

void ZorvGeOffsetRegion::addCorners(std::vector<ZorvGeOffsetCurve> const& outline, bool wraps)
{
    m_outline = &outline;
    std::size_t const n = outline.size();
    int const side = sourceSide(outline);
    std::vector<ZorvGeBox>& cornerBoxes = m_cornerBoxes;
    for (std::size_t k = wraps ? 0 : 1; k < n; ++k) {
        Corner c{};
        c.a = k == 0 ? n - 1 : k - 1;
        c.b = k;
        if (!cornerAt(outline[c.a], outline[c.b], side, c))
            continue;
        ZorvGeOffsetCurve const& a = outline[c.a];
        ZorvGeOffsetCurve const& b = outline[c.b];
        ZorvGeBox box = unite(partBox(a, c.ex, c.ey, b.x0, b.y0), partBox(b, b.x0, b.y0, c.sx, c.sy));
        box = unite(box, {c.vx, c.vy, c.vx, c.vy});
        m_corners.push_back(c);
        cornerBoxes.push_back(box);
    }
    m_cornerIndex.build(cornerBoxes);
}

// An outline vertex where a and b were extended to meet beyond the distance: the outline turns
// towards the source there, and the lines or circles of a and b moved by the distance towards the
// source meet at a source vertex farther than the distance from the corner.
bool ZorvGeOffsetRegion::cornerAt(ZorvGeOffsetCurve const& a, ZorvGeOffsetCurve const& b, int side,
                                  Corner& corner) const
{
    double const qx = b.x0, qy = b.y0;
    if (!(zorvGeLength(a.x1 - a.x0, a.y1 - a.y0) > m_tol) || !(zorvGeLength(b.x1 - b.x0, b.y1 - b.y0) > m_tol))
        return false;
    double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
    a.tangentAt(true, ax, ay);
    b.tangentAt(false, bx, by);
    if (!unit(ax, ay) || !unit(bx, by))
        return false;
    double const cr = cross(ax, ay, bx, by);
    if (!(std::fabs(cr) > 1e-9))
        return false;
    double const turn = cr > 0.0 ? 1.0 : -1.0;
    if (side != 0 && turn != side)
        return false;
    double const nax = -ay * turn, nay = ax * turn, nbx = -by * turn, nby = bx * turn;
    ZorvGeOffsetCurve ia, ib;
    if (!moved(a, qx, qy, nax, nay, m_distance, ia) || !moved(b, qx, qy, nbx, nby, m_distance, ib))
        return false;
    double mx[2], my[2];
    int const m = zorvGeOffsetMeet(ia, ib, m_tol, mx, my);
    if (m == 0)
        return false;
    int const k = (m == 2 && zorvGeLength(mx[1] - qx, my[1] - qy) < zorvGeLength(mx[0] - qx, my[0] - qy)) ? 1 : 0;
    double const vx = mx[k], vy = my[k];
    if (!(zorvGeLength(vx - qx, vy - qy) > m_distance * (1.0 + 1e-9) + m_tol))
        return false;
    double ex = 0.0, ey = 0.0, sx = 0.0, sy = 0.0;
    foot(a, vx, vy, ex, ey);
    foot(b, vx, vy, sx, sy);
    if (!a.onWithin(ex, ey, m_tol) || !b.onWithin(sx, sy, m_tol))
        return false;
    corner.vx = vx;
    corner.vy = vy;
    corner.ex = ex;
    corner.ey = ey;
    corner.sx = sx;
    corner.sy = sy;
    corner.state = 0;
    return true;
}
