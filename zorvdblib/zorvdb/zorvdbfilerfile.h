#pragma once
// CZorvDbFilerFile: the drawing file as a CFile for the kernel's curve records, which read and
// write through a CFile. Reads and writes go through the database's filer, which buffers, so a
// curve record lands in its place among the entity's other fields; a short read of the curve
// fails the filer.
#include "mfc/afxfile.h"
#include "zorvdb/zorvdbfiler.h"

class CZorvDbFilerFile : public CFile {
public:
    explicit CZorvDbFilerFile(CZorvDbFiler* filer) : m_filer(filer) {}
    ~CZorvDbFilerFile() override
    {
        if (HadShortRead()) m_filer->fail(L"a curve record does not fit in the file");
    }
    UINT Read(void* buffer, UINT count) override
    {
        if (m_filer->readBytes(buffer, count)) return count;
        SetShortRead();
        return 0;
    }
    void Write(const void* buffer, UINT count) override { m_filer->writeBytes(buffer, count); }
    ULONGLONG Seek(LONGLONG offset, UINT from) override
    {
        if (from == end && offset == 0) m_filer->skip(static_cast<std::size_t>(m_filer->remaining()));
        return GetPosition();
    }
    ULONGLONG GetPosition() const override { return m_filer->position(); }
    ULONGLONG GetLength() const override
    {
        return m_filer->isReading() ? m_filer->position() + m_filer->remaining() : m_filer->position();
    }

private:
    CZorvDbFiler* m_filer;
};
