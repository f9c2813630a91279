// The direct walk over an identifier set's blocks that visits the objects not erased, against
// what the set's iterator lists, for sets that end in the middle of a block or on its edge.
#include "testentity.h"
#include "zorvdb/dbobject/zorvdbidset.h"

#include <gtest/gtest.h>

#include <algorithm>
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

        std::vector<CZorvDbObject*> walked;
        set.forEachLive([&](CZorvDbObject* object) {
            walked.push_back(object);
            return true;
        });
        EXPECT_EQ(walked, expected);

        // A visit that answers false ends the walk there.
        if (expected.size() < 2) continue;
        const std::size_t stopAt = expected.size() / 2;
        std::vector<CZorvDbObject*> upToStop;
        set.forEachLive([&](CZorvDbObject* object) {
            upToStop.push_back(object);
            return upToStop.size() <= stopAt;
        });
        EXPECT_EQ(upToStop, std::vector<CZorvDbObject*>(expected.begin(), expected.begin() + stopAt + 1));
    }
}

TEST(ZorvDbIdSetWalk, AVisitThatChangesTheSetGoesOnByPosition)
{
    // Saving never changes the set it walks; a walk over a set whose first identifiers are taken
    // out and whose new ones come after the last must still end, and visit no object twice.
    constexpr std::size_t B = CZorvDbIdSet::kBlockSize;
    std::vector<std::unique_ptr<CTestSegment>> objects;
    CZorvDbIdSet set;
    for (std::size_t i = 0; i < 2 * B + 10; ++i) {
        objects.push_back(std::make_unique<CTestSegment>());
        objects.back()->setCreatedTime(10 * (i + 1));
        set.add(objects.back().get());
    }
    std::vector<std::unique_ptr<CTestSegment>> added;
    std::vector<CZorvDbObject*> walked;
    set.forEachLive([&](CZorvDbObject* object) {
        walked.push_back(object);
        // Each visit takes the first identifier out and adds one after the last.
        set.erase(*set.begin());
        added.push_back(std::make_unique<CTestSegment>());
        added.back()->setCreatedTime(10 * (objects.size() + added.size()) + 5);
        set.add(added.back().get());
        return walked.size() < 10 * B;
    });
    EXPECT_FALSE(walked.empty());
    EXPECT_LT(walked.size(), 10 * B);
    std::vector<CZorvDbObject*> sorted = walked;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}
