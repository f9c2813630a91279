/*
 * Stores a parameter and picks the texts shown for it; a pending edit hides the expression until
 * it is emptied.
 */
#include "shell/parameter.h"

#include "shell/dlgpropertytext.h"

#include <stdexcept>

void CParameter::Set(const CString& name, const CString& expression, double lower, double upper)
{
    // A pending edit, the last committed value and the display names are left as they were.
    m_strName = name;
    m_strExpression = expression;
    m_dLower = lower;
    m_dUpper = upper;
    m_nNumeric = IsNumericText(expression) ? 1 : 0;
}

CString CParameter::GetValueText() const
{
    return m_strEditValue.IsEmpty() ? m_strExpression : m_strEditValue;
}

CString CParameter::GetDisplayName(int n) const
{
    // Also throws for index 0 when no display name was added.
    if (n < 0 || n >= m_arrDisplayName.GetSize())
        throw std::invalid_argument("CParameter::GetDisplayName: no display name " + std::to_string(n) + " for "
                                    + m_strName.Str());
    const CString& label = m_arrDisplayName.GetAt(n);
    if (m_nLabelOnly)
        return label;
    CString text;
    text.Format("%s(%s)", label.GetString(), m_strName.GetString());
    return text;
}

bool CParameter::IsNumericText(const CString& text)
{
    return CDlgPropertyText::IsNumericText(text);
}
