/*
 * Runs one SQLite statement and reads its rows forward. Open prepares the text, checks it, binds
 * the values stored by SetParam and steps to the first row; MoveNext steps on from there. Both go
 * through Step, which alone detects the end of the rows and sets m_eof for it. The GetFieldValue
 * overloads pass through RequireRow before they touch a column, and failures leave through Fail as
 * exceptions.
 */
#include "odbc/crecordset.h"

#include "odbc/cdatabase.h"
#include "odbc/cdbexception.h"

#include <sqlite3.h>

#include <cctype>
#include <limits>
#include <string>

namespace {

bool HasSpace(std::string_view s)
{
    for (char c : s) {
        if (std::isspace(static_cast<unsigned char>(c))) return true;
    }
    return false;
}

// Tells whether the text after the first statement holds nothing to run: "; -- done" passes, ";
// DELETE FROM t" does not. A comment that is never closed runs to the end and passes too.
bool OnlySpaceOrComments(const char* tail)
{
    // What the engine leaves after the first statement: white space, ';' and comments are fine.
    std::string_view s(tail ? tail : "");
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c)) || c == ';') {
            ++i;
        } else if (s.substr(i, 2) == "--") {
            const std::size_t end = s.find('\n', i);
            i = end == std::string_view::npos ? s.size() : end + 1;
        } else if (s.substr(i, 2) == "/*") {
            const std::size_t end = s.find("*/", i + 2);
            i = end == std::string_view::npos ? s.size() : end + 2;
        } else {
            return false;
        }
    }
    return true;
}

// Doubles inner quotes so that the name stays one identifier: a"b becomes "a""b".
CStringA QuoteIdentifier(std::string_view name)
{
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return CStringA(quoted);
}

} // namespace

CRecordset::CRecordset(CDatabase* database) : m_pDatabase(database) {}

CRecordset::~CRecordset()
{
    Close();
}

void CRecordset::SetParam(int index, const CStringA& text)
{
    if (index < 0) return;
    // Growing the vector fills skipped places with the empty alternative, which Open binds as
    // NULL: after SetParam(2, ...) alone, markers 0 and 1 are NULL.
    if (static_cast<std::size_t>(index) >= m_params.size()) m_params.resize(static_cast<std::size_t>(index) + 1);
    m_params[static_cast<std::size_t>(index)] = text;
}

void CRecordset::SetParam(int index, long long value)
{
    if (index < 0) return;
    if (static_cast<std::size_t>(index) >= m_params.size()) m_params.resize(static_cast<std::size_t>(index) + 1);
    m_params[static_cast<std::size_t>(index)] = value;
}

void CRecordset::SetParam(int index, double value)
{
    if (index < 0) return;
    if (static_cast<std::size_t>(index) >= m_params.size()) m_params.resize(static_cast<std::size_t>(index) + 1);
    m_params[static_cast<std::size_t>(index)] = value;
}

// Always throws, so callers must finalise a statement they still hold in a local variable before
// calling it.
void CRecordset::Fail(const CStringA& what, int rc) const
{
    throw CDBException(what, rc);
}

BOOL CRecordset::Open(UINT /*openType*/, LPCWSTR sql, DWORD options)
{
    const CStringA narrow(sql ? sql : L"");
    return Open(AFX_DB_USE_DEFAULT_TYPE, sql ? narrow.GetString() : nullptr, options);
}

BOOL CRecordset::Open(UINT /*openType*/, LPCSTR sql, DWORD /*options*/)
{
    Close();
    if (!m_pDatabase || !m_pDatabase->IsOpen()) Fail("The record set has no open database.", 0);
    CStringA text(sql ? sql : "");
    // Trimming comes before the white-space test; otherwise "Orders " would be taken for a
    // statement instead of a table name.
    text.Trim();
    if (text.IsEmpty()) Fail("The record set was given no statement.", 0);
    if (!HasSpace(text.View())) text = "SELECT * FROM " + QuoteIdentifier(text.View());

    sqlite3* db = m_pDatabase->EngineHandle();
    const char* tail = nullptr;
    sqlite3_stmt* stmt = nullptr;
    // On return tail points into the buffer of text, so text must stay unchanged until the tail
    // has been checked.
    int rc = sqlite3_prepare_v2(db, text.GetString(), text.GetLength() + 1, &stmt, &tail);
    // Text that holds only a comment prepares without error but yields no statement, hence the
    // second test and its own wording.
    if (rc != SQLITE_OK || !stmt) {
        CStringA why(rc != SQLITE_OK ? sqlite3_errmsg(db) : "empty statement");
        sqlite3_finalize(stmt);
        Fail("The statement \"" + text + "\" cannot be run: " + why, rc);
    }
    if (!OnlySpaceOrComments(tail)) {
        sqlite3_finalize(stmt);
        Fail("The statement \"" + text + "\" holds more than one statement.", SQLITE_MISUSE);
    }
    // The database is known to be open here, so CanUpdate being false means read-only. Refusing
    // before the first step keeps the statement from running at all.
    if (m_pDatabase->CanUpdate() == FALSE && sqlite3_stmt_readonly(stmt) == 0) {
        sqlite3_finalize(stmt);
        Fail("The database is open read-only: \"" + text + "\" would change it.", SQLITE_READONLY);
    }
    const int count = sqlite3_bind_parameter_count(stmt);
    // Too few values is an error, but surplus ones are ignored: with three stored and two markers,
    // the first two are bound. Values outlive Close and serve the next Open until replaced or
    // cleared.
    if (count > static_cast<int>(m_params.size())) {
        sqlite3_finalize(stmt);
        CStringA why;
        why.Format("The statement \"%s\" needs %d values and was given %d.", text.GetString(), count,
                   static_cast<int>(m_params.size()));
        Fail(why, SQLITE_RANGE);
    }
    for (int i = 0; i < count; ++i) {
        const Param& p = m_params[static_cast<std::size_t>(i)];
        if (const auto* s = std::get_if<CStringA>(&p)) {
            // Engine markers count from 1, m_params from 0. SQLITE_TRANSIENT makes the engine copy
            // the text, so a later SetParam cannot disturb the running statement.
            rc = sqlite3_bind_text(stmt, i + 1, s->GetString(), s->GetLength(), SQLITE_TRANSIENT);
        } else if (const auto* n = std::get_if<long long>(&p)) {
            rc = sqlite3_bind_int64(stmt, i + 1, *n);
        } else if (const auto* d = std::get_if<double>(&p)) {
            rc = sqlite3_bind_double(stmt, i + 1, *d);
        } else {
            rc = sqlite3_bind_null(stmt, i + 1);
        }
        if (rc != SQLITE_OK) {
            sqlite3_finalize(stmt);
            Fail("A value of the statement \"" + text + "\" cannot be bound.", rc);
        }
    }
    // From here on Close releases the statement; each failing branch above had to finalise it
    // itself.
    m_stmt = stmt;
    m_strSQL = text;
    m_row = 0;
    m_bof = false;
    m_eof = false;
    Step();
    // Being at the end right after the first step means there are no rows, the one case in which
    // an open set reports both ends.
    if (m_eof) m_bof = true;
    return TRUE;
}

void CRecordset::Step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return;
    if (rc == SQLITE_DONE) {
        m_eof = true;
        return;
    }
    CStringA why(sqlite3_errmsg(sqlite3_db_handle(m_stmt)));
    // Set before throwing, so that RequireRow and MoveNext refuse further use although the
    // statement is still held until Close.
    m_eof = true;
    Fail("Reading \"" + m_strSQL + "\" failed: " + why, rc);
}

void CRecordset::MoveNext()
{
    if (!m_stmt) Fail("The record set is not open.", 0);
    // Stepping a finished statement would make SQLite start it again from the first row, so the
    // end has to be refused here.
    if (m_eof) Fail("The record set is at its end: there is no next record.", 0);
    // With two rows, m_row is 0 after Open and 1 on the second row; the next call makes it 2 and
    // finds the end.
    ++m_row;
    Step();
}

void CRecordset::Close()
{
    if (m_stmt) {
        // If the CDatabase was closed earlier, finalising its last statement also lets the engine
        // free the connection.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
    m_eof = true;
    m_bof = true;
    m_row = 0;
}

short CRecordset::GetODBCFieldCount() const
{
    return m_stmt ? static_cast<short>(sqlite3_column_count(m_stmt)) : short(0);
}

CStringA CRecordset::GetFieldName(short index) const
{
    if (!m_stmt || index < 0 || index >= GetODBCFieldCount()) {
        CStringA why;
        why.Format("The record set has no column %d.", static_cast<int>(index));
        Fail(why, SQLITE_RANGE);
    }
    const char* name = sqlite3_column_name(m_stmt, index);
    return CStringA(name ? name : "");
}

short CRecordset::GetFieldIndexByName(LPCSTR name) const
{
    if (!m_stmt || !name) return -1;
    const short count = GetODBCFieldCount();
    for (short i = 0; i < count; ++i) {
        const char* column = sqlite3_column_name(m_stmt, i);
        // When a join yields two columns of the same name, the leftmost is found; the other can be
        // reached only by index.
        if (column && CStringA(column).CompareNoCase(name) == 0) return i;
    }
    return -1;
}

short CRecordset::RequireColumn(LPCSTR name) const
{
    const short index = GetFieldIndexByName(name);
    if (index < 0) Fail(CStringA("The record set has no column \"") + (name ? name : "") + "\".", SQLITE_RANGE);
    return index;
}

void CRecordset::RequireRow(short index) const
{
    if (!m_stmt) Fail("The record set is not open.", 0);
    if (m_eof) Fail("The record set is at its end: there is no current record.", 0);
    if (index < 0 || index >= GetODBCFieldCount()) {
        CStringA why;
        why.Format("The record set has no column %d.", static_cast<int>(index));
        Fail(why, SQLITE_RANGE);
    }
}

void CRecordset::GetFieldValue(LPCSTR name, CStringA& value)
{
    GetFieldValue(RequireColumn(name), value);
}

void CRecordset::GetFieldValue(short index, CStringA& value)
{
    RequireRow(index);
    const unsigned char* text = sqlite3_column_text(m_stmt, index);
    // Asked after the text, because a number is converted first and the byte count must be that of
    // the converted form.
    const int bytes = sqlite3_column_bytes(m_stmt, index);
    value = text ? CStringA(reinterpret_cast<const char*>(text), bytes) : CStringA();
}

void CRecordset::GetFieldValue(LPCWSTR name, CStringW& value)
{
    CStringA narrow;
    GetFieldValue(RequireColumn(CStringA(name ? name : L"").GetString()), narrow);
    value = CStringW(narrow);
}

void CRecordset::GetFieldValue(short index, CStringW& value)
{
    CStringA narrow;
    GetFieldValue(index, narrow);
    value = CStringW(narrow);
}

void CRecordset::GetFieldValue(LPCSTR name, CDBVariant& value)
{
    GetFieldValue(RequireColumn(name), value);
}

void CRecordset::GetFieldValue(short index, CDBVariant& value)
{
    RequireRow(index);
    value.Clear();
    // SQLite types each stored value, not the column, so the same column can give different
    // variant types from row to row.
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER: {
        const long long n = sqlite3_column_int64(m_stmt, index);
        value.m_llVal = n;
        if (n >= std::numeric_limits<LONG>::min() && n <= std::numeric_limits<LONG>::max()) {
            value.m_dwType = DBVT_LONG;
            value.m_lVal = static_cast<LONG>(n);
        } else {
            // With a 32-bit LONG, 3000000000 lands here. A double is exact only up to 2^53, so
            // m_llVal keeps the whole number.
            value.m_dwType = DBVT_DOUBLE;
            value.m_dblVal = static_cast<double>(n);
        }
        break;
    }
    case SQLITE_FLOAT:
        value.m_dwType = DBVT_DOUBLE;
        value.m_dblVal = sqlite3_column_double(m_stmt, index);
        break;
    case SQLITE_TEXT: {
        const unsigned char* text = sqlite3_column_text(m_stmt, index);
        const int bytes = sqlite3_column_bytes(m_stmt, index);
        value.m_dwType = DBVT_ASTRING;
        value.m_strA = CStringA(reinterpret_cast<const char*>(text), bytes);
        break;
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const BYTE*>(sqlite3_column_blob(m_stmt, index));
        const int bytes = sqlite3_column_bytes(m_stmt, index);
        value.m_dwType = DBVT_BINARY;
        // An empty blob comes back as a null pointer; the vector then stays empty, while
        // DBVT_BINARY still tells it from NULL.
        if (data && bytes > 0) value.m_binary.assign(data, data + bytes);
        break;
    }
    default:
        value.m_dwType = DBVT_NULL;
        break;
    }
}
