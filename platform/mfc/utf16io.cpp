/*
 * Converts between wide text and little-endian UTF-16 bytes. Fixed-field encoding cuts the text
 * with FitUtf16, converts it and stores each unit through PutUnit; decoding joins byte pairs into
 * units before converting them back. WriteFixed and ReadFixed carry such fields to and from a
 * CFile. UnitsOf and UnitReader both treat 0x10000 to 0x10FFFF as two units, so lengths, cuts and
 * comparisons agree.
 */
#include "mfc/utf16io.h"

#include "win/unicodeconv.h"

namespace utf16 {
namespace {

// A value above 0x10FFFF counts as one unit, matching the single 0xFFFD that UnitReader gives for
// it.
std::size_t UnitsOf(wchar_t c)
{
    const auto cp = static_cast<std::uint32_t>(c);
    return cp >= 0x10000 && cp <= 0x10FFFF ? 2 : 1;
}

// Walks a wide text as UTF-16 code units.
class UnitReader {
public:
    explicit UnitReader(std::wstring_view text) : m_text(text) {}
    bool AtEnd() const { return m_index >= m_text.size(); }
    // Call only while AtEnd() is false. A pair takes two calls, and m_index moves on only after
    // the second: U+1F600 gives 0xD83D, then 0xDE00.
    char16_t Next()
    {
        const auto cp = static_cast<std::uint32_t>(m_text[m_index]);
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            if (!m_second) {
                m_second = true;
                return static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            }
            m_second = false;
            ++m_index;
            return static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
        ++m_index;
        return static_cast<char16_t>(cp > 0x10FFFF ? 0xFFFD : cp);
    }

private:
    std::wstring_view m_text;
    std::size_t m_index = 0;
    bool m_second = false;
};

void PutUnit(BYTE* out, char16_t u)
{
    out[0] = static_cast<BYTE>(u & 0xFF);
    out[1] = static_cast<BYTE>(u >> 8);
}

} // namespace

std::size_t Length(std::wstring_view text)
{
    std::size_t n = 0;
    for (wchar_t c : text) n += UnitsOf(c);
    return n;
}

std::wstring_view FitUtf16(std::wstring_view text, std::size_t maxUnits)
{
    std::size_t units = 0;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const std::size_t u = UnitsOf(text[i]);
        // With maxUnits 2, "a" followed by U+1F600 would need 3 units, so only "a" is kept.
        if (units + u > maxUnits) break;
        units += u;
    }
    return text.substr(0, i);
}

void EncodeFixed(std::wstring_view text, std::size_t units, BYTE* out)
{
    if (units == 0 || !out) return;
    const std::u16string encoded = unicode::WideToUtf16(FitUtf16(text, units - 1));
    std::size_t i = 0;
    // The second bound keeps the writes inside the field whatever length the converter returns.
    for (; i < encoded.size() && i < units - 1; ++i) PutUnit(out + 2 * i, encoded[i]);
    for (; i < units; ++i) PutUnit(out + 2 * i, 0);
}

std::vector<BYTE> EncodeFixed(std::wstring_view text, std::size_t units)
{
    std::vector<BYTE> bytes(FieldBytes(units));
    EncodeFixed(text, units, bytes.data());
    return bytes;
}

std::wstring DecodeFixed(const BYTE* bytes, std::size_t units)
{
    if (!bytes || units == 0) return {};
    std::u16string raw;
    // The last unit is never read, so a field of one unit gives empty text.
    for (std::size_t i = 0; i + 1 < units; ++i) {
        const auto u = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        if (u == 0) break;
        raw += u;
    }
    return unicode::Utf16ToWide(raw);
}

bool WriteFixed(CFile& file, std::wstring_view text, std::size_t units)
{
    const std::vector<BYTE> bytes = EncodeFixed(text, units);
    if (!bytes.empty()) file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    return !file.HasError();
}

bool ReadFixed(CFile& file, std::size_t units, CStringW& text)
{
    std::vector<BYTE> bytes(FieldBytes(units), 0);
    const UINT got = bytes.empty() ? 0 : file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    // Bytes that did not arrive stay zero, so the text ends where the data ended; half a unit
    // at the end is no text either.
    for (std::size_t i = got & ~1u; i < bytes.size(); ++i) bytes[i] = 0;
    text = CStringW(DecodeFixed(bytes.data(), units));
    // A field of zero units reads nothing and succeeds with empty text.
    return got == bytes.size();
}

std::vector<BYTE> EncodeLE(std::wstring_view text)
{
    const std::u16string encoded = unicode::WideToUtf16(text);
    std::vector<BYTE> bytes(encoded.size() * 2);
    for (std::size_t i = 0; i < encoded.size(); ++i) PutUnit(bytes.data() + 2 * i, encoded[i]);
    return bytes;
}

std::wstring DecodeLE(const BYTE* bytes, std::size_t byteCount)
{
    if (!bytes) return {};
    // Zero units are kept as text here, unlike in DecodeFixed.
    std::u16string raw(byteCount / 2, u'\0');
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return unicode::Utf16ToWide(raw);
}

int Compare(std::wstring_view a, std::wstring_view b)
{
    UnitReader ra(a), rb(b);
    // U+FFFF sorts after U+10000 here, because the latter starts with unit 0xD800.
    while (!ra.AtEnd() && !rb.AtEnd()) {
        const char16_t x = ra.Next();
        const char16_t y = rb.Next();
        if (x != y) return x < y ? -1 : 1;
    }
    // When one text is a prefix of the other, the shorter sorts first.
    if (ra.AtEnd() && rb.AtEnd()) return 0;
    return ra.AtEnd() ? -1 : 1;
}

} // namespace utf16
