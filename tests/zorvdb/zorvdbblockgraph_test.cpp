// Generated graphs of blocks, written by the library through its public calls: flat, nested,
// shared, unused, blocks that insert one another in rings, inserts of blocks the drawing does
// not hold. The oracle is a plain count of the copies the inserts make, by the rules they copy
// by, against the limit (250,000 nested copies, or 500 times what the drawing holds): every
// drawing the library writes reads back whole unless its nesting multiplies it past the limit,
// which is refused with the count; rings and missing blocks are named; an insert added later is
// refused exactly when the count with it passes the limit. A failing seed is printed (and kept
// among the rows below).
#include "entityfixture.h"
#include "nestedblockdrawing.h"

#include "zorvdb/dbobject/dbentity/zorvdbblockinsert.h"
#include "zorvdb/dbobject/dbentity/zorvdbinsertcopies.h"

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace entitytest;
using BlockGraphTest = EntityTest;

namespace {

constexpr int kMissing = -1;

struct GraphBlock {
    int lines = 0;
    // Vertices of the one polyline it holds (0: none).
    int polyline = 0;
    // Inserts it holds: (block index, or kMissing for a name the drawing does not hold; count).
    std::vector<std::pair<int, int>> inserts;
};

struct Graph {
    std::vector<GraphBlock> blocks;
    // Model space's inserts, as the blocks'.
    std::vector<std::pair<int, int>> shown;
};

std::wstring BlockName(int i) { return L"G" + std::to_wstring(i); }

Graph MakeGraph(unsigned seed)
{
    std::mt19937 rng(seed);
    const auto whole = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    const auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    Graph g;
    // Some drawings multiply far: many inserts at every level of several.
    const bool far = chance(0.35);
    const int n = far ? whole(4, 7) : whole(1, 7);
    const int most = far ? whole(20, 60) : 4;
    g.blocks.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        GraphBlock& b = g.blocks[static_cast<std::size_t>(i)];
        b.lines = whole(0, 3);
        if (chance(0.3)) b.polyline = whole(2, 2000);
        for (int k = whole(0, 3); k > 0; --k) {
            // Inserts of blocks further down; now and then one further up (a ring) or a name the
            // drawing does not hold.
            int target = i + 1 < n ? whole(i + 1, n - 1) : whole(0, i);
            if (i + 1 == n && !chance(0.3)) continue;
            if (chance(0.06)) target = whole(0, i);
            if (chance(0.06)) target = kMissing;
            b.inserts.emplace_back(target, whole(1, most));
        }
        // Far: each block inserts the next many times.
        if (far && i + 1 < n) b.inserts.emplace_back(i + 1, whole(20, most));
    }
    if (far) g.shown.emplace_back(0, 1);
    for (int k = whole(0, 3); k > 0; --k) g.shown.emplace_back(chance(0.05) ? kMissing : whole(0, n - 1), whole(1, 3));
    return g;
}

std::uint64_t Add(std::uint64_t a, std::uint64_t b) { return b > UINT64_MAX - a ? UINT64_MAX : a + b; }
std::uint64_t Times(std::uint64_t a, std::uint64_t b) { return a != 0 && b > UINT64_MAX / a ? UINT64_MAX : a * b; }

// The plain count: what an insert of block `b` built `depth` levels deep inside the blocks of
// `stack` makes, in vertices (2 a copy, 1 a vertex), and as entities.
struct Made {
    std::uint64_t weight = 0, entities = 0;
};
Made Copies(const Graph& g, int b, int depth, std::vector<int>& stack)
{
    Made made;
    if (depth >= 16 || std::find(stack.begin(), stack.end(), b) != stack.end()) return made;
    const GraphBlock& block = g.blocks[static_cast<std::size_t>(b)];
    made.entities = static_cast<std::uint64_t>(block.lines) + (block.polyline ? 1 : 0);
    made.weight = 2 * made.entities + static_cast<std::uint64_t>(block.polyline);
    stack.push_back(b);
    for (const auto& [target, count] : block.inserts) {
        made.entities = Add(made.entities, static_cast<std::uint64_t>(count));
        made.weight = Add(made.weight, 2 * static_cast<std::uint64_t>(count));
        if (target == kMissing) continue;
        const Made inner = Copies(g, target, depth + 1, stack);
        made.entities = Add(made.entities, Times(static_cast<std::uint64_t>(count), inner.entities));
        made.weight = Add(made.weight, Times(static_cast<std::uint64_t>(count), inner.weight));
    }
    stack.pop_back();
    return made;
}

// The nested share of one insert of `b`: what the inserts in it make.
std::uint64_t Nested(const Graph& g, int b)
{
    std::uint64_t nested = 0;
    std::vector<int> stack{b};
    for (const auto& [target, count] : g.blocks[static_cast<std::size_t>(b)].inserts)
        if (target != kMissing)
            nested = Add(nested, Times(static_cast<std::uint64_t>(count), Copies(g, target, 1, stack).weight));
    return nested;
}

std::uint64_t InCopies(std::uint64_t weight) { return weight / 2 + weight % 2; }

struct Verdict {
    std::uint64_t nested = 0, own = 0, limit = 0;
    bool refused() const { return nested > limit; }
};
Verdict Judge(const Graph& g, int extraShown = kMissing)
{
    std::uint64_t nested = 0, own = 0;
    for (const GraphBlock& b : g.blocks) {
        own = Add(own, 2 * static_cast<std::uint64_t>(b.lines) + (b.polyline ? 2 + static_cast<std::uint64_t>(b.polyline) : 0));
        for (const auto& [target, count] : b.inserts) own = Add(own, 2 * static_cast<std::uint64_t>(count));
    }
    std::vector<std::pair<int, int>> shown = g.shown;
    if (extraShown != kMissing) shown.emplace_back(extraShown, 1);
    for (const auto& [target, count] : shown) {
        own = Add(own, 2 * static_cast<std::uint64_t>(count));
        if (target != kMissing) nested = Add(nested, Times(static_cast<std::uint64_t>(count), Nested(g, target)));
    }
    Verdict v;
    v.nested = InCopies(nested);
    v.own = InCopies(own);
    v.limit = std::max(CZorvDbInsertCopies::kFreeCopies, Times(CZorvDbInsertCopies::kTimesOwn, v.own));
    return v;
}

bool HasRing(const Graph& g)
{
    for (std::size_t b = 0; b < g.blocks.size(); ++b) {
        // Whether b reaches itself.
        std::vector<int> todo{static_cast<int>(b)};
        std::set<int> seen;
        while (!todo.empty()) {
            const int at = todo.back();
            todo.pop_back();
            for (const auto& [target, count] : g.blocks[static_cast<std::size_t>(at)].inserts) {
                if (target == static_cast<int>(b)) return true;
                if (target != kMissing && seen.insert(target).second) todo.push_back(target);
            }
        }
    }
    return false;
}

// The places (block index, or -1 for model space) that hold an insert of a missing block.
std::set<int> MissingPlaces(const Graph& g)
{
    std::set<int> places;
    for (std::size_t b = 0; b < g.blocks.size(); ++b)
        for (const auto& [target, count] : g.blocks[b].inserts)
            if (target == kMissing) places.insert(static_cast<int>(b));
    for (const auto& [target, count] : g.shown)
        if (target == kMissing) places.insert(-1);
    return places;
}

// An insert in `into`, bound (when added, so nothing is built) to block `target`, or naming a
// block the drawing will not hold.
void AddInsert(CZorvDbDatabase& d, CZorvDbBlockTableRecord* into, CZorvDbBlockTableRecord* target)
{
    auto* insert = new CZorvDbBlockInsert(&d);
    CZorvDbObjectId id;
    d.addEntityToBlock(into, insert, id);
    if (target) {
        insert->SetBlockTableRecord(target);
        return;
    }
    static int gone = 0;
    CZorvDbBlockTableRecord* stand = nestedblocks::NewBlock(d, L"GONE");
    insert->SetBlockTableRecord(stand);
    d.blockTable()->reName(stand, (L"renamed " + std::to_wstring(++gone)).c_str());
}

std::unique_ptr<CZorvDbDatabase> Build(const Graph& g)
{
    auto d = std::make_unique<CZorvDbDatabase>();
    CZorvDbDatabase* previous = _gpDatabase;
    _gpDatabase = d.get();
    std::vector<CZorvDbBlockTableRecord*> blocks;
    for (std::size_t i = 0; i < g.blocks.size(); ++i) blocks.push_back(nestedblocks::NewBlock(*d, BlockName(static_cast<int>(i)).c_str()));
    const auto add = [&](CZorvDbBlockTableRecord* into, const std::pair<int, int>& insert) {
        for (int k = 0; k < insert.second; ++k)
            AddInsert(*d, into, insert.first == kMissing ? nullptr : blocks[static_cast<std::size_t>(insert.first)]);
    };
    for (std::size_t i = 0; i < g.blocks.size(); ++i) {
        const GraphBlock& b = g.blocks[i];
        for (int k = 0; k < b.lines; ++k) nestedblocks::Fill(*d, blocks[i], {});
        if (b.polyline) nestedblocks::Fill(*d, blocks[i], {nestedblocks::Content::kPolyline, b.polyline});
        for (const auto& insert : b.inserts) add(blocks[i], insert);
    }
    for (const auto& insert : g.shown) add(d->blockTable()->currentSpace(), insert);
    _gpDatabase = previous;
    return d;
}

// What an insert holds once built: its copies and theirs.
std::uint64_t Held(CZorvDbBlockInsert& insert)
{
    std::uint64_t held = 0;
    for (const CZorvDbObjectId& id : *insert.GetInsertEntity()) {
        ++held;
        if (auto* inner = dynamic_cast<CZorvDbBlockInsert*>(static_cast<CZorvDbEntity*>(id.getPObject())))
            held += Held(*inner);
    }
    return held;
}

// Drawings read back only while their copies stay few (the rest are judged by the count).
constexpr std::uint64_t kReadAtMost = 20'000;

} // namespace

TEST_F(BlockGraphTest, EveryDrawingTheLibraryWritesReadsBackUnlessItsNestingMultipliesItPastTheLimit)
{
    // Seeds that once failed come first (blocks in rings counted as though their blocks further
    // out did not cut them short), then the generated ones.
    std::vector<unsigned> seeds = {26, 77, 96, 111};
    for (unsigned seed = 1; seed <= 120; ++seed) seeds.push_back(seed);
    int refused = 0, read = 0, ringed = 0, missing = 0;
    for (unsigned seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Graph g = MakeGraph(seed);
        const Verdict verdict = Judge(g);
        auto source = Build(g);
        _gpDatabase = source.get();
        // The guard counts as the oracle does.
        const CZorvDbInsertCopies::Count count = source->insertCopies().Drawing();
        EXPECT_EQ(count.refused(), verdict.refused()) << count.nested << " / " << verdict.nested;
        EXPECT_EQ(count.own, verdict.own);
        EXPECT_EQ(count.limit, verdict.limit);
        if (count.complete) {
            EXPECT_EQ(count.nested, verdict.nested);
        }
        const std::vector<unsigned char> bytes = saveBytes(*source);
        // An insert of each block added later, as a command adds one: refused exactly when the
        // drawing with it passes the limit.
        for (std::size_t b = 0; b < g.blocks.size() && !verdict.refused(); ++b) {
            CZorvDbBlockTableRecord* block = nullptr;
            ASSERT_TRUE(source->blockTable()->getRecord(BlockName(static_cast<int>(b)).c_str(), block));
            auto* insert = new CZorvDbBlockInsert(source.get());
            insert->SetBlockTableRecord(block);
            const Verdict with = Judge(g, static_cast<int>(b));
            CZorvDbInsertCopies::Count added = source->insertCopies().DrawingWith(*insert);
            EXPECT_EQ(added.refused(), with.refused()) << "block " << b;
            // (Not built, and not added: the drawing written above stays as it is.)
            insert->SetBlockTableRecord(nullptr);
            delete insert;
        }
        if (!verdict.refused() && verdict.nested > kReadAtMost) continue;
        CZorvDbDatabase back;
        _gpDatabase = &back;
        CMemFile in(bytes);
        const bool ok = back.Read(in);
        EXPECT_EQ(ok, !verdict.refused()) << CStringA(back.LastFileError().c_str()).GetString();
        if (!ok) {
            ++refused;
            const std::wstring why = back.LastFileError();
            EXPECT_EQ(why.rfind(L"the drawing is too large to show: blocks inserted inside blocks would make ", 0), 0u);
            EXPECT_NE(why.find(L"(the most through G"), std::wstring::npos) << CStringA(why.c_str()).GetString();
            _gpDatabase = db.get();
            continue;
        }
        ++read;
        // Whole: saved again, the same bytes; each shown insert built as the oracle counts.
        EXPECT_TRUE(saveBytes(back) == bytes);
        std::vector<int> shownBlocks;
        for (const auto& [target, count] : g.shown)
            for (int k = 0; k < count; ++k) shownBlocks.push_back(target);
        std::size_t i = 0;
        for (const CZorvDbObjectId& id : back.blockTable()->currentSpace()->entities()) {
            auto* insert = dynamic_cast<CZorvDbBlockInsert*>(static_cast<CZorvDbEntity*>(id.getPObject()));
            ASSERT_NE(insert, nullptr);
            ASSERT_LT(i, shownBlocks.size());
            std::vector<int> stack;
            const std::uint64_t expected = shownBlocks[i] == kMissing ? 0 : Copies(g, shownBlocks[i], 0, stack).entities;
            EXPECT_EQ(Held(*insert), expected) << "insert " << i;
            ++i;
        }
        // Rings and missing blocks named, nothing else.
        const std::vector<std::wstring>& damage = back.ReadDamage();
        const auto named = [&](const wchar_t* part) {
            return std::count_if(damage.begin(), damage.end(),
                                 [&](const std::wstring& d) { return d.find(part) != std::wstring::npos; });
        };
        const bool ring = HasRing(g);
        ringed += ring;
        missing += !MissingPlaces(g).empty();
        EXPECT_EQ(named(L"inserts itself") + named(L"in a ring") > 0, ring);
        EXPECT_EQ(static_cast<std::size_t>(named(L"which the drawing does not hold")), MissingPlaces(g).size());
        EXPECT_EQ(damage.size(), static_cast<std::size_t>(named(L"inserts itself") + named(L"in a ring") +
                                                          named(L"which the drawing does not hold")));
        _gpDatabase = db.get();
    }
    // The generator reaches every kind.
    EXPECT_GT(refused, 10);
    EXPECT_GT(read, 50);
    EXPECT_GT(ringed, 5);
    EXPECT_GT(missing, 10);
    std::printf("block graphs: %zu generated, %d read back, %d refused, %d with rings, %d with missing blocks\n",
                seeds.size(), read, refused, ringed, missing);
}
