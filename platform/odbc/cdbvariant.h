#pragma once
// CDBVariant: one field value of a record set, with its type. Only the members that belong to
// m_dwType are meaningful; Clear() makes it DBVT_NULL.
#include "mfc/cstring.h"
#include "win/windef.h"

#include <vector>

#define DBVT_NULL 0
#define DBVT_BOOL 1
#define DBVT_UCHAR 2
#define DBVT_SHORT 3
#define DBVT_LONG 4
#define DBVT_SINGLE 5
#define DBVT_DOUBLE 6
#define DBVT_DATE 7
#define DBVT_STRING 8
#define DBVT_BINARY 9
#define DBVT_ASTRING 10
#define DBVT_WSTRING 11

class CDBVariant {
public:
    CDBVariant() = default;
    void Clear();

    DWORD m_dwType = DBVT_NULL;
    BOOL m_boolVal = FALSE;
    LONG m_lVal = 0;
    LONGLONG m_llVal = 0;  // the whole integer when it does not fit m_lVal (m_dwType DBVT_DOUBLE then)
    double m_dblVal = 0.0;
    CStringA m_strA;       // DBVT_STRING and DBVT_ASTRING (UTF-8)
    CStringW m_strW;       // DBVT_WSTRING
    std::vector<BYTE> m_binary;  // DBVT_BINARY
};
