/*
 * Turns an ODBC-style connection string into an open SQLite connection. The narrow and wide forms
 * of Open and OpenEx all end in OpenFile, which drops the old connection, takes the path from
 * ConnectAttribute, then opens and probes the file. The members are filled only after the probe
 * succeeds, so a failed open leaves the object closed rather than on its former database.
 */
#include "odbc/cdatabase.h"

#include "odbc/cdbexception.h"
#include "win/pathutil.h"

#include <sqlite3.h>

#include <cctype>
#include <string>
#include <sys/stat.h>

namespace {

bool SameKey(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter where char is signed: a UTF-8 byte above 127 would reach tolower as a
        // negative number, which is undefined.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string_view TrimSpaces(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

CDatabase::~CDatabase()
{
    Close();
}

CStringA CDatabase::ConnectAttribute(const CStringA& connect, const char* key)
{
    // key=value pairs separated by ';'; a value in braces may hold ';' and '}}' stands for '}'.
    std::string_view s = connect.View();
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t eq = s.find('=', i);
        std::size_t semi = s.find(';', i);
        if (eq == std::string_view::npos || (semi != std::string_view::npos && semi < eq)) {
            // An element without a value ("ODBC;"): skip it.
            if (semi == std::string_view::npos) break;
            // In "ODBC;DBQ=a" the ';' at 4 comes before the '=' at 8, so the scan resumes at 5 and
            // reads DBQ as the name.
            i = semi + 1;
            continue;
        }
        std::string_view name = TrimSpaces(s.substr(i, eq - i));
        std::size_t v = eq + 1;
        while (v < s.size() && s[v] == ' ') ++v;
        std::string value;
        std::size_t next;
        // "{a;b}}c}" gives "a;b}c": the ';' is plain text here, the doubled brace adds one '}' and
        // the single one ends the value.
        if (v < s.size() && s[v] == '{') {
            std::size_t j = v + 1;
            bool closed = false;
            while (j < s.size()) {
                if (s[j] == '}') {
                    if (j + 1 < s.size() && s[j + 1] == '}') {
                        value += '}';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                value += s[j++];
            }
            // Without a closing brace the value counts as empty; j has then reached the end, so no
            // further pair is looked for.
            if (!closed) value.clear();
            next = s.find(';', j);
        } else {
            next = s.find(';', v);
            value = std::string(TrimSpaces(s.substr(v, next == std::string_view::npos ? s.size() - v : next - v)));
        }
        // The first pair with a matching key wins; later duplicates are not looked at.
        if (SameKey(name, key)) return CStringA(value);
        if (next == std::string_view::npos) break;
        i = next + 1;
    }
    return CStringA();
}

BOOL CDatabase::Open(LPCSTR dsn, BOOL /*exclusive*/, BOOL readOnly, LPCSTR connect, BOOL /*useCursorLib*/)
{
    CStringA text(connect ? connect : "");
    // Used only when the connection text is null or empty; the default "ODBC;" is not empty and
    // leaves dsn unused.
    if (text.IsEmpty() && dsn) text = CStringA("DSN=") + dsn;
    return OpenFile(text, readOnly != FALSE);
}

BOOL CDatabase::Open(LPCWSTR dsn, BOOL exclusive, BOOL readOnly, LPCWSTR connect, BOOL useCursorLib)
{
    const CStringA narrowDsn(dsn ? dsn : L"");
    const CStringA narrowConnect(connect ? connect : L"");
    // Null stays null, so the narrow overload makes the same choice between dsn and connect. The
    // narrow copies are locals because their buffers must last through the call.
    return Open(dsn ? narrowDsn.GetString() : nullptr, exclusive, readOnly,
                connect ? narrowConnect.GetString() : nullptr, useCursorLib);
}

BOOL CDatabase::OpenEx(LPCSTR connect, DWORD options)
{
    return OpenFile(CStringA(connect ? connect : ""), (options & openReadOnly) != 0);
}

BOOL CDatabase::OpenEx(LPCWSTR connect, DWORD options)
{
    return OpenEx(CStringA(connect ? connect : L"").GetString(), options);
}

BOOL CDatabase::OpenFile(const CStringA& connectText, bool readOnly)
{
    Close();
    CStringA connect(connectText);
    if (connect.Left(5).CompareNoCase("ODBC;") == 0) connect = connect.Mid(5);

    const CStringA file = ConnectAttribute(connect, "DBQ");
    if (file.IsEmpty()) {
        throw CDBException("The connection string names no database file (DBQ=): \"" + connect + "\"");
    }
    const std::string path = pathutil::Resolve(file.Str());
    // Checked before the engine is called, so a missing file or a directory gets its own message.
    if (!IsRegularFile(path)) {
        throw CDBException("The database file \"" + file + "\" does not exist.");
    }

    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE the engine makes no new file. SQLITE_OPEN_NOMUTEX leaves out its
    // locking, so two threads must not use this connection at the same time.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which carries the message and must be
        // closed. The text is copied first because it belongs to the handle.
        CStringA why(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        throw CDBException("The database file \"" + file + "\" cannot be opened: " + why, rc);
    }
    sqlite3_extended_result_codes(db, 1);
    // The engine opens lazily: read the schema now, so that a file that is not a database fails
    // here with a clear message rather than at the first query.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        CStringA why(sqlite3_errmsg(db));
        sqlite3_close(db);
        throw CDBException("The file \"" + file + "\" is not a database that can be read: " + why, rc);
    }
    m_db = db;
    // SQLite may fall back to reading only when a file opened for writing is write-protected, so
    // the engine is asked; CanUpdate depends on the answer.
    m_readOnly = readOnly || sqlite3_db_readonly(db, "main") == 1;
    m_connect = connect;
    m_path = CStringA(path);
    return TRUE;
}

void CDatabase::Close()
{
    if (m_db) {
        // Statements still open belong to record sets that outlive the connection: the engine
        // keeps the connection until they are finalised.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_connect.Empty();
    m_path.Empty();
    m_readOnly = false;
}
