/*
 * Fetches display names over one ODBC connection held in m_db. Open must succeed before Lookup can
 * query; LookupTerm passes the result on to a parameter, and database exceptions end here as a
 * false result with the text in m_lastError.
 */
#include "app/panes/termdatabase.h"

#include "shell/parameter.h"
#include "odbc/cdbexception.h"
#include "odbc/crecordset.h"
#include "shell/modulefolder.h"

CStringA CTermDatabase::DefaultPath()
{
    return CStringA((GetModuleFolder() + "/Term.mdb").c_str());
}

CStringA CTermDatabase::ConnectionString(const CStringA& path)
{
    CStringA connect;
    connect.Format("ODBC;DRIVER={Microsoft Access Driver (*.MDB)};DBQ=%s", path.GetString());
    return connect;
}

bool CTermDatabase::Open(const CStringA& path)
{
    Close();
    m_lastError.Empty();
    m_db = std::make_unique<CDatabase>();
    try {
        return m_db->Open(nullptr, FALSE, FALSE, ConnectionString(path), TRUE) != FALSE;
    } catch (const CDBException& e) {
        m_lastError = e.m_strError;
        // Drops the failed connection, so IsOpen is false and later lookups fall back to the key.
        m_db.reset();
        return false;
    }
}

void CTermDatabase::Close()
{
    if (m_db) m_db->Close();
    m_db.reset();
}

bool CTermDatabase::Lookup(const CStringA& key, CStringA& english, CStringA& korean, bool* found)
{
    // Set before the first early return, so the caller gets usable names even with no connection.
    english = key;
    korean = key;
    if (found) *found = false;
    if (!IsOpen()) return false;
    try {
        CRecordset records(m_db.get());
        records.SetParam(0, key);
        records.Open(CRecordset::forwardOnly, "Select * from NAME_TABLE where KEY=?", CRecordset::readOnly);
        while (!records.IsEOF()) {
            records.GetFieldValue(short(1), english);
            records.GetFieldValue(short(2), korean);
            if (found) *found = true;
            records.MoveNext();
        }
        records.Close();
        return true;
    } catch (const CDBException& e) {
        m_lastError = e.m_strError;
        // A record may have been partly read before the exception, so both names go back to the
        // key.
        english = key;
        korean = key;
        if (found) *found = false;
        return false;
    }
}

bool CTermDatabase::LookupTerm(CParameter* parameter)
{
    if (!parameter) return false;
    CStringA english;
    CStringA korean;
    const bool ok = Lookup(parameter->GetName(), english, korean);
    // Both names are appended even when the lookup failed, which keeps English before Korean; a
    // second call appends them again.
    parameter->AddDisplayName(english);
    parameter->AddDisplayName(korean);
    return ok;
}
