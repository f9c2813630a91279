#pragma once
// The value and the texts of the dimension placed on a picked edge: the distance between the
// edge's two vertices, rounded to one decimal place (half away from zero), is shown first in a
// message box ("%f") and then written on the dimension as "d=" followed by the value as Open
// CASCADE's extended string writes a real number.
#include <TCollection_ExtendedString.hxx>

#include <string>

// d rounded to one decimal place: 12.34 gives 12.3, 12.35 gives 12.4, -0.05 gives -0.1.
double RoundDimensionValue(double d);
// The message box's text: the value formatted with "%f" ("12.300000").
std::string DimensionValueMessage(double value);
// The dimension's text: "d=" and the value ("d=12.3").
TCollection_ExtendedString DimensionText(double value);
