#pragma once
// CStringA and CStringW: the framework's string classes, over char (UTF-8 text) and wchar_t
// (32-bit here: one unit per code point). Both are CStringT<CharT>.
//
// Semantics kept from the framework:
// - Indexes and lengths are int and count code units (bytes in CStringA).
// - Find/ReverseFind/FindOneOf return -1 when nothing is found; Mid/Left/Right clamp their
//   arguments to the string (never fail); Delete/Insert clamp the index; Tokenize skips runs of
//   delimiters and sets the start to -1 when no token is left.
// - GetBuffer(n)/ReleaseBuffer(n = -1) give a writable buffer; ReleaseBuffer(-1) takes the
//   length up to the first zero.
// - Format/AppendFormat are printf-style (see strformat.h): in CStringW "%s" takes a wide string
//   and "%S" a narrow one; in CStringA the other way round. Other strings are accepted directly.
// Choices of this port:
// - Conversion between the two kinds is UTF-8 <-> wide (malformed bytes become U+FFFD).
// - Ordering (<, >, Compare) is by code unit value, unsigned: bytes for CStringA (the same as
//   code point order for UTF-8), wchar_t values (code points) for CStringW. For the order of
//   UTF-16 code units (what tables stored in files use) see Utf16Less in utf16io.h.
// - Case operations: CStringA changes ASCII letters only (bytes >= 0x80 are parts of multibyte
//   characters and stay); CStringW uses Unicode simple case mapping, independent of the process
//   locale. CompareNoCase compares the lower-case forms.
// - White space for Trim: ASCII space, \t \n \v \f \r; CStringW also the Unicode spaces
//   (U+00A0, U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
// - Out-of-range GetAt/operator[] give 0 and SetAt out of range does nothing.
#include "mfc/strformat.h"

#include <compare>
#include <concepts>
#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>

template <class CharT>
class CStringT {
public:
    using XCHAR = CharT;
    using PXSTR = CharT*;
    using PCXSTR = const CharT*;
    using YCHAR = std::conditional_t<std::is_same_v<CharT, char>, wchar_t, char>;
    using PCYSTR = const YCHAR*;
    using StdString = std::basic_string<CharT>;

    CStringT() = default;
    CStringT(const CStringT&) = default;
    CStringT(CStringT&&) noexcept = default;
    CStringT(PCXSTR text) { Assign(text); }
    CStringT(PCYSTR text) { AssignOther(text, -1); }
    CStringT(const CStringT<YCHAR>& other) { AssignOther(other.GetString(), other.GetLength()); }
    CStringT(PCXSTR text, int length);
    CStringT(PCYSTR text, int length) { AssignOther(text, length); }
    explicit CStringT(CharT ch, int repeat = 1) { m_s.assign(repeat > 0 ? repeat : 0, ch); }
    explicit CStringT(StdString s) : m_s(std::move(s)) {}
    explicit CStringT(std::basic_string_view<CharT> s) : m_s(s) {}
    ~CStringT() = default;

    CStringT& operator=(const CStringT&) = default;
    CStringT& operator=(CStringT&&) noexcept = default;
    CStringT& operator=(PCXSTR text)
    {
        Assign(text);
        return *this;
    }
    CStringT& operator=(PCYSTR text)
    {
        AssignOther(text, -1);
        return *this;
    }
    CStringT& operator=(const CStringT<YCHAR>& other)
    {
        AssignOther(other.GetString(), other.GetLength());
        return *this;
    }
    CStringT& operator=(CharT ch)
    {
        m_s.assign(1, ch);
        return *this;
    }

    // Access
    int GetLength() const noexcept { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const noexcept { return m_s.empty(); }
    void Empty() noexcept { m_s.clear(); }
    PCXSTR GetString() const noexcept { return m_s.c_str(); }
    operator PCXSTR() const noexcept { return m_s.c_str(); }
    const StdString& Str() const noexcept { return m_s; }
    std::basic_string_view<CharT> View() const noexcept { return m_s; }
    CharT GetAt(int index) const noexcept
    {
        return index >= 0 && index < GetLength() ? m_s[static_cast<std::size_t>(index)] : CharT();
    }
    void SetAt(int index, CharT ch) noexcept
    {
        if (index >= 0 && index < GetLength()) m_s[static_cast<std::size_t>(index)] = ch;
    }
    template <std::integral I>
    CharT operator[](I index) const noexcept
    {
        if constexpr (std::is_signed_v<I>) {
            return index < 0 ? CharT() : GetAt(index > I(INT_MAX_) ? -1 : static_cast<int>(index));
        } else {
            return GetAt(index > static_cast<std::make_unsigned_t<I>>(INT_MAX_) ? -1 : static_cast<int>(index));
        }
    }

    // Buffer access: the returned pointer is writable for max(n, length) units plus a terminator
    // and stays valid until the next change of the string.
    PXSTR GetBuffer();
    PXSTR GetBuffer(int minLength);
    PXSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);
    void ReleaseBufferSetLength(int newLength) { ReleaseBuffer(newLength < 0 ? 0 : newLength); }
    void Preallocate(int length)
    {
        if (length > 0) m_s.reserve(static_cast<std::size_t>(length));
    }
    void FreeExtra() { m_s.shrink_to_fit(); }
    int GetAllocLength() const noexcept { return static_cast<int>(m_s.capacity()); }
    void Truncate(int length)
    {
        if (length >= 0 && length < GetLength()) m_s.resize(static_cast<std::size_t>(length));
    }

    // Formatting
    template <class... Args>
    void Format(PCXSTR format, const Args&... args)
    {
        m_s.clear();
        AppendFormat(format, args...);
    }
    template <class... Args>
    void AppendFormat(PCXSTR format, const Args&... args)
    {
        const strformat::Arg list[sizeof...(Args) + 1] = {strformat::MakeArg(args)..., strformat::Arg{}};
        strformat::FormatArgs(m_s, format, list, sizeof...(Args));
    }
    void FormatV(PCXSTR format, va_list args);
    void AppendFormatV(PCXSTR format, va_list args);

    // Appending
    void Append(PCXSTR text)
    {
        if (text) m_s += text;
    }
    void Append(PCXSTR text, int length);
    void Append(const CStringT& other) { m_s += other.m_s; }
    void AppendChar(CharT ch) { m_s += ch; }
    CStringT& operator+=(const CStringT& other)
    {
        m_s += other.m_s;
        return *this;
    }
    CStringT& operator+=(PCXSTR text)
    {
        Append(text);
        return *this;
    }
    CStringT& operator+=(PCYSTR text)
    {
        m_s += CStringT(text).m_s;
        return *this;
    }
    CStringT& operator+=(CharT ch)
    {
        m_s += ch;
        return *this;
    }

    // Comparison: <0, 0 or >0 (-1, 0, 1).
    int Compare(PCXSTR text) const noexcept;
    int CompareNoCase(PCXSTR text) const;
    int Collate(PCXSTR text) const noexcept { return Compare(text); }
    int CollateNoCase(PCXSTR text) const { return CompareNoCase(text); }

    // Searching
    int Find(CharT ch, int start = 0) const noexcept;
    int Find(PCXSTR sub, int start = 0) const noexcept;
    int ReverseFind(CharT ch) const noexcept;
    int FindOneOf(PCXSTR chars) const noexcept;

    // Changing in place; the counts returned are as the framework's.
    int Replace(CharT oldCh, CharT newCh);
    int Replace(PCXSTR oldText, PCXSTR newText);
    int Remove(CharT ch);
    int Insert(int index, CharT ch);
    int Insert(int index, PCXSTR text);
    int Delete(int index, int count = 1);
    CStringT& Trim();
    CStringT& Trim(CharT ch);
    CStringT& Trim(PCXSTR chars);
    CStringT& TrimLeft();
    CStringT& TrimLeft(CharT ch);
    CStringT& TrimLeft(PCXSTR chars);
    CStringT& TrimRight();
    CStringT& TrimRight(CharT ch);
    CStringT& TrimRight(PCXSTR chars);
    CStringT& MakeUpper();
    CStringT& MakeLower();
    CStringT& MakeReverse();
    void SetString(PCXSTR text) { Assign(text); }
    void SetString(PCXSTR text, int length) { *this = CStringT(text, length); }

    // Extraction
    CStringT Left(int count) const;
    CStringT Mid(int first) const;
    CStringT Mid(int first, int count) const;
    CStringT Right(int count) const;
    CStringT SpanIncluding(PCXSTR chars) const;
    CStringT SpanExcluding(PCXSTR chars) const;
    // The next token after `start`, skipping leading delimiters; `start` moves past it.
    // When no token is left: an empty string and `start` = -1.
    CStringT Tokenize(PCXSTR delimiters, int& start) const;

    friend CStringT operator+(const CStringT& a, const CStringT& b)
    {
        CStringT r(a);
        r.m_s += b.m_s;
        return r;
    }
    friend CStringT operator+(const CStringT& a, PCXSTR b)
    {
        CStringT r(a);
        r.Append(b);
        return r;
    }
    friend CStringT operator+(PCXSTR a, const CStringT& b)
    {
        CStringT r(a);
        r.m_s += b.m_s;
        return r;
    }
    friend CStringT operator+(const CStringT& a, CharT b)
    {
        CStringT r(a);
        r.m_s += b;
        return r;
    }
    friend CStringT operator+(CharT a, const CStringT& b)
    {
        CStringT r(a);
        r.m_s += b.m_s;
        return r;
    }

    friend bool operator==(const CStringT& a, const CStringT& b) noexcept { return a.m_s == b.m_s; }
    friend bool operator==(const CStringT& a, PCXSTR b) noexcept { return a.Compare(b) == 0; }
    friend bool operator==(const CStringT& a, PCYSTR b) { return a == CStringT(b); }
    friend bool operator==(const CStringT& a, CharT b) noexcept { return a.m_s.size() == 1 && a.m_s[0] == b; }
    friend std::strong_ordering operator<=>(const CStringT& a, const CStringT& b) noexcept
    {
        return a.Compare(b.GetString()) <=> 0;
    }
    friend std::strong_ordering operator<=>(const CStringT& a, PCXSTR b) noexcept { return a.Compare(b) <=> 0; }

private:
    static constexpr int INT_MAX_ = 0x7FFFFFFF;
    void Assign(PCXSTR text)
    {
        if (text) m_s = text;
        else m_s.clear();
    }
    void AssignOther(PCYSTR text, int length);

    StdString m_s;
};

extern template class CStringT<char>;
extern template class CStringT<wchar_t>;

using CStringA = CStringT<char>;
using CStringW = CStringT<wchar_t>;

namespace std {
template <class CharT>
struct hash<CStringT<CharT>> {
    std::size_t operator()(const CStringT<CharT>& s) const noexcept
    {
        return std::hash<std::basic_string_view<CharT>>()(s.View());
    }
};
} // namespace std

// The project-wide text type follows UNICODE: wide in the library, UTF-8 in the main program.
// Platform headers never use it in their own interfaces.
#ifdef UNICODE
using CString = CStringW;
#else
using CString = CStringA;
#endif
