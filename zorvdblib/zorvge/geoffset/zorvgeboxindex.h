#pragma once
// ZorvGeBoxIndex: a static packed tree over axis-aligned boxes, for the offset's searches of
// segments near a segment or a point. Not exported. The boxes are packed in the order given, in
// runs of consecutive entries: the segments of a polyline lie along it, so a run makes a compact
// box, and the tree is built in one pass without sorting.
#include "zorvge/geoffset/zorvgeoffsetcurve.h"

#include <algorithm>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class ZorvGeBoxIndex {
public:
    ZorvGeBoxIndex() = default;
    // The boxes are referred to, not copied: they must outlive the index.
    explicit ZorvGeBoxIndex(std::vector<ZorvGeBox> const& boxes) { build(boxes); }
    // Builds the index over the boxes again, keeping the storage of the earlier build.
    void build(std::vector<ZorvGeBox> const& boxes);

    // Calls visit(item) for every box that overlaps q, in ascending order of the items.
    template <typename Visit>
    void query(ZorvGeBox const& q, Visit&& visit) const
    {
        walk([&](ZorvGeBox const& b) { return b.overlaps(q); }, visit);
    }

    // Calls visit(item) for every box within dist of q (the distance between the boxes, 0 when
    // they overlap), in ascending order of the items.
    template <typename Visit>
    void queryWithin(ZorvGeBox const& q, double dist, Visit&& visit) const
    {
        double const d2 = dist * dist;
        walk([&](ZorvGeBox const& b) { return within(b, q, d2); }, visit);
    }

    // The test of queryWithin for one box, d2 the square of the distance: a box that holds
    // another passes whenever that one does, so that the items a query over a larger box
    // visits include those of any query over a box it holds.
    static bool within(ZorvGeBox const& b, ZorvGeBox const& q, double d2)
    {
#if defined(__SSE2__)
        // x and y side by side (a box's minimum and maximum are each a pair), with the same
        // numbers: std::max({0.0, u, v}) keeps r = 0, takes u where r < u, then v where r < v,
        // which is maxpd with the new value first (the kept one where they are equal or either
        // is NaN).
        __m128d r = _mm_setzero_pd();
        r = _mm_max_pd(_mm_sub_pd(_mm_loadu_pd(&b.minX), _mm_loadu_pd(&q.maxX)), r);
        r = _mm_max_pd(_mm_sub_pd(_mm_loadu_pd(&q.minX), _mm_loadu_pd(&b.maxX)), r);
        r = _mm_mul_pd(r, r);
        return _mm_cvtsd_f64(r) + _mm_cvtsd_f64(_mm_unpackhi_pd(r, r)) <= d2;
#else
        double const dx = std::max({0.0, b.minX - q.maxX, q.minX - b.maxX});
        double const dy = std::max({0.0, b.minY - q.maxY, q.minY - b.maxY});
        return dx * dx + dy * dy <= d2;
#endif
    }

private:
    struct Node {
        ZorvGeBox box;
        int first;
        int count;
        bool leaf;
    };

    // Calls visit(item) for every box the test accepts, going down only through the nodes it
    // accepts: first child first (the accepted children go on the stack last first, each tested
    // before it goes on), so that the leaves, and with them the items, come in order. The stack
    // is the walk's own, so that walks may run side by side: each level down adds at most
    // kFanOut - 1 nodes to it, and a tree over no more than 2^31 boxes has at most 11 levels.
    template <typename Accepts, typename Visit>
    void walk(Accepts const& accepts, Visit& visit) const
    {
        if (m_nodes.empty() || !accepts(m_nodes[static_cast<std::size_t>(m_root)].box))
            return;
        int stack[kStack];
        int top = 0;
        stack[top++] = m_root;
        while (top > 0) {
            Node const& n = m_nodes[static_cast<std::size_t>(stack[--top])];
            if (n.leaf) {
                for (int k = n.first; k < n.first + n.count; ++k)
                    if (accepts((*m_boxes)[static_cast<std::size_t>(k)]))
                        visit(k);
            } else {
                for (int k = n.first + n.count; k-- > n.first;)
                    if (accepts(m_nodes[static_cast<std::size_t>(k)].box))
                        stack[top++] = k;
            }
        }
    }

    static constexpr int kFanOut = 8;
    static constexpr int kStack = 1 + 11 * (kFanOut - 1);
    std::vector<ZorvGeBox> const* m_boxes = nullptr;
    std::vector<Node> m_nodes;
    int m_root = 0;
};
