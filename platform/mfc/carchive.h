#pragma once
// CArchive: carries a CFile and a direction. Readers and writers of binary files use its file
// (GetFile) with raw Read/Write; the archive adds Read/Write that pass straight through and the
// << / >> operators for fixed-size numbers (little-endian, the bytes as they lie in memory).
// It owns neither the file nor anything read through it; Close only detaches it.
// Use the fixed-size types (BYTE, WORD, DWORD, LONG, double): `long` is 8 bytes here.
#include "mfc/afxfile.h"
#include "win/windef.h"

#include <type_traits>

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1 };

    CArchive(CFile* file, UINT mode) : m_file(file), m_mode(mode) {}
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const noexcept { return (m_mode & load) != 0; }
    bool IsStoring() const noexcept { return !IsLoading(); }
    CFile* GetFile() const noexcept { return m_file; }

    // Bytes read (fewer at the end of the data, 0 without a file).
    UINT Read(void* buffer, UINT count) { return m_file ? m_file->Read(buffer, count) : 0; }
    void Write(const void* buffer, UINT count)
    {
        if (m_file) m_file->Write(buffer, count);
    }
    void Flush()
    {
        if (m_file) m_file->Flush();
    }
    void Close() { m_file = nullptr; }
    void Abort() { m_file = nullptr; }

    template <class T>
        requires std::is_arithmetic_v<T>
    CArchive& operator<<(T value)
    {
        Write(&value, sizeof value);
        return *this;
    }
    // A short read leaves the value as it was (the file remembers the short read).
    template <class T>
        requires std::is_arithmetic_v<T>
    CArchive& operator>>(T& value)
    {
        T read{};
        if (Read(&read, sizeof read) == sizeof read) value = read;
        return *this;
    }

private:
    CFile* m_file;
    UINT m_mode;
};
