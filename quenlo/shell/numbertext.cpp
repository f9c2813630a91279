/*
 * Calls the C library's parsers with a "C" locale made on first use and then kept.
 */
#include "shell/numbertext.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <locale.h>

namespace {

locale_t CLocale()
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

}  // namespace

double CNumberText::ToDouble(const char* text)
{
    if (!text)
        return 0.0;
    return strtod_l(text, nullptr, CLocale());
}

double CNumberText::ToDouble(const std::string& text)
{
    return ToDouble(text.c_str());
}

bool CNumberText::IsNumber(const std::string& text)
{
    // strtod_l itself would take exponents, "inf", "nan", hexadecimal and leading blanks.
    if (text.empty() || text.find_first_of("eEnNiIxX \t") != std::string::npos)
        return false;
    char* end = nullptr;
    const double value = strtod_l(text.c_str(), &end, CLocale());
    // For an infinity value - value is NaN, so digits that overflow a double are refused.
    return end == text.c_str() + text.size() && value == value && value - value == 0.0;
}

int CNumberText::ToInt(const std::string& text)
{
    // long can be wider than int, hence the clamping.
    long v = strtol_l(text.c_str(), nullptr, 10, CLocale());
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}
