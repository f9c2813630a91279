/*
 * Packs boxes into a tree stored in one node array, built bottom-up: items are put in tile order,
 * runs of them become leaves, and runs of nodes become parents until a single root is left. Leaves
 * refer to positions in m_items, inner nodes to positions in m_nodes. Queries on one index share
 * m_stack, so a visit callback must not start another query on the same index.
 */
#include "zorvge/geentity2d/zorvgeboxindex.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFanOut = 8;

ZorvGeBox unite(ZorvGeBox a, ZorvGeBox const& b)
{
    a.minX = std::min(a.minX, b.minX);
    a.minY = std::min(a.minY, b.minY);
    a.maxX = std::max(a.maxX, b.maxX);
    a.maxY = std::max(a.maxY, b.maxY);
    return a;
}

// Orders the entries into tiles: slices by the centre's x, each slice by the centre's y.
void tile(std::vector<int>& order, std::vector<ZorvGeBox> const& boxes)
{
    auto cx = [&](int i) { return boxes[static_cast<std::size_t>(i)].minX + boxes[static_cast<std::size_t>(i)].maxX; };
    auto cy = [&](int i) { return boxes[static_cast<std::size_t>(i)].minY + boxes[static_cast<std::size_t>(i)].maxY; };
    std::sort(order.begin(), order.end(), [&](int a, int b) { return cx(a) < cx(b); });
    std::size_t const groups = (order.size() + kFanOut - 1) / kFanOut;
    std::size_t const slices = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(groups))));
    // A slice is a whole number of groups, so no run of kFanOut entries straddles two slices. For
    // 100 entries there are 13 groups, 4 slices and 32 entries per slice.
    std::size_t const perSlice = std::max<std::size_t>(1, slices) * kFanOut;
    for (std::size_t s = 0; s < order.size(); s += perSlice) {
        auto const last = order.begin() + static_cast<std::ptrdiff_t>(std::min(order.size(), s + perSlice));
        std::sort(order.begin() + static_cast<std::ptrdiff_t>(s), last, [&](int a, int b) { return cy(a) < cy(b); });
    }
}

} // namespace

ZorvGeBoxIndex::ZorvGeBoxIndex(std::vector<ZorvGeBox> const& boxes) : m_boxes(boxes)
{
    // With no nodes, query returns before it reads m_root.
    if (m_boxes.empty())
        return;
    m_items.resize(m_boxes.size());
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_items[i] = static_cast<int>(i);
    tile(m_items, m_boxes);

    // Leaves over runs of items, then levels of parents until one node is left.
    std::vector<int> level;
    for (std::size_t s = 0; s < m_items.size(); s += kFanOut) {
        int const count = static_cast<int>(std::min<std::size_t>(kFanOut, m_items.size() - s));
        ZorvGeBox b = m_boxes[static_cast<std::size_t>(m_items[s])];
        for (int k = 1; k < count; ++k)
            b = unite(b, m_boxes[static_cast<std::size_t>(m_items[s + static_cast<std::size_t>(k)])]);
        level.push_back(static_cast<int>(m_nodes.size()));
        m_nodes.push_back({b, static_cast<int>(s), count, true});
    }
    // Each pass divides the number of nodes by kFanOut, rounding up: 100 boxes give 13 leaves,
    // then 2 parents, then the root.
    while (level.size() > 1) {
        std::vector<ZorvGeBox> levelBoxes;
        for (int n : level)
            levelBoxes.push_back(m_nodes[static_cast<std::size_t>(n)].box);
        std::vector<int> order(level.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        tile(order, levelBoxes);
        // Children of one parent must be consecutive nodes: copy them in tile order.
        std::size_t const base = m_nodes.size();
        // The copied first and count stay right because nodes are only appended, so their own
        // children do not move.
        for (int o : order)
            m_nodes.push_back(m_nodes[static_cast<std::size_t>(level[static_cast<std::size_t>(o)])]);
        std::vector<int> parents;
        for (std::size_t s = 0; s < order.size(); s += kFanOut) {
            int const count = static_cast<int>(std::min<std::size_t>(kFanOut, order.size() - s));
            ZorvGeBox b = m_nodes[base + s].box;
            for (int k = 1; k < count; ++k)
                b = unite(b, m_nodes[base + s + static_cast<std::size_t>(k)].box);
            parents.push_back(static_cast<int>(m_nodes.size()));
            // Here first is an index into m_nodes, so the parent refers to the copies, not to the
            // nodes listed in level.
            m_nodes.push_back({b, static_cast<int>(base + s), count, false});
        }
        level = parents;
    }
    // Up to kFanOut boxes make a single leaf, which is then the root itself.
    m_root = level.front();
}
