// The block inserts of a drawing just read: the guard against nesting that multiplies the
// drawing far past what it holds, the damage named (inserts of blocks the file does not hold,
// blocks that insert themselves) and the building of the inserts shown.
#include "zorvdb/zorvdbdatabase.h"

#include "zorvdb/dbobject/dbentity/zorvdbblockinsert.h"
#include "zorvdb/dbobject/dbentity/zorvdbinsertcopies.h"
#include "zorvdb/zorvdbfiler.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Where an entity of `block` lies, as the read damage names it.
std::wstring DamagePlaceOf(const CZorvDbBlockTableRecord& block)
{
    const std::wstring name = block.getName();
    if (name == L"MODEL_SPACE") return L"model space";
    if (name == L"PAPER_SPACE") return L"paper space";
    return L"block \"" + name + L"\"";
}

} // namespace

void CZorvDbDatabase::checkInsertCopies()
{
    const CZorvDbInsertCopies::Count count = m_insertCopies->Drawing();
    if (!count.refused()) return;
    m_filer->fail((L"the drawing is too large to show: " + ZorvDbNestedCopiesReason(count)).c_str());
}

void CZorvDbDatabase::noteBlockDamage()
{
    // The blocks each block's inserts name, in the block table's order, and the inserts that
    // name none (counted by the block they lie in and the name).
    std::vector<const CZorvDbBlockTableRecord*> blocks;
    std::unordered_map<const CZorvDbBlockTableRecord*, std::vector<const CZorvDbBlockTableRecord*>> names;
    std::map<std::pair<std::wstring, std::wstring>, int> missing;
    for (const auto& [name, id] : m_blockTable.nameMap()) {
        const auto* block = static_cast<const CZorvDbBlockTableRecord*>(id.getPObject());
        if (!block) continue;
        blocks.push_back(block);
        std::vector<const CZorvDbBlockTableRecord*>& inner = names[block];
        for (const CZorvDbObjectId& e : block->entities()) {
            const auto* entity = static_cast<const CZorvDbEntity*>(e.getPObject());
            if (!entity || entity->isErased() || entity->classType() != ZorvDb::kBlockInsert) continue;
            const auto& insert = *static_cast<const CZorvDbBlockInsert*>(entity);
            if (const CZorvDbBlockTableRecord* named = CZorvDbBlockInsert::blockOf(insert)) {
                if (std::find(inner.begin(), inner.end(), named) == inner.end()) inner.push_back(named);
            } else {
                ++missing[{DamagePlaceOf(*block), insert.BlockName()}];
            }
        }
    }
    for (const auto& [where, count] : missing) {
        const std::wstring named = where.second.empty() ? L"no block" : L"block \"" + where.second + L"\"";
        noteReadDamage(count == 1 ? L"An insert in " + where.first + L" names " + named +
                                        L", which the drawing does not hold: it shows nothing (it keeps the name and "
                                        L"saves it again)"
                                  : std::to_wstring(count) + L" inserts in " + where.first + L" name " + named +
                                        L", which the drawing does not hold: they show nothing (they keep the name "
                                        L"and save it again)");
    }
    // Rings: a depth-first walk over the blocks; each insert that leads back to a block still
    // being walked closes one.
    std::unordered_map<const CZorvDbBlockTableRecord*, int> state;
    std::vector<std::pair<const CZorvDbBlockTableRecord*, std::size_t>> path;
    for (const CZorvDbBlockTableRecord* root : blocks) {
        if (state[root] != 0) continue;
        state[root] = 1;
        path.emplace_back(root, 0);
        while (!path.empty()) {
            auto& [block, next] = path.back();
            const std::vector<const CZorvDbBlockTableRecord*>& inner = names[block];
            if (next == inner.size()) {
                state[block] = 2;
                path.pop_back();
                continue;
            }
            const CZorvDbBlockTableRecord* to = inner[next++];
            int& seen = state[to];
            if (seen == 0) {
                seen = 1;
                path.emplace_back(to, 0);
                continue;
            }
            if (seen != 1) continue;
            if (to == block) {
                noteReadDamage(L"Block \"" + std::wstring(block->getName()) +
                               L"\" inserts itself: that insert shows nothing where the block is shown (it saves "
                               L"again as it was read)");
                continue;
            }
            std::wstring ring;
            auto from = std::find_if(path.begin(), path.end(), [&](const auto& step) { return step.first == to; });
            for (; from != path.end(); ++from) ring += std::wstring(from->first->getName()) + L" > ";
            ring += to->getName();
            noteReadDamage(L"Blocks insert one another in a ring, " + ring +
                           L": an insert of a block inside its own copies shows nothing, so the ring is shown once "
                           L"round (the inserts save again as they were read)");
        }
    }
}

void CZorvDbDatabase::buildShownInserts(const CZorvDbEntityTableRecord& inserts)
{
    // The inserts of the spaces are built as entities added to the drawing are, now that every
    // block is there; those inside block definitions are built when first used.
    for (const CZorvDbObjectId& id : inserts.entities()) {
        auto* insert = static_cast<CZorvDbEntity*>(id.getPObject());
        const auto* owner = dynamic_cast<const CZorvDbBlockTableRecord*>(insert->ownerId().getPObject());
        if (owner && owner->isSpace()) insert->setGripPoints();
    }
}
