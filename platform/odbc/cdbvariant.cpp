/*
 * Resets every member, so a reused variant keeps no earlier value.
 */
#include "odbc/cdbvariant.h"

void CDBVariant::Clear()
{
    m_dwType = DBVT_NULL;
    m_boolVal = FALSE;
    m_lVal = 0;
    m_llVal = 0;
    m_dblVal = 0.0;
    m_strA.Empty();
    m_strW.Empty();
    m_binary.clear();
}
