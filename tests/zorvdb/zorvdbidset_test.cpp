// The identifier set against an ordered set of handles, across its block boundaries, and the
// memory of its blocks, which comes from the object pool.
#include "testentity.h"
#include "zorvdb/dbobject/zorvdbidset.h"
#include "zorvdb/zorvdbobjectpool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace {

// Segments whose handles are 10, 20, 30... in the order of their index.
class Objects {
public:
    explicit Objects(std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            m_items.push_back(std::make_unique<CTestSegment>());
            m_items.back()->setCreatedTime(10 * (i + 1));
        }
    }
    CZorvDbObjectId id(std::size_t i) const { return m_items[i].get(); }
    std::size_t size() const { return m_items.size(); }

private:
    std::vector<std::unique_ptr<CTestSegment>> m_items;
};

std::vector<std::uint64_t> Handles(const CZorvDbIdSet& set)
{
    std::vector<std::uint64_t> out;
    for (const CZorvDbObjectId& id : set) out.push_back(id.getPObject()->getCreatedTime());
    return out;
}

std::vector<std::uint64_t> Handles(const std::set<std::uint64_t>& set) { return {set.begin(), set.end()}; }

} // namespace

TEST(ZorvDbIdSet, AddsInCreationOrderAcrossBlocks)
{
    const std::size_t n = 3 * CZorvDbIdSet::kBlockSize + 7;
    Objects objects(n);
    CZorvDbIdSet set;
    for (std::size_t i = 0; i < n; ++i) EXPECT_TRUE(set.add(objects.id(i)));
    EXPECT_EQ(set.size(), n);
    // The same handle again, at the end or in the middle: nothing added.
    EXPECT_FALSE(set.add(objects.id(n - 1)));
    EXPECT_FALSE(set.add(objects.id(CZorvDbIdSet::kBlockSize)));
    EXPECT_EQ(set.size(), n);
    EXPECT_EQ(set.front(), objects.id(0));
    EXPECT_EQ(set.back(), objects.id(n - 1));
    std::set<std::uint64_t> expected;
    for (std::size_t i = 0; i < n; ++i) expected.insert(10 * (i + 1));
    EXPECT_EQ(Handles(set), Handles(expected));
    for (std::size_t i : {std::size_t(0), CZorvDbIdSet::kBlockSize - 1, CZorvDbIdSet::kBlockSize, n - 1}) {
        SCOPED_TRACE(i);
        const auto it = set.find(objects.id(i));
        ASSERT_NE(it, set.end());
        EXPECT_EQ(*it, objects.id(i));
    }
}

TEST(ZorvDbIdSet, AddsAndErasesInAnyOrderAsAnOrderedSet)
{
    const std::size_t n = 2 * CZorvDbIdSet::kBlockSize + 100;
    Objects objects(n);
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::mt19937 rng(49);
    std::shuffle(order.begin(), order.end(), rng);

    CZorvDbIdSet set;
    std::set<std::uint64_t> expected;
    for (std::size_t i : order) {
        EXPECT_EQ(set.add(objects.id(i)), expected.insert(10 * (i + 1)).second);
    }
    EXPECT_EQ(Handles(set), Handles(expected));
    // Every other one leaves, then comes back through add, in reverse order.
    for (std::size_t i = 0; i < n; i += 2) {
        EXPECT_EQ(set.erase(objects.id(i)), 1u);
        expected.erase(10 * (i + 1));
    }
    EXPECT_EQ(set.size(), expected.size());
    EXPECT_EQ(Handles(set), Handles(expected));
    for (std::size_t i = n; i-- > 0;) EXPECT_EQ(set.add(objects.id(i)), expected.insert(10 * (i + 1)).second);
    EXPECT_EQ(Handles(set), Handles(expected));
}

TEST(ZorvDbIdSet, ASetBuiltAfterAnotherOneWentReusesItsMemory)
{
    const std::size_t n = 8 * CZorvDbIdSet::kBlockSize;
    Objects objects(n);
    { // The first set takes its blocks (from the pool or, in a sanitized build, the heap)...
        CZorvDbIdSet first;
        for (std::size_t i = 0; i < n; ++i) first.add(objects.id(i));
        EXPECT_EQ(first.size(), n);
    }
    // ...and one of the same size made after it is gone takes nothing more from the system.
    const std::size_t reserved = ZorvDbObjectPool::BytesReserved();
    CZorvDbIdSet second;
    for (std::size_t i = 0; i < n; ++i) second.add(objects.id(i));
    EXPECT_EQ(second.size(), n);
    EXPECT_EQ(ZorvDbObjectPool::BytesReserved(), reserved);
}

TEST(ZorvDbIdSet, PoolAllocatedVectorsKeepTheirContentsAtEverySize)
{
    // Growth walks every pooled size and goes past the largest (to the global allocator).
    std::vector<std::uint32_t, ZorvDbPoolAllocator<std::uint32_t>> values;
    for (std::uint32_t i = 0; i < 5000; ++i) values.push_back(i * 7);
    for (std::uint32_t i = 0; i < 5000; ++i) ASSERT_EQ(values[i], i * 7);
    values.resize(3);
    values.shrink_to_fit();
    EXPECT_EQ(values, (std::vector<std::uint32_t, ZorvDbPoolAllocator<std::uint32_t>>{0, 7, 14}));
}

TEST(ZorvDbIdSet, LargePoolBlocksKeepTheirContentsAndAreReused)
{
    // Arrays grown through the large blocks (64 KiB up to past the 2 MiB chunk), as a long
    // polyline's vertex arrays grow, keep their contents at every step...
    using Values = std::vector<std::uint64_t, ZorvDbPoolAllocator<std::uint64_t>>;
    {
        Values values;
        for (std::uint64_t i = 0; i < 700000; ++i) values.push_back(i * 3);
        for (std::uint64_t i = 0; i < 700000; i += 997) ASSERT_EQ(values[i], i * 3);
        EXPECT_EQ(values.back(), 699999u * 3);
        Values copy(values.begin() + 10, values.begin() + 20000);
        EXPECT_EQ(copy.front(), 30u);
        EXPECT_EQ(copy.back(), 19999u * 3);
    }
    // ...and, given back, serve the next arrays of their sizes without taking more from the system.
    const std::size_t reserved = ZorvDbObjectPool::BytesReserved();
    Values again;
    again.reserve(600000);
    Values small(9000, 7);
    EXPECT_EQ(ZorvDbObjectPool::BytesReserved(), reserved);
    again.assign(600000, 5);
    EXPECT_EQ(again[599999], 5u);
    EXPECT_EQ(small[8999], 7u);
}

TEST(ZorvDbIdSet, LongArraysMadeOnOneThreadAreFreedOnAnother)
{
    // A polyline's arrays may be built on a worker thread and freed on this one: small and large
    // blocks alike go back where any thread can use them again.
    using Values = std::vector<double, ZorvDbLargeArrayAllocator<double>>;
    std::vector<Values> made(2);
    std::thread worker([&] {
        for (int i = 0; i < 300000; ++i) made[0].push_back(i * 0.5);
        made[1].assign(100, 2.0);
    });
    worker.join();
    EXPECT_EQ(made[0][299999], 299999 * 0.5);
    EXPECT_EQ(made[1][99], 2.0);
    made.clear();
    Values again(300000, 1.0);
    EXPECT_EQ(again[299999], 1.0);
}

TEST(ZorvDbIdSet, AddingManyAtOnceIsAddingEachInTurn)
{
    const std::size_t b = CZorvDbIdSet::kBlockSize;
    const std::size_t n = 4 * b + 40;
    Objects objects(n);
    const auto range = [](std::size_t first, std::size_t last) {
        std::vector<std::size_t> out;
        for (std::size_t i = first; i < last; ++i) out.push_back(i);
        return out;
    };
    std::vector<std::size_t> shuffled = range(0, 2 * b + 3);
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(491));
    std::vector<std::size_t> descending = range(b - 5, 2 * b + 5);
    std::reverse(descending.begin(), descending.end());
    std::vector<std::size_t> withRepeats = range(0, b + 10);
    withRepeats.insert(withRepeats.begin() + 300, {299, 299, 5, 700});

    struct Case {
        const char* name;
        std::vector<std::size_t> held;  // added one by one first
        std::vector<std::size_t> added; // then at once
    };
    const std::vector<Case> cases = {
        {"nothing into an empty set", {}, {}},
        {"nothing into a full set", range(0, b), {}},
        {"one into an empty set", {}, {7}},
        {"ascending across blocks into an empty set", {}, range(0, 3 * b + 7)},
        {"exactly one block", {}, range(0, b)},
        {"ascending after a part-filled block", range(0, b - 3), range(b - 3, 3 * b)},
        {"ascending after a full block", range(0, b), range(b, 2 * b + 1)},
        {"run that starts among those held", range(0, 2 * b), range(b, 3 * b)},
        {"held ones again", range(0, b + 20), range(0, b + 20)},
        {"ascending with gaps then below the last", range(b, 2 * b), {2, 4, 6, 2 * b + 1, 3, 2 * b + 2}},
        {"shuffled", range(2 * b, 2 * b + 10), shuffled},
        {"descending across blocks", {}, descending},
        {"repeats inside the run", {}, withRepeats},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZorvDbIdSet one, all;
        std::set<std::uint64_t> expected;
        for (std::size_t i : c.held) {
            one.add(objects.id(i));
            all.add(objects.id(i));
            expected.insert(10 * (i + 1));
        }
        std::vector<CZorvDbObjectId> ids;
        for (std::size_t i : c.added) {
            one.add(objects.id(i));
            ids.push_back(objects.id(i));
            expected.insert(10 * (i + 1));
        }
        all.addAll(ids.data(), ids.size());
        EXPECT_EQ(all.size(), expected.size());
        EXPECT_EQ(Handles(all), Handles(expected));
        EXPECT_TRUE(all == one);
        if (expected.empty()) continue;
        // Found at every block edge, and erased from there as from any ordered set.
        for (std::size_t at : {std::size_t(0), b - 1, b, 2 * b, n - 1}) {
            const std::uint64_t handle = 10 * (at + 1);
            EXPECT_EQ(all.count(objects.id(at)), expected.count(handle));
            EXPECT_EQ(all.erase(objects.id(at)), expected.erase(handle));
        }
        EXPECT_EQ(Handles(all), Handles(expected));
        // Adding after the last again still appends in order.
        all.add(objects.id(n - 1));
        expected.insert(10 * n);
        EXPECT_EQ(Handles(all), Handles(expected));
    }
}

TEST(ZorvDbIdSet, IteratorsOutliveAddingManyAtOnce)
{
    const std::size_t b = CZorvDbIdSet::kBlockSize;
    Objects objects(3 * b);
    CZorvDbIdSet set;
    for (std::size_t i = 0; i < b; i += 2) set.add(objects.id(i));
    auto it = set.find(objects.id(10));
    ASSERT_NE(it, set.end());
    std::vector<CZorvDbObjectId> ids;
    for (std::size_t i = 1; i < 3 * b; i += 2) ids.push_back(objects.id(i));
    set.addAll(ids.data(), ids.size());
    // The iterator finds its place again: the next one is the odd handle that came in after it.
    EXPECT_EQ(*it, objects.id(10));
    ++it;
    EXPECT_EQ(*it, objects.id(11));
}
