/*
 * Screens characters without parsing the arithmetic: "2*(3+4)" passes and so does "(+", while a
 * letter as in "1e5" or a space between digits fails.
 */
#include "shell/dlgpropertytext.h"

bool CDlgPropertyText::IsNumericText(const CStringA& text)
{
    if (text.IsEmpty())
        return false;
    CStringA trimmed(text);
    trimmed.Trim();
    for (char c : trimmed.Str()) {
        if (c >= '0' && c <= '9')
            continue;
        switch (c) {
        case '.':
        case '*':
        case '/':
        case '+':
        case '-':
        case '(':
        case ')':
        case '%':
            continue;
        default:
            return false;
        }
    }
    return true;
}
