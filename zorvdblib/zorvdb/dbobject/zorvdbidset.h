#pragma once
// CZorvDbIdSet: a set of object identifiers ordered by the objects' creation handles, as a
// std::set of CZorvDbObjectId orders them, held in sorted blocks of identifiers instead of one
// tree node per identifier. Adding identifiers in creation order (the usual case: drawings are
// read and entities made in that order) appends to the last block; other additions and
// removals move at most one block. A drawing's entities sit in several such sets (their block,
// its display, their kind, colour, linetype and layer), so they cost 8 bytes per set each.
//
// Iterators behave as a std::set's do where the library relies on it: an iterator stays valid
// while other identifiers are added or removed (it then finds its place again by the handle it
// stands on), and one whose identifier was removed goes on with the next greater handle.
// Dereferencing gives a copy of the identifier held by the iterator itself.
#include "zorvdb/zorvdbobject.h"
#include "zorvdb/zorvdbobjectpool.h"
#include "zorvdb/zorvexport.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

class ZORVDB_EXPORT CZorvDbIdSet {
public:
    using value_type = CZorvDbObjectId;
    using key_type = CZorvDbObjectId;
    using size_type = std::size_t;

    class ZORVDB_EXPORT const_iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = CZorvDbObjectId;
        using difference_type = std::ptrdiff_t;
        using pointer = const CZorvDbObjectId*;
        using reference = const CZorvDbObjectId&;

        const_iterator() = default;
        reference operator*() const { return m_id; }
        pointer operator->() const { return &m_id; }
        const_iterator& operator++();
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        const_iterator& operator--();
        const_iterator operator--(int)
        {
            const_iterator before = *this;
            --*this;
            return before;
        }
        bool operator==(const const_iterator& other) const
        {
            return m_set == other.m_set && m_end == other.m_end && (m_end || m_key == other.m_key);
        }
        bool operator!=(const const_iterator& other) const { return !(*this == other); }

    private:
        friend class CZorvDbIdSet;
        const_iterator(const CZorvDbIdSet* set, std::size_t block, std::size_t pos);
        // Loads the identifier at (block, pos), or becomes the end.
        void load();
        // After the set changed: the place of the identifier with this iterator's handle.
        void refresh();

        const CZorvDbIdSet* m_set = nullptr;
        std::size_t m_block = 0;
        std::size_t m_pos = 0;
        std::uint64_t m_version = 0;
        std::uint64_t m_key = 0;
        bool m_end = true;
        CZorvDbObjectId m_id;
    };
    using iterator = const_iterator;

    CZorvDbIdSet() = default;
    CZorvDbIdSet(std::initializer_list<CZorvDbObjectId> ids) { insert(ids.begin(), ids.end()); }
    template <typename It>
    CZorvDbIdSet(It first, It last)
    {
        insert(first, last);
    }

    bool empty() const { return m_size == 0; }
    size_type size() const { return m_size; }
    void clear();
    void swap(CZorvDbIdSet& other) noexcept;

    const_iterator begin() const { return const_iterator(this, 0, 0); }
    const_iterator end() const { return const_iterator(this, m_blocks.size(), 0); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    // The identifiers with the smallest and the greatest handle (the set must not be empty).
    const CZorvDbObjectId& front() const { return m_blocks.front().front(); }
    const CZorvDbObjectId& back() const { return m_blocks.back().back(); }

    // Adds `id` (not null) unless an identifier of the same handle is there already.
    std::pair<const_iterator, bool> insert(const CZorvDbObjectId& id);
    const_iterator insert(const_iterator, const CZorvDbObjectId& id) { return insert(id).first; }
    // The same as insert(id) for a caller that needs no iterator: adding after the last
    // identifier (how drawings are read and entities made) costs a store.
    bool add(const CZorvDbObjectId& id)
    {
        const std::uint64_t key = Key(id);
        if (!m_blocks.empty() && m_lastKeys.back() < key && m_blocks.back().size() < kBlockSize) {
            m_blocks.back().push_back(id);
            m_lastKeys.back() = key;
            ++m_size;
            changed();
            return true;
        }
        return insert(id).second;
    }
    // The same as add() of each of `count` identifiers in turn; a run of them that ascends by
    // handle after the last identifier held is copied in whole blocks. A caller that knows the
    // identifiers ascend by handle among themselves says so with `ascending`: only the first is
    // then compared with what the set holds.
    void addAll(const CZorvDbObjectId* ids, std::size_t count, bool ascending = false);
    template <typename It>
    void insert(It first, It last)
    {
        std::vector<CZorvDbObjectId> ids;
        for (; first != last; ++first) ids.push_back(*first);
        insertMany(ids);
    }
    // Removes the identifier of the same handle as `id`; answers how many were removed.
    size_type erase(const CZorvDbObjectId& id);
    // Removes the identifier `pos` stands on; answers the iterator after it.
    const_iterator erase(const_iterator pos);

    // The identifier of the same handle as `id`, or end().
    const_iterator find(const CZorvDbObjectId& id) const;
    size_type count(const CZorvDbObjectId& id) const { return find(id) != end() ? 1 : 0; }
    bool contains(const CZorvDbObjectId& id) const { return count(id) != 0; }
    // The first identifier whose handle is not less than that of `id`.
    const_iterator lower_bound(const CZorvDbObjectId& id) const;

    // Calls `visit(object)` for each object that is not erased, in order: one pass over the
    // blocks, without an iterator (saving a drawing walks its entities so); `visit` answers
    // false to stop the walk. The identifiers are taken a block at a time before their objects
    // are visited: `visit` may change the set, after which the walk goes on by position.
    template <typename Visit>
    void forEachLive(Visit&& visit) const
    {
        constexpr std::size_t kAhead = 4;
        CZorvDbObject* run[kBlockSize];
        for (std::size_t b = 0; b < m_blocks.size(); ++b)
            for (std::size_t from = 0; from < m_blocks[b].size(); from += kBlockSize) {
                const std::size_t n = copyRun(b, from, run);
                for (std::size_t i = 0; i < n; ++i) {
                    if (i + kAhead < n) __builtin_prefetch(run[i + kAhead]);
                    if (!run[i]->isErased() && !visit(run[i])) return;
                }
            }
    }

    // The same identifiers in the same order.
    bool operator==(const CZorvDbIdSet& other) const;
    bool operator!=(const CZorvDbIdSet& other) const { return !(*this == other); }

    // Identifiers per block, at most.
    static constexpr std::size_t kBlockSize = 512;

private:
    static std::uint64_t Key(const CZorvDbObjectId& id) { return id.getPObject()->getCreatedTime(); }
    // The first place whose handle is not less than `key` (block == blocks when none).
    void seek(std::uint64_t key, std::size_t& block, std::size_t& pos) const;
    void insertMany(std::vector<CZorvDbObjectId>& ids);
    // Stores in `out` the objects of at most kBlockSize identifiers of `block` from `from`;
    // answers how many.
    std::size_t copyRun(std::size_t block, std::size_t from, CZorvDbObject** out) const;
    // Appends `count` identifiers that ascend by handle after the last one held.
    void appendRun(const CZorvDbObjectId* ids, std::size_t count);
    void eraseAt(std::size_t block, std::size_t pos);
    void changed() { ++m_version; }

    // Blocks come from the object pool, as the objects they name do.
    using Block = std::vector<CZorvDbObjectId, ZorvDbPoolAllocator<CZorvDbObjectId>>;
    std::vector<Block> m_blocks;
    // The greatest handle of each block (its last identifier's), for finding the block.
    std::vector<std::uint64_t> m_lastKeys;
    std::size_t m_size = 0;
    std::uint64_t m_version = 0;
};
