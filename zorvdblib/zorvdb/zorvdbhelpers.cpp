/*
 * Free helpers that share no state apart from one cached locale object. The two text tests trim
 * blanks and then judge character by character, the code page conversion runs through iconv, and
 * the integer reader parses by hand. Blanks and digits are compared with literal characters, so
 * the process locale does not change the answers. The functions that take a raw wide pointer treat
 * null as empty text.
 */
#include "zorvdb/zorvdbhelpers.h"

#include "zorvdb/zorvdbobject.h"

#include <climits>
#include <clocale>
#include <cmath>
#include <cstring>
#include <cwctype>
#include <iconv.h>
#include <string>
#include <unistd.h>
#include <vector>

ZorvDb::ClassType _getClassType(const CZorvDbObject* object)
{
    return object ? object->classType() : ZorvDb::kNoObject;
}

double _radianToDegree(double radians) { return radians * 180.0 / 3.141592653589793; }

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f'; }

std::wstring Trimmed(const wchar_t* text)
{
    std::wstring s = text ? text : L"";
    std::size_t b = 0;
    // The kept part is the half-open range from b to e: for " 12 " b ends at 1 and e at 3, and a
    // text of blanks alone ends with b equal to e, giving an empty string.
    std::size_t e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool IsLetter(wchar_t c)
{
    if (c < 0x80) return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
    // Created once, at the first character beyond ASCII, and kept for the life of the process. If
    // the system lacks this locale, no character beyond ASCII counts as a letter.
    static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return utf8 ? iswalpha_l(static_cast<wint_t>(c), utf8) != 0 : false;
}

} // namespace

// A sign or a decimal point is no digit, so "-5" and "3.5" both answer false.
bool _isDigitValue(CStringW text)
{
    for (wchar_t c : Trimmed(text))
        if (c < L'0' || c > L'9') return false;
    return true;
}

// This only rules out letters and does not parse a number: "3.5" and "1/2" pass, "1e5" does not.
bool _isNumericValue(CStringW text)
{
    for (wchar_t c : Trimmed(text))
        if (IsLetter(c)) return false;
    return true;
}

bool _GetModulePath(CStringW& path)
{
    std::vector<char> buffer(4096);
    // readlink writes no terminator, so the string is built from the count it returns. On failure
    // the path comes out empty.
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    std::string p = n > 0 ? std::string(buffer.data(), static_cast<std::size_t>(n)) : std::string();
    path = CStringW(p.c_str());
    return true;
}

char* _ConvertUnicodeToAnsi(const wchar_t* text, UINT codePage)
{
    const char* target = codePage == 949 ? "CP949" : codePage == 65001 ? "UTF-8" : "UTF-8";
    std::wstring in = text ? text : L"";
    std::string out;
    iconv_t cd = iconv_open(target, "WCHAR_T");
    if (cd != reinterpret_cast<iconv_t>(-1)) {
        // Four bytes for each wide character cover the longest UTF-8 sequence.
        std::vector<char> buffer(in.size() * 4 + 16);
        char* src = reinterpret_cast<char*>(in.data());
        std::size_t srcLeft = in.size() * sizeof(wchar_t);
        char* dst = buffer.data();
        std::size_t dstLeft = buffer.size();
        // iconv moves the pointers as it converts, so after a failure src stands at the character
        // it stopped on. That one is replaced and stepped over, and the loop goes on with the
        // rest: a character CP949 lacks between A and B gives "A?B".
        while (srcLeft > 0) {
            if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) {
                // A character the code page lacks becomes '?'.
                if (srcLeft < sizeof(wchar_t) || dstLeft == 0) break;
                *dst++ = '?';
                --dstLeft;
                src += sizeof(wchar_t);
                srcLeft -= sizeof(wchar_t);
            }
        }
        out.assign(buffer.data(), static_cast<std::size_t>(dst - buffer.data()));
        iconv_close(cd);
    }
    // When no converter could be opened, out is still empty and the caller gets an empty string it
    // must delete, not null.
    char* result = new char[out.size() + 1];
    std::memcpy(result, out.c_str(), out.size() + 1);
    return result;
}

int ZorvDbWtoi(const wchar_t* text)
{
    if (!text) return 0;
    while (IsBlank(*text)) ++text;
    bool negative = false;
    if (*text == L'+' || *text == L'-') negative = *text++ == L'-';
    long long v = 0;
    for (; *text >= L'0' && *text <= L'9'; ++text) {
        v = v * 10 + (*text - L'0');
        // Capping at each digit keeps v from overflowing however long the number is. The cap is
        // one above INT_MAX so that its negative is exactly INT_MIN: "-99999999999" stops at
        // 2147483648 and becomes -2147483648.
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    return static_cast<int>(v);
}

double _degreeToRadian(double degrees) { return degrees * 3.141592653589793 / 180.0; }
