/*
 * Holds a record's name in a fixed, zero-filled buffer and moves it to and from the drawing file
 * after the object header. Setting and reading a name both go through ZorvDbCopyText, which cuts
 * and terminates it.
 */
#include "zorvdb/dbobject/zorvdbtablerecord.h"

#include "zorvdb/zorvdbfiler.h"

#include <cwchar>

void ZorvDbCopyText(wchar_t* dst, const wchar_t* src, int units)
{
    if (units <= 0) return;
    int i = 0;
    // One unit is kept for the terminator: with 81 units at most 80 characters are copied. A null
    // source copies none and leaves the text empty.
    for (; src && i < units - 1 && src[i]; ++i) dst[i] = src[i];
    // The whole rest is cleared, not just one unit, because the full buffer is written to the file
    // and would otherwise carry remains of a longer former name.
    for (int j = i; j < units; ++j) dst[j] = 0;
}

CZorvDbTableRecord::CZorvDbTableRecord(CZorvDbDatabase* db) : CZorvDbObject(db) {}

CZorvDbTableRecord::CZorvDbTableRecord(const CZorvDbTableRecord& src) : CZorvDbObject(src)
{
    std::wmemcpy(m_name, src.m_name, kZorvDbNameUnits);
}

CZorvDbTableRecord::~CZorvDbTableRecord() = default;

void CZorvDbTableRecord::copyNameFrom(const CZorvDbTableRecord& src)
{
    std::wmemcpy(m_name, src.m_name, kZorvDbNameUnits);
}

void CZorvDbTableRecord::getName(wchar_t* buffer) const
{
    if (buffer) std::wmemcpy(buffer, m_name, std::wcslen(m_name) + 1);
}

void CZorvDbTableRecord::setName(const wchar_t* name) { ZorvDbCopyText(m_name, name, kZorvDbNameUnits); }

void CZorvDbTableRecord::save()
{
    CZorvDbObject::save();
    if (CZorvDbFiler* f = filer()) f->writeText(m_name, kZorvDbNameUnits);
}

void CZorvDbTableRecord::read()
{
    CZorvDbObject::read();
    CZorvDbFiler* f = filer();
    if (!f) return;
    wchar_t name[kZorvDbNameUnits];
    // A local buffer keeps the old name when the read fails. The copy bypasses the virtual
    // setName(), so a record class that refuses names does not interfere with loading.
    if (f->readText(name, kZorvDbNameUnits)) ZorvDbCopyText(m_name, name, kZorvDbNameUnits);
}
