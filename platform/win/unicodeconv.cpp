#include "win/unicodeconv.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <locale.h>
#include <wctype.h>

namespace unicode {
namespace {

bool IsScalar(char32_t cp) { return cp < 0xD800 || (cp > 0xDFFF && cp <= 0x10FFFF); }

// Decodes one UTF-8 sequence at `pos`; on a malformed sequence returns U+FFFD and consumes one byte.
char32_t DecodeUtf8(std::string_view s, std::size_t& pos)
{
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        if (pos + k >= s.size()) {
            ++pos;
            return kReplacement;
        }
        const auto b = static_cast<unsigned char>(s[pos + k]);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || !IsScalar(cp)) {
        ++pos;
        return kReplacement;
    }
    pos += extra + 1;
    return cp;
}

// The most bytes one character takes in the encodings converted here (UTF-8 and CP949).
constexpr std::size_t kMaxCharBytes = 4;

// How many bytes of `in` (which starts with bytes that convert to no character) the mark of one
// bad character stands for.
using BadLength = std::size_t (*)(std::string_view in);

// CP949: a lead byte whose trail byte is missing or plain ASCII is bad alone (the ASCII byte is
// read again); a lead byte with a trail byte of the upper half that makes no character is bad
// together with it (as the web's EUC-KR decoder counts); any other byte is bad alone.
std::size_t BadCp949Length(std::string_view in)
{
    const auto lead = static_cast<unsigned char>(in[0]);
    if (lead < 0x81 || lead > 0xFE || in.size() < 2) return 1;
    return static_cast<unsigned char>(in[1]) < 0x80 ? 1 : 2;
}

// UTF-8: a well-formed character the target cannot hold is bad whole; a malformed sequence is
// bad one byte at a time (as Utf8ToWide counts).
std::size_t BadUtf8Length(std::string_view in)
{
    std::size_t pos = 0;
    const char32_t cp = DecodeUtf8(in, pos);
    if (cp == kReplacement && !(pos == 3 && in.substr(0, 3) == "\xEF\xBF\xBD")) return 1;
    return pos;
}

// The whole text in one pass; false (and `out` left partial) at the first bytes that do not
// convert.
bool IconvWhole(iconv_t cd, std::string_view in, std::string& out)
{
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char buf[1024];
    for (;;) {
        char* outPtr = buf;
        std::size_t outLeft = sizeof buf;
        // After the input, a last call with no input ends any shift state.
        const std::size_t r = inLeft > 0 ? iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft)
                                         : iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
        out.append(buf, static_cast<std::size_t>(outPtr - buf));
        if (r != static_cast<std::size_t>(-1)) {
            if (inLeft == 0 && outPtr == buf) return true;
            continue;
        }
        // A full buffer that took something is emptied and the call repeated.
        if (errno != E2BIG || outPtr == buf) return false;
    }
}

// Converts the one character at the start of `in`, appending it to `out`: the bytes it took, or
// 0 when the bytes there make no character. Each call starts afresh, so no decoder state (nor a
// decoder that consumes bad bytes before it fails) carries over.
std::size_t IconvOne(iconv_t cd, std::string_view in, std::string& out)
{
    const std::size_t most = std::min(in.size(), kMaxCharBytes);
    for (std::size_t length = 1; length <= most; ++length) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = length;
        char buf[64];
        char* outPtr = buf;
        std::size_t outLeft = sizeof buf;
        const std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        if (r != static_cast<std::size_t>(-1) && inLeft == 0 &&
            iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) {
            out.append(buf, static_cast<std::size_t>(outPtr - buf));
            return length;
        }
        // Only a character cut short may take one more byte.
        if (r != static_cast<std::size_t>(-1) || errno != EINVAL) return 0;
    }
    return 0;
}

// Converts `in` with iconv from `from` to `to`. Text that converts cleanly takes one pass;
// otherwise the text is converted a character at a time, and each bad character (as
// `badLength` counts its bytes) becomes `bad`. Every step moves on by at least one byte and never
// past the end, whatever the decoder reports.
std::string Iconv(std::string_view in, const char* to, const char* from, const char* bad, BadLength badLength,
                  bool* ok)
{
    std::string out;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        if (ok) *ok = false;
        return out;
    }
    out.reserve(in.size() * 2 + 8);
    bool allOk = IconvWhole(cd, in, out);
    if (!allOk) {
        out.clear();
        for (std::size_t pos = 0; pos < in.size();) {
            const std::string_view rest = in.substr(pos);
            std::size_t used = IconvOne(cd, rest, out);
            if (used == 0) {
                out += bad;
                used = std::clamp<std::size_t>(badLength(rest), 1, rest.size());
            }
            pos += used;
        }
    }
    iconv_close(cd);
    if (ok) *ok = allOk;
    return out;
}

} // namespace

void AppendUtf8(std::string& out, char32_t cp)
{
    if (!IsScalar(cp)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::wstring Utf8ToWide(std::string_view utf8)
{
    std::wstring out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) out += static_cast<wchar_t>(DecodeUtf8(utf8, pos));
    return out;
}

std::string WideToUtf8(std::wstring_view wide)
{
    std::string out;
    out.reserve(wide.size());
    for (wchar_t c : wide) AppendUtf8(out, static_cast<char32_t>(c));
    return out;
}

std::u16string WideToUtf16(std::wstring_view wide)
{
    std::u16string out;
    out.reserve(wide.size());
    for (wchar_t wc : wide) {
        auto cp = static_cast<char32_t>(wc);
        if (cp > 0x10FFFF) cp = kReplacement;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp); // lone surrogates pass through unchanged
        }
    }
    return out;
}

std::wstring Utf16ToWide(std::u16string_view utf16)
{
    std::wstring out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
                                (static_cast<char32_t>(utf16[i + 1]) - 0xDC00);
            out += static_cast<wchar_t>(cp);
            ++i;
        } else {
            out += static_cast<wchar_t>(u);
        }
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8) { return WideToUtf16(Utf8ToWide(utf8)); }

std::string Utf16ToUtf8(std::u16string_view utf16) { return WideToUtf8(Utf16ToWide(utf16)); }

bool IsValidUtf8(std::string_view bytes)
{
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t before = pos;
        const char32_t cp = DecodeUtf8(bytes, pos);
        if (cp == kReplacement && !(pos - before == 3 && bytes.substr(before, 3) == "\xEF\xBF\xBD"))
            return false;
    }
    return true;
}

namespace {
// Character classes of Unicode, independent of the process locale.
locale_t UnicodeLocale()
{
    static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return loc;
}
} // namespace

char32_t ToLower(char32_t cp)
{
    if (cp < 0x80) return cp >= 'A' && cp <= 'Z' ? cp - 'A' + 'a' : cp;
    if (const locale_t loc = UnicodeLocale(); loc && cp <= 0x10FFFF)
        return static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), loc));
    return cp;
}

char32_t ToUpper(char32_t cp)
{
    if (cp < 0x80) return cp >= 'a' && cp <= 'z' ? cp - 'a' + 'A' : cp;
    if (const locale_t loc = UnicodeLocale(); loc && cp <= 0x10FFFF)
        return static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), loc));
    return cp;
}

bool IsAlpha(char32_t cp)
{
    if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
    if (const locale_t loc = UnicodeLocale(); loc && cp <= 0x10FFFF)
        return iswalpha_l(static_cast<wint_t>(cp), loc) != 0;
    return false;
}

bool EqualNoCaseUtf8(std::string_view a, std::string_view b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (ToLower(DecodeUtf8(a, i)) != ToLower(DecodeUtf8(b, j))) return false;
    }
    return i == a.size() && j == b.size();
}

std::string Cp949ToUtf8(std::string_view cp949, bool* ok)
{
    return Iconv(cp949, "UTF-8", "CP949", "\xEF\xBF\xBD", &BadCp949Length, ok);
}

std::string Utf8ToCp949(std::string_view utf8, bool* ok)
{
    return Iconv(utf8, "CP949", "UTF-8", "?", &BadUtf8Length, ok);
}

} // namespace unicode
