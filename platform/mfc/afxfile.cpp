/*
 * Implements binary file access over a C stdio stream and, in CMemFile, the same interface over a
 * byte vector with a position. Failures set flags in the base class that stay until ClearError,
 * and both Write methods refuse to work while the error flag is set. A caller can therefore run a
 * series of calls and check once afterwards, after Close for a disk file, since buffered bytes may
 * fail only then.
 */
#include "mfc/afxfile.h"

#include "mfc/zorvregularfile.h"
#include "win/unicodeconv.h"

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <sys/stat.h>
#include <unistd.h>

CFile::CFile() = default;

CFile::CFile(const char* path, UINT flags) { Open(path, flags); }

// A virtual call in a destructor reaches this class's own Abort, not an override. Failures while
// closing go unreported here, so call Close first to learn of them.
CFile::~CFile() { Abort(); }

BOOL CFile::Open(const char* path, UINT flags)
{
    Abort();
    m_path.clear();
    m_openFailure.clear();
    if (!path || !*path) {
        m_openFailure = "no file name";
        SetError();
        return FALSE;
    }
    // The low two bits hold the access mode. The share and text flags have no effect below, and
    // streams opened by fopen here are binary.
    const UINT access = flags & 0x3;
    const char* mode = "rb";
    if (access == modeRead) {
        // Only regular files are read: opening a pipe would wait for a writer.
        m_file = ZorvOpenRegularFile(path, &m_openFailure);
        if (!m_file) {
            SetError();
            return FALSE;
        }
        m_path = path;
        return TRUE;
    }
    if (flags & modeCreate) {
        if (flags & modeNoTruncate) {
            // Create when missing, keep the contents otherwise.
            if (std::FILE* probe = std::fopen(path, "ab")) std::fclose(probe);
            // The "ab" probe creates a missing file without truncating it; "r+b" then keeps the
            // contents and, unlike append mode, lets writes land at the current position.
            mode = "r+b";
        } else {
            mode = access == modeWrite ? "wb" : "w+b";
        }
    } else {
        mode = "r+b";
    }
    m_file = std::fopen(path, mode);
    if (!m_file) {
        m_openFailure = std::strerror(errno);
        SetError();
        return FALSE;
    }
    m_path = path;
    return TRUE;
}

BOOL CFile::Open(const wchar_t* path, UINT flags)
{
    // A null path becomes an empty one, which the narrow Open refuses with "no file name".
    const std::string utf8 = path ? unicode::WideToUtf8(path) : std::string();
    return Open(utf8.c_str(), flags);
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (count == 0) return 0;
    if (!m_file || !buffer) {
        SetShortRead();
        return 0;
    }
    const std::size_t got = std::fread(buffer, 1, count, m_file);
    if (got < count) SetShortRead();
    return static_cast<UINT>(got);
}

void CFile::Write(const void* buffer, UINT count)
{
    if (count == 0) return;
    // An earlier failure, a failed seek included, blocks the write, so later fields cannot land at
    // a wrong offset.
    if (!m_file || !buffer || m_error) {
        SetError();
        return;
    }
    if (std::fwrite(buffer, 1, count, m_file) != count) SetError(errno);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    if (!m_file) {
        SetError();
        return 0;
    }
    const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    if (fseeko(m_file, static_cast<off_t>(offset), whence) != 0) SetError();
    return GetPosition();
}

ULONGLONG CFile::GetPosition() const
{
    if (!m_file) return 0;
    const off_t pos = ftello(m_file);
    return pos < 0 ? 0 : static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const
{
    if (!m_file) return 0;
    struct stat st {};
    // Pushes buffered bytes to the system first, since fstat does not count them.
    std::fflush(m_file);
    if (fstat(fileno(m_file), &st) != 0) return 0;
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::Flush()
{
    if (m_file && std::fflush(m_file) != 0) SetError(errno);
}

void CFile::Close()
{
    if (!m_file) return;
    if (std::fflush(m_file) != 0) SetError(errno);
    // The stream is gone even when fclose fails, so the pointer is cleared either way. m_path
    // stays, and the name getters still work.
    if (std::fclose(m_file) != 0) SetError(errno);
    m_file = nullptr;
}

void CFile::Abort()
{
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
}

CStringW CFile::GetFileName() const
{
    const auto slash = m_path.find_last_of("/\\");
    return CStringW(slash == std::string::npos ? m_path.c_str() : m_path.c_str() + slash + 1);
}

CStringW CFile::GetFileTitle() const
{
    CStringW name = GetFileName();
    const int dot = name.ReverseFind(L'.');
    // A dot in first place starts no extension: ".profile" stays whole, while "a.tar.gz" gives
    // "a.tar".
    return dot > 0 ? name.Left(dot) : name;
}

bool CFile::Exists(const char* path)
{
    struct stat st {};
    return path && ::stat(path, &st) == 0;
}

bool CFile::Remove(const char* path) { return path && std::remove(path) == 0; }

bool CFile::Rename(const char* from, const char* to)
{
    return from && to && std::rename(from, to) == 0;
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    if (count == 0) return 0;
    // Seek may have put the position past the end, where the plain subtraction would wrap to a
    // huge count.
    const std::size_t left = m_pos < m_data.size() ? m_data.size() - m_pos : 0;
    const std::size_t got = count < left ? count : left;
    if (got) std::memcpy(buffer, m_data.data() + m_pos, got);
    m_pos += got;
    if (got < count) SetShortRead();
    return static_cast<UINT>(got);
}

void CMemFile::Write(const void* buffer, UINT count)
{
    if (count == 0) return;
    if (!buffer || HasError() || m_pos + count > m_limit) {
        // Past the write limit the memory file answers as a full disk does.
        if (m_pos + count > m_limit) SetError(ENOSPC);
        else SetError();
        return;
    }
    // Grows but never shrinks the data; a gap left by seeking past the end is filled with zeros.
    if (m_pos + count > m_data.size()) m_data.resize(m_pos + count);
    std::memcpy(m_data.data() + m_pos, buffer, count);
    m_pos += count;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    const LONGLONG base = from == begin ? 0 : from == current ? static_cast<LONGLONG>(m_pos)
                                                              : static_cast<LONGLONG>(m_data.size());
    const LONGLONG target = base + offset;
    if (target < 0) {
        SetError();
        return m_pos;
    }
    m_pos = static_cast<std::size_t>(target);
    return m_pos;
}
