#include "mfc/zorvatomicfile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool SyncPath(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

std::string ZorvBackupPath(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart || dot == nameStart) return path + ".bak";
    return path.substr(0, dot) + ".bak";
}

bool ZorvMakeBackup(const std::string& path)
{
    if (!CFile::Exists(path.c_str())) return false;
    const std::string backup = ZorvBackupPath(path);
    if (CFile::Exists(backup.c_str())) CFile::Remove(backup.c_str());
    return CFile::Rename(path.c_str(), backup.c_str());
}

bool ZorvIsReadOnlyFile(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    return ::access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
}

CZorvAtomicFile::Failure CZorvAtomicFile::FailureOf(int errorNumber)
{
    switch (errorNumber) {
    case 0: return kOtherFailure;
    case ENOSPC: return kDiskFull;
#ifdef EDQUOT
    case EDQUOT: return kQuotaExceeded;
#endif
    case EROFS:
    case EACCES:
    case EPERM: return kReadOnly;
    default: return kOtherFailure;
    }
}

CZorvAtomicFile::~CZorvAtomicFile() { Discard(); }

void CZorvAtomicFile::fail(Failure kind, const std::string& reason)
{
    m_failure = kind;
    m_reason = reason;
}

bool CZorvAtomicFile::OpenFor(const std::string& path)
{
    Discard();
    m_reason.clear();
    m_failure = kNoFailure;
    if (path.empty()) {
        fail(kOtherFailure, "no file name");
        return false;
    }
    // A desktop program does not replace a file its owner has made read-only.
    if (ZorvIsReadOnlyFile(path)) {
        fail(kReadOnly, "the file is read-only");
        return false;
    }
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string pattern = FolderOf(path) + "/." + name + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0) {
        const int error = errno;
        fail(FailureOf(error), std::string("the temporary file could not be made: ") + std::strerror(error));
        return false;
    }
    ::close(fd);
    m_temp = buffer.data();
    if (!CFile::Open(m_temp.c_str(), modeCreate | modeWrite | typeBinary)) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
        fail(kOtherFailure, "the temporary file could not be opened");
        return false;
    }
    m_target = path;
    m_path = path;
    m_keepBackup = false;
    return true;
}

bool CZorvAtomicFile::Commit(bool keepBackup)
{
    if (m_temp.empty() || !IsOpen()) {
        fail(kOtherFailure, "nothing to commit");
        return false;
    }
    Close();
    int error = ErrorNumber();
    if (!HasError() && !SyncPath(m_temp)) error = errno ? errno : EIO;
    if (HasError() || error != 0) {
        const Failure kind = FailureOf(error);
        fail(kind, kind == kDiskFull        ? "the disk is full"
                   : kind == kQuotaExceeded ? "the disk quota is exceeded"
                                            : "the file could not be written completely");
        Discard();
        return false;
    }
    // The previous file becomes the backup: a hard link keeps it under the backup name while
    // the target itself is replaced in one step below.
    // The new file takes the permissions of the file it replaces, or the usual ones of a new file.
    struct stat previous {};
    if (::stat(m_target.c_str(), &previous) == 0) {
        ::chmod(m_temp.c_str(), previous.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(m_temp.c_str(), 0666 & ~mask);
    }
    std::string movedTo;
    if ((keepBackup || m_keepBackup) && CFile::Exists(m_target.c_str())) {
        const std::string backup = ZorvBackupPath(m_target);
        if (backup != m_target) {
            ::unlink(backup.c_str());
            // Where hard links are not possible the previous file is moved instead, and moved
            // back should the replacement fail.
            if (::link(m_target.c_str(), backup.c_str()) != 0 && CFile::Rename(m_target.c_str(), backup.c_str()))
                movedTo = backup;
        }
    }
    if (!CFile::Rename(m_temp.c_str(), m_target.c_str())) {
        const int error = errno;
        fail(FailureOf(error), std::string("the file could not be replaced: ") + std::strerror(error));
        if (!movedTo.empty()) CFile::Rename(movedTo.c_str(), m_target.c_str());
        Discard();
        return false;
    }
    SyncPath(FolderOf(m_target));
    m_temp.clear();
    return true;
}

void CZorvAtomicFile::Discard()
{
    if (IsOpen()) Abort();
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
}
