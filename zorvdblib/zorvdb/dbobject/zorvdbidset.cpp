/*
 * Keeps object identifiers sorted by creation handle in blocks of at most kBlockSize, with the
 * greatest handle of each block in the parallel vector m_lastKeys. Lookups go through seek(),
 * which picks a block by m_lastKeys and then searches inside it; a single addition either appends
 * to the last block or takes the place seek() finds, splitting a block that grows too long.
 * Changes of the contents raise m_version, and an iterator whose own version differs looks its
 * handle up again before it moves. Handles are read from the objects, so the object of a held
 * identifier must exist whenever the set compares it.
 */
#include "zorvdb/dbobject/zorvdbidset.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

static_assert(std::is_trivially_copyable_v<CZorvDbObjectId>, "runs of identifiers are copied as bytes");

CZorvDbIdSet::const_iterator::const_iterator(const CZorvDbIdSet* set, std::size_t block, std::size_t pos)
    : m_set(set), m_block(block), m_pos(pos), m_version(set->m_version)
{
    // Also turns a place past the last block into the end, which is how begin() of an empty set
    // equals end().
    load();
}

void CZorvDbIdSet::const_iterator::load()
{
    const auto& blocks = m_set->m_blocks;
    // A position just past a block's last identifier means the first one of the next block, so
    // callers may simply add one to m_pos and load again.
    while (m_block < blocks.size() && m_pos >= blocks[m_block].size()) {
        ++m_block;
        m_pos = 0;
    }
    m_end = m_block >= blocks.size();
    if (m_end) {
        m_block = blocks.size();
        m_pos = 0;
        m_id.setNull();
        return;
    }
    m_id = blocks[m_block][m_pos];
    m_key = Key(m_id);
}

void CZorvDbIdSet::const_iterator::refresh()
{
    if (m_version == m_set->m_version) return;
    m_version = m_set->m_version;
    // An end iterator stays the end even when identifiers were appended since; only its place is
    // moved to the new block count.
    if (m_end) {
        m_block = m_set->m_blocks.size();
        m_pos = 0;
        return;
    }
    // The handle is kept: the object itself may be gone.
    m_set->seek(m_key, m_block, m_pos);
}

CZorvDbIdSet::const_iterator& CZorvDbIdSet::const_iterator::operator++()
{
    if (!m_set || m_end) return *this;
    const std::uint64_t key = m_key;
    const bool moved = m_version != m_set->m_version;
    refresh();
    // After a change the iterator stands on the first handle not less than its own: on itself,
    // or on the one after it when it was removed.
    const auto& blocks = m_set->m_blocks;
    // With 10, 20, 30 held and the iterator on 20: if 20 is still there, the step goes to 30. If
    // 20 was removed, refresh() already stands on 30, and one more step would skip it.
    if (!moved || (m_block < blocks.size() && m_pos < blocks[m_block].size() && Key(blocks[m_block][m_pos]) == key))
        ++m_pos;
    load();
    return *this;
}

CZorvDbIdSet::const_iterator& CZorvDbIdSet::const_iterator::operator--()
{
    if (!m_set) return *this;
    refresh();
    // The place before the first handle not less than this one (or before the end).
    const auto& blocks = m_set->m_blocks;
    if (m_end) {
        m_block = blocks.size();
        m_pos = 0;
    }
    if (m_pos > 0) {
        --m_pos;
    } else {
        // Crossing into an earlier block lands on its last identifier. From the end, m_block
        // equals the number of blocks, so the same search finds the last identifier of the set.
        std::size_t b = m_block;
        while (b > 0 && blocks[b - 1].empty()) --b;
        if (b == 0) return *this; // before the first: stays
        m_block = b - 1;
        m_pos = blocks[m_block].size() - 1;
    }
    load();
    return *this;
}

void CZorvDbIdSet::clear()
{
    m_blocks.clear();
    m_lastKeys.clear();
    m_size = 0;
    changed();
}

void CZorvDbIdSet::swap(CZorvDbIdSet& other) noexcept
{
    m_blocks.swap(other.m_blocks);
    m_lastKeys.swap(other.m_lastKeys);
    std::swap(m_size, other.m_size);
    // The versions are not exchanged, since each counts the changes of its own object. Raising
    // both makes the iterators of either set find their place again in the contents it now holds.
    changed();
    other.changed();
}

void CZorvDbIdSet::seek(std::uint64_t key, std::size_t& block, std::size_t& pos) const
{
    // With last handles 20, 50, 90, the key 50 gives block 1 and 60 gives block 2, where a handle
    // not less than the key is sure to exist. The key 95 gives block 3, the block count, which is
    // the end.
    block = static_cast<std::size_t>(std::lower_bound(m_lastKeys.begin(), m_lastKeys.end(), key) - m_lastKeys.begin());
    pos = 0;
    if (block >= m_blocks.size()) return;
    const auto& ids = m_blocks[block];
    pos = static_cast<std::size_t>(
        std::lower_bound(ids.begin(), ids.end(), key, [](const CZorvDbObjectId& id, std::uint64_t k) { return Key(id) < k; }) -
        ids.begin());
}

std::pair<CZorvDbIdSet::const_iterator, bool> CZorvDbIdSet::insert(const CZorvDbObjectId& id)
{
    const std::uint64_t key = Key(id);
    // In creation order: after the last identifier.
    if (m_blocks.empty() || m_lastKeys.back() < key) {
        if (m_blocks.empty() || m_blocks.back().size() >= kBlockSize) {
            const bool grown = !m_blocks.empty();
            m_blocks.emplace_back();
            m_lastKeys.push_back(key);
            // A set that filled a block is a large one: the next block takes its full size at
            // once instead of growing step by step (a small set keeps a small block).
            if (grown) m_blocks.back().reserve(kBlockSize);
        }
        m_blocks.back().push_back(id);
        m_lastKeys.back() = key;
        ++m_size;
        changed();
        return {const_iterator(this, m_blocks.size() - 1, m_blocks.back().size() - 1), true};
    }
    std::size_t block = 0, pos = 0;
    seek(key, block, pos);
    auto& ids = m_blocks[block];
    // A handle already present keeps its identifier, and m_version stays as it is, so iterators
    // need no new lookup.
    if (pos < ids.size() && Key(ids[pos]) == key) return {const_iterator(this, block, pos), false};
    ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(pos), id);
    ++m_size;
    changed();
    if (ids.size() > kBlockSize) {
        // Split in two halves; the new block follows.
        const std::size_t half = ids.size() / 2;
        Block upper(ids.begin() + static_cast<std::ptrdiff_t>(half), ids.end());
        ids.resize(half);
        // Taken before m_blocks grows, because that insertion can move the blocks and leave the
        // reference `ids` invalid.
        const std::uint64_t lowerLast = Key(ids.back());
        m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(block + 1), std::move(upper));
        // The lower half gets its own greatest handle in front of the old entry, which thereby
        // shifts to the upper half and is still right for it.
        m_lastKeys.insert(m_lastKeys.begin() + static_cast<std::ptrdiff_t>(block), lowerLast);
        if (pos >= half) {
            ++block;
            pos -= half;
        }
    }
    return {const_iterator(this, block, pos), true};
}

void CZorvDbIdSet::addAll(const CZorvDbObjectId* ids, std::size_t count, bool ascending)
{
    if (count == 0) return;
    if (ascending && (m_blocks.empty() || m_lastKeys.back() < Key(ids[0]))) {
        appendRun(ids, count);
        return;
    }
    std::size_t i = 0;
    // With 50 as the greatest handle held and 60, 70, 40, 80 given, 60 and 70 are appended as one
    // run, 40 goes through insert(), and 80 is appended as a run of its own.
    while (i < count) {
        // The longest run from i that ascends after the last identifier held.
        bool held = !m_blocks.empty();
        std::uint64_t last = held ? m_lastKeys.back() : 0;
        std::size_t j = i;
        for (; j < count; ++j) {
            const std::uint64_t key = Key(ids[j]);
            if (held && key <= last) break;
            last = key;
            held = true;
        }
        if (j == i) {
            insert(ids[i]);
            ++i;
            continue;
        }
        appendRun(ids + i, j - i);
        i = j;
    }
}

void CZorvDbIdSet::appendRun(const CZorvDbObjectId* ids, std::size_t count)
{
    while (count > 0) {
        if (m_blocks.empty() || m_blocks.back().size() >= kBlockSize) {
            // As insert() does: a set that filled a block takes whole blocks from then on.
            const bool grown = !m_blocks.empty();
            m_blocks.emplace_back();
            // The zero only keeps m_lastKeys as long as m_blocks; the real handle replaces it
            // further down in the same pass.
            m_lastKeys.push_back(0);
            m_blocks.back().reserve(grown ? kBlockSize : std::min(count, kBlockSize));
        }
        Block& block = m_blocks.back();
        // With 500 identifiers in the last block, a run of 600 is stored as 12, then 512, then 76.
        const std::size_t take = std::min(count, kBlockSize - block.size());
        // (Identifiers are plain pointers: one copy of the run, not one construction each.)
        const std::size_t at = block.size();
        block.resize(at + take);
        std::memcpy(static_cast<void*>(block.data() + at), ids, take * sizeof(CZorvDbObjectId));
        m_lastKeys.back() = Key(ids[take - 1]);
        m_size += take;
        ids += take;
        count -= take;
    }
    changed();
}

void CZorvDbIdSet::insertMany(std::vector<CZorvDbObjectId>& ids)
{
    const auto less = [](const CZorvDbObjectId& a, const CZorvDbObjectId& b) { return Key(a) < Key(b); };
    // The sort is stable, so among given identifiers of equal handle the first one is kept on
    // either path below.
    std::stable_sort(ids.begin(), ids.end(), less);
    // After everything held, or few beside many: one by one (appending costs nothing). Else
    // merged with what the set holds in one pass.
    if (ids.empty() || m_blocks.empty() || m_lastKeys.back() < Key(ids.front()) || ids.size() < 64 ||
        ids.size() * 8 < m_size) {
        // Chosen for 100 new identifiers beside 1000 held, since 800 is less than 1000. Beside 700
        // held they are merged, unless all of them come after the last one held.
        for (const CZorvDbObjectId& id : ids) insert(id);
        return;
    }
    std::vector<CZorvDbObjectId> all;
    all.reserve(m_size + ids.size());
    for (const auto& block : m_blocks) all.insert(all.end(), block.begin(), block.end());
    // Marks where the second sorted part begins; the merge needs both parts sorted by handle.
    const std::size_t held = all.size();
    all.insert(all.end(), ids.begin(), ids.end());
    // Those held come first among equal handles, so they stay.
    std::inplace_merge(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(held), all.end(), less);
    all.erase(std::unique(all.begin(), all.end(), [](const CZorvDbObjectId& a, const CZorvDbObjectId& b) { return Key(a) == Key(b); }),
              all.end());
    m_blocks.clear();
    m_lastKeys.clear();
    // Blocks are cut anew and filled to the limit: 1300 identifiers give blocks of 512, 512 and
    // 276.
    for (std::size_t i = 0; i < all.size(); i += kBlockSize) {
        const std::size_t n = std::min(kBlockSize, all.size() - i);
        m_blocks.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(i), all.begin() + static_cast<std::ptrdiff_t>(i + n));
        m_lastKeys.push_back(Key(m_blocks.back().back()));
    }
    m_size = all.size();
    changed();
}

void CZorvDbIdSet::eraseAt(std::size_t block, std::size_t pos)
{
    auto& ids = m_blocks[block];
    ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(pos));
    --m_size;
    changed();
    // An emptied block goes together with its entry in m_lastKeys, because front(), back() and the
    // appending code read the outer blocks without testing them for being empty.
    if (ids.empty()) {
        m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(block));
        m_lastKeys.erase(m_lastKeys.begin() + static_cast<std::ptrdiff_t>(block));
    } else if (pos == ids.size()) {
        // The block lost its last identifier, so its greatest handle drops: removing 30 from 10,
        // 20, 30 leaves 20. A stale entry would send seek() to a block with no match.
        m_lastKeys[block] = Key(ids.back());
    }
}

CZorvDbIdSet::size_type CZorvDbIdSet::erase(const CZorvDbObjectId& id)
{
    if (id.isNull() || m_size == 0) return 0;
    std::size_t block = 0, pos = 0;
    const std::uint64_t key = Key(id);
    seek(key, block, pos);
    if (block >= m_blocks.size() || pos >= m_blocks[block].size() || Key(m_blocks[block][pos]) != key) return 0;
    eraseAt(block, pos);
    return 1;
}

CZorvDbIdSet::const_iterator CZorvDbIdSet::erase(const_iterator it)
{
    if (it.m_set != this || it.m_end) return end();
    // The iterator may be older than the last change. If its identifier is already gone, nothing
    // is removed and the result stands on the next greater handle.
    it.refresh();
    const std::uint64_t key = it.m_key;
    std::size_t block = it.m_block, pos = it.m_pos;
    if (block < m_blocks.size() && pos < m_blocks[block].size() && Key(m_blocks[block][pos]) == key) {
        eraseAt(block, pos);
        // What follows now stands at the same place (or opens the next block).
        if (block < m_blocks.size() && pos >= m_blocks[block].size()) {
            ++block;
            pos = 0;
        }
    }
    return const_iterator(this, block, pos);
}

CZorvDbIdSet::const_iterator CZorvDbIdSet::lower_bound(const CZorvDbObjectId& id) const
{
    std::size_t block = 0, pos = 0;
    seek(Key(id), block, pos);
    return const_iterator(this, block, pos);
}

CZorvDbIdSet::const_iterator CZorvDbIdSet::find(const CZorvDbObjectId& id) const
{
    if (id.isNull() || m_size == 0) return end();
    const const_iterator it = lower_bound(id);
    // lower_bound() may answer a greater handle when this one is absent, so the handles are
    // compared before the place counts as found.
    if (it.m_end || it.m_key != Key(id)) return end();
    return it;
}

bool CZorvDbIdSet::operator==(const CZorvDbIdSet& other) const
{
    if (m_size != other.m_size) return false;
    // Compared through iterators, not block by block, since equal sets may be cut into blocks at
    // different places.
    auto a = begin(), b = other.begin();
    for (; !a.m_end && !b.m_end; ++a, ++b)
        if (*a != *b) return false;
    return a.m_end && b.m_end;
}

std::size_t CZorvDbIdSet::copyRun(std::size_t block, std::size_t from, CZorvDbObject** out) const
{
    const Block& ids = m_blocks[block];
    // `from` must not exceed the block's size, or the unsigned difference wraps; `out` needs room
    // for kBlockSize pointers.
    const std::size_t n = std::min(ids.size() - from, kBlockSize);
    for (std::size_t i = 0; i < n; ++i) out[i] = ids[from + i].getPObject();
    return n;
}
