/*
 * Converts a tagged value to and from text and compares two values. The tag vt decides which field
 * counts: the integer kinds share lVal and both real kinds share dblVal. FromText takes its target
 * kind from the current vt, so the kind has to be set before text is parsed.
 */
#include "mfcui/colevariant.h"

#include "win/unicodeconv.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::string VariantTrimmed(const std::string& text)
{
    const char* spaces = " \t\r\n";
    std::size_t first = text.find_first_not_of(spaces);
    if (first == std::string::npos)
        return std::string();
    std::size_t last = text.find_last_not_of(spaces);
    return text.substr(first, last - first + 1);
}

} // namespace

COleVariant::COleVariant(const wchar_t* text) : vt(VT_BSTR), strVal(unicode::WideToUtf8(text ? text : L"")) {}

COleVariant::COleVariant(const CStringW& text) : vt(VT_BSTR), strVal(unicode::WideToUtf8(text.GetString())) {}

COleVariant::COleVariant(long value, VARTYPE type)
{
    if (type == VT_BOOL) {
        vt = VT_BOOL;
        boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
        return;
    }
    vt = (type == VT_I2 || type == VT_INT || type == VT_UI4) ? type : VARTYPE(VT_I4);
    // VT_I2 keeps the low 16 bits, so 70000 is stored as 4464; an unlisted type has already become
    // VT_I4.
    lVal = vt == VT_I2 ? static_cast<short>(value) : value;
}

std::string COleVariant::ToText() const
{
    char buffer[64];
    switch (vt) {
    case VT_BSTR: return strVal;
    case VT_R4:
    case VT_R8: std::snprintf(buffer, sizeof buffer, "%f", dblVal); return buffer;
    case VT_I2:
    case VT_I4:
    case VT_INT: std::snprintf(buffer, sizeof buffer, "%ld", lVal); return buffer;
    // Narrowing to 32 unsigned bits prints 4294967295 whether lVal holds that number or, where
    // long has 32 bits, -1.
    case VT_UI4: std::snprintf(buffer, sizeof buffer, "%lu", static_cast<unsigned long>(static_cast<unsigned int>(lVal))); return buffer;
    case VT_BOOL: return GetBool() ? "True" : "False";
    default: return std::string();
    }
}

BOOL COleVariant::FromText(const std::string& text)
{
    switch (vt) {
    case VT_EMPTY:
    case VT_BSTR:
        // An empty variant turns into text here, the one case that changes vt.
        vt = VT_BSTR;
        strVal = text;
        return TRUE;
    case VT_R4:
    case VT_R8: {
        std::string t = VariantTrimmed(text);
        if (t.empty())
            return FALSE;
        char* end = nullptr;
        errno = 0;
        double value = std::strtod(t.c_str(), &end);
        // strtod stops at the first character it cannot use, so "12x" leaves end on the x and
        // fails; isfinite turns away "inf" and "nan", which strtod accepts.
        if (*end != 0 || errno == ERANGE || !std::isfinite(value))
            return FALSE;
        // Rounding to float lets a parsed "0.1" equal a variant built from 0.1f, whose dblVal
        // holds the widened float.
        dblVal = vt == VT_R4 ? static_cast<float>(value) : value;
        return TRUE;
    }
    case VT_I2:
    case VT_I4:
    case VT_INT:
    case VT_UI4: {
        std::string t = VariantTrimmed(text);
        if (t.empty())
            return FALSE;
        char* end = nullptr;
        errno = 0;
        long long value = std::strtoll(t.c_str(), &end, 10);
        if (*end != 0 || errno == ERANGE)
            return FALSE;
        // The bounds are checked in long long before the cast: 40000 fails for VT_I2 but passes
        // for VT_UI4.
        long long low = vt == VT_I2 ? -32768 : vt == VT_UI4 ? 0 : -2147483648LL;
        long long high = vt == VT_I2 ? 32767 : vt == VT_UI4 ? 4294967295LL : 2147483647LL;
        if (value < low || value > high)
            return FALSE;
        lVal = static_cast<long>(value);
        return TRUE;
    }
    case VT_BOOL: {
        std::string t = VariantTrimmed(text);
        for (char& c : t)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (t == "true" || t == "1") {
            boolVal = VARIANT_TRUE;
            return TRUE;
        }
        if (t == "false" || t == "0") {
            boolVal = VARIANT_FALSE;
            return TRUE;
        }
        return FALSE;
    }
    default: return FALSE;
    }
}

bool COleVariant::operator==(const COleVariant& other) const
{
    // Kinds must match first, so a VT_I2 holding 1 differs from a VT_I4 holding 1.
    if (vt != other.vt)
        return false;
    switch (vt) {
    case VT_BSTR: return strVal == other.strVal;
    case VT_R4:
    case VT_R8: return dblVal == other.dblVal;
    case VT_BOOL: return GetBool() == other.GetBool();
    case VT_EMPTY: return true;
    default: return lVal == other.lVal;
    }
}
