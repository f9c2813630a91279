/*
 * Parses numbers from wide and narrow text. The integer calls share ParseInteger and differ only
 * in the limits they pass and the type they return; the floating-point calls read through the "C"
 * locale that ClassicLocale creates once and keeps.
 */
#include "win/tchar.h"

#include <climits>
#include <locale.h>

namespace {

locale_t ClassicLocale()
{
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

bool IsBlank(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

long long ParseInteger(const wchar_t* text, long long min, long long max)
{
    if (!text) return 0;
    while (IsBlank(*text)) ++text;
    bool negative = false;
    if (*text == L'+' || *text == L'-') negative = *text++ == L'-';
    // Accumulate as a negative number so that the minimum fits.
    long long value = 0;
    bool overflow = false;
    for (; *text >= L'0' && *text <= L'9'; ++text) {
        const int digit = *text - L'0';
        // The quotient rounds toward zero, which makes this test exact: at -922337203685477580 a
        // digit 8 still fits and gives LLONG_MIN, while 9 overflows.
        if (value < (LLONG_MIN + digit) / 10) overflow = true;
        if (!overflow) value = value * 10 - digit;
    }
    if (overflow) return negative ? min : max;
    if (!negative) {
        // Tested before negating, because LLONG_MIN has no positive counterpart. For _wtoi,
        // "2147483648" is held as -2147483648, below -2147483647, and gives INT_MAX.
        if (value < -max) return max;
        return -value;
    }
    return value < min ? min : value;
}

} // namespace

int _wtoi(const wchar_t* text) { return static_cast<int>(ParseInteger(text, INT_MIN, INT_MAX)); }

long _wtol(const wchar_t* text) { return static_cast<long>(ParseInteger(text, LONG_MIN, LONG_MAX)); }

long long _wtoi64(const wchar_t* text) { return ParseInteger(text, LLONG_MIN, LLONG_MAX); }

double _wtof(const wchar_t* text)
{
    if (!text) return 0.0;
    if (const locale_t loc = ClassicLocale()) return wcstod_l(text, nullptr, loc);
    return std::wcstod(text, nullptr);
}

double ZorvAtof(const char* text)
{
    if (!text) return 0.0;
    if (const locale_t loc = ClassicLocale()) return strtod_l(text, nullptr, loc);
    return std::strtod(text, nullptr);
}
