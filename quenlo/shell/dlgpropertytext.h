#pragma once
// The text rule of the property pane that needs no window: whether a text is a plain number
// or arithmetic of numbers. The property pane's dialog, CDlgProperty, derives from
// CDlgPropertyText, so CDlgProperty::IsNumericText is this function; the parameter table uses
// it without depending on the dialog.
#include "mfc/cstring.h"

class CDlgPropertyText {
public:
    // False for an empty text. Otherwise, after removing white space at both ends, true when
    // every character is a digit or one of . * / + - ( ) % (a text of white space only is true).
    static bool IsNumericText(const CStringA& text);
};
