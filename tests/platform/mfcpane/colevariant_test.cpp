// The value type of property-grid rows: text for the grid and back.
#include "mfcui/colevariant.h"

#include <gtest/gtest.h>

namespace {

// Checks a variant value through its text form, in tables of cases that each build fresh values.
// One test turns values into text, the next feeds text back through FromText and reads the result
// with ToText, and the last compares values directly.
TEST(COleVariantTest, ShowsItsValueAsText)
{
    struct Case {
        COleVariant value;
        const char* text;
    };
    const Case cases[] = {
        {COleVariant("Door"), "Door"},
        {COleVariant(L"문"), "문"},
        {COleVariant(CStringA("x")), "x"},
        {COleVariant(2.5), "2.500000"},
        {COleVariant(-3L), "-3"},
        {COleVariant(7), "7"},
        {COleVariant(true), "True"},
        {COleVariant(short(0), VT_BOOL), "False"},
        {COleVariant(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.ToText(), c.text);
}

TEST(COleVariantTest, ReadsTextOfItsOwnKindOnly)
{
    struct Case {
        COleVariant start;
        const char* text;
        bool accepted;
        const char* shown; // ToText afterwards
    };
    // Refused text leaves the old value in place: 40000 exceeds a short's 32767, 99999999999 does
    // not fit in 32 bits, and 1e999 overflows a double. Spaces around a number are accepted.
    const Case cases[] = {
        {COleVariant("a"), "anything at all", true, "anything at all"},
        {COleVariant(), "now text", true, "now text"},
        {COleVariant(1.0), " 2.25 ", true, "2.250000"},
        {COleVariant(1.0), "2,5", false, "1.000000"},
        {COleVariant(1.0), "", false, "1.000000"},
        {COleVariant(1.0), "1e999", false, "1.000000"},
        {COleVariant(1.0), "nan", false, "1.000000"},
        {COleVariant(4L), "12", true, "12"},
        {COleVariant(4L), "12.5", false, "4"},
        {COleVariant(4L), "99999999999", false, "4"},
        {COleVariant(short(4)), "40000", false, "4"},
        {COleVariant(false), "TRUE", true, "True"},
        {COleVariant(true), "0", true, "False"},
        {COleVariant(true), "maybe", false, "True"},
    };
    for (const Case& c : cases) {
        // Works on a copy, so c.start still holds the original type for the vt check below.
        COleVariant v = c.start;
        EXPECT_EQ(v.FromText(c.text) != FALSE, c.accepted) << c.text;
        EXPECT_EQ(v.ToText(), c.shown) << c.text;
        // An empty variant becomes a string once it takes text; the others keep their type,
        // whether the text was accepted or refused.
        EXPECT_EQ(v.vt, c.start.vt == VT_EMPTY ? VARTYPE(VT_BSTR) : c.start.vt);
    }
}

TEST(COleVariantTest, EqualWhenKindAndValueAgree)
{
    EXPECT_EQ(COleVariant("1"), COleVariant("1"));
    EXPECT_NE(COleVariant("1"), COleVariant(1L));
    EXPECT_NE(COleVariant(1.0), COleVariant(2.0));
    // A VT_BOOL built from a nonzero short such as 5 equals true.
    EXPECT_EQ(COleVariant(true), COleVariant(short(5), VT_BOOL));
    EXPECT_EQ(COleVariant(), COleVariant());
}

} // namespace
