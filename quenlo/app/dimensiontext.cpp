/*
 * Rounding is separate from formatting: neither text function rounds to one decimal, so the value
 * must go through RoundDimensionValue first.
 */
#include "app/dimensiontext.h"

#include <cmath>
#include <cstdio>

double RoundDimensionValue(double d)
{
    return std::round(d * 10.0) / 10.0; // std::round rounds half away from zero
}

std::string DimensionValueMessage(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

TCollection_ExtendedString DimensionText(double value)
{
    TCollection_ExtendedString text("d=");
    text += TCollection_ExtendedString(value);
    return text;
}
