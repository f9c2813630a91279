/*
 * Implements the CStringT string template for char and wchar_t on top of a standard string, m_s.
 * Lengths and indexes are int and count code units, and most out-of-range arguments are clamped or
 * answered with -1 or an empty result instead of failing. The helpers in the unnamed namespace
 * supply what differs between the two character types: spaces, case, unsigned comparison and
 * conversion between UTF-8 and wide text. Editing methods change m_s in place, while the
 * extracting ones return new strings.
 */
#include "mfc/cstring.h"

#include "win/unicodeconv.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace {

bool IsSpace(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsSpace(wchar_t c) noexcept
{
    // wchar_t may be signed, hence the test against 0 before the ASCII range goes to the char
    // version.
    if (c >= 0 && c < 0x80) return IsSpace(static_cast<char>(c));
    return c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

// Only ASCII letters change, so the bytes of multi-byte UTF-8 characters pass through intact.
char ToUpper(char c) noexcept { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char ToLower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

wchar_t ToUpper(wchar_t c) noexcept
{
    // A negative unit would become a huge code point in the cast, so it is returned as it is.
    return c < 0 ? c : static_cast<wchar_t>(unicode::ToUpper(static_cast<char32_t>(c)));
}

wchar_t ToLower(wchar_t c) noexcept
{
    return c < 0 ? c : static_cast<wchar_t>(unicode::ToLower(static_cast<char32_t>(c)));
}

// The type units are compared in. Where char is signed, byte 0xC3 would be -61 and sort before
// "A"; as unsigned char it is 195 and sorts after all ASCII.
template <class CharT>
using Unsigned = std::conditional_t<std::is_same_v<CharT, char>, unsigned char, std::uint32_t>;

// Returns exactly -1, 0 or 1. When one text is a prefix of the other, the shorter sorts first:
// "ab" against "abc" gives -1.
template <class CharT>
int CompareUnits(std::basic_string_view<CharT> a, std::basic_string_view<CharT> b) noexcept
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<Unsigned<CharT>>(a[i]);
        const auto y = static_cast<Unsigned<CharT>>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// Turns null into an empty view, so callers treat a null text like "" and need no check of their
// own.
template <class CharT>
std::basic_string_view<CharT> ViewOf(const CharT* text) noexcept
{
    return text ? std::basic_string_view<CharT>(text) : std::basic_string_view<CharT>();
}

template <class CharT>
bool InSet(CharT c, std::basic_string_view<CharT> set) noexcept
{
    return set.find(c) != std::basic_string_view<CharT>::npos;
}

// The unnamed last parameter is never read; its type alone selects the overload, and so the
// direction of the conversion. A negative length means up to the terminating zero.
std::string Convert(const wchar_t* text, int length, char*)
{
    if (!text) return {};
    const std::size_t n = length < 0 ? std::wcslen(text) : static_cast<std::size_t>(length);
    return unicode::WideToUtf8(std::wstring_view(text, n));
}

std::wstring Convert(const char* text, int length, wchar_t*)
{
    if (!text) return {};
    const std::size_t n = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
    return unicode::Utf8ToWide(std::string_view(text, n));
}

} // namespace

template <class CharT>
CStringT<CharT>::CStringT(PCXSTR text, int length)
{
    // Null text or a length of zero or less leaves the string empty.
    if (text && length > 0) m_s.assign(text, static_cast<std::size_t>(length));
}

template <class CharT>
void CStringT<CharT>::AssignOther(PCYSTR text, int length)
{
    // length counts units of the source text; the converted string may have a different length.
    m_s = Convert(text, length, static_cast<CharT*>(nullptr));
}

template <class CharT>
typename CStringT<CharT>::PXSTR CStringT<CharT>::GetBuffer()
{
    return m_s.data();
}

// Growing changes the string's length, not just its capacity, and fills the new units with zeros.
// ReleaseBuffer must follow to cut it back: "abc" with minLength 10 becomes 10 units long, and
// after the caller writes "hello" with its zero, ReleaseBuffer(-1) cuts it to 5.
template <class CharT>
typename CStringT<CharT>::PXSTR CStringT<CharT>::GetBuffer(int minLength)
{
    if (minLength > GetLength()) m_s.resize(static_cast<std::size_t>(minLength));
    return m_s.data();
}

template <class CharT>
typename CStringT<CharT>::PXSTR CStringT<CharT>::GetBufferSetLength(int length)
{
    m_s.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return m_s.data();
}

// Only ever shortens. A negative newLength cuts at the first zero unit, or keeps everything if
// there is none; a newLength at or beyond the current length changes nothing.
template <class CharT>
void CStringT<CharT>::ReleaseBuffer(int newLength)
{
    if (newLength < 0) {
        const auto zero = m_s.find(CharT());
        if (zero != StdString::npos) m_s.resize(zero);
    } else if (newLength < GetLength()) {
        m_s.resize(static_cast<std::size_t>(newLength));
    }
}

template <class CharT>
void CStringT<CharT>::FormatV(PCXSTR format, va_list args)
{
    // FormatList appends, so the old text goes first; no argument may therefore point into this
    // string.
    m_s.clear();
    strformat::FormatList(m_s, format, args);
}

template <class CharT>
void CStringT<CharT>::AppendFormatV(PCXSTR format, va_list args)
{
    strformat::FormatList(m_s, format, args);
}

template <class CharT>
void CStringT<CharT>::Append(PCXSTR text, int length)
{
    if (!text || length <= 0) return;
    // Stops at a terminating zero within `length`, as the framework does.
    std::size_t n = 0;
    while (n < static_cast<std::size_t>(length) && text[n]) ++n;
    m_s.append(text, n);
}

template <class CharT>
int CStringT<CharT>::Compare(PCXSTR text) const noexcept
{
    // CharT is named explicitly because it could not be deduced from m_s, which is a string and
    // not a view.
    return CompareUnits<CharT>(m_s, ViewOf(text));
}

// Compares like CompareUnits but lowers each pair of units on the way, which avoids copying.
// Lowering affects order too: "_" (0x5F) sorts before "A", which counts as "a" (0x61).
template <class CharT>
int CStringT<CharT>::CompareNoCase(PCXSTR text) const
{
    const auto other = ViewOf(text);
    const std::size_t n = std::min(m_s.size(), other.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<Unsigned<CharT>>(ToLower(m_s[i]));
        const auto y = static_cast<Unsigned<CharT>>(ToLower(other[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return m_s.size() == other.size() ? 0 : m_s.size() < other.size() ? -1 : 1;
}

template <class CharT>
int CStringT<CharT>::Find(CharT ch, int start) const noexcept
{
    if (start < 0 || start >= GetLength()) return -1;
    const auto pos = m_s.find(ch, static_cast<std::size_t>(start));
    return pos == StdString::npos ? -1 : static_cast<int>(pos);
}

template <class CharT>
int CStringT<CharT>::Find(PCXSTR sub, int start) const noexcept
{
    // Unlike the search for a single unit, start may equal the length here: an empty sub is found
    // there, so Find("", 3) on "abc" gives 3.
    if (start < 0 || start > GetLength() || !sub) return -1;
    const auto pos = m_s.find(sub, static_cast<std::size_t>(start));
    return pos == StdString::npos ? -1 : static_cast<int>(pos);
}

template <class CharT>
int CStringT<CharT>::ReverseFind(CharT ch) const noexcept
{
    const auto pos = m_s.rfind(ch);
    return pos == StdString::npos ? -1 : static_cast<int>(pos);
}

template <class CharT>
int CStringT<CharT>::FindOneOf(PCXSTR chars) const noexcept
{
    // find_first_of needs a valid pointer, so null is answered here, together with the empty set.
    if (!chars || !*chars) return -1;
    const auto pos = m_s.find_first_of(chars);
    return pos == StdString::npos ? -1 : static_cast<int>(pos);
}

template <class CharT>
int CStringT<CharT>::Replace(CharT oldCh, CharT newCh)
{
    int count = 0;
    // Replacing a unit by itself counts as no replacement.
    if (oldCh == newCh) return 0;
    for (auto& c : m_s) {
        if (c == oldCh) {
            c = newCh;
            ++count;
        }
    }
    return count;
}

// Builds the result in a separate string, so inserted text is never searched again and both
// arguments may point into this string. Hits do not overlap: replacing "aa" by "b" in "aaa" finds
// one hit at 0, goes on at 2 and gives "ba".
template <class CharT>
int CStringT<CharT>::Replace(PCXSTR oldText, PCXSTR newText)
{
    const auto from = ViewOf(oldText);
    const auto to = ViewOf(newText);
    // An empty text would match at every position without moving pos, and the loop would not end.
    if (from.empty()) return 0;
    int count = 0;
    StdString out;
    std::size_t pos = 0;
    for (;;) {
        const auto hit = m_s.find(from, pos);
        if (hit == StdString::npos) break;
        out.append(m_s, pos, hit - pos);
        out.append(to);
        pos = hit + from.size();
        ++count;
    }
    // Without a hit m_s stays untouched; otherwise the tail after the last hit is still to be
    // copied.
    if (count) {
        out.append(m_s, pos, StdString::npos);
        m_s = std::move(out);
    }
    return count;
}

template <class CharT>
int CStringT<CharT>::Remove(CharT ch)
{
    const auto before = m_s.size();
    // std::erase removes every occurrence; the difference in size is the count returned.
    std::erase(m_s, ch);
    return static_cast<int>(before - m_s.size());
}

template <class CharT>
int CStringT<CharT>::Insert(int index, CharT ch)
{
    // A negative index inserts at the front and one past the end appends. The result is the new
    // length.
    index = std::clamp(index, 0, GetLength());
    m_s.insert(static_cast<std::size_t>(index), 1, ch);
    return GetLength();
}

template <class CharT>
int CStringT<CharT>::Insert(int index, PCXSTR text)
{
    index = std::clamp(index, 0, GetLength());
    if (text) m_s.insert(static_cast<std::size_t>(index), text);
    return GetLength();
}

template <class CharT>
int CStringT<CharT>::Delete(int index, int count)
{
    // Moving a negative index to 0 does not shorten count: Delete(-2, 3) removes the first three
    // units.
    if (index < 0) index = 0;
    if (count > 0 && index < GetLength()) {
        // Compares with what is left instead of adding index and count, which could overflow int.
        const int n = std::min(count, GetLength() - index);
        m_s.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(n));
    }
    return GetLength();
}

template <class CharT>
CStringT<CharT>& CStringT<CharT>::Trim()
{
    // The result does not depend on the order, but trimming the right end first leaves TrimLeft
    // fewer units to move.
    return TrimRight().TrimLeft();
}

template <class CharT>
CStringT<CharT>& CStringT<CharT>::Trim(CharT ch)
{
    return TrimRight(ch).TrimLeft(ch);
}

template <class CharT>
CStringT<CharT>& CStringT<CharT>::Trim(PCXSTR chars)
{
    return TrimRight(chars).TrimLeft(chars);
}

template <class CharT>
CStringT<CharT>& CStringT<CharT>::TrimLeft()
{
    std::size_t n = 0;
    while (n < m_s.size() && IsSpace(m_s[n])) ++n;
    // Counting first and erasing once moves the remaining text a single time.
    m_s.erase(0, n);
    return *this;
}

template <class CharT>
CStringT<CharT>& CStringT<CharT>::TrimLeft(CharT ch)
{
    std::size_t n = 0;
    while (n < m_s.size() && m_s[n] == ch) ++n;
    m_s.erase(0, n);
    return *this;
}

template <class CharT>
CStringT<CharT>& CStringT<CharT>::TrimLeft(PCXSTR chars)
{
    // Null or empty chars give an empty set, so nothing is trimmed.
    const auto set = ViewOf(chars);
    std::size_t n = 0;
    while (n < m_s.size() && InSet(m_s[n], set)) ++n;
    m_s.erase(0, n);
    return *this;
}

template <class CharT>
CStringT<CharT>& CStringT<CharT>::TrimRight()
{
    std::size_t n = m_s.size();
    while (n > 0 && IsSpace(m_s[n - 1])) --n;
    m_s.resize(n);
    return *this;
}

template <class CharT>
CStringT<CharT>& CStringT<CharT>::TrimRight(CharT ch)
{
    std::size_t n = m_s.size();
    while (n > 0 && m_s[n - 1] == ch) --n;
    m_s.resize(n);
    return *this;
}

template <class CharT>
CStringT<CharT>& CStringT<CharT>::TrimRight(PCXSTR chars)
{
    const auto set = ViewOf(chars);
    std::size_t n = m_s.size();
    while (n > 0 && InSet(m_s[n - 1], set)) --n;
    m_s.resize(n);
    return *this;
}

template <class CharT>
CStringT<CharT>& CStringT<CharT>::MakeUpper()
{
    // Maps unit by unit, so the length never changes.
    for (auto& c : m_s) c = ToUpper(c);
    return *this;
}

template <class CharT>
CStringT<CharT>& CStringT<CharT>::MakeLower()
{
    for (auto& c : m_s) c = ToLower(c);
    return *this;
}

template <class CharT>
CStringT<CharT>& CStringT<CharT>::MakeReverse()
{
    std::reverse(m_s.begin(), m_s.end());
    return *this;
}

template <class CharT>
CStringT<CharT> CStringT<CharT>::Left(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CStringT(m_s.substr(0, static_cast<std::size_t>(count)));
}

template <class CharT>
CStringT<CharT> CStringT<CharT>::Mid(int first) const
{
    // The whole length is always enough as count; the other overload clamps it to what remains.
    return Mid(first, GetLength());
}

template <class CharT>
CStringT<CharT> CStringT<CharT>::Mid(int first, int count) const
{
    // first must be clamped before count, whose limit depends on it. Mid(3, 10) on "hello" keeps
    // first at 3, cuts count to 2 and returns "lo".
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CStringT(m_s.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

template <class CharT>
CStringT<CharT> CStringT<CharT>::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    // count is at most the length, so the subtraction cannot wrap: Right(2) on "hello" starts at
    // 3.
    return CStringT(m_s.substr(m_s.size() - static_cast<std::size_t>(count)));
}

template <class CharT>
CStringT<CharT> CStringT<CharT>::SpanIncluding(PCXSTR chars) const
{
    // With null or empty chars no unit is in the set and the result is empty.
    const auto set = ViewOf(chars);
    std::size_t n = 0;
    while (n < m_s.size() && InSet(m_s[n], set)) ++n;
    return Left(static_cast<int>(n));
}

template <class CharT>
CStringT<CharT> CStringT<CharT>::SpanExcluding(PCXSTR chars) const
{
    // With null or empty chars nothing stops the scan and the result is the whole string.
    const auto set = ViewOf(chars);
    std::size_t n = 0;
    while (n < m_s.size() && !InSet(m_s[n], set)) ++n;
    return Left(static_cast<int>(n));
}

// Returns the next token and moves start past it; the caller passes the same variable until it
// becomes -1. Leading delimiters are skipped, so tokens are never empty. On "a,,b" with ",", start
// 0 gives "a" and start 2; the next call skips to 3, gives "b" and sets start to 5; the third
// finds 5 beyond the length and returns an empty string with -1.
template <class CharT>
CStringT<CharT> CStringT<CharT>::Tokenize(PCXSTR delimiters, int& start) const
{
    const auto set = ViewOf(delimiters);
    if (start >= 0 && start < GetLength()) {
        if (set.empty()) {
            // No delimiters: the rest is one token; the next call ends the walk.
            CStringT rest = Mid(start);
            start = GetLength();
            return rest;
        }
        auto pos = static_cast<std::size_t>(start);
        while (pos < m_s.size() && InSet(m_s[pos], set)) ++pos;
        if (pos < m_s.size()) {
            std::size_t end = pos;
            while (end < m_s.size() && !InSet(m_s[end], set)) ++end;
            // Steps over the delimiter that ended the token; after the last token this may lie one
            // past the length, which the range test above accepts as the end.
            start = static_cast<int>(end) + 1;
            return CStringT(m_s.substr(pos, end - pos));
        }
    }
    // Also reached when only delimiters were left. A start of -1 fails the range test, so further
    // calls keep returning this end state.
    start = -1;
    return CStringT();
}

// The member bodies live here and not in a header, so these two instantiations provide the code
// other source files link to; another character type would need its own line.
template class CStringT<char>;
template class CStringT<wchar_t>;
