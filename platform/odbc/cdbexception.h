#pragma once
// CDBException: what the database classes raise when the data source cannot be opened or a
// statement cannot be prepared, run or read. m_strError is a sentence for the user (UTF-8);
// m_nRetCode is the database engine's result code (0 when the failure is our own).
#include "mfc/cstring.h"

#include <stdexcept>

class CDBException : public std::runtime_error {
public:
    explicit CDBException(const CStringA& error, int retCode = 0)
        : std::runtime_error(error.GetString()), m_strError(error), m_nRetCode(retCode)
    {
    }

    CStringA m_strError;
    int m_nRetCode = 0;
};
