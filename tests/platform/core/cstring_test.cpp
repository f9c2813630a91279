/*
 * Pins the behaviour of the narrow and wide string classes: conversion, access, searching,
 * editing, comparison and formatting. Narrow text is UTF-8 and lengths count code units, so the
 * same text has different lengths in the two classes. Positions and counts out of range are
 * clamped or answered with a neutral value rather than failing. Formatting has two routes: Format
 * sees the real type of its arguments, while FormatV gets a C argument list and must trust the
 * format text.
 */
#include "mfc/cstring.h"
#include "platform/core/cstring_print.h"

#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <string>
#include <unordered_set>

namespace {
const char* const kKoreanUtf8 = "\xED\x95\x9C\xEA\xB8\x80 \xEB\xAA\xA8\xEB\x8D\xB8"; // "한글 모델"
const wchar_t* const kKoreanWide = L"\uD55C\uAE00 \uBAA8\uB378";
} // namespace

TEST(CString, ConstructionAndConversion)
{
    CStringW w(kKoreanUtf8);
    EXPECT_EQ(w.GetLength(), 5);
    EXPECT_EQ(w, kKoreanWide);
    CStringA a(w);
    // Four Hangul characters of three bytes each plus a space make 13 bytes, against 5 wide
    // characters.
    EXPECT_EQ(a.GetLength(), 13);
    EXPECT_STREQ(a, kKoreanUtf8);
    CStringA back = CStringW(CStringA(kKoreanWide));
    EXPECT_EQ(back, kKoreanUtf8);
    // Beyond the basic plane: one wchar_t, four UTF-8 bytes.
    CStringW emoji("\xF0\x9F\x98\x80");
    // Holds where wchar_t has 32 bits; with 16 bits the character would be a surrogate pair of
    // length 2.
    ASSERT_EQ(emoji.GetLength(), 1);
    EXPECT_EQ(emoji[0], static_cast<wchar_t>(0x1F600));
    // Malformed UTF-8 is replaced, not dropped.
    CStringW bad("a\xFF" "b\xC3");
    // FF cannot occur in UTF-8, and C3 starts a two-byte sequence that the end of the text cuts
    // off. Each becomes one U+FFFD.
    EXPECT_EQ(bad, L"a\uFFFDb\uFFFD");
    // A null pointer makes an empty string; the cast picks the pointer constructor.
    EXPECT_EQ(CStringA(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(CStringA('x', 3), "xxx");
    EXPECT_EQ(CStringA("abcdef", 3), "abc");
    CStringW assigned;
    assigned = "narrow";
    EXPECT_EQ(assigned, L"narrow");
}

TEST(CString, AccessOutOfRangeIsHarmless)
{
    CStringA s("abc");
    EXPECT_EQ(s.GetAt(1), 'b');
    EXPECT_EQ(s[2], 'c');
    // An unsigned index must compile too, without ambiguity between [] and the conversion to a
    // pointer.
    EXPECT_EQ(s[std::size_t{2}], 'c');
    // The index equal to the length reads the terminator, and a negative index gives the same
    // value.
    EXPECT_EQ(s.GetAt(3), '\0');
    EXPECT_EQ(s.GetAt(-1), '\0');
    EXPECT_EQ(s[-5], '\0');
    s.SetAt(0, 'X');
    // A write past the end is dropped; the string does not grow.
    s.SetAt(10, 'Y');
    EXPECT_EQ(s, "Xbc");
    EXPECT_FALSE(s.IsEmpty());
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
    // Even an emptied string converts to a pointer that can be read, not to null.
    const char* p = s;
    EXPECT_STREQ(p, "");
}

TEST(CString, Buffers)
{
    CStringW s;
    wchar_t* buf = s.GetBuffer(10);
    wcscpy(buf, L"hello");
    // Without an argument the length is measured up to the first NUL, which wcscpy put after 5
    // characters.
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 5);
    EXPECT_EQ(s, L"hello");
    // The length is 3 at once and "hel" is kept, so changing index 2 gives "hey".
    buf = s.GetBufferSetLength(3);
    EXPECT_EQ(s.GetLength(), 3);
    buf[2] = L'y';
    s.ReleaseBuffer(3);
    EXPECT_EQ(s, L"hey");
    s.GetBuffer(2);
    // A given length wins over measuring: "hey" is cut to its first character.
    s.ReleaseBuffer(1);
    EXPECT_EQ(s, L"h");
    // A negative length counts as 0.
    s.GetBufferSetLength(-4);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, FindFamily)
{
    const CStringA s("C:\\dir\\file.name.ext");
    // In the text the backslashes stand at 2 and 6, the dots at 11 and 16, "ext" at 17. An empty
    // pattern is found at the start position itself; a start below 0 or past the end finds
    // nothing.
    struct Case {
        const char* what;
        int start;
        int expected;
    } subs[] = {{"\\", 0, 2}, {"\\", 3, 6}, {".", 0, 11}, {"ext", 0, 17}, {"zz", 0, -1},
                {"", 0, 0},   {"", 5, 5},   {"C", 1, -1}, {"\\", 100, -1}, {"\\", -1, -1}};
    for (const auto& c : subs) EXPECT_EQ(s.Find(c.what, c.start), c.expected) << c.what << " @" << c.start;
    EXPECT_EQ(s.Find('.'), 11);
    EXPECT_EQ(s.Find('.', 12), 16);
    EXPECT_EQ(s.Find('q'), -1);
    EXPECT_EQ(s.Find('C', s.GetLength()), -1);
    EXPECT_EQ(s.ReverseFind('\\'), 6);
    EXPECT_EQ(s.ReverseFind('.'), 16);
    EXPECT_EQ(s.ReverseFind('#'), -1);
    // The earliest hit in the text counts, not the order in the set: the backslash at 2 beats the
    // dot at 11.
    EXPECT_EQ(s.FindOneOf(".\\"), 2);
    EXPECT_EQ(s.FindOneOf("#@"), -1);
    EXPECT_EQ(s.FindOneOf(""), -1);
    // The position counts wide characters: two Hangul and a space come before it.
    EXPECT_EQ(CStringW(kKoreanWide).Find(L'\uBAA8'), 3);
}

TEST(CString, LeftMidRightClamp)
{
    const CStringA s("abcdef");
    // A negative first becomes 0 and the count stays whole, so (-3, 2) gives "ab" and not nothing.
    // A count of 0x7FFFFFFF from 1 must be clipped without computing first + count, which would
    // overflow an int.
    struct Case {
        int first, count;
        const char* mid;
    } mids[] = {{0, 3, "abc"},  {2, 2, "cd"}, {4, 10, "ef"},  {6, 1, ""},  {10, 2, ""},
                {-3, 2, "ab"},  {1, -1, ""},  {0, 0, ""},     {5, 1, "f"}, {1, 0x7FFFFFFF, "bcdef"}};
    for (const auto& c : mids) EXPECT_EQ(s.Mid(c.first, c.count), c.mid) << c.first << "," << c.count;
    EXPECT_EQ(s.Mid(3), "def");
    EXPECT_EQ(s.Mid(7), "");
    EXPECT_EQ(s.Mid(-1), "abcdef");
    EXPECT_EQ(s.Left(2), "ab");
    EXPECT_EQ(s.Left(20), "abcdef");
    // Negative counts act as 0 in Left and Right.
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.Right(2), "ef");
    EXPECT_EQ(s.Right(20), "abcdef");
    EXPECT_EQ(s.Right(-2), "");
}

TEST(CString, ChangingInPlace)
{
    CStringA s("a.b.c");
    EXPECT_EQ(s.Replace('.', '/'), 2);
    EXPECT_EQ(s, "a/b/c");
    EXPECT_EQ(s.Replace("/", "::"), 2);
    EXPECT_EQ(s, "a::b::c");
    // An empty pattern matches nowhere; otherwise the replacing would find no end.
    EXPECT_EQ(s.Replace("", "x"), 0);
    // A null replacement acts as an empty one and deletes the matches.
    EXPECT_EQ(s.Replace("::", nullptr), 2);
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(s.Replace("aa", "b"), 0);
    CStringA r("aaa");
    EXPECT_EQ(r.Replace("aa", "a"), 1); // non-overlapping, left to right
    // The replaced "a" and the leftover "a" are not scanned again, or the result would shrink to
    // "a".
    EXPECT_EQ(r, "aa");

    CStringA t("banana");
    EXPECT_EQ(t.Remove('a'), 3);
    EXPECT_EQ(t, "bnn");
    // Insert returns the new length. Position 100 is clamped to the end and -4 to the start, so
    // "bnn" grows to "bXnn", "bXnnEND" and "<bXnnEND".
    EXPECT_EQ(t.Insert(1, 'X'), 4);
    EXPECT_EQ(t.Insert(100, "END"), 7);
    EXPECT_EQ(t.Insert(-4, "<"), 8);
    EXPECT_EQ(t, "<bXnnEND");
    // Delete returns the length that is left: 8 - 2 = 6.
    EXPECT_EQ(t.Delete(1, 2), 6);
    EXPECT_EQ(t, "<nnEND");
    // 100 is clipped to the two characters from index 4, leaving "<nnE".
    EXPECT_EQ(t.Delete(4, 100), 4);
    EXPECT_EQ(t.Delete(10), 4);
    // A negative index acts as 0, so the "<" goes.
    EXPECT_EQ(t.Delete(-1, 1), 3);
    EXPECT_EQ(t, "nnE");
    EXPECT_EQ(CStringA("abc").MakeReverse(), "cba");
}

TEST(CString, Trim)
{
    // The last row shows that the wide class takes U+3000 and U+00A0 for white space as well.
    struct Case {
        const wchar_t* in;
        const wchar_t* both;
        const wchar_t* left;
        const wchar_t* right;
    } cases[] = {
        {L"  a b \t\r\n", L"a b", L"a b \t\r\n", L"  a b"},
        {L"", L"", L"", L""},
        {L" \t ", L"", L"", L""},
        {L"\u3000\uD55C\u00A0", L"\uD55C", L"\uD55C\u00A0", L"\u3000\uD55C"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CStringW(c.in).Trim(), c.both);
        EXPECT_EQ(CStringW(c.in).TrimLeft(), c.left);
        EXPECT_EQ(CStringW(c.in).TrimRight(), c.right);
    }
    EXPECT_EQ(CStringA("xxaxx").Trim('x'), "a");
    // The argument is a set of characters, so their order does not matter; trimming stops at the
    // first character outside the set.
    EXPECT_EQ(CStringA("-+a+-").TrimLeft("+-"), "a+-");
    EXPECT_EQ(CStringA("-+a+-").TrimRight("+-"), "-+a");
    // UTF-8 bytes are never taken for white space.
    EXPECT_EQ(CStringA(" \xC2\xA0 ").Trim(), "\xC2\xA0");
}

TEST(CString, SpanAndTokenize)
{
    // SpanIncluding ends at the first character outside the set, SpanExcluding at the first one
    // inside it. When none ends the span, the whole text comes back.
    EXPECT_EQ(CStringA("123abc").SpanIncluding("0123456789"), "123");
    EXPECT_EQ(CStringA("abc").SpanIncluding("0123456789"), "");
    EXPECT_EQ(CStringA("key=value").SpanExcluding("=;"), "key");
    EXPECT_EQ(CStringA("novalue").SpanExcluding("=;"), "novalue");

    struct Case {
        const wchar_t* line;
        std::vector<std::wstring> tokens;
    } cases[] = {
        {L"1 l line", {L"1", L"l", L"line"}},
        {L"  \t2\t\t co   copy  ", {L"2", L"co", L"copy"}},
        {L"", {}},
        {L" \t ", {}},
        {L"one", {L"one"}},
    };
    for (const auto& c : cases) {
        const CStringW line(c.line);
        std::vector<std::wstring> got;
        int pos = 0;
        // A run of delimiters counts as one, so no empty tokens come out. pos turns to -1 on the
        // call that finds no token, not on the last token; ending earlier would lose "line" in the
        // first case.
        for (CStringW tok = line.Tokenize(L" \t", pos); pos != -1; tok = line.Tokenize(L" \t", pos))
            got.emplace_back(tok.GetString());
        EXPECT_EQ(got, c.tokens) << CStringA(c.line).GetString();
        EXPECT_EQ(pos, -1);
    }
    // No delimiters: the rest is one token, then the walk ends.
    const CStringA s("abc def");
    int pos = 4;
    EXPECT_EQ(s.Tokenize("", pos), "def");
    EXPECT_EQ(s.Tokenize("", pos), "");
    EXPECT_EQ(pos, -1);
    // A negative start ends the walk at once, so calling again after the end does no harm.
    pos = -3;
    EXPECT_EQ(s.Tokenize(" ", pos), "");
    EXPECT_EQ(pos, -1);
}

TEST(CString, CaseAndComparison)
{
    EXPECT_EQ(CStringA("MiXed 1").MakeUpper(), "MIXED 1");
    EXPECT_EQ(CStringA("MiXed \xC3\x89").MakeLower(), "mixed \xC3\x89"); // bytes >= 0x80 untouched
    // Wide case mapping reaches beyond ASCII, to accented Latin and Greek; Hangul has no case and
    // stays as it is.
    EXPECT_EQ(CStringW(L"\u00C9t\u00C9 \u0394").MakeLower(), L"\u00E9t\u00E9 \u03B4");
    EXPECT_EQ(CStringW(L"\uD55C\uAE00 abc").MakeUpper(), L"\uD55C\uAE00 ABC");

    // Results are exactly -1, 0 or 1, and both classes must agree. "_" (5F) against "A" (41) shows
    // how case is ignored: plain comparison gives 1, but folding to "a" (61) gives -1, so letters
    // are folded to lower case.
    struct Case {
        const char* a;
        const char* b;
        int cmp;
        int nocase;
    } cases[] = {
        {"ByLayer", "BYLAYER", 1, 0},  {"abc", "abd", -1, -1},     {"", "", 0, 0},  {"a", "", 1, 1},
        {"MODEL_SPACE", "model_space", -1, 0}, {"_", "A", 1, -1},  {"10", "2", -1, -1},
        {"\xED\x95\x9C", "a", 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CStringA(c.a).Compare(c.b), c.cmp) << c.a << " vs " << c.b;
        EXPECT_EQ(CStringA(c.a).CompareNoCase(c.b), c.nocase) << c.a << " vs " << c.b;
        EXPECT_EQ(CStringW(c.a).Compare(CStringW(c.b)), c.cmp) << c.a << " vs " << c.b;
        EXPECT_EQ(CStringW(c.a).CompareNoCase(CStringW(c.b)), c.nocase) << c.a << " vs " << c.b;
    }
    EXPECT_EQ(CStringW(L"\u00C9T\u00C9").CompareNoCase(L"\u00E9t\u00E9"), 0);

    // Ordering by code unit: "0" < "1" < "10" < "2" < "256" < "3", "A" < "a".
    std::map<CStringW, int> m;
    for (const wchar_t* k : {L"3", L"256", L"2", L"10", L"1", L"0", L"a", L"A"}) m[k] = 0;
    std::vector<std::wstring> order;
    for (const auto& [k, v] : m) order.emplace_back(k.GetString());
    EXPECT_EQ(order, (std::vector<std::wstring>{L"0", L"1", L"10", L"2", L"256", L"3", L"A", L"a"}));

    EXPECT_TRUE(CStringA("a") < CStringA("b"));
    EXPECT_TRUE(CStringA("b") > "a");
    EXPECT_TRUE("a" == CStringA("a"));
    EXPECT_TRUE(CStringA("a") != "b");
    EXPECT_TRUE(CStringW(L"x") == "x");
    EXPECT_TRUE(CStringA("\xC3\xA9") > CStringA("z")); // bytes compare unsigned

    // Equal texts must hash alike, so the second "x" falls onto the first.
    std::unordered_set<CStringA> set{CStringA("x"), CStringA("y"), CStringA("x")};
    EXPECT_EQ(set.size(), 2u);
}

TEST(CString, Concatenation)
{
    CStringW a(L"ab");
    CStringW b = a + L"cd" + L'e' + CStringW(L"f");
    EXPECT_EQ(b, L"abcdef");
    // Also shows that the chain above left its first operand unchanged.
    EXPECT_EQ(L"<" + a, L"<ab");
    EXPECT_EQ(L'>' + a, L">ab");
    a += L"c";
    a += L'd';
    a += "e";
    a += CStringW(L"f");
    EXPECT_EQ(a, L"abcdef");
    CStringA s;
    s.Append("xyz", 2);
    // The count covers three characters, but the copy stops at the NUL, so "r" is not appended.
    s.Append("q\0r", 3);
    s.AppendChar('!');
    EXPECT_EQ(s, "xyq!");
}

TEST(CStringFormat, NarrowTable)
{
    struct Case {
        CStringA got;
        const char* expected;
    };
    // The arguments keep their types on the way to Format, which is why a CStringA, a std::string
    // or a wide text can be given to %s.
    auto F = [](const char* fmt, auto... args) {
        CStringA s;
        s.Format(fmt, args...);
        return s;
    };
    // Some rows worked out: %hd keeps 16 bits, 70000 - 65536 = 4464; 1 << 40 is 1099511627776;
    // each * takes a width or precision from the arguments before the value. With %.2s the
    // three-byte character does not fit in two bytes and is left out whole. %n takes its argument
    // but writes neither text nor memory, so the null pointer is harmless and 9 goes to %d.
    const Case cases[] = {
        {F("%d", 42), "42"},
        {F("%5d|%-5d|%05d", 7, 7, 7), "    7|7    |00007"},
        {F("%u", -1), "4294967295"},
        {F("*S%u", 12u), "*S12"},
        {F("%x %X %o", 255, 255, 8), "ff FF 10"},
        {F("%.6f, %.6f", 1.5, -2.25), "1.500000, -2.250000"},
        {F("%.2f mm", 12.345), "12.35 mm"},
        {F("%g %e", 0.5, 1000.0), "0.5 1.000000e+03"},
        {F("%s\\%s", "dir", "file"), "dir\\file"},
        {F("%s", CStringA("obj")), "obj"},
        {F("%s", std::string("std")), "std"},
        {F("%s", L"wide"), "wide"},
        {F("%S", L"\uD55C"), "\xED\x95\x9C"},
        {F("%ls", kKoreanWide), kKoreanUtf8},
        {F("%.3s|%5s|%-5s|", "abcdef", "ab", "ab"), "abc|   ab|ab   |"},
        {F("%.2s", "\xED\x95\x9C"), ""}, // a precision never splits a UTF-8 character
        {F("%s", static_cast<const char*>(nullptr)), "(null)"},
        {F("%c%c", 'A', L'\uD55C'), "A\xED\x95\x9C"},
        {F("%I64d %lld %ld", static_cast<long long>(1) << 40, -5LL, 7L), "1099511627776 -5 7"},
        {F("%*d|%-*d|%.*f", 4, 1, 3, 2, 1, 3.14159), "   1|2  |3.1"},
        {F("100%%"), "100%"},
        {F("%d %d", 1), "1 "},          // a missing argument prints nothing
        {F("%q%d", 5), "%q5"},           // an unknown conversion stays as written
        {F("end%"), "end%"},
        {F("%hd", 70000), "4464"},
        {F("%d", 2.9), "2"},             // a double for %d is converted, not misread
        {F("%f", 2), "2.000000"},
        {F("%+d % d", 3, 3), "+3  3"},
        {F("%n%d", static_cast<int*>(nullptr), 9), "9"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
    CStringA s("keep");
    // AppendFormat keeps the text that is there, where Format replaces it.
    s.AppendFormat(" %d", 2);
    EXPECT_EQ(s, "keep 2");
}

TEST(CStringFormat, WideTable)
{
    auto F = [](const wchar_t* fmt, auto... args) {
        CStringW s;
        s.Format(fmt, args...);
        return s;
    };
    EXPECT_EQ(F(L"Change %s", L"\uB808\uC774\uC5B4"), L"Change \uB808\uC774\uC5B4");
    EXPECT_EQ(F(L"Block Saved as '%s'", CStringW(L"B1")), L"Block Saved as 'B1'");
    // %S means the other kind, here narrow, while in the narrow table it takes wide text; %hs is
    // narrow.
    EXPECT_EQ(F(L"%S and %hs", "narrow", kKoreanUtf8), CStringW(L"narrow and ") + kKoreanWide);
    EXPECT_EQ(F(L"%s", "utf8 \xED\x95\x9C"), L"utf8 \uD55C"); // the other kind is converted
    EXPECT_EQ(F(L"%.6f < %.6f", 0.1, 0.2), L"0.100000 < 0.200000");
    EXPECT_EQ(F(L"%c|%C", L'\uD55C', 'a'), L"\uD55C|a");
    // Precision comes before width: "xyz" is cut to "x", then padded to five places.
    EXPECT_EQ(F(L"%5.1s|", L"xyz"), L"    x|");
    EXPECT_EQ(F(L"%s", static_cast<const wchar_t*>(nullptr)), L"(null)");
    EXPECT_EQ(F(L"%d items", 3), L"3 items");
}

namespace {
// Hands a C argument list to FormatV. The types are lost on this route, so the arguments have to
// match the conversions and string objects cannot be passed; the list is closed before returning.
CStringW FormatViaList(const wchar_t* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    CStringW s;
    s.FormatV(fmt, ap);
    va_end(ap);
    return s;
}
// The narrow twin, for a narrow format text.
CStringA FormatViaListA(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    CStringA s;
    s.FormatV(fmt, ap);
    va_end(ap);
    return s;
}
} // namespace

TEST(CStringFormat, VariableArgumentList)
{
    // 1.005 has no exact double and lies slightly below, so two decimals give 1.00. 1 << 33 needs
    // the 64-bit %lld.
    EXPECT_EQ(FormatViaList(L"%s=%d %S %.2f %c %lld %zu", L"k", -4, "n", 1.005, L'\uAC00', 1LL << 33,
                            static_cast<std::size_t>(9)),
              L"k=-4 n 1.00 \uAC00 8589934592 9");
    // 2.25 is an exact tie and goes to the even digit, 2.2, padded to five places. %p prints 16
    // hex digits without a prefix.
    EXPECT_EQ(FormatViaListA("%s|%S|%c|%5.1f|%p", "a", L"\uD55C", 'z', 2.25, reinterpret_cast<void*>(0x1234)),
              "a|\xED\x95\x9C|z|  2.2|0000000000001234");
}

TEST(CStringFormat, DecimalPointIgnoresLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the text that old points to.
    const std::string saved = old ? old : "C";
    // Either locale will do, since both write a decimal comma; with neither present the test could
    // prove nothing.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    CStringA s;
    s.Format("%.2f", 1.5);
    // The locale belongs to the whole process, so it is put back before the check, and later tests
    // do not inherit the comma.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(s, "1.50");
}
