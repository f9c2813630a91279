/*
 * Maps a regular file with mmap and offers it as a byte range that stays valid until the next
 * Open, Close or destruction. The m_mapped flag tells a real mapping from the placeholder used for
 * an empty file, so that only real ones are unmapped.
 */
#include "ifcengine/stepmappedfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

CStepMappedFile::~CStepMappedFile() { Close(); }

bool CStepMappedFile::Open(const std::string& path, std::string* error)
{
    Close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error)
            *error = path + " is not a regular file";
        ::close(fd);
        return false;
    }
    m_size = static_cast<std::size_t>(st.st_size);
    // mmap refuses a length of 0, so an empty file points at a static byte: Begin() equals End()
    // but is not null.
    if (m_size == 0) {
        ::close(fd);
        static const char empty = 0;
        m_data = &empty;
        return true;
    }
    void* p = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    ::close(fd);
    if (p == MAP_FAILED) {
        if (error)
            *error = "cannot map " + path + ": " + std::strerror(errno);
        m_size = 0;
        return false;
    }
    ::madvise(p, m_size, MADV_SEQUENTIAL);
    m_data = static_cast<const char*>(p);
    m_mapped = true;
    return true;
}

void CStepMappedFile::DropResident()
{
    // The mapping is read-only, so dropping pages loses no changes.
    if (m_mapped)
        ::madvise(const_cast<char*>(m_data), m_size, MADV_DONTNEED);
}

void CStepMappedFile::Close()
{
    if (m_mapped)
        ::munmap(const_cast<char*>(m_data), m_size);
    m_data = nullptr;
    m_size = 0;
    m_mapped = false;
}
