#pragma once
// The Open CASCADE colours this program gives by number. The numbers count the colour names of
// the Open CASCADE releases the program was first written against, in which every name, BLUE1 and
// CYAN1 included, had a number of its own; today's releases give such names the number of the
// name they repeat (BLUE1 is BLUE), so the same number now names another colour. Each number is
// therefore kept here once, with the name it stood for, and every caller asks for it by number.
#include <Quantity_NameOfColor.hxx>

struct OccColourNumber {
    int number;                // the number as the program gives it
    Quantity_NameOfColor name; // the colour it stood for
    const char* why;           // why that name
};

// Every number the program uses, in ascending order.
inline constexpr OccColourNumber kOccColourNumbers[] = {
    {2, Quantity_NOC_MATRAGRAY,
     "the third name in every release (black, Matra blue, Matra grey): the 3D window's own background"},
    {242, Quantity_NOC_HOTPINK,
     "counting HOTPINK1..4 and the other repeated names apart, 242 is HOTPINK: the highlight of a "
     "picked element"},
    {302, Quantity_NOC_LIGHTSKYBLUE4,
     "302 is LIGHTSKYBLUE4 in that count: the lower, darker end of the view's background"},
    {412, Quantity_NOC_RED,
     "412 is RED in that count: the trihedron and the body of a picked element (one number, one colour)"},
    {465, Quantity_NOC_SNOW,
     "465 is SNOW in that count: the upper, near-white end of the view's background"},
};

// The colour of `number`; black for a number the program does not use.
constexpr Quantity_NameOfColor OccColourOfNumber(int number)
{
    for (const OccColourNumber& entry : kOccColourNumbers)
        if (entry.number == number)
            return entry.name;
    return Quantity_NOC_BLACK;
}
