/*
 * Turns the escaped strings of STEP files into UTF-8 in one pass from left to right. Plain ASCII
 * is copied, a backslash selects an escape, and unescaped high bytes are gathered into a run that
 * is converted as a whole before the next ASCII character is written, which keeps the output in
 * order. The selected ISO 8859 page and the cached search for a closing mark last for one string.
 * The functions at the end fetch attributes from the IFC reader and pass them through this
 * decoder.
 */
#include "stepstring.h"

#include <cstdint>
#include <iconv.h>

namespace {

// Surrogates and values above 0x10FFFF have no UTF-8 form and become U+FFFD, so the output stays
// valid whatever number an escape holds. Example: 0xAC00 takes the three-byte branch and gives EA
// B0 80.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Reads `n` hex digits at s[i]; false when there are fewer or one is not a hex digit.
bool ReadHex(std::string_view s, std::size_t i, std::size_t n, std::uint32_t& value)
{
    if (i + n > s.size())
        return false;
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const int d = HexValue(s[i + k]);
        if (d < 0)
            return false;
        // Callers ask for at most 8 digits, so 32 bits hold the result. The output is set only
        // after every digit has passed.
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    value = v;
    return true;
}

// Converts `bytes` from `charset` to UTF-8; false when iconv cannot convert them all.
bool Convert(const char* charset, std::string_view bytes, std::string& out)
{
    iconv_t cd = iconv_open("UTF-8", charset);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    // iconv also fails when the output buffer is too small, so there is room for four bytes, the
    // longest UTF-8 character, per input byte.
    std::string buf(bytes.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* o = buf.data();
    std::size_t outLeft = buf.size();
    const std::size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1) || inLeft != 0)
        return false;
    // Nothing is appended before the whole input has converted, so a caller can try another
    // reading without removing half a result.
    out.append(buf.data(), buf.size() - outLeft);
    return true;
}

// A strict check: stray continuation bytes, cut sequences, overlong forms, surrogates and values
// above 0x10FFFF all fail. The lead bytes C0 and C1 are left out because they could only begin
// overlong forms.
bool IsUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        for (std::size_t k = 1; k <= n; ++k) {
            if (i + k >= s.size())
                return false;
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The value must need the length used: E0 80 80 decodes to 0, which is below 0x800, and is
        // refused.
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

// Unescaped bytes of 0x80 and above: UTF-8 as they stand, else the Korean code page, else
// ISO 8859-1 byte by byte.
void AppendRawRun(std::string& out, std::string_view run)
{
    // UTF-8 must be tried first, because the same bytes can be valid in both: C3 A9 is one
    // accented letter in UTF-8 but a Hangul syllable in CP949.
    if (IsUtf8(run)) {
        out.append(run);
        return;
    }
    if (Convert("CP949", run, out))
        return;
    for (char c : run)
        AppendUtf8(out, static_cast<unsigned char>(c));
}

// The character c + 128 of ISO 8859 page `page` ('A' for part 1 .. 'I' for part 9).
void AppendPageChar(std::string& out, char page, unsigned char c)
{
    const unsigned char byte = static_cast<unsigned char>(c + 128);
    // Bytes of ISO 8859-1 equal their code points, so this page needs no iconv.
    if (page == 'A') {
        AppendUtf8(out, byte);
        return;
    }
    // Page 'E' gives 4 + 1, hence ISO-8859-5. A byte that the page leaves unassigned, or a charset
    // iconv lacks, ends as U+FFFD.
    const std::string charset = "ISO-8859-" + std::to_string(page - 'A' + 1);
    const char b = static_cast<char>(byte);
    if (!Convert(charset.c_str(), std::string_view(&b, 1), out))
        AppendUtf8(out, 0xFFFD);
}

// Finds the first "\X0\" at or after i. The last answer is kept, so a text full of openings
// without a close is searched once, not once per opening.
struct CloseFinder {
    std::string_view s;
    std::size_t from = std::string_view::npos; // where the last search started
    std::size_t found = std::string_view::npos;
    std::size_t operator()(std::size_t i)
    {
        // An answer stays right for later positions until they pass it. If a search from 10 found
        // 50, a call at 20 reuses it and one at 51 searches again; if it found nothing, no later
        // position can either.
        if (from != std::string_view::npos && from <= i && (found == std::string_view::npos || found >= i))
            return found;
        from = i;
        found = s.find("\\X0\\", i);
        return found;
    }
};

// A \X2\ or \X4\ group at s[i] ("\X2\" already matched): appends its characters and returns
// the position after "\X0\", or 0 when the group is malformed.
std::size_t DecodeGroup(std::string_view s, std::size_t i, std::size_t width, CloseFinder& findClose, std::string& out)
{
    const std::size_t close = findClose(i);
    if (close == std::string_view::npos)
        return 0; // never closed
    // Characters are collected apart from the output, so a group that proves malformed halfway
    // leaves nothing behind and the caller can write it literally.
    std::string decoded;
    std::uint32_t pendingHigh = 0;
    const std::size_t groups = (close - i) / width; // one to width-1 digits left over are ignored
    for (std::size_t g = 0; g < groups; ++g) {
        std::uint32_t v = 0;
        if (!ReadHex(s, i + g * width, width, v))
            return 0;
        // A high surrogate waits for the next unit. If another high one or an ordinary character
        // follows, the waiting one becomes U+FFFD; a low one with nothing waiting gets the same
        // from AppendUtf8.
        if (width == 4 && v >= 0xD800 && v <= 0xDBFF) {
            if (pendingHigh)
                AppendUtf8(decoded, 0xFFFD);
            pendingHigh = v;
            continue;
        }
        if (width == 4 && v >= 0xDC00 && v <= 0xDFFF && pendingHigh) {
            // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            AppendUtf8(decoded, 0x10000 + ((pendingHigh - 0xD800) << 10) + (v - 0xDC00));
            pendingHigh = 0;
            continue;
        }
        if (pendingHigh) {
            AppendUtf8(decoded, 0xFFFD);
            pendingHigh = 0;
        }
        AppendUtf8(decoded, v);
    }
    // The leftover characters add nothing to the text, but one that is not a hex digit still makes
    // the whole group malformed.
    for (std::size_t k = i + groups * width; k < close; ++k)
        if (HexValue(s[k]) < 0)
            return 0;
    if (pendingHigh)
        AppendUtf8(decoded, 0xFFFD);
    out += decoded;
    // Skips the four characters of the closing mark. The result is at least 4, which leaves 0 free
    // to mean failure.
    return close + 4;
}

} // namespace

std::string DecodeStepString(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    CloseFinder findClose{s};
    char page = 'A';
    std::size_t i = 0;
    std::size_t rawStart = std::string_view::npos; // start of a run of unescaped high bytes
    auto flushRaw = [&](std::size_t end) {
        if (rawStart != std::string_view::npos) {
            AppendRawRun(out, s.substr(rawStart, end - rawStart));
            rawStart = std::string_view::npos;
        }
    };
    while (i < s.size()) {
        const char c = s[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            if (rawStart == std::string_view::npos)
                rawStart = i;
            ++i;
            continue;
        }
        // The run of high bytes ends here and must be written before this character, or the two
        // would change places.
        flushRaw(i);
        if (c != '\\') {
            out.push_back(c);
            ++i;
            continue;
        }
        const std::string_view rest = s.substr(i);
        std::uint32_t v = 0;
        // An escaped backslash is consumed as a pair, so its second half cannot open another
        // escape: two backslashes followed by X2 give one backslash and the plain text X2.
        if (rest.starts_with("\\\\")) {
            out.push_back('\\');
            i += 2;
        } else if (rest.starts_with("\\X\\") && ReadHex(s, i + 3, 2, v)) {
            AppendUtf8(out, v);
            i += 5;
        } else if (rest.starts_with("\\X2\\") || rest.starts_with("\\X4\\")) {
            // An X2 group has 4 digits per unit, an X4 group 8.
            const std::size_t width = rest[2] == '2' ? 4 : 8;
            const std::size_t next = DecodeGroup(s, i + 4, width, findClose, out);
            if (next) {
                i = next;
            } else { // malformed: the backslash stands as written, the rest is read on
                out.push_back('\\');
                ++i;
            }
        } else if (rest.starts_with("\\S\\") && rest.size() > 3 &&
                   static_cast<unsigned char>(rest[3]) >= 0x20 && static_cast<unsigned char>(rest[3]) < 0x7F) {
            AppendPageChar(out, page, static_cast<unsigned char>(rest[3]));
            i += 4;
        } else if (rest.size() >= 4 && rest[1] == 'P' && rest[2] >= 'A' && rest[2] <= 'I' && rest[3] == '\\') {
            page = rest[2];
            i += 4;
        } else {
            out.push_back('\\');
            ++i;
        }
    }
    // A run that reaches the end of the string has no ASCII character after it to flush it.
    flushRaw(s.size());
    return out;
}

CStringA DecodeStepString(const char* text)
{
    // A string_view cannot be built from a null pointer, so null is answered first.
    if (!text)
        return CStringA();
    return CStringA(DecodeStepString(std::string_view(text)));
}

CStringA ReadStepString(SdaiInstance instance, const char* attributeName)
{
    // Starts as null, so that if the reader stores nothing the decoder returns the empty text.
    const char* text = nullptr;
    sdaiGetAttrBN(instance, attributeName, sdaiSTRING, &text);
    return DecodeStepString(text);
}

std::string ProductLabel(SdaiInstance product)
{
    // The name is tested after decoding. When both attributes are empty the label is empty too.
    const CStringA name = ReadStepString(product, "Name");
    return (name.IsEmpty() ? ReadStepString(product, "GlobalId") : name).GetString();
}
