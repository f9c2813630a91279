/*
 * Checks the text-to-number functions and the character names that depend on UNICODE. Numbers are
 * read from the front of the text up to the first character that does not fit, and null gives
 * zero.
 */
#include "win/tchar.h"

#include <gtest/gtest.h>

#include <clocale>
#include <climits>

TEST(TcharNumbers, Wtoi)
{
    // Values out of range stop at the limit: 2147483648 gives INT_MAX. "- 5" gives 0 because a
    // blank may not follow the sign, and "0x1F" stops after its first 0.
    struct Case {
        const wchar_t* text;
        int value;
    } cases[] = {
        {L"42", 42},       {L"  -7x", -7},    {L"+3", 3},           {L"red", 0},
        {L"", 0},          {L"\t12 34", 12},  {L"2147483647", INT_MAX}, {L"2147483648", INT_MAX},
        {L"-2147483648", INT_MIN}, {L"-99999999999999999999", INT_MIN}, {L"- 5", 0}, {L"0x1F", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(_wtoi(c.text), c.value);
    EXPECT_EQ(_wtoi(nullptr), 0);
    EXPECT_EQ(_wtoi64(L"9223372036854775807"), LLONG_MAX);
    EXPECT_EQ(_wtoi64(L"-9223372036854775808"), LLONG_MIN);
    EXPECT_EQ(_wtoi64(L"99999999999999999999"), LLONG_MAX);
}

TEST(TcharNumbers, Wtof)
{
    // The exponent is read and the unit ignored: 1.5 * 100 = 150.
    EXPECT_DOUBLE_EQ(_wtof(L" 1.5e2mm"), 150.0);
    EXPECT_DOUBLE_EQ(_wtof(L"-0.25"), -0.25);
    EXPECT_DOUBLE_EQ(_wtof(L"abc"), 0.0);
    EXPECT_DOUBLE_EQ(_wtof(nullptr), 0.0);
    EXPECT_DOUBLE_EQ(ZorvAtof("3.75"), 3.75);
    EXPECT_DOUBLE_EQ(ZorvAtof(nullptr), 0.0);
}

TEST(TcharNames, SelectedByUnicode)
{
#ifdef UNICODE
    static_assert(sizeof(TCHAR) == sizeof(wchar_t));
#else
    static_assert(sizeof(TCHAR) == 1);
    LPCTSTR text = _T("abc");
    EXPECT_EQ(_tcslen(text), 3u);
    EXPECT_EQ(_ttoi(_T("12")), 12);
    EXPECT_DOUBLE_EQ(_tstof(_T("0.5")), 0.5);
#endif
}
