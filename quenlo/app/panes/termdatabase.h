#pragma once
// CTermDatabase: the display names of template parameters and groups, read from the term
// database "Term.mdb" beside the executable. Its table "NAME_TABLE" has the key column "KEY"
// (the parameter or group name) and, by position, the English name in the second column and
// the Korean name in the third.
//
// A lookup finds the last record of the key; without one (or when the database cannot be
// read) both names are the key itself, so a missing or broken database leaves every label
// readable instead of stopping the fill. Keys are passed to the query as bound values, so a
// name with a quote in it is looked up like any other.
#include "mfc/cstring.h"
#include "odbc/cdatabase.h"

#include <memory>

class CParameter;

class CTermDatabase {
public:
    CTermDatabase() = default;
    CTermDatabase(const CTermDatabase&) = delete;
    CTermDatabase& operator=(const CTermDatabase&) = delete;
    ~CTermDatabase() = default;

    // "<executable's folder>/Term.mdb".
    static CStringA DefaultPath();
    // "ODBC;DRIVER={Microsoft Access Driver (*.MDB)};DBQ=<path>".
    static CStringA ConnectionString(const CStringA& path);

    // Opens a new connection to the database at `path` (a connection opened before is closed
    // first). False when it cannot be opened; GetLastError tells why.
    bool Open(const CStringA& path);
    void Close();
    bool IsOpen() const { return m_db && m_db->IsOpen(); }

    // The English and Korean names of `key` (see above); `found` (when given) tells whether a
    // record had them. False when the query failed (the names are the key then and
    // GetLastError tells why).
    bool Lookup(const CStringA& key, CStringA& english, CStringA& korean, bool* found = nullptr);
    // Appends the English and then the Korean name of the parameter's name to its display names.
    bool LookupTerm(CParameter* parameter);

    const CStringA& GetLastError() const { return m_lastError; }

private:
    std::unique_ptr<CDatabase> m_db;
    CStringA m_lastError;
};
