#include "ifc/polygontriangulator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>

namespace {

// Polygons with more corners than this keep their corners in Z order too (below it, looking
// at every corner is as quick).
constexpr std::size_t kEarHashFrom = 80;
// The bound on the work, in steps (a corner looked at) per corner and doubling of corners.
constexpr double kEarStepsPerCorner = 64.0;
// The Z curve runs through a grid of this many cells a side over the polygon's box.
constexpr double kEarGridCells = 32767.0;

// The corners of the polygon still to be cut, in rings (prev, next) and, when hashed, in the
// order of the Z curve (prevZ, nextZ).
struct EarNode {
    int index = 0; // into the caller's points
    double x = 0.0;
    double y = 0.0;
    std::uint32_t z = 0;
    EarNode* prev = nullptr;
    EarNode* next = nullptr;
    EarNode* prevZ = nullptr;
    EarNode* nextZ = nullptr;
    bool alone = false; // a hole of one corner: never dropped as repeated
};

// Negative where p, q, r turn left (counter-clockwise), positive where they turn right, zero
// on a line: twice the area of the triangle, signed so.
double EarTurn(const EarNode* p, const EarNode* q, const EarNode* r)
{
    return (q->y - p->y) * (r->x - q->x) - (q->x - p->x) * (r->y - q->y);
}

bool EarSamePlace(const EarNode* a, const EarNode* b)
{
    return a->x == b->x && a->y == b->y;
}

// Whether (px, py) lies in the counter-clockwise triangle a b c or on its sides.
bool EarInTriangle(double ax, double ay, double bx, double by, double cx, double cy, double px, double py)
{
    return (cx - px) * (ay - py) >= (ax - px) * (cy - py) && (ax - px) * (by - py) >= (bx - px) * (ay - py) &&
           (bx - px) * (cy - py) >= (cx - px) * (by - py);
}

// The same, a point at a's place not counted (the other end of a bridge to a hole).
bool EarInTriangleBesidesFirst(const EarNode* a, const EarNode* b, const EarNode* c, const EarNode* p)
{
    return !(a->x == p->x && a->y == p->y) && EarInTriangle(a->x, a->y, b->x, b->y, c->x, c->y, p->x, p->y);
}

int EarSign(double v)
{
    return v > 0.0 ? 1 : v < 0.0 ? -1 : 0;
}

// Whether q lies within the box of p and r (on their line, between them).
bool EarOnSegment(const EarNode* p, const EarNode* q, const EarNode* r)
{
    return q->x <= std::max(p->x, r->x) && q->x >= std::min(p->x, r->x) && q->y <= std::max(p->y, r->y) &&
           q->y >= std::min(p->y, r->y);
}

// Whether the segments p1 q1 and p2 q2 cross or touch.
bool EarSegmentsMeet(const EarNode* p1, const EarNode* q1, const EarNode* p2, const EarNode* q2)
{
    const int o1 = EarSign(EarTurn(p1, q1, p2));
    const int o2 = EarSign(EarTurn(p1, q1, q2));
    const int o3 = EarSign(EarTurn(p2, q2, p1));
    const int o4 = EarSign(EarTurn(p2, q2, q1));
    if (o1 != o2 && o3 != o4)
        return true;
    return (o1 == 0 && EarOnSegment(p1, p2, q1)) || (o2 == 0 && EarOnSegment(p1, q2, q1)) ||
           (o3 == 0 && EarOnSegment(p2, p1, q2)) || (o4 == 0 && EarOnSegment(p2, q1, q2));
}

// Whether the diagonal from a towards b starts into the polygon at a.
bool EarLocallyInside(const EarNode* a, const EarNode* b)
{
    return EarTurn(a->prev, a, a->next) < 0.0 ? EarTurn(a, b, a->next) >= 0.0 && EarTurn(a, a->prev, b) >= 0.0
                                               : EarTurn(a, b, a->prev) < 0.0 || EarTurn(a, a->next, b) < 0.0;
}

// Whether the middle of the diagonal a b lies inside the ring of a.
bool EarMiddleInside(const EarNode* a, const EarNode* b)
{
    const EarNode* p = a;
    bool inside = false;
    const double px = (a->x + b->x) / 2.0;
    const double py = (a->y + b->y) / 2.0;
    do {
        if (((p->y > py) != (p->next->y > py)) && p->next->y != p->y &&
            px < (p->next->x - p->x) * (py - p->y) / (p->next->y - p->y) + p->x)
            inside = !inside;
        p = p->next;
    } while (p != a);
    return inside;
}

// Whether the sector at m holds the sector at p (two corners at one place).
bool EarSectorHoldsSector(const EarNode* m, const EarNode* p)
{
    return EarTurn(m->prev, m, p->prev) < 0.0 && EarTurn(p->next, m, m->next) < 0.0;
}

// The Z curve's value of a point of the polygon's box, from its cell's coordinates' bits
// interleaved.
std::uint32_t EarZOrder(double x, double y, double minX, double minY, double scale)
{
    const auto spread = [](double v) {
        // (A coordinate that is no number goes to the first cell: it may not be converted.)
        std::uint32_t b = static_cast<std::uint32_t>(v > 0.0 ? std::min(v, kEarGridCells) : 0.0);
        b = (b | (b << 8)) & 0x00FF00FFu;
        b = (b | (b << 4)) & 0x0F0F0F0Fu;
        b = (b | (b << 2)) & 0x33333333u;
        b = (b | (b << 1)) & 0x55555555u;
        return b;
    };
    return spread((x - minX) * scale) | (spread((y - minY) * scale) << 1);
}

// One polygon being cut. Nodes live in a deque (their addresses stay).
class EarCutter {
public:
    EarCutter(const std::vector<gp_Pnt2d>& points, std::vector<CPolygonTriangulator::Triangle>& triangles,
              std::size_t budget)
        : m_points(points), m_triangles(triangles), m_budget(budget)
    {
    }

    bool Run(const std::vector<std::vector<int>>& rings);

private:
    EarNode* Ring(const std::vector<int>& ring, bool counterClockwise);
    EarNode* Insert(int index, EarNode* last);
    static void Remove(EarNode* p);
    EarNode* Filter(EarNode* start, EarNode* end = nullptr);
    EarNode* JoinHoles(const std::vector<std::vector<int>>& rings, EarNode* outer);
    EarNode* JoinHole(EarNode* hole, EarNode* outer);
    EarNode* Bridge(EarNode* hole, EarNode* outer);
    EarNode* Split(EarNode* a, EarNode* b);
    void Index(EarNode* start);
    static EarNode* SortByZ(EarNode* list);
    void Cut(EarNode* ear, int pass);
    bool IsEar(EarNode* ear);
    bool IsEarHashed(EarNode* ear);
    bool Blocks(const EarNode* p, const EarNode* a, const EarNode* b, const EarNode* c);
    EarNode* CureCrossings(EarNode* start);
    void SplitAndCut(EarNode* start);
    bool IsValidDiagonal(EarNode* a, EarNode* b);
    bool CrossesRing(const EarNode* a, const EarNode* b);
    void Emit(const EarNode* a, const EarNode* b, const EarNode* c)
    {
        m_triangles.push_back({a->index, b->index, c->index});
    }
    // Counts steps of work; false once past the bound.
    bool Spend(std::size_t steps = 1)
    {
        m_spent += steps;
        return m_spent <= m_budget;
    }

    const std::vector<gp_Pnt2d>& m_points;
    std::vector<CPolygonTriangulator::Triangle>& m_triangles;
    std::deque<EarNode> m_nodes;
    struct Task {
        EarNode* ear;
        int pass;
    };
    std::vector<Task> m_tasks;
    bool m_hashed = false;
    double m_minX = 0.0;
    double m_minY = 0.0;
    double m_scale = 0.0;
    std::size_t m_budget;
    std::size_t m_spent = 0;
};

EarNode* EarCutter::Insert(int index, EarNode* last)
{
    EarNode& p = m_nodes.emplace_back();
    p.index = index;
    p.x = m_points[static_cast<std::size_t>(index)].X();
    p.y = m_points[static_cast<std::size_t>(index)].Y();
    if (last == nullptr) {
        p.prev = &p;
        p.next = &p;
    } else {
        p.next = last->next;
        p.prev = last;
        last->next->prev = &p;
        last->next = &p;
    }
    return &p;
}

void EarCutter::Remove(EarNode* p)
{
    p->next->prev = p->prev;
    p->prev->next = p->next;
    if (p->prevZ != nullptr)
        p->prevZ->nextZ = p->nextZ;
    if (p->nextZ != nullptr)
        p->nextZ->prevZ = p->prevZ;
}

// The ring as a circular list running the sense asked for, its closing repeat of the first
// corner dropped; null when it is empty.
EarNode* EarCutter::Ring(const std::vector<int>& ring, bool counterClockwise)
{
    double twice = 0.0;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const gp_Pnt2d& a = m_points[static_cast<std::size_t>(ring[j])];
        const gp_Pnt2d& b = m_points[static_cast<std::size_t>(ring[i])];
        twice += (a.X() - b.X()) * (b.Y() + a.Y());
    }
    EarNode* last = nullptr;
    if (counterClockwise == (twice > 0.0)) {
        for (const int i : ring)
            last = Insert(i, last);
    } else {
        for (auto it = ring.rbegin(); it != ring.rend(); ++it)
            last = Insert(*it, last);
    }
    if (last != nullptr && last != last->next && EarSamePlace(last, last->next)) {
        Remove(last);
        last = last->next;
    }
    return last;
}

// Drops corners repeated or lying on the line of their neighbours, from `start` round to
// `end`; the corner the ring is then reached by.
EarNode* EarCutter::Filter(EarNode* start, EarNode* end)
{
    if (start == nullptr)
        return start;
    if (end == nullptr)
        end = start;
    EarNode* p = start;
    bool again = false;
    do {
        again = false;
        if (!p->alone && (EarSamePlace(p, p->next) || EarTurn(p->prev, p, p->next) == 0.0)) {
            Remove(p);
            p = end = p->prev;
            if (p == p->next)
                break;
            again = true;
        } else {
            p = p->next;
        }
    } while (again || p != end);
    return end;
}

// Cuts the polygon in two along the diagonal a b: a's ring runs a, b, ... and the new one the
// copies of b and a; the copy of b is returned.
EarNode* EarCutter::Split(EarNode* a, EarNode* b)
{
    EarNode& a2 = m_nodes.emplace_back(*a);
    EarNode& b2 = m_nodes.emplace_back(*b);
    a2.prevZ = a2.nextZ = b2.prevZ = b2.nextZ = nullptr;
    a2.alone = b2.alone = false;
    EarNode* an = a->next;
    EarNode* bp = b->prev;
    a->next = b;
    b->prev = a;
    a2.next = an;
    an->prev = &a2;
    b2.next = &a2;
    a2.prev = &b2;
    bp->next = &b2;
    b2.prev = bp;
    return &b2;
}

// The corner of the outline the hole's leftmost corner is joined to: the nearest that a ray
// to the left meets, or a corner in front of it that the hole's corner sees at the smallest
// angle.
EarNode* EarCutter::Bridge(EarNode* hole, EarNode* outer)
{
    EarNode* p = outer;
    const double hx = hole->x;
    const double hy = hole->y;
    double qx = -std::numeric_limits<double>::infinity();
    EarNode* m = nullptr;
    if (EarSamePlace(hole, p))
        return p;
    do {
        Spend();
        if (EarSamePlace(hole, p->next))
            return p->next;
        if (hy <= p->y && hy >= p->next->y && p->next->y != p->y) {
            const double x = p->x + (hy - p->y) * (p->next->x - p->x) / (p->next->y - p->y);
            if (x <= hx && x > qx) {
                qx = x;
                m = p->x < p->next->x ? p : p->next;
                if (x == hx)
                    return m; // the hole touches the side: its left end
            }
        }
        p = p->next;
    } while (p != outer);
    if (m == nullptr)
        return nullptr;
    const EarNode* stop = m;
    const double mx = m->x;
    const double my = m->y;
    double tanMin = std::numeric_limits<double>::infinity();
    p = m;
    do {
        Spend();
        if (hx >= p->x && p->x >= mx && hx != p->x &&
            EarInTriangle(hy < my ? hx : qx, hy, mx, my, hy < my ? qx : hx, hy, p->x, p->y)) {
            const double tan = std::fabs(hy - p->y) / (hx - p->x);
            if (EarLocallyInside(p, hole) &&
                (tan < tanMin ||
                 (tan == tanMin && (p->x > m->x || (p->x == m->x && EarSectorHoldsSector(m, p)))))) {
                m = p;
                tanMin = tan;
            }
        }
        p = p->next;
    } while (p != stop);
    return m;
}

EarNode* EarCutter::JoinHole(EarNode* hole, EarNode* outer)
{
    EarNode* bridge = Bridge(hole, outer);
    if (bridge == nullptr)
        return outer;
    EarNode* back = Split(bridge, hole);
    Filter(back, back->next);
    return Filter(bridge, bridge->next);
}

EarNode* EarCutter::JoinHoles(const std::vector<std::vector<int>>& rings, EarNode* outer)
{
    std::vector<EarNode*> leftmost;
    for (std::size_t r = 1; r < rings.size(); ++r) {
        EarNode* list = Ring(rings[r], false);
        if (list == nullptr)
            continue;
        if (list == list->next)
            list->alone = true;
        EarNode* left = list;
        EarNode* p = list;
        do {
            if (p->x < left->x || (p->x == left->x && p->y < left->y))
                left = p;
            p = p->next;
        } while (p != list);
        leftmost.push_back(left);
    }
    // From left to right (then upwards).
    std::sort(leftmost.begin(), leftmost.end(), [](const EarNode* a, const EarNode* b) {
        return a->x != b->x ? a->x < b->x : a->y < b->y;
    });
    for (EarNode* hole : leftmost) {
        if (m_spent > m_budget)
            break;
        outer = JoinHole(hole, outer);
    }
    return outer;
}

// Sorts a list linked by nextZ by z (merge sort of runs doubling in length); its first node.
EarNode* EarCutter::SortByZ(EarNode* list)
{
    int inSize = 1;
    int merges = 0;
    do {
        EarNode* p = list;
        list = nullptr;
        EarNode* tail = nullptr;
        merges = 0;
        while (p != nullptr) {
            ++merges;
            EarNode* q = p;
            int pSize = 0;
            for (int i = 0; i < inSize && q != nullptr; ++i) {
                ++pSize;
                q = q->nextZ;
            }
            int qSize = inSize;
            while (pSize > 0 || (qSize > 0 && q != nullptr)) {
                EarNode* e = nullptr;
                if (pSize != 0 && (qSize == 0 || q == nullptr || p->z <= q->z)) {
                    e = p;
                    p = p->nextZ;
                    --pSize;
                } else {
                    e = q;
                    q = q->nextZ;
                    --qSize;
                }
                if (tail != nullptr)
                    tail->nextZ = e;
                else
                    list = e;
                e->prevZ = tail;
                tail = e;
            }
            p = q;
        }
        tail->nextZ = nullptr;
        inSize *= 2;
    } while (merges > 1);
    return list;
}

// Links the ring's corners in Z order.
void EarCutter::Index(EarNode* start)
{
    EarNode* p = start;
    do {
        p->z = EarZOrder(p->x, p->y, m_minX, m_minY, m_scale);
        p->prevZ = p->prev;
        p->nextZ = p->next;
        p = p->next;
    } while (p != start);
    p->prevZ->nextZ = nullptr;
    p->prevZ = nullptr;
    SortByZ(p);
}

// Whether p keeps the triangle a b c from being an ear: it lies in it and turns the ring back.
bool EarCutter::Blocks(const EarNode* p, const EarNode* a, const EarNode* b, const EarNode* c)
{
    return EarInTriangleBesidesFirst(a, b, c, p) && EarTurn(p->prev, p, p->next) >= 0.0;
}

bool EarCutter::IsEar(EarNode* ear)
{
    const EarNode* a = ear->prev;
    const EarNode* b = ear;
    const EarNode* c = ear->next;
    if (EarTurn(a, b, c) >= 0.0)
        return false; // turns right or not at all
    const double x0 = std::min({a->x, b->x, c->x});
    const double y0 = std::min({a->y, b->y, c->y});
    const double x1 = std::max({a->x, b->x, c->x});
    const double y1 = std::max({a->y, b->y, c->y});
    for (const EarNode* p = c->next; p != a; p = p->next) {
        Spend();
        if (p->x >= x0 && p->x <= x1 && p->y >= y0 && p->y <= y1 && Blocks(p, a, b, c))
            return false;
    }
    return true;
}

bool EarCutter::IsEarHashed(EarNode* ear)
{
    const EarNode* a = ear->prev;
    const EarNode* b = ear;
    const EarNode* c = ear->next;
    if (EarTurn(a, b, c) >= 0.0)
        return false;
    const double x0 = std::min({a->x, b->x, c->x});
    const double y0 = std::min({a->y, b->y, c->y});
    const double x1 = std::max({a->x, b->x, c->x});
    const double y1 = std::max({a->y, b->y, c->y});
    // Only corners whose Z value lies between those of the box's corners can lie in it.
    const std::uint32_t minZ = EarZOrder(x0, y0, m_minX, m_minY, m_scale);
    const std::uint32_t maxZ = EarZOrder(x1, y1, m_minX, m_minY, m_scale);
    const auto blocks = [&](const EarNode* p) {
        Spend();
        return p->x >= x0 && p->x <= x1 && p->y >= y0 && p->y <= y1 && p != a && p != c && Blocks(p, a, b, c);
    };
    const EarNode* p = ear->prevZ;
    const EarNode* n = ear->nextZ;
    while (p != nullptr && p->z >= minZ && n != nullptr && n->z <= maxZ) {
        if (blocks(p) || blocks(n))
            return false;
        p = p->prevZ;
        n = n->nextZ;
    }
    for (; p != nullptr && p->z >= minZ; p = p->prevZ)
        if (blocks(p))
            return false;
    for (; n != nullptr && n->z <= maxZ; n = n->nextZ)
        if (blocks(n))
            return false;
    return true;
}

// Where two sides next to each other cross (a, p, p.next, b with a p crossing p.next b), the
// small triangle a p b is cut off; the ring cleaned.
EarNode* EarCutter::CureCrossings(EarNode* start)
{
    EarNode* p = start;
    do {
        Spend();
        EarNode* a = p->prev;
        EarNode* b = p->next->next;
        if (!EarSamePlace(a, b) && EarSegmentsMeet(a, p, p->next, b) && EarLocallyInside(a, b) &&
            EarLocallyInside(b, a)) {
            Emit(a, p, b);
            Remove(p);
            Remove(p->next);
            p = start = b;
        }
        p = p->next;
    } while (p != start);
    return Filter(p);
}

bool EarCutter::CrossesRing(const EarNode* a, const EarNode* b)
{
    const EarNode* p = a;
    do {
        Spend();
        if (p->index != a->index && p->next->index != a->index && p->index != b->index &&
            p->next->index != b->index && EarSegmentsMeet(p, p->next, a, b))
            return true;
        p = p->next;
    } while (p != a);
    return false;
}

bool EarCutter::IsValidDiagonal(EarNode* a, EarNode* b)
{
    return a->next->index != b->index && a->prev->index != b->index && !CrossesRing(a, b) &&
           ((EarLocallyInside(a, b) && EarLocallyInside(b, a) && EarMiddleInside(a, b) &&
             (EarTurn(a->prev, a, b->prev) != 0.0 || EarTurn(a, b->prev, b) != 0.0)) ||
            (EarSamePlace(a, b) && EarTurn(a->prev, a, a->next) > 0.0 && EarTurn(b->prev, b, b->next) > 0.0));
}

// No ear left even after curing: the ring is split along a diagonal inside it and each part cut.
void EarCutter::SplitAndCut(EarNode* start)
{
    EarNode* a = start;
    do {
        for (EarNode* b = a->next->next; b != a->prev; b = b->next) {
            if (!Spend())
                return;
            if (a->index != b->index && IsValidDiagonal(a, b)) {
                EarNode* c = Split(a, b);
                a = Filter(a, a->next);
                c = Filter(c, c->next);
                m_tasks.push_back({a, 0});
                m_tasks.push_back({c, 0});
                return;
            }
        }
        a = a->next;
    } while (a != start);
}

// Clips the ring's ears; when none is left, queues the next pass (cleaned, cured, split).
void EarCutter::Cut(EarNode* ear, int pass)
{
    if (ear == nullptr)
        return;
    if (pass == 0 && m_hashed)
        Index(ear);
    EarNode* stop = ear;
    while (ear->prev != ear->next) {
        if (!Spend())
            return;
        EarNode* prev = ear->prev;
        EarNode* next = ear->next;
        if (m_hashed ? IsEarHashed(ear) : IsEar(ear)) {
            Emit(prev, ear, next);
            Remove(ear);
            // Skipping the next corner gives fewer thin triangles.
            ear = next->next;
            stop = next->next;
            continue;
        }
        ear = next;
        if (ear == stop) {
            if (pass == 0)
                m_tasks.push_back({Filter(ear), 1});
            else if (pass == 1)
                m_tasks.push_back({CureCrossings(Filter(ear)), 2});
            else
                SplitAndCut(ear);
            return;
        }
    }
}

bool EarCutter::Run(const std::vector<std::vector<int>>& rings)
{
    if (rings.empty() || rings.front().size() < 3)
        return true;
    EarNode* outer = Ring(rings.front(), true);
    if (outer == nullptr || outer->next == outer->prev)
        return true;
    std::size_t corners = rings.front().size();
    if (rings.size() > 1) {
        outer = JoinHoles(rings, outer);
        if (m_spent > m_budget)
            return false;
        for (std::size_t r = 1; r < rings.size(); ++r)
            corners += rings[r].size();
    }
    if (corners > kEarHashFrom) {
        double maxX = -std::numeric_limits<double>::infinity();
        double maxY = maxX;
        m_minX = m_minY = std::numeric_limits<double>::infinity();
        for (const int i : rings.front()) {
            const gp_Pnt2d& p = m_points[static_cast<std::size_t>(i)];
            m_minX = std::min(m_minX, p.X());
            m_minY = std::min(m_minY, p.Y());
            maxX = std::max(maxX, p.X());
            maxY = std::max(maxY, p.Y());
        }
        const double size = std::max(maxX - m_minX, maxY - m_minY);
        m_hashed = std::isfinite(size) && size > 0.0;
        m_scale = m_hashed ? kEarGridCells / size : 0.0;
    }
    m_tasks.push_back({outer, 0});
    while (!m_tasks.empty() && m_spent <= m_budget) {
        const Task task = m_tasks.back();
        m_tasks.pop_back();
        Cut(task.ear, task.pass);
    }
    return m_spent <= m_budget;
}

} // namespace

bool CPolygonTriangulator::Triangulate(const std::vector<gp_Pnt2d>& points, const std::vector<std::vector<int>>& rings,
                                       std::vector<Triangle>& triangles)
{
    std::size_t corners = 0;
    for (const std::vector<int>& ring : rings)
        corners += ring.size();
    // Five times what a fluted column's outline of 100,000 corners takes (about 13 steps a
    // corner and doubling; a circle's, under 1); an outline that crosses itself everywhere
    // stops here rather than after about n cubed steps, and one of random spikes of that size
    // too (it takes about 70).
    const double log2 = std::log2(static_cast<double>(corners) + 2.0);
    const std::size_t budget = static_cast<std::size_t>(kEarStepsPerCorner * static_cast<double>(corners) * log2) + 1000000;
    EarCutter cutter(points, triangles, budget);
    return cutter.Run(rings);
}
