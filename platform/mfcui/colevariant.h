#pragma once
// COleVariant: a small tagged value (empty, text, floating point, integer or boolean), the value
// type of property-grid rows. Text is held as UTF-8.
#include "mfc/cstring.h"
#include "win/windef.h"

#include <string>

#ifndef ZORV_HAVE_VARTYPE
#define ZORV_HAVE_VARTYPE
using VARTYPE = unsigned short;
using VARIANT_BOOL = short;
enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_BOOL = 11,
    VT_UI4 = 19,
    VT_INT = 22,
};
#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)
#endif

class COleVariant {
public:
    VARTYPE vt = VT_EMPTY;
    // The value of the kind `vt` names (the others stay 0 / empty).
    double dblVal = 0.0;
    long lVal = 0;
    VARIANT_BOOL boolVal = VARIANT_FALSE;
    std::string strVal; // UTF-8

    COleVariant() = default;
    COleVariant(const char* text) : vt(VT_BSTR), strVal(text ? text : "") {}
    COleVariant(const std::string& text) : vt(VT_BSTR), strVal(text) {}
    COleVariant(const CStringA& text) : vt(VT_BSTR), strVal(text.GetString()) {}
    COleVariant(const wchar_t* text);
    COleVariant(const CStringW& text);
    COleVariant(double value) : vt(VT_R8), dblVal(value) {}
    COleVariant(float value) : vt(VT_R4), dblVal(value) {}
    COleVariant(int value) : vt(VT_I4), lVal(value) {}
    // VT_I4 (or VT_I2, VT_INT, VT_UI4); with VT_BOOL a boolean (non-zero is true).
    COleVariant(long value, VARTYPE type = VT_I4);
    COleVariant(short value, VARTYPE type = VT_I2) : COleVariant(static_cast<long>(value), type) {}
    COleVariant(bool value) : vt(VT_BOOL), boolVal(value ? VARIANT_TRUE : VARIANT_FALSE) {}

    bool IsEmpty() const { return vt == VT_EMPTY; }
    bool IsText() const { return vt == VT_BSTR; }
    bool IsReal() const { return vt == VT_R8 || vt == VT_R4; }
    bool IsInteger() const { return vt == VT_I2 || vt == VT_I4 || vt == VT_INT || vt == VT_UI4; }
    bool IsBool() const { return vt == VT_BOOL; }
    bool GetBool() const { return boolVal != VARIANT_FALSE; }
    void Clear() { *this = COleVariant(); }

    // The value as text: text as it is, "%f" for reals, decimal integers, "True"/"False".
    std::string ToText() const;
    // Reads `text` as a value of this variant's kind (text for an empty one). FALSE, with the
    // value unchanged, when the text is not a value of that kind (a word for a number).
    BOOL FromText(const std::string& text);

    bool operator==(const COleVariant& other) const;
    bool operator!=(const COleVariant& other) const { return !(*this == other); }
};

using _variant_t = COleVariant;
