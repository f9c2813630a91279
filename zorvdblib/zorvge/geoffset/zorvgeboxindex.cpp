/*
 * Packs boxes into a tree, bottom level first, in one array of nodes. Each node covers a run of
 * consecutive entries or nodes, which is what lets the header's walk visit items in ascending
 * order.
 */
#include "zorvge/geoffset/zorvgeboxindex.h"

#include <algorithm>

namespace {

ZorvGeBox unite(ZorvGeBox a, ZorvGeBox const& b)
{
    a.minX = std::min(a.minX, b.minX);
    a.minY = std::min(a.minY, b.minY);
    a.maxX = std::max(a.maxX, b.maxX);
    a.maxY = std::max(a.maxY, b.maxY);
    return a;
}

} // namespace

void ZorvGeBoxIndex::build(std::vector<ZorvGeBox> const& boxes)
{
    m_boxes = &boxes;
    m_nodes.clear();
    m_root = 0;
    std::size_t const n = boxes.size();
    if (n == 0)
        return;
    // Levels shrink about eightfold, so they add up to about n / 7 nodes, and the 8 covers
    // part-filled runs: 100 boxes need 13 + 2 + 1 = 16 nodes, and 22 are reserved.
    m_nodes.reserve(n / (ZorvGeBoxIndex::kFanOut - 1) + 8);
    // Leaves over runs of entries, then levels of parents over runs of nodes until one is left.
    for (std::size_t s = 0; s < n; s += ZorvGeBoxIndex::kFanOut) {
        std::size_t const count = std::min<std::size_t>(ZorvGeBoxIndex::kFanOut, n - s);
        ZorvGeBox b = boxes[s];
        for (std::size_t k = 1; k < count; ++k)
            b = unite(b, boxes[s + k]);
        m_nodes.push_back({b, static_cast<int>(s), static_cast<int>(count), true});
    }
    std::size_t levelStart = 0, levelEnd = m_nodes.size();
    while (levelEnd - levelStart > 1) {
        for (std::size_t s = levelStart; s < levelEnd; s += ZorvGeBoxIndex::kFanOut) {
            std::size_t const count = std::min<std::size_t>(ZorvGeBoxIndex::kFanOut, levelEnd - s);
            ZorvGeBox b = m_nodes[s].box;
            for (std::size_t k = 1; k < count; ++k)
                b = unite(b, m_nodes[s + k].box);
            m_nodes.push_back({b, static_cast<int>(s), static_cast<int>(count), false});
        }
        levelStart = levelEnd;
        levelEnd = m_nodes.size();
    }
    // The last level holds one node, the root; with a single leaf the loop never runs and this is
    // 0.
    m_root = static_cast<int>(levelStart);
}
