#pragma once
// CDatabase: a connection to a data source, opened from an ODBC-style connection string.
//
// The data sources of this program are single database files: the string names the file with
// "DBQ=<path>" (for example "ODBC;DRIVER={Microsoft Access Driver (*.MDB)};DBQ=C:\app\Term.mdb")
// and the file is opened as an SQLite database. The "ODBC;" prefix, the DRIVER and other
// attributes are accepted and ignored; a value may be written in braces ("DBQ={a;b.mdb}").
// The path may use backslashes and any letter case (see pathutil::Resolve).
//
// Open and OpenEx raise CDBException when the string names no file, the file does not exist or
// is not a database; nothing is ever created. A connection opened read-only refuses writing
// statements; otherwise it may write when the file can be written.
#include "mfc/cstring.h"
#include "win/windef.h"

struct sqlite3;

class CDatabase {
public:
    // Options of OpenEx.
    enum DbOpenOptions : DWORD {
        openExclusive = 0x0002,
        openReadOnly = 0x0004,
        useCursorLib = 0x0008,
        noOdbcDialog = 0x0010,
        forceOdbcDialog = 0x0020,
    };

    CDatabase() = default;
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;
    virtual ~CDatabase();

    // The framework's form: a data source name (unused: only the connection string names files),
    // exclusive (ignored), read-only, the connection string, the cursor library (ignored).
    // TRUE when open; raises CDBException otherwise.
    virtual BOOL Open(LPCSTR dsn, BOOL exclusive = FALSE, BOOL readOnly = FALSE, LPCSTR connect = "ODBC;",
                      BOOL useCursorLib = TRUE);
    BOOL Open(LPCWSTR dsn, BOOL exclusive, BOOL readOnly, LPCWSTR connect, BOOL useCursorLib = TRUE);
    // The connection string and DbOpenOptions.
    virtual BOOL OpenEx(LPCSTR connect, DWORD options = 0);
    BOOL OpenEx(LPCWSTR connect, DWORD options = 0);
    virtual void Close();

    BOOL IsOpen() const { return m_db != nullptr; }
    BOOL CanUpdate() const { return IsOpen() && !m_readOnly; }
    // The connection string given to Open (without the "ODBC;" prefix), and the file it names.
    const CStringA& GetConnect() const { return m_connect; }
    const CStringA& GetDatabaseName() const { return m_path; }

    // The value of an attribute of a connection string (key compared without regard to case),
    // braces removed; empty when absent.
    static CStringA ConnectAttribute(const CStringA& connect, const char* key);

    // The engine's connection, for CRecordset. Null when closed.
    sqlite3* EngineHandle() const { return m_db; }

private:
    BOOL OpenFile(const CStringA& connect, bool readOnly);

    sqlite3* m_db = nullptr;
    bool m_readOnly = false;
    CStringA m_connect;
    CStringA m_path;
};
