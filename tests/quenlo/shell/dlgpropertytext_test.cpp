#include "shell/dlgpropertytext.h"

#include <gtest/gtest.h>

TEST(DlgPropertyText, IsNumericText)
{
    struct Case {
        const char* text;
        bool numeric;
    };
    const Case cases[] = {
        {"", false},
        {"   ", true},  // white space only counts as numeric
        {"100", true},
        {" 12.5 ", true},
        {"(1+2)*3/4-5%2", true},
        {"W*2", false},
        {"2^3", false},  // "^" is not among the characters
        {"1 2", false},  // inner blank
        {"1e3", false},
        {"-0.5", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDlgPropertyText::IsNumericText(c.text), c.numeric) << '"' << c.text << '"';
}
