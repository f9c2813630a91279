#pragma once
// CFile and CMemFile: binary files as the framework offers them, without exceptions.
// Read returns the number of bytes it could read; a read that comes up short, a failed write
// and a failed seek are remembered (HasError, HadShortRead) until ClearError, so a caller that
// writes or reads a whole record field by field can check once at its end.
#include "mfc/cstring.h"
#include "win/windef.h"

#include <cstdio>
#include <string>
#include <vector>

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    CFile();
    // Opens like Open; check IsOpen() afterwards.
    CFile(const char* path, UINT flags);
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    virtual ~CFile();

    // Opens `path` (UTF-8) with the framework's flags; FALSE when it cannot be opened
    // (OpenFailureReason tells why). A file opened only for reading must be a regular file: a
    // folder, a pipe, a device or a socket is refused at once, never waited on.
    virtual BOOL Open(const char* path, UINT flags);
    virtual BOOL Open(const wchar_t* path, UINT flags);
    // Reads up to `count` bytes; returns how many were read (fewer only at the end of the data).
    virtual UINT Read(void* buffer, UINT count);
    // Writes `count` bytes; a failure sets the error state and the rest is not written.
    virtual void Write(const void* buffer, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    ULONGLONG SeekToBegin() { return Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void Flush();
    // Closes the file; a failure to flush what was written sets the error state.
    virtual void Close();
    // Closes without reporting anything.
    virtual void Abort();

    virtual bool IsOpen() const { return m_file != nullptr; }
    // The full path the file was opened with (UTF-8), empty when none.
    const std::string& GetFilePathA() const { return m_path; }
    // The same path as a wide string, and as a UTF-8 string object.
    CStringW GetFilePath() const { return CStringW(m_path.c_str()); }
    CStringA GetFilePathUtf8() const { return CStringA(m_path.c_str()); }
    // The last component of the path ("a/b/name.ext" -> "name.ext"); either separator counts.
    CStringW GetFileName() const;
    // The file name without its extension ("name.ext" -> "name").
    CStringW GetFileTitle() const;

    // Why the last Open failed ("No such file or directory", "it is a folder, not a file"...);
    // empty after an Open that succeeded.
    const std::string& OpenFailureReason() const { return m_openFailure; }
    // A failed open, write, seek or flush since the last ClearError.
    bool HasError() const { return m_error; }
    // A read that returned fewer bytes than asked since the last ClearError.
    bool HadShortRead() const { return m_shortRead; }
    // The system's error number of the first failed write, flush or close (0 when none, or
    // when the failure had no such number): ENOSPC tells a full disk, EDQUOT an exceeded quota.
    int ErrorNumber() const { return m_errorNumber; }
    void ClearError()
    {
        m_error = false;
        m_shortRead = false;
        m_errorNumber = 0;
    }

    // Whole-file helpers that report failure instead of raising.
    static bool Exists(const char* path);
    static bool Remove(const char* path);
    static bool Rename(const char* from, const char* to);

protected:
    // The open stream (nullptr when closed), for text-file classes built on this one.
    std::FILE* Stream() const { return m_file; }
    void SetError() { m_error = true; }
    // A failure of the system call that set `errorNumber`.
    void SetError(int errorNumber)
    {
        if (!m_errorNumber) m_errorNumber = errorNumber;
        m_error = true;
    }
    void SetShortRead() { m_shortRead = true; }
    // Takes `stream` (open for writing, or reading) as this file's, named `path`; a stream held
    // before is closed first.
    void AdoptStream(std::FILE* stream, const std::string& path)
    {
        Abort();
        m_file = stream;
        m_path = path;
    }
    std::string m_path;

private:
    std::FILE* m_file = nullptr;
    std::string m_openFailure;
    bool m_error = false;
    bool m_shortRead = false;
    int m_errorNumber = 0;
};

// A file held in memory: what is written can be read back and inspected byte for byte.
class CMemFile : public CFile {
public:
    CMemFile() = default;
    explicit CMemFile(std::vector<BYTE> data) : m_data(std::move(data)) {}

    BOOL Open(const char*, UINT) override { return FALSE; }
    BOOL Open(const wchar_t*, UINT) override { return FALSE; }
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_pos; }
    ULONGLONG GetLength() const override { return m_data.size(); }
    void Flush() override {}
    void Close() override {}
    void Abort() override {}
    bool IsOpen() const override { return true; }

    const std::vector<BYTE>& Data() const { return m_data; }
    void SetData(std::vector<BYTE> data)
    {
        m_data = std::move(data);
        m_pos = 0;
    }
    // A write limit lets tests simulate a full disk: writing past it fails.
    void SetWriteLimit(std::size_t limit) { m_limit = limit; }

private:
    std::vector<BYTE> m_data;
    std::size_t m_pos = 0;
    std::size_t m_limit = static_cast<std::size_t>(-1);
};
