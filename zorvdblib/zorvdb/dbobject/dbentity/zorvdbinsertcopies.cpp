// What the block inserts of a drawing copy, weighed by what the copies hold, and the guard
// against nesting that multiplies a drawing far past its size (see zorvdbinsertcopies.h).
//
// A copy is weighed by what it costs to build and draw: one for the entity, one more for every
// kVerticesPerCopy vertices of its polyline or spline, kCopiesPerCharacter for every character
// of its text, and one for every line its hatch generates at the size the inserts give it (a
// hatch's lines are not scaled with it: an insert twice as large doubles the lines of a
// continuous pattern and quadruples the dashes of a dashed one). The weights are counted in
// vertices: a copy is kVerticesPerCopy of them.
//
// The counts follow SetInsertEntity: a block already being expanded further out gives no copies
// (a ring of blocks is expanded once), nor does a block kMaxNesting levels deep.
#include "zorvdb/dbobject/dbentity/zorvdbinsertcopies.h"

#include "zorvdb/dbobject/dbentity/zorvdbblockinsert.h"
#include "zorvdb/dbobject/dbentity/zorvdbcspline.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolycurve.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/dbentity/zorvdbspline.h"
#include "zorvdb/dbobject/dbentity/zorvdbtext.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/dbobject/zorvdbentitytable.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvge/gemath/zorvge.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cwchar>
#include <iterator>

namespace {

std::atomic<std::uint64_t> g_insertBlocksRevision{1};

// A copy (and a hatch line), and a character, in vertices.
constexpr std::uint64_t kInsertPerCopy = CZorvDbBlockInsert::kVerticesPerCopy;
constexpr std::uint64_t kInsertPerCharacter = CZorvDbBlockInsert::kCopiesPerCharacter * kInsertPerCopy;

std::uint64_t InsertAdd(std::uint64_t a, std::uint64_t b) { return b > UINT64_MAX - a ? UINT64_MAX : a + b; }
std::uint64_t InsertTimes(std::uint64_t a, std::uint64_t b) { return a != 0 && b > UINT64_MAX / a ? UINT64_MAX : a * b; }
std::uint64_t InsertInCopies(std::uint64_t vertices) { return vertices / kInsertPerCopy + (vertices % kInsertPerCopy != 0); }

// What a copy of `entity` holds beyond the entity itself, in vertices.
std::uint64_t InsertHeldVertices(const CZorvDbEntity& entity)
{
    switch (entity.classType()) {
    case ZorvDb::kPolyline: return static_cast<const CZorvDbPolyline&>(entity).NumVerts();
    case ZorvDb::kCSpline: return static_cast<const CZorvDbCSpline&>(entity).NumCtrlVerts();
    case ZorvDb::kText: {
        const auto* text = dynamic_cast<const CZorvDbText*>(&entity);
        return text ? std::wcslen(text->textString()) * kInsertPerCharacter : 0;
    }
    default: break;
    }
    std::uint64_t held = 0;
    if (const auto* curve = dynamic_cast<const CZorvDbPolyCurve*>(&entity)) held += curve->approximation().numVerts();
    if (const auto* spline = dynamic_cast<const CZorvDbSpline*>(&entity)) held += spline->NumCtrlVerts();
    return held;
}

// The lines a hatch generates at the size it has, and whether any of its families is dashed.
// A copy is generated, so that the hatch itself (a block's, which nothing draws) stays as it was
// read.
std::uint64_t InsertHatchLines(const CZorvDbHatch& hatch, bool& dashed)
{
    dashed = false;
    for (const std::vector<double>& def : hatch.hatchPattern().definitions())
        if (def.size() > 5) dashed = true;
    std::unique_ptr<CZorvDbEntity> copy(hatch.CopyEntity());
    auto* generated = dynamic_cast<CZorvDbHatch*>(copy.get());
    if (!generated) return 0;
    generated->CZorvDbObject::setDatabase(hatch.database());
    generated->MakeHatch();
    return generated->Lines().size();
}

// How much an insert enlarges what it copies: the largest stretch of its scale and slant (the
// larger singular value of their matrix; the rotation stretches nothing).
double InsertStretch(const CZorvDbBlockInsert& insert)
{
    const CZorvGeVector2d scale = insert.Scale();
    const double slant = insert.Slant();
    const double shear = slant > -ZorvGe::kHalfPi && slant < ZorvGe::kHalfPi ? std::tan(slant) : 0.0;
    const double a = scale.x, b = shear * scale.y, d = scale.y;
    const double t = a * a + b * b + d * d, det = a * d;
    const double s = std::sqrt((t + std::sqrt(std::max(0.0, t * t - 4.0 * det * det))) / 2.0);
    return std::isfinite(s) ? s : HUGE_VAL;
}

// Whether `insert` is an insert of model or paper space of `db` (one the drawing shows).
bool InsertIsShown(const CZorvDbBlockInsert& insert, const CZorvDbDatabase& db)
{
    if (insert.isErased() || !insert.IsDbEntity() || insert.database() != &db) return false;
    const auto* owner = dynamic_cast<const CZorvDbBlockTableRecord*>(insert.ownerId().getPObject());
    return owner && owner->isSpace();
}

} // namespace

std::uint64_t ZorvDbBlocksRevision() { return g_insertBlocksRevision.load(std::memory_order_relaxed); }
void ZorvDbNoteBlocksChanged() { g_insertBlocksRevision.fetch_add(1, std::memory_order_relaxed); }

// A block record's entities as the guard weighs them, as long as the record stays the same.
struct CZorvDbInsertCopies::BlockWeights {
    std::uint64_t handle = 0, revision = 0;
    // The entities not erased, as the file holds them, in vertices.
    std::uint64_t own = 0;
    // One copy of each entity an insert copies (without the hatches' lines), in vertices.
    std::uint64_t copies = 0;
    struct Hatch {
        std::uint64_t lines = 0;
        bool dashed = false;
    };
    std::vector<Hatch> hatches;
    // The inserts among the entities.
    std::vector<const CZorvDbBlockInsert*> inserts;
    // Those inserts' blocks and sizes, as of `nestedRevision` of the counts.
    struct Nested {
        const CZorvDbBlockTableRecord* block;
        double stretch;
    };
    std::vector<Nested> nested;
    std::uint64_t nestedRevision = 0;
};

std::wstring CZorvDbInsertCopies::Count::chainText() const
{
    std::wstring text;
    for (const std::wstring& name : chain) text += (text.empty() ? L"" : L" > ") + name;
    return text;
}

CZorvDbInsertCopies::CZorvDbInsertCopies(CZorvDbDatabase& db) : m_db(db) {}

CZorvDbInsertCopies::~CZorvDbInsertCopies() = default;

const CZorvDbInsertCopies::BlockWeights& CZorvDbInsertCopies::weightsOf(Block block)
{
    std::unique_ptr<BlockWeights>& slot = m_weights[block];
    if (!slot) slot = std::make_unique<BlockWeights>();
    BlockWeights& w = *slot;
    if (w.handle != block->getCreatedTime() || w.revision != block->contentRevision() || w.handle == 0) {
        w = BlockWeights();
        w.handle = block->getCreatedTime();
        w.revision = block->contentRevision();
        for (const CZorvDbObjectId& id : block->entities()) {
            auto* entity = static_cast<CZorvDbEntity*>(id.getPObject());
            if (!entity || entity->isErased()) continue;
            const std::uint64_t held = kInsertPerCopy + InsertHeldVertices(*entity);
            w.own = InsertAdd(w.own, held);
            // A text table is a template of the block, not something an insert copies.
            if (entity->classType() == ZorvDb::kTextTable) continue;
            w.copies = InsertAdd(w.copies, held);
            if (const auto* hatch = dynamic_cast<const CZorvDbHatch*>(entity)) {
                BlockWeights::Hatch h;
                h.lines = InsertHatchLines(*hatch, h.dashed);
                if (h.lines) w.hatches.push_back(h);
            } else if (entity->classType() == ZorvDb::kBlockInsert) {
                w.inserts.push_back(static_cast<const CZorvDbBlockInsert*>(entity));
            }
        }
        for (const CZorvDbObjectId& id : block->attributeDefinitions()) {
            auto* entity = static_cast<CZorvDbEntity*>(id.getPObject());
            if (entity && !entity->isErased()) w.own = InsertAdd(w.own, kInsertPerCopy + InsertHeldVertices(*entity));
        }
    }
    // The blocks the inserts name may have come or gone since.
    if (w.nestedRevision != m_revision) {
        w.nested.clear();
        for (const CZorvDbBlockInsert* insert : w.inserts)
            if (const CZorvDbBlockTableRecord* inner = CZorvDbBlockInsert::blockOf(*insert))
                w.nested.push_back({inner, InsertStretch(*insert)});
        w.nestedRevision = m_revision;
    }
    return w;
}

std::vector<CZorvDbInsertCopies::Block> CZorvDbInsertCopies::stackReachedFrom(Block block)
{
    if (m_stack.empty()) return {};
    auto [at, added] = m_reachable.try_emplace(block);
    std::vector<Block>& reached = at->second;
    if (added) {
        // The blocks inserts below `block` reach, sorted.
        std::vector<Block> todo{block};
        while (!todo.empty()) {
            const Block from = todo.back();
            todo.pop_back();
            for (const BlockWeights::Nested& n : weightsOf(from).nested)
                if (std::find(reached.begin(), reached.end(), n.block) == reached.end()) {
                    reached.push_back(n.block);
                    todo.push_back(n.block);
                }
        }
        std::sort(reached.begin(), reached.end());
    }
    std::vector<Block> found;
    for (Block on : m_stack)
        if (std::binary_search(reached.begin(), reached.end(), on)) found.push_back(on);
    std::sort(found.begin(), found.end());
    return found;
}

bool CZorvDbInsertCopies::hatchesBelow(Block block)
{
    const auto known = m_hatchesBelow.find(block);
    if (known != m_hatchesBelow.end()) return known->second;
    // (Taken as none while it is being found: a ring adds nothing.)
    m_hatchesBelow[block] = false;
    const BlockWeights& w = weightsOf(block);
    bool below = !w.hatches.empty();
    for (std::size_t i = 0; i < w.nested.size() && !below; ++i) below = hatchesBelow(w.nested[i].block);
    m_hatchesBelow[block] = below;
    return below;
}

void CZorvDbInsertCopies::startCount()
{
    // (Both the blocks' contents and the block table: a block of the name an insert names may
    // have come.)
    const std::uint64_t revision = ZorvDbBlocksRevision() * 1'000'003u + m_db.blockTable()->changeCount();
    if (revision == m_revision) return;
    m_revision = revision;
    m_memo.clear();
    m_nestedMemo.clear();
    m_hatchesBelow.clear();
    m_reachable.clear();
    m_shownKnown = false;
    m_own = 0;
    for (const auto& [name, id] : m_db.blockTable()->nameMap())
        if (const auto* block = static_cast<const CZorvDbBlockTableRecord*>(id.getPObject()))
            m_own = InsertAdd(m_own, weightsOf(block).own);
    const std::uint64_t ownCopies = InsertInCopies(m_own);
    m_limit = std::max(kFreeCopies, InsertTimes(kTimesOwn, ownCopies));
    m_maxVisits = m_limit;
}

std::uint64_t CZorvDbInsertCopies::copies(Block block, double stretch, std::size_t depth)
{
    // A block being expanded further out gives nothing.
    if (!block || depth >= CZorvDbBlockInsert::kMaxNesting ||
        std::find(m_stack.begin(), m_stack.end(), block) != m_stack.end())
        return 0;
    const BlockWeights& w = weightsOf(block);
    const bool growing = hatchesBelow(block);
    // What is counted below the block depends on the blocks further out only through those of
    // them it reaches (in a ring), which cut it short there: they are part of the key.
    auto key = std::make_tuple(block, depth, growing ? stretch : 0.0, stackReachedFrom(block));
    const auto known = m_memo.find(key);
    if (known != m_memo.end()) return known->second;
    // Each count made here stands for at least one insert nested two levels deep or more, whose
    // copy the nested share counts: past the limit, the drawing is refused whatever the rest.
    if (depth >= 2 && ++m_visits > m_maxVisits) return UINT64_MAX;
    std::uint64_t sum = w.copies;
    for (const BlockWeights::Hatch& h : w.hatches) {
        // A copy's lines grow with its size (dashes with its area), up to what one hatch
        // generates at most; a size that is no number (stretched without end, then shrunk to
        // nothing) counts as the most.
        constexpr double kMost = static_cast<double>(CZorvDbHatch::kMaxHatchLines);
        const double grown = static_cast<double>(h.lines) * (h.dashed ? stretch * stretch : stretch);
        const double lines = std::isnan(grown) ? kMost : std::clamp(grown, 1.0, kMost);
        sum = InsertAdd(sum, static_cast<std::uint64_t>(lines) * kInsertPerCopy);
    }
    m_stack.push_back(block);
    // (By index: counting an inner block may bring its weights up to date, never this block's.)
    for (std::size_t i = 0; i < w.nested.size() && sum != UINT64_MAX; ++i)
        sum = InsertAdd(sum, copies(w.nested[i].block, stretch * w.nested[i].stretch, depth + 1));
    m_stack.pop_back();
    if (sum != UINT64_MAX) m_memo.emplace(std::move(key), sum);
    return sum;
}

std::uint64_t CZorvDbInsertCopies::nestedCopies(Block block, double stretch)
{
    if (!block) return 0;
    const auto key = std::make_pair(block, hatchesBelow(block) ? stretch : 0.0);
    const auto known = m_nestedMemo.find(key);
    if (known != m_nestedMemo.end()) return known->second;
    const BlockWeights& w = weightsOf(block);
    std::uint64_t sum = 0;
    m_stack.assign(1, block);
    for (std::size_t i = 0; i < w.nested.size() && sum != UINT64_MAX; ++i)
        sum = InsertAdd(sum, copies(w.nested[i].block, stretch * w.nested[i].stretch, 1));
    m_stack.clear();
    if (sum != UINT64_MAX) m_nestedMemo.emplace(key, sum);
    return sum;
}

std::uint64_t CZorvDbInsertCopies::shownNested(Block& heaviest, double& stretch, std::uint64_t& most, bool& complete)
{
    complete = true;
    heaviest = nullptr;
    stretch = 1.0;
    most = 0;
    std::uint64_t total = 0;
    CZorvDbEntityTableRecord* inserts = nullptr;
    if (!m_db.entityTable()->has(ZorvDb::kBlockInsert, nullptr, inserts) || !inserts) return 0;
    const std::uint64_t limit = InsertTimes(m_limit, kInsertPerCopy);
    const ZorvDbIdSet& ids = inserts->entities();
    for (auto it = ids.begin(); it != ids.end(); ++it) {
        const auto* insert = dynamic_cast<const CZorvDbBlockInsert*>(static_cast<CZorvDbEntity*>(it->getPObject()));
        if (!insert || !InsertIsShown(*insert, m_db)) continue;
        const Block block = CZorvDbBlockInsert::blockOf(*insert);
        if (!block) continue;
        const double s = InsertStretch(*insert);
        const std::uint64_t n = nestedCopies(block, s);
        if (n > most) {
            most = n;
            heaviest = block;
            stretch = s;
        }
        total = InsertAdd(total, n);
        // Counted far enough: the drawing is refused (what the inserts left would add is not
        // known).
        if (total > limit) {
            complete = std::next(it) == ids.end();
            break;
        }
    }
    if (total == UINT64_MAX) complete = false;
    return total;
}

void CZorvDbInsertCopies::finish(Count& count, Block heaviest, double stretch)
{
    count.own = InsertInCopies(m_own);
    count.limit = m_limit;
    count.chain.clear();
    // The chain tells why a drawing is refused; one that is not needs none. (Found by the counts
    // made, and a few more: blocks in rings are counted path by path.)
    if (!count.refused()) return;
    constexpr std::uint64_t kChainVisits = 50'000;
    const std::uint64_t maxVisits = m_maxVisits;
    m_visits = 0;
    m_maxVisits = kChainVisits;
    // From the block that made the most, inward by the block whose inserts make the most.
    std::vector<Block> chain;
    std::size_t depth = 0;
    for (Block block = heaviest; block && depth < CZorvDbBlockInsert::kMaxNesting; ++depth) {
        chain.push_back(block);
        count.chain.push_back(block->getName());
        const BlockWeights& w = weightsOf(block);
        Block next = nullptr;
        double nextStretch = 1.0;
        std::uint64_t best = 0;
        for (const BlockWeights::Nested& n : w.nested) {
            if (std::find(chain.begin(), chain.end(), n.block) != chain.end()) continue;
            m_stack = chain;
            std::uint64_t share = 0;
            for (const BlockWeights::Nested& same : w.nested)
                if (same.block == n.block) share = InsertAdd(share, copies(same.block, stretch * same.stretch, depth + 1));
            if (share > best) {
                best = share;
                next = n.block;
                nextStretch = stretch * n.stretch;
            }
        }
        m_stack.clear();
        block = next;
        stretch = nextStretch;
    }
    m_maxVisits = maxVisits;
}

CZorvDbInsertCopies::Count CZorvDbInsertCopies::Drawing()
{
    startCount();
    if (!m_shownKnown) {
        m_visits = 0;
        m_shownNested = shownNested(m_shownHeaviest, m_shownStretch, m_shownMost, m_shownComplete);
        m_shownKnown = true;
    }
    Count count;
    count.nested = InsertInCopies(m_shownNested);
    count.complete = m_shownComplete;
    finish(count, m_shownHeaviest, m_shownStretch);
    return count;
}

CZorvDbInsertCopies::Count CZorvDbInsertCopies::DrawingWith(const CZorvDbBlockInsert& insert)
{
    Count count = Drawing();
    const Block block = CZorvDbBlockInsert::blockOf(insert);
    if (!block) return count;
    m_visits = 0;
    const double s = InsertStretch(insert);
    const std::uint64_t n = nestedCopies(block, s);
    count.nested = InsertInCopies(InsertAdd(m_shownNested, n));
    count.complete = count.complete && n != UINT64_MAX;
    if (n > m_shownMost) finish(count, block, s);
    return count;
}

bool CZorvDbInsertCopies::Allows(const CZorvDbBlockInsert& insert, std::wstring& why)
{
    if (!Nests(insert)) return true;
    const Count count = InsertIsShown(insert, m_db) ? Drawing() : DrawingWith(insert);
    if (!count.refused()) return true;
    why = ZorvDbNestedCopiesReason(count);
    return false;
}

std::uint64_t CZorvDbInsertCopies::CopiesOf(const CZorvDbBlockInsert& insert)
{
    startCount();
    const Block block = CZorvDbBlockInsert::blockOf(insert);
    if (!block) return 0;
    m_visits = 0;
    m_stack.clear();
    return InsertInCopies(copies(block, InsertStretch(insert), 0));
}

std::uint64_t CZorvDbInsertCopies::NestedCopiesOf(const CZorvDbBlockInsert& insert)
{
    startCount();
    m_visits = 0;
    return InsertInCopies(nestedCopies(CZorvDbBlockInsert::blockOf(insert), InsertStretch(insert)));
}

std::uint64_t CZorvDbInsertCopies::OwnCopies()
{
    startCount();
    return InsertInCopies(m_own);
}

bool CZorvDbInsertCopies::Nests(const CZorvDbBlockInsert& insert)
{
    startCount();
    const Block block = CZorvDbBlockInsert::blockOf(insert);
    return block && !weightsOf(block).nested.empty();
}

std::wstring ZorvDbNestedCopiesReason(const CZorvDbInsertCopies::Count& count)
{
    // (Counting stops once past the limit: then only that is known.)
    std::wstring text = L"blocks inserted inside blocks would make ";
    if (count.complete) text += std::to_wstring(count.nested) + L" copies of entities, ";
    text += L"more than ";
    if (count.limit > CZorvDbInsertCopies::kFreeCopies)
        text += std::to_wstring(CZorvDbInsertCopies::kTimesOwn) + L" times the " + std::to_wstring(count.own) +
                (count.complete ? L" the drawing itself holds" : L" copies of entities the drawing itself holds");
    else
        text += std::to_wstring(CZorvDbInsertCopies::kFreeCopies) + (count.complete ? L"" : L" copies of entities");
    if (!count.chain.empty()) text += L" (the most through " + count.chainText() + L")";
    return text;
}
