#pragma once
// CRecordset: the rows of one query on an open CDatabase, read forward.
//
// Values are never pasted into the statement text: the statement writes "?" where a value
// goes, and SetParam gives the values (in order, the first "?" has index 0) before Open. A
// statement text without white space is taken as a table name ("SELECT * FROM <table>").
//
// After Open the set stands on its first row, or at its end when there is none (IsEOF and IsBOF
// both true then). MoveNext goes to the next row. GetFieldValue reads a column of the current
// row by its name (without regard to case) or by its index (0 = first column).
// Every failure (no open database, a statement that cannot be prepared, more than one
// statement, a missing parameter, a column that does not exist, reading or moving at the end)
// raises CDBException.
#include "mfc/cstring.h"
#include "odbc/cdbvariant.h"
#include "win/windef.h"

#include <variant>
#include <vector>

class CDatabase;
struct sqlite3_stmt;

#define AFX_DB_USE_DEFAULT_TYPE (0xFFFFFFFF)
#define SQL_ERROR (-1)

class CRecordset {
public:
    enum OpenType : UINT { dynaset = 0, snapshot = 1, dynamic = 2, forwardOnly = 3 };
    enum OpenOptions : DWORD {
        none = 0x0,
        readOnly = 0x0004,
        appendOnly = 0x0008,
        executeDirect = 0x2000,
    };

    explicit CRecordset(CDatabase* database = nullptr);
    CRecordset(const CRecordset&) = delete;
    CRecordset& operator=(const CRecordset&) = delete;
    virtual ~CRecordset();

    // Values for the "?" markers of the next Open; `index` counts from 0. A text is bound as
    // text (UTF-8), the numbers as numbers.
    void SetParam(int index, const CStringA& text);
    void SetParam(int index, const CStringW& text) { SetParam(index, CStringA(text)); }
    void SetParam(int index, LPCSTR text) { SetParam(index, CStringA(text ? text : "")); }
    void SetParam(int index, long long value);
    void SetParam(int index, double value);
    void ClearParams() { m_params.clear(); }

    // Runs the statement. The open type is accepted and every type reads forward.
    virtual BOOL Open(UINT openType = AFX_DB_USE_DEFAULT_TYPE, LPCSTR sql = nullptr, DWORD options = none);
    BOOL Open(UINT openType, LPCWSTR sql, DWORD options = none);
    virtual void Close();

    BOOL IsOpen() const { return m_stmt != nullptr; }
    BOOL IsEOF() const { return m_eof; }
    BOOL IsBOF() const { return m_bof; }
    void MoveNext();
    // The number of rows moved over since Open (the current row's index).
    long GetRecordCount() const { return m_row; }

    short GetODBCFieldCount() const;
    // The name of column `index`; raises when there is no such column.
    CStringA GetFieldName(short index) const;
    // The index of a column by name (without regard to case); -1 when none.
    short GetFieldIndexByName(LPCSTR name) const;

    // A column of the current row as text: NULL as the empty text, numbers in the engine's
    // decimal form.
    void GetFieldValue(LPCSTR name, CStringA& value);
    void GetFieldValue(short index, CStringA& value);
    void GetFieldValue(LPCWSTR name, CStringW& value);
    void GetFieldValue(short index, CStringW& value);
    // A column of the current row with its own type (NULL, LONG or DOUBLE for integers,
    // DOUBLE, ASTRING, BINARY).
    void GetFieldValue(LPCSTR name, CDBVariant& value);
    void GetFieldValue(short index, CDBVariant& value);

    CDatabase* m_pDatabase = nullptr;
    CStringA m_strSQL;  // the statement last opened

private:
    using Param = std::variant<std::monostate, CStringA, long long, double>;
    short RequireColumn(LPCSTR name) const;
    void RequireRow(short index) const;
    void Step();
    [[noreturn]] void Fail(const CStringA& what, int rc) const;

    sqlite3_stmt* m_stmt = nullptr;
    std::vector<Param> m_params;
    bool m_eof = true;
    bool m_bof = true;
    long m_row = 0;
};
