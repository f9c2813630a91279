#pragma once
// One named template parameter: its expression, a value typed in the property grid and not yet
// committed, the value of the last commit, its display names and its valid range.
#include "mfc/cstringarray.h"
#include "mfc/cstring.h"

class CParameter {
public:
    CParameter() = default;

    // Stores the four values; the numeric flag follows IsNumericText of the expression.
    void Set(const CString& name, const CString& expression, double lower, double upper);
    void SetEditValue(const CString& text) { m_strEditValue = text; }
    // The pending value when there is one, else the expression.
    CString GetValueText() const;
    CString GetName() const { return m_strName; }
    void AddDisplayName(const CString& text) { m_arrDisplayName.Add(text); }
    // Display name `n` alone for a heading row, else "<display name n>(<name>)". An index
    // outside the display names is an invalid-argument error (std::invalid_argument).
    CString GetDisplayName(int n) const;

    // False for an empty text; otherwise, after trimming, true when every character is a digit
    // or one of . * / + - ( ) % (white space only is true). "^" is not among them.
    static bool IsNumericText(const CString& text);

    CString m_strName;
    CString m_strExpression;
    CString m_strEditValue;  // pending value; empty when there is none
    double m_dValue = 0.0;
    CStringArray m_arrDisplayName;
    int m_nLabelOnly = 0;  // 1 for grid rows that are headings, not parameters
    int m_nNumeric = 0;
    double m_dLower = 0.0;
    double m_dUpper = 0.0;  // lower and upper both 0.0: no range
    int m_nFaultAtLoad = 0;  // 1 when the file gave it a fault (reported then) not yet edited away
    bool m_bUpperGiven = false;  // the file gave the upper end of the range (its second attribute)
};
