#pragma once
// CZorvDbInsertCopies: what the block inserts of a drawing copy, and the guard against blocks
// nested so that a small file stands for copies without end.
//
// Every insert keeps its own copies of its block's entities, and each insert among them its own
// in turn: seven levels of blocks, each inserting the next eight times, make two million copies
// from a file of 42 KB, half of them through nesting. A copy is weighed by what it costs to build and draw (see
// CZorvDbBlockInsert::kVerticesPerCopy and kCopiesPerCharacter): one for the entity, one more
// for every two vertices of its polyline or spline, two for every character of its text, and
// one for every line its hatch generates at the size the inserts give it.
//
// What the guard weighs: the copies that the inserts nested inside the blocks of the shown
// inserts (those of model and paper space) make, at every level. A block shown nowhere costs
// nothing, and the first level of an insert (its block's own entities) is what the drawing
// itself holds, shown once more: flat inserts are never refused, however many there are or
// however large their block. The nested copies may be kFreeCopies, or kTimesOwn times what the
// drawing itself holds (its entities, every block's included, weighed the same way) when that
// is more: only nesting that multiplies the drawing's own content far past its size is refused.
//
// The counts are kept for as long as no block of any drawing changes (ZorvDbBlocksRevision), so
// that the inserts of one drawing, checked one after another, cost one count.
#include "zorvdb/zorvexport.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <unordered_map>
#include <vector>

class CZorvDbBlockInsert;
class CZorvDbBlockTableRecord;
class CZorvDbDatabase;

// A number that grows whenever the content of a block record of any drawing changes, a block
// record joins or leaves a block table, or an insert is bound to another block or scaled.
ZORVDB_EXPORT std::uint64_t ZorvDbBlocksRevision();
ZORVDB_EXPORT void ZorvDbNoteBlocksChanged();

class ZORVDB_EXPORT CZorvDbInsertCopies {
public:
    // Nested copies a drawing may always make, and how many times what it holds when that is
    // more.
    static constexpr std::uint64_t kFreeCopies = 250'000;
    static constexpr std::uint64_t kTimesOwn = 500;

    struct Count {
        // Copies the inserts nested in the shown inserts' blocks make, at every level (as far
        // as counting went: it stops once past the limit).
        std::uint64_t nested = 0;
        // Whether `nested` is all of them (counting did not stop early).
        bool complete = true;
        // What the drawing holds itself, in copies.
        std::uint64_t own = 0;
        // The most `nested` may be.
        std::uint64_t limit = kFreeCopies;
        // When refused: the blocks through which the most is made, from a shown insert's block
        // inward ("B3 > B2 > B1").
        std::vector<std::wstring> chain;
        bool refused() const { return nested > limit; }
        // The chain as "B3 > B2 > B1".
        std::wstring chainText() const;
    };

    explicit CZorvDbInsertCopies(CZorvDbDatabase& db);
    ~CZorvDbInsertCopies();
    CZorvDbInsertCopies(const CZorvDbInsertCopies&) = delete;
    CZorvDbInsertCopies& operator=(const CZorvDbInsertCopies&) = delete;

    // The drawing as it stands.
    Count Drawing();
    // The drawing with `insert` shown besides (an insert about to join model space, or one
    // being built outside the drawing, which costs as much).
    Count DrawingWith(const CZorvDbBlockInsert& insert);
    // Whether `insert` may be built as a shown insert of the drawing (in it or beside it), by the
    // counts above; `why` tells why not.
    bool Allows(const CZorvDbBlockInsert& insert, std::wstring& why);
    // The copies one insert makes, those of the inserts among them included, weighed as above;
    // and those of the inserts among them alone.
    std::uint64_t CopiesOf(const CZorvDbBlockInsert& insert);
    std::uint64_t NestedCopiesOf(const CZorvDbBlockInsert& insert);
    // What the drawing holds itself, in copies.
    std::uint64_t OwnCopies();
    // Whether the block of `insert` holds inserts of blocks the drawing has: only then can an
    // insert make more than its block holds.
    bool Nests(const CZorvDbBlockInsert& insert);

    // A block record's entities as the guard weighs them (see the .cpp).
    struct BlockWeights;

private:
    using Block = const CZorvDbBlockTableRecord*;
    const BlockWeights& weightsOf(Block block);
    // Whether inserts below `block` copy a hatch (whose lines grow with the size).
    bool hatchesBelow(Block block);
    // The blocks being expanded further out (on m_stack) that inserts below `block` reach, in
    // the order of their addresses.
    std::vector<Block> stackReachedFrom(Block block);
    void startCount();
    // The weighed copies that an insert of `block` enlarging by `stretch` makes when built
    // `depth` levels inside the inserts of the blocks on m_stack.
    std::uint64_t copies(Block block, double stretch, std::size_t depth);
    // The nested share of an insert of `block`: the copies made by the inserts in it.
    std::uint64_t nestedCopies(Block block, double stretch);
    // Finishes `count` (own, limit, chain) from the insert that made the most.
    void finish(Count& count, Block heaviest, double stretch);
    // The shown inserts' nested copies, in vertices, and the one that made the most.
    std::uint64_t shownNested(Block& heaviest, double& stretch, std::uint64_t& most, bool& complete);

    CZorvDbDatabase& m_db;
    std::unordered_map<Block, std::unique_ptr<BlockWeights>> m_weights;
    // Counts of this revision: per block, depth, size (only where hatches grow) and the blocks
    // further out that it reaches (in a ring).
    std::uint64_t m_revision = ~std::uint64_t(0);
    std::map<std::tuple<Block, std::size_t, double, std::vector<Block>>, std::uint64_t> m_memo;
    std::map<std::pair<Block, double>, std::uint64_t> m_nestedMemo;
    // What the drawing holds (in vertices) and the most its nested copies may be (in copies).
    std::uint64_t m_own = 0, m_limit = kFreeCopies;
    std::unordered_map<Block, bool> m_hatchesBelow;
    std::unordered_map<Block, std::vector<Block>> m_reachable;
    // The shown inserts' count of this revision.
    bool m_shownKnown = false;
    std::uint64_t m_shownNested = 0, m_shownMost = 0;
    bool m_shownComplete = true;
    Block m_shownHeaviest = nullptr;
    double m_shownStretch = 1.0;
    // While counting: the blocks being expanded, calls made and the most they may be.
    std::vector<Block> m_stack;
    std::uint64_t m_visits = 0, m_maxVisits = 0;
};

// Why `count` is refused: "blocks inserted inside blocks would make N copies of entities, more
// than ... (the most through B3 > B2 > B1)".
ZORVDB_EXPORT std::wstring ZorvDbNestedCopiesReason(const CZorvDbInsertCopies::Count& count);
