#pragma once
// ZorvGeBoxIndex: a static packed tree over axis-aligned boxes (sort-tile-recursive loading),
// for the offset's searches of segments near a segment or a point. Not exported.
#include "zorvge/geentity2d/zorvgeoffsetcurve.h"

#include <vector>

class ZorvGeBoxIndex {
public:
    explicit ZorvGeBoxIndex(std::vector<ZorvGeBox> const& boxes);

    // Calls visit(item) for every box that overlaps q, in no particular order.
    template <typename Visit>
    void query(ZorvGeBox const& q, Visit&& visit) const
    {
        if (m_nodes.empty())
            return;
        std::vector<int>& stack = m_stack;
        stack.clear();
        stack.push_back(m_root);
        while (!stack.empty()) {
            Node const& n = m_nodes[static_cast<std::size_t>(stack.back())];
            stack.pop_back();
            if (!n.box.overlaps(q))
                continue;
            if (n.leaf) {
                for (int k = n.first; k < n.first + n.count; ++k)
                    if (m_boxes[static_cast<std::size_t>(m_items[static_cast<std::size_t>(k)])].overlaps(q))
                        visit(m_items[static_cast<std::size_t>(k)]);
            } else {
                for (int k = n.first; k < n.first + n.count; ++k)
                    stack.push_back(k);
            }
        }
    }

private:
    struct Node {
        ZorvGeBox box;
        int first;
        int count;
        bool leaf;
    };

    std::vector<ZorvGeBox> m_boxes;
    std::vector<int> m_items;
    std::vector<Node> m_nodes;
    int m_root = 0;
    mutable std::vector<int> m_stack;
};
