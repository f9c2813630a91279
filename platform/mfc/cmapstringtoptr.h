#pragma once
// The framework's maps keyed by string: CMapStringToPtr (string -> void*) and
// CMapStringToString (string -> string). Keys compare with case, by exact content.
//
// ITERATION ORDER: GetStartPosition/GetNextAssoc (and range-for) visit the entries in the order
// their keys were first inserted. Setting the value of an existing key keeps its place; a key
// removed and inserted again goes to the end. (The framework's own order is that of its hash
// table; callers that need a stable order get one here.)
//
// A POSITION stays safe after the map changes: one whose entry was removed ends the walk
// (it becomes nullptr) instead of reading freed memory.
// The block size of the framework's constructor and InitHashTable have no effect here.
// Variants: ...A (CStringA keys), ...W (CStringW keys); the plain names match CString (UNICODE).
#include "mfc/cobject.h"
#include "mfc/cstring.h"

#include <cstdint>
#include <list>
#include <unordered_map>
#include <utility>

template <class StringT, class ValueT>
class CMapStringToT : public CObject {
public:
    struct Entry {
        StringT key;
        ValueT value;
        std::uintptr_t id;
    };

    explicit CMapStringToT(INT_PTR blockSize = 10) { (void)blockSize; }

    INT_PTR GetCount() const noexcept { return static_cast<INT_PTR>(m_list.size()); }
    INT_PTR GetSize() const noexcept { return GetCount(); }
    bool IsEmpty() const noexcept { return m_list.empty(); }
    void InitHashTable(UINT size, BOOL allocNow = TRUE)
    {
        (void)allocNow;
        m_byKey.reserve(size);
    }
    UINT GetHashTableSize() const noexcept { return static_cast<UINT>(m_byKey.bucket_count()); }

    BOOL Lookup(const StringT& key, ValueT& value) const
    {
        const auto it = m_byKey.find(key);
        if (it == m_byKey.end()) return FALSE;
        value = it->second->value;
        return TRUE;
    }
    // The entry for `key`, or nullptr.
    const Entry* PLookup(const StringT& key) const
    {
        const auto it = m_byKey.find(key);
        return it == m_byKey.end() ? nullptr : &*it->second;
    }
    // The value for `key`, inserted with a default value when missing.
    ValueT& operator[](const StringT& key) { return Insert(key)->value; }
    void SetAt(const StringT& key, const ValueT& value) { Insert(key)->value = value; }
    BOOL RemoveKey(const StringT& key)
    {
        const auto it = m_byKey.find(key);
        if (it == m_byKey.end()) return FALSE;
        const auto entry = it->second;
        m_byId.erase(entry->id);
        m_byKey.erase(it);
        m_list.erase(entry);
        return TRUE;
    }
    void RemoveAll() noexcept
    {
        m_byKey.clear();
        m_byId.clear();
        m_list.clear();
    }

    POSITION GetStartPosition() const noexcept { return m_list.empty() ? nullptr : ToPosition(m_list.front().id); }
    // Gives the entry at `pos` and moves `pos` to the next entry (nullptr after the last).
    void GetNextAssoc(POSITION& pos, StringT& key, ValueT& value) const
    {
        const auto it = m_byId.find(reinterpret_cast<std::uintptr_t>(pos));
        if (it == m_byId.end()) {
            pos = nullptr;
            return;
        }
        auto entry = it->second;
        key = entry->key;
        value = entry->value;
        ++entry;
        pos = entry == m_list.end() ? nullptr : ToPosition(entry->id);
    }

    auto begin() const noexcept { return m_list.begin(); }
    auto end() const noexcept { return m_list.end(); }

private:
    using List = std::list<Entry>;

    static POSITION ToPosition(std::uintptr_t id) noexcept { return reinterpret_cast<POSITION>(id); }

    typename List::iterator Insert(const StringT& key)
    {
        const auto it = m_byKey.find(key);
        if (it != m_byKey.end()) return it->second;
        m_list.push_back(Entry{key, ValueT(), ++m_lastId});
        const auto entry = std::prev(m_list.end());
        m_byKey.emplace(key, entry);
        m_byId.emplace(entry->id, entry);
        return entry;
    }

    List m_list;
    std::unordered_map<StringT, typename List::iterator> m_byKey;
    std::unordered_map<std::uintptr_t, typename List::iterator> m_byId;
    std::uintptr_t m_lastId = 0;
};

using CMapStringToPtrA = CMapStringToT<CStringA, void*>;
using CMapStringToPtrW = CMapStringToT<CStringW, void*>;
using CMapStringToStringA = CMapStringToT<CStringA, CStringA>;
using CMapStringToStringW = CMapStringToT<CStringW, CStringW>;
#ifdef UNICODE
using CMapStringToPtr = CMapStringToPtrW;
using CMapStringToString = CMapStringToStringW;
#else
using CMapStringToPtr = CMapStringToPtrA;
using CMapStringToString = CMapStringToStringA;
#endif
