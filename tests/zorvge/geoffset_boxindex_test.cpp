// The offset's box index against a plain scan of its boxes: every query finds exactly the boxes
// it should, in ascending order (the near-place search relies on the order to take the first
// source segment of a point), and a query over a larger box finds all that one over a box it
// holds finds.
#include "zorvge/geoffset/zorvgeboxindex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// Boxes along a wandering path, as a polyline's segments give them, with a few large ones.
std::vector<ZorvGeBox> pathBoxes(std::mt19937& rng, int count)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<ZorvGeBox> boxes;
    double x = 0.0, y = 0.0;
    for (int i = 0; i < count; ++i) {
        double const nx = x + (unit(rng) - 0.5) * 2.0, ny = y + (unit(rng) - 0.5) * 2.0;
        ZorvGeBox b{std::min(x, nx), std::min(y, ny), std::max(x, nx), std::max(y, ny)};
        if (unit(rng) < 0.02)
            b = b.inflated(5.0 + unit(rng) * 20.0);
        boxes.push_back(b);
        x = nx;
        y = ny;
    }
    return boxes;
}

} // namespace

TEST(OffsetBoxIndex, QueriesFindTheBoxesOfAScanInOrder)
{
    struct Case {
        int boxes;
        double within;
    } const cases[] = {{0, 1.0}, {1, 0.0}, {7, 0.5}, {8, 2.0}, {9, 0.0}, {65, 1.5}, {600, 0.0}, {600, 3.0}, {5000, 0.7}};
    std::mt19937 rng(2024);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.boxes) + " boxes, within " + std::to_string(c.within));
        std::vector<ZorvGeBox> const boxes = pathBoxes(rng, c.boxes);
        ZorvGeBoxIndex const index(boxes);
        for (int q = 0; q < 40; ++q) {
            double const x = (unit(rng) - 0.5) * 60.0, y = (unit(rng) - 0.5) * 60.0;
            ZorvGeBox const query{x, y, x + unit(rng) * 4.0, y + unit(rng) * 4.0};
            std::vector<int> overlapping, near, expectOverlapping, expectNear;
            index.query(query, [&](int k) { overlapping.push_back(k); });
            index.queryWithin(query, c.within, [&](int k) { near.push_back(k); });
            for (int k = 0; k < c.boxes; ++k) {
                if (boxes[static_cast<std::size_t>(k)].overlaps(query))
                    expectOverlapping.push_back(k);
                if (ZorvGeBoxIndex::within(boxes[static_cast<std::size_t>(k)], query, c.within * c.within))
                    expectNear.push_back(k);
            }
            EXPECT_EQ(overlapping, expectOverlapping);
            EXPECT_EQ(near, expectNear);
        }
    }
}

TEST(OffsetBoxIndex, WithinHoldsForEveryBoxHoldingTheQuery)
{
    std::mt19937 rng(77);
    std::uniform_real_distribution<double> unit(-10.0, 10.0);
    for (int i = 0; i < 2000; ++i) {
        double const x = unit(rng), y = unit(rng);
        ZorvGeBox const box{x, y, x + std::abs(unit(rng)), y + std::abs(unit(rng))};
        double const qx = unit(rng), qy = unit(rng);
        ZorvGeBox const inner{qx, qy, qx + std::abs(unit(rng)) / 4.0, qy + std::abs(unit(rng)) / 4.0};
        ZorvGeBox const outer{inner.minX - std::abs(unit(rng)) / 8.0, inner.minY, inner.maxX,
                              inner.maxY + std::abs(unit(rng)) / 8.0};
        double const d = std::abs(unit(rng)) / 2.0;
        if (ZorvGeBoxIndex::within(box, inner, d * d)) {
            EXPECT_TRUE(ZorvGeBoxIndex::within(box, outer, d * d)) << i;
        }
    }
}
