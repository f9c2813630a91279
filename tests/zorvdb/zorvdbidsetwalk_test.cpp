// The direct walk over an identifier set's blocks that gathers the objects not erased, against
// what the set's iterator lists, for sets that end in the middle of a block or on its edge.
#include "testentity.h"
#include "zorvdb/dbobject/zorvdbidset.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct WalkCase {
    const char* name;
    std::size_t count;
    // Which of the objects are erased before the walk.
    std::function<bool(std::size_t)> erased;
    // Objects taken out of the set again before the walk (leaves blocks of uneven size).
    std::function<bool(std::size_t)> removed = [](std::size_t) { return false; };
};

std::vector<CZorvDbObject*> LiveByIterator(const CZorvDbIdSet& set)
{
    std::vector<CZorvDbObject*> out;
    for (const CZorvDbObjectId& id : set)
        if (!id.getPObject()->isErased()) out.push_back(id.getPObject());
    return out;
}

} // namespace

TEST(ZorvDbIdSetWalk, CollectsTheObjectsNotErasedInTheIteratorsOrder)
{
    constexpr std::size_t B = CZorvDbIdSet::kBlockSize;
    const auto none = [](std::size_t) { return false; };
    const std::vector<WalkCase> cases = {
        {"empty set", 0, none},
        {"one object", 1, none},
        {"one erased object", 1, [](std::size_t) { return true; }},
        {"nothing erased across blocks", 2 * B + 3, none},
        {"first erased", B + 1, [](std::size_t i) { return i == 0; }},
        {"last erased", 2 * B + 1, [](std::size_t i) { return i == 2 * B; }},
        {"all erased", 2 * B + 5, [](std::size_t) { return true; }},
        {"block edges erased", 3 * B, [](std::size_t i) { return i % B == 0 || i % B == B - 1; }},
        {"a whole block erased", 3 * B + 2, [](std::size_t i) { return i >= B && i < 2 * B; }},
        {"every third erased", 2 * B + 17, [](std::size_t i) { return i % 3 == 1; }},
        {"uneven blocks after removals", 3 * B + 9, [](std::size_t i) { return i % 5 == 0; },
         [](std::size_t i) { return i % 4 == 2 || (i > B / 2 && i < B + B / 3); }},
        {"everything removed", B + 1, none, [](std::size_t) { return true; }},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<CTestSegment>> objects;
        CZorvDbIdSet set;
        // Added out of creation order, so that the blocks are split as well as appended to.
        for (std::size_t i = 0; i < c.count; ++i) {
            objects.push_back(std::make_unique<CTestSegment>());
            objects.back()->setCreatedTime(10 * (i + 1));
        }
        for (std::size_t i = 0; i < c.count; i += 2) set.add(objects[i].get());
        for (std::size_t i = 1; i < c.count; i += 2) set.add(objects[i].get());
        for (std::size_t i = 0; i < c.count; ++i) {
            if (c.erased(i)) objects[i]->setErased();
            if (c.removed(i)) set.erase(CZorvDbObjectId(objects[i].get()));
        }
        const std::vector<CZorvDbObject*> expected = LiveByIterator(set);

        // Appended after what the vector holds already; the answer counts only the new ones.
        CTestSegment before;
        std::vector<CZorvDbObject*> walked = {&before};
        EXPECT_EQ(set.collectLive(walked), expected.size());
        ASSERT_EQ(walked.size(), expected.size() + 1);
        EXPECT_EQ(walked.front(), &before);
        EXPECT_EQ(std::vector<CZorvDbObject*>(walked.begin() + 1, walked.end()), expected);
    }
}
