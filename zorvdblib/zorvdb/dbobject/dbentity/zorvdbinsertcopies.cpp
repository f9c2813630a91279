// How many copies the block inserts of a drawing would make, weighed by what the copies hold
// (CZorvDbBlockInsert::CountDrawingCopies): every insert keeps its own copies of its block's
// entities, and each nested insert among them its own in turn, so a small file can stand for
// copies without end. A copy is weighed by what it costs to build and draw: one for the entity,
// one more for every kVerticesPerCopy vertices of its polyline or spline or of the boundaries a
// hatch copies, kCopiesPerCharacter for every character of its text, and one for every line its
// hatch generates at the size the inserts give it (a hatch's lines are not scaled with it: an
// insert twice as large doubles the lines of a continuous pattern and quadruples the dashes of a
// dashed one). The weights are counted in vertices: a copy is kVerticesPerCopy of them.
#include "zorvdb/dbobject/dbentity/zorvdbblockinsert.h"

#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolycurve.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/dbentity/zorvdbcspline.h"
#include "zorvdb/dbobject/dbentity/zorvdbspline.h"
#include "zorvdb/dbobject/dbentity/zorvdbtext.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvge/gemath/zorvge.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// A copy (and a hatch line), and a character, in vertices.
constexpr std::uint64_t kInsertPerCopy = CZorvDbBlockInsert::kVerticesPerCopy;
constexpr std::uint64_t kInsertPerCharacter = CZorvDbBlockInsert::kCopiesPerCharacter * kInsertPerCopy;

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

// What rebuilding a block's inserts needs to know of it: the weight of the copies of its
// entities at its own size, the hatches among them, and the blocks of the inserts among them.
struct InsertBlockCopies {
    std::uint64_t weight = 0;
    struct Hatch {
        std::uint64_t lines = 0;
        bool dashed = false;
    };
    std::vector<Hatch> hatches;
    struct Nested {
        const CZorvDbBlockTableRecord* block;
        double stretch;
    };
    std::vector<Nested> nested;
};

class InsertCopyCounter {
public:
    explicit InsertCopyCounter(std::uint64_t limit) : m_limit(limit) {}
    // The weighed copies an insert of `block` that enlarges it by `stretch` makes, by the rules
    // of SetInsertEntity; past the limit the count stops and answers a number above it.
    std::uint64_t count(const CZorvDbBlockTableRecord* block, double stretch)
    {
        m_total = 0;
        m_stack.clear();
        walk(block, stretch);
        return m_total;
    }

private:
    const InsertBlockCopies& of(const CZorvDbBlockTableRecord* block)
    {
        auto [it, added] = m_blocks.try_emplace(block);
        if (!added) return it->second;
        InsertBlockCopies& copies = it->second;
        for (const CZorvDbObjectId& id : block->entities()) {
            auto* entity = static_cast<CZorvDbEntity*>(id.getPObject());
            if (!entity || entity->isErased() || entity->classType() == ZorvDb::kTextTable) continue;
            copies.weight += kInsertPerCopy + InsertHeldVertices(*entity);
            if (const auto* hatch = dynamic_cast<const CZorvDbHatch*>(entity)) {
                // A hatch copies its boundaries, and generates its lines when drawn.
                for (const CZorvDbEntity* b : hatch->Boundaries())
                    if (b) copies.weight += kInsertPerCopy + InsertHeldVertices(*b);
                InsertBlockCopies::Hatch h;
                h.lines = InsertHatchLines(*hatch, h.dashed);
                if (h.lines) copies.hatches.push_back(h);
                continue;
            }
            if (entity->classType() != ZorvDb::kBlockInsert) continue;
            const auto& insert = *static_cast<CZorvDbBlockInsert*>(entity);
            if (const CZorvDbBlockTableRecord* inner = CZorvDbBlockInsert::blockOf(insert))
                copies.nested.push_back({inner, InsertStretch(insert)});
        }
        return copies;
    }
    void walk(const CZorvDbBlockTableRecord* block, double stretch)
    {
        if (!block || m_total > m_limit || m_stack.size() >= CZorvDbBlockInsert::kMaxNesting ||
            std::find(m_stack.begin(), m_stack.end(), block) != m_stack.end())
            return;
        m_stack.push_back(block);
        const InsertBlockCopies& copies = of(block);
        add(copies.weight);
        for (const InsertBlockCopies::Hatch& h : copies.hatches) {
            // A copy's lines grow with its size (dashes with its area), up to what one hatch
            // generates at most.
            constexpr double kMost = static_cast<double>(CZorvDbHatch::kMaxHatchLines);
            const double grown = static_cast<double>(h.lines) * (h.dashed ? stretch * stretch : stretch);
            // A size that is no number (stretched without end, then shrunk to nothing) counts
            // as the most.
            const double lines = std::isnan(grown) ? kMost : std::clamp(grown, 1.0, kMost);
            add(static_cast<std::uint64_t>(lines) * kInsertPerCopy);
        }
        for (const InsertBlockCopies::Nested& inner : copies.nested) walk(inner.block, stretch * inner.stretch);
        m_stack.pop_back();
    }
    void add(std::uint64_t weight) { m_total = weight > UINT64_MAX - m_total ? UINT64_MAX : m_total + weight; }

    std::uint64_t m_limit;
    std::uint64_t m_total = 0;
    std::vector<const CZorvDbBlockTableRecord*> m_stack;
    std::unordered_map<const CZorvDbBlockTableRecord*, InsertBlockCopies> m_blocks;
};

} // namespace

bool CZorvDbBlockInsert::CountDrawingCopies(CZorvDbDatabase& db, std::uint64_t limit, std::uint64_t& copies,
                                            const CZorvDbBlockTableRecord*& largest)
{
    // Counted in vertices, kInsertPerCopy for each copy; answered in copies.
    const std::uint64_t heldLimit = limit > UINT64_MAX / kInsertPerCopy ? UINT64_MAX : limit * kInsertPerCopy;
    InsertCopyCounter counter(heldLimit);
    std::uint64_t held = 0;
    copies = 0;
    largest = nullptr;
    std::uint64_t most = 0;
    // The spaces first: what is shown names the block that makes too many.
    std::vector<const CZorvDbBlockTableRecord*> records;
    for (const auto& [name, id] : db.blockTable()->nameMap()) {
        const auto* record = static_cast<const CZorvDbBlockTableRecord*>(id.getPObject());
        if (!record) continue;
        records.insert(record->isSpace() ? records.begin() : records.end(), record);
    }
    for (const CZorvDbBlockTableRecord* record : records) {
        for (const CZorvDbObjectId& e : record->entities()) {
            auto* entity = static_cast<CZorvDbEntity*>(e.getPObject());
            if (!entity || entity->isErased() || entity->classType() != ZorvDb::kBlockInsert) continue;
            const auto& insert = *static_cast<CZorvDbBlockInsert*>(entity);
            const CZorvDbBlockTableRecord* block = blockOf(insert);
            const std::uint64_t n = counter.count(block, InsertStretch(insert));
            if (n > most) {
                most = n;
                largest = block;
            }
            held = n > UINT64_MAX - held ? UINT64_MAX : held + n;
            copies = (held + kInsertPerCopy - 1) / kInsertPerCopy;
            if (held > heldLimit) return false;
        }
    }
    return true;
}
