/*
 * Checks text conversion between UTF-8, UTF-16, wide strings and the Korean code page, and the
 * fixed-size UTF-16 fields stored in files. The conversion tests go there and back with good text,
 * then feed malformed bytes and pin exactly how many replacement marks come out. The field tests
 * encode into a set number of units, decode again and repeat this through a memory file that can
 * run short or refuse to grow. The last test compares strings by UTF-16 code units, an order that
 * differs from wide character order.
 */
#include "win/unicodeconv.h"
#include "mfc/utf16io.h"
#include "platform/core/cstring_print.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {
// Each value is cut to one byte, so characters and numbers can stand side by side.
std::vector<BYTE> Bytes(std::initializer_list<int> values)
{
    std::vector<BYTE> out;
    for (int v : values) out.push_back(static_cast<BYTE>(v));
    return out;
}
} // namespace

TEST(Unicode, KoreanRoundTrips)
{
    const std::string utf8 = "\xEB\xA0\x88\xEC\x9D\xB4\xEC\x96\xB4 0"; // "레이어 0"
    const std::wstring wide = unicode::Utf8ToWide(utf8);
    EXPECT_EQ(wide, L"\uB808\uC774\uC5B4 0");
    EXPECT_EQ(unicode::WideToUtf8(wide), utf8);
    const std::u16string u16 = unicode::WideToUtf16(wide);
    EXPECT_EQ(u16, u"\uB808\uC774\uC5B4 0");
    EXPECT_EQ(unicode::Utf16ToWide(u16), wide);
    EXPECT_EQ(unicode::Utf16ToUtf8(unicode::Utf8ToUtf16(utf8)), utf8);
}

TEST(Unicode, SurrogatesAndBadInput)
{
    const std::wstring emoji(1, static_cast<wchar_t>(0x1F600));
    // One wide character holds the whole code point and becomes two units: 1F600 - 10000 = F600,
    // whose upper ten bits give D800 + 3D and lower ten DC00 + 200.
    EXPECT_EQ(unicode::WideToUtf16(emoji), (std::u16string{0xD83D, 0xDE00}));
    EXPECT_EQ(unicode::Utf16ToWide(std::u16string{0xD83D, 0xDE00}), emoji);
    // A lone surrogate from a file survives the wide form unchanged.
    const std::u16string lone{u'a', 0xD800, u'b', 0xDC00};
    EXPECT_EQ(unicode::WideToUtf16(unicode::Utf16ToWide(lone)), lone);
    // UTF-8 has no form for a lone surrogate, so each becomes U+FFFD (EF BF BD). Only the way
    // through wide text is lossless.
    EXPECT_EQ(unicode::WideToUtf8(unicode::Utf16ToWide(lone)), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");

    // Each byte of a malformed sequence gives its own U+FFFD: the three bytes of an encoded
    // surrogate give three marks, not one.
    struct Case {
        const char* bytes;
        std::wstring wide;
    } cases[] = {
        {"\xC0\xAF", L"\uFFFD\uFFFD"},             // overlong
        {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},   // encoded surrogate
        {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"\xE3\x81", L"\uFFFD\uFFFD"},             // truncated at the end
        {"\x80x", L"\uFFFDx"},                     // stray continuation byte
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unicode::Utf8ToWide(c.bytes), c.wide) << c.bytes;
        EXPECT_FALSE(unicode::IsValidUtf8(c.bytes));
    }
    // A properly encoded U+FFFD is valid text, so finding one does not prove that the input was
    // bad.
    EXPECT_TRUE(unicode::IsValidUtf8("plain \xEC\x9D\xB4 \xEF\xBF\xBD"));
    EXPECT_EQ(unicode::WideToUtf8(std::wstring(1, static_cast<wchar_t>(0x110000))), "\xEF\xBF\xBD");
}

TEST(Unicode, Cp949)
{
    // Starts as false, so the first conversion has to set it for the check to pass.
    bool ok = false;
    // "한글" in the Korean code page.
    EXPECT_EQ(unicode::Cp949ToUtf8("\xC7\xD1\xB1\xDB", &ok), "\xED\x95\x9C\xEA\xB8\x80");
    EXPECT_TRUE(ok);
    EXPECT_EQ(unicode::Utf8ToCp949("\xED\x95\x9C\xEA\xB8\x80", &ok), "\xC7\xD1\xB1\xDB");
    EXPECT_TRUE(ok);
    const std::string broken = unicode::Cp949ToUtf8("a\xC7", &ok); // lead byte without its trail
    EXPECT_FALSE(ok);
    EXPECT_EQ(broken.substr(0, 1), "a");
}

TEST(Unicode, Cp949BadBytesAreMarkedOnceAndNothingElseIsLost)
{
    const std::string mark = "\xEF\xBF\xBD";
    // A bad pair gives one mark for both bytes, as with C9 FF, but a trailing ASCII byte is kept:
    // C8 21 gives a mark and "!". 80 and FF lead nothing and are marked one by one.
    const struct {
        const char* name;
        std::string in;
        std::string out;
    } cases[] = {
        // The system's decoder takes A2 E8 whole before it refuses it.
        {"A2 E8 at the end", "a\xA2\xE8", "a" + mark},
        {"A2 E8 before text", "\xA2\xE8" "b", mark + "b"},
        {"A2 E8 twice", "\xA2\xE8\xA2\xE8", mark + mark},
        {"lead byte at the end", "a\xC7", "a" + mark},
        {"lead byte before ASCII", "\xC8\x21!", mark + "!!"},
        {"lead byte before a bad upper byte", "\xC9\xFF" "c", mark + "c"},
        {"no lead byte", "\x80\xFF" "d", mark + mark + "d"},
        {"good text after a bad pair", "\xA2\xE8\xC7\xD1", mark + "\xED\x95\x9C"},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message, since the bytes themselves may not be printable.
        SCOPED_TRACE(c.name);
        bool ok = true;
        EXPECT_EQ(unicode::Cp949ToUtf8(c.in, &ok), c.out);
        EXPECT_FALSE(ok);
    }
    // Toward CP949: one "?" for a character it cannot hold, one per byte of malformed UTF-8.
    bool ok = true;
    // The emoji is valid UTF-8, so its four bytes give a single "?"; the cut-off C3 at the end
    // gives another.
    EXPECT_EQ(unicode::Utf8ToCp949("x\xF0\x9F\x98\x80y\xC3", &ok), "x?y?");
    EXPECT_FALSE(ok);
    // Every lead byte with every trail byte, and alone: the result is UTF-8 whatever comes.
    for (int lead = 0x80; lead <= 0xFF; ++lead)
        for (int trail = -1; trail <= 0xFF; ++trail) {
            std::string in(1, static_cast<char>(lead));
            // -1 stands for no trail byte. With 128 lead bytes and 257 cases for each, 32896
            // inputs are tried.
            if (trail >= 0) in += static_cast<char>(trail);
            ASSERT_TRUE(unicode::IsValidUtf8(unicode::Cp949ToUtf8(in))) << lead << " " << trail;
        }
}

TEST(Utf16Fixed, ExactSizesAndPadding)
{
    // Two bytes per unit, terminator included: 81 * 2 = 162.
    EXPECT_EQ(utf16::FieldBytes(81), 162u);
    const auto field = utf16::EncodeFixed(L"0", 81);
    ASSERT_EQ(field.size(), 162u);
    EXPECT_EQ(field[0], '0');
    // Byte 1 is the high half of "0"; the rest is terminator and padding, which must be zero and
    // not leftover memory.
    for (std::size_t i = 1; i < field.size(); ++i) EXPECT_EQ(field[i], 0) << i;
    // Low byte first: D55C is stored as 5C D5, followed by two zero units.
    EXPECT_EQ(utf16::EncodeFixed(L"\uD55C", 3), Bytes({0x5C, 0xD5, 0, 0, 0, 0}));
    // A field of no units has no room even for the terminator.
    EXPECT_TRUE(utf16::EncodeFixed(L"x", 0).empty());
}

TEST(Utf16Fixed, TruncationKeepsTerminatorAndPairs)
{
    // A field of n units holds at most n - 1 units of text. With 4 units, "ab" and a surrogate
    // pair would need 4 for the text, so the whole pair is dropped; "a" and the pair need 3 and
    // fit.
    struct Case {
        std::wstring text;
        std::size_t units;
        std::wstring back;
    } cases[] = {
        {std::wstring(100, L'a'), 81, std::wstring(80, L'a')},
        {std::wstring(80, L'b'), 81, std::wstring(80, L'b')},
        {L"abc", 1, L""},
        {L"ab" + std::wstring(1, static_cast<wchar_t>(0x1F600)), 4, L"ab"}, // the pair does not fit in 3 units
        {L"a" + std::wstring(1, static_cast<wchar_t>(0x1F600)), 4, L"a" + std::wstring(1, static_cast<wchar_t>(0x1F600))},
    };
    for (const auto& c : cases) {
        const auto bytes = utf16::EncodeFixed(c.text, c.units);
        ASSERT_EQ(bytes.size(), c.units * 2);
        // The last two bytes are the last unit, which has to be zero even when the text was cut.
        EXPECT_EQ(bytes[bytes.size() - 1], 0);
        EXPECT_EQ(bytes[bytes.size() - 2], 0);
        EXPECT_EQ(utf16::DecodeFixed(bytes.data(), c.units), c.back);
    }
    EXPECT_EQ(utf16::Length(L"a" + std::wstring(1, static_cast<wchar_t>(0x1F600))), 3u);
    // This limit counts text only: 2 keeps "ab", whereas a field of 2 units would keep just "a".
    EXPECT_EQ(utf16::FitUtf16(L"abc", 2), L"ab");
}

TEST(Utf16Fixed, ReadingNeverPassesTheField)
{
    // No terminator anywhere: the last unit counts as the terminator.
    std::vector<BYTE> full;
    // Fills four units with A to D, low byte first. D sits in the last unit and is therefore lost.
    for (int i = 0; i < 4; ++i) {
        full.push_back(static_cast<BYTE>('A' + i));
        full.push_back(0);
    }
    EXPECT_EQ(utf16::DecodeFixed(full.data(), 4), L"ABC");
    // Meaningless units after the terminator are ignored.
    const auto junk = Bytes({'x', 0, 0, 0, 'y', 0, 'z', 0});
    EXPECT_EQ(utf16::DecodeFixed(junk.data(), 4), L"x");
    EXPECT_EQ(utf16::DecodeFixed(nullptr, 4), L"");

    // The reader must not touch a byte beyond the field (ASan watches the heap copy).
    auto* exact = new BYTE[6]{'p', 0, 'q', 0, 'r', 0};
    // Three units are exactly the six bytes allocated, so looking for a terminator in a fourth
    // would read past the block.
    EXPECT_EQ(utf16::DecodeFixed(exact, 3), L"pq");
    delete[] exact;
}

TEST(Utf16Fixed, ThroughFiles)
{
    CMemFile f;
    EXPECT_TRUE(utf16::WriteFixed(f, L"\uB808\uC774\uC5B4", 81));
    EXPECT_TRUE(utf16::WriteFixed(f, L"ByLayer", 81));
    // Both fields take 162 bytes, however short their text.
    EXPECT_EQ(f.Data().size(), 324u);
    f.SeekToBegin();
    CStringW a, b, c;
    // A read moves on by the whole field and not by the text length; otherwise the second name
    // would start inside the padding of the first.
    EXPECT_TRUE(utf16::ReadFixed(f, 81, a));
    EXPECT_TRUE(utf16::ReadFixed(f, 81, b));
    EXPECT_EQ(a, L"\uB808\uC774\uC5B4");
    EXPECT_EQ(b, L"ByLayer");
    EXPECT_FALSE(utf16::ReadFixed(f, 81, c)); // at the end: short read, empty text
    EXPECT_TRUE(c.IsEmpty());

    CMemFile truncated(Bytes({'h', 0, 'i', 0, '!'}));
    // Five bytes are two whole units and a half. The call fails, yet the text of the whole units
    // is kept, so a caller has to look at the result and not just at the text.
    EXPECT_FALSE(utf16::ReadFixed(truncated, 81, c));
    EXPECT_EQ(c, L"hi");

    CMemFile full;
    // The limit of 100 bytes is below the 162 a field needs, so the write has to report failure.
    full.SetWriteLimit(100);
    EXPECT_FALSE(utf16::WriteFixed(full, L"x", 81));
}

TEST(Utf16Fixed, WholeTexts)
{
    const auto bytes = utf16::EncodeLE(L"A\uD55C");
    // Unlike a field, this form has neither terminator nor padding: two characters make four
    // bytes.
    EXPECT_EQ(bytes, Bytes({'A', 0, 0x5C, 0xD5}));
    EXPECT_EQ(utf16::DecodeLE(bytes.data(), bytes.size()), L"A\uD55C");
    EXPECT_EQ(utf16::DecodeLE(bytes.data(), 3), L"A"); // an odd byte is ignored
}

TEST(Utf16Order, CodeUnitOrder)
{
    const std::wstring supplementary(1, static_cast<wchar_t>(0x10400)); // UTF-16 D801 DC00
    const std::wstring privateUse = L"\uE000";
    // In wchar_t order U+E000 comes first; in UTF-16 order the surrogate pair (D801) does.
    EXPECT_LT(CStringW(privateUse), CStringW(supplementary.c_str()));
    // D801 is below E000, so the supplementary character sorts first although its code point is
    // higher.
    EXPECT_EQ(utf16::Compare(supplementary, privateUse), -1);
    EXPECT_EQ(utf16::Compare(privateUse, supplementary), 1);
    EXPECT_EQ(utf16::Compare(L"abc", L"abc"), 0);
    EXPECT_EQ(utf16::Compare(L"ab", L"abc"), -1);
    // Case counts: B (42) is below a (61).
    EXPECT_EQ(utf16::Compare(L"B", L"a"), -1);

    std::map<CStringW, int, utf16::Less> table;
    for (const wchar_t* k : {L"3", L"256", L"2", L"10", L"1", L"0", L"a", L"A", L"\uB808"}) table[k] = 1;
    std::vector<std::wstring> order;
    for (const auto& [k, v] : table) order.emplace_back(k.GetString());
    // Digits compare as characters and not as numbers: "10" comes before "2", and "256" before
    // "3".
    EXPECT_EQ(order, (std::vector<std::wstring>{L"0", L"1", L"10", L"2", L"256", L"3", L"A", L"a", L"\uB808"}));
    EXPECT_NE(table.find(std::wstring_view(L"256")), table.end());
}
