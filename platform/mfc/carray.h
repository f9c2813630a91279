#pragma once
// CArray: the framework's growable array, on std::vector. Indexes are INT_PTR.
//
// Out-of-range access does not crash: GetAt gives a default value, SetAt does nothing, and
// ElementAt/operator[] give a scratch element (reset to a default value on every such access)
// whose changes are lost. InsertAt past the end grows the array first, as SetAtGrow does.
// RemoveAt and InsertAt clamp their counts to the array.
#include "mfc/cobject.h"
#include "win/windef.h"

#include <algorithm>
#include <cstddef>
#include <vector>

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() = default;

    INT_PTR GetSize() const noexcept { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const noexcept { return GetSize(); }
    bool IsEmpty() const noexcept { return m_data.empty(); }
    INT_PTR GetUpperBound() const noexcept { return GetSize() - 1; }
    // The framework's growth step has no effect here.
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1)
    {
        (void)growBy;
        m_data.resize(newSize > 0 ? static_cast<std::size_t>(newSize) : 0);
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() noexcept { m_data.clear(); }

    TYPE GetAt(INT_PTR index) const { return InRange(index) ? m_data[static_cast<std::size_t>(index)] : TYPE(); }
    void SetAt(INT_PTR index, ARG_TYPE element)
    {
        if (InRange(index)) m_data[static_cast<std::size_t>(index)] = element;
    }
    TYPE& ElementAt(INT_PTR index)
    {
        if (InRange(index)) return m_data[static_cast<std::size_t>(index)];
        m_scratch = TYPE();
        return m_scratch;
    }
    const TYPE& ElementAt(INT_PTR index) const
    {
        static const TYPE empty{};
        return InRange(index) ? m_data[static_cast<std::size_t>(index)] : empty;
    }
    TYPE& operator[](INT_PTR index) { return ElementAt(index); }
    const TYPE& operator[](INT_PTR index) const { return ElementAt(index); }
    TYPE* GetData() noexcept { return m_data.data(); }
    const TYPE* GetData() const noexcept { return m_data.data(); }

    void SetAtGrow(INT_PTR index, ARG_TYPE element)
    {
        if (index < 0) return;
        if (index >= GetSize()) m_data.resize(static_cast<std::size_t>(index) + 1);
        m_data[static_cast<std::size_t>(index)] = element;
    }
    // Appends and returns the new element's index.
    INT_PTR Add(ARG_TYPE element)
    {
        m_data.push_back(element);
        return GetSize() - 1;
    }
    // Appends a copy of `other` and returns the index of its first element here.
    INT_PTR Append(const CArray& other)
    {
        const INT_PTR first = GetSize();
        if (&other == this) {
            const std::vector<TYPE> copy(m_data);
            m_data.insert(m_data.end(), copy.begin(), copy.end());
        } else {
            m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end());
        }
        return first;
    }
    void Copy(const CArray& other)
    {
        if (&other != this) m_data = other.m_data;
    }
    void InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count = 1)
    {
        if (index < 0 || count <= 0) return;
        const TYPE value = element; // may refer into the array itself
        if (index > GetSize()) m_data.resize(static_cast<std::size_t>(index));
        m_data.insert(m_data.begin() + index, static_cast<std::size_t>(count), value);
    }
    void RemoveAt(INT_PTR index, INT_PTR count = 1)
    {
        if (!InRange(index) || count <= 0) return;
        const INT_PTR n = std::min(count, GetSize() - index);
        m_data.erase(m_data.begin() + index, m_data.begin() + index + n);
    }

    // Standard iteration, for range-for.
    auto begin() noexcept { return m_data.begin(); }
    auto end() noexcept { return m_data.end(); }
    auto begin() const noexcept { return m_data.begin(); }
    auto end() const noexcept { return m_data.end(); }

protected:
    bool InRange(INT_PTR index) const noexcept { return index >= 0 && index < GetSize(); }

private:
    std::vector<TYPE> m_data;
    TYPE m_scratch{};
};
