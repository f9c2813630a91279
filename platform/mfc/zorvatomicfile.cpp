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

// The pattern for mkstemp of the temporary file beside `target`: "." + the target's name +
// ".XXXXXX", the name cut (never inside a UTF-8 character) so that the whole stays within the
// folder's limit for a file name: a name of the longest legal length is saved all the same.
std::string TemporaryPattern(const std::string& target)
{
    const std::string folder = FolderOf(target);
    const std::size_t slash = target.find_last_of('/');
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (limit <= 0) limit = 255;
    const std::string prefix = ".", suffix = ".XXXXXX";
    const std::size_t room = static_cast<std::size_t>(limit) > prefix.size() + suffix.size() + 1
                                 ? static_cast<std::size_t>(limit) - prefix.size() - suffix.size()
                                 : 1;
    if (name.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    return folder + "/" + prefix + name + suffix;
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

bool ZorvFollowLinks(const std::string& path, std::string& target, std::string* reason)
{
    // As many links as the system itself follows in one path.
    constexpr int kMostLinks = 40;
    target = path;
    for (int hops = 0; hops < kMostLinks; ++hops) {
        struct stat st {};
        if (target.empty() || ::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(target.c_str(), buffer.data(), buffer.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) {
            if (reason) *reason = "the symbolic link could not be read";
            return false;
        }
        const std::string link(buffer.data(), static_cast<std::size_t>(n));
        target = link.front() == '/' ? link : FolderOf(target) + "/" + link;
    }
    if (reason) *reason = "its symbolic links go round in a loop or too deep";
    return false;
}

bool ZorvMakeBackup(const std::string& path)
{
    std::string target;
    struct stat st {};
    if (!ZorvFollowLinks(path, target) || ::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const std::string backup = ZorvBackupPath(target);
    if (CFile::Exists(backup.c_str())) CFile::Remove(backup.c_str());
    return CFile::Rename(target.c_str(), backup.c_str());
}

CZorvAtomicFile::Failure CZorvAtomicFile::FailureOf(int errorNumber)
{
    switch (errorNumber) {
    case 0: return kOtherFailure;
    case ENOSPC: return kDiskFull;
#ifdef EDQUOT
    case EDQUOT: return kQuotaExceeded;
#endif
    case EROFS: return kReadOnly;
    case EACCES:
    case EPERM: return kNotPermitted;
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
    // The file a link names is written, and the link stays.
    std::string target, reason;
    if (!ZorvFollowLinks(path, target, &reason)) {
        fail(kOtherFailure, reason);
        return false;
    }
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        // Only a file is replaced: a folder of that name (or a device, a pipe) is left alone.
        if (S_ISDIR(st.st_mode)) {
            fail(kNotAFile, "it is a folder, not a file");
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            fail(kNotAFile, "it is not a file but a device, a pipe or a socket");
            return false;
        }
        // A desktop program does not replace a file its owner has made read-only.
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            fail(kReadOnly, "the file is read-only");
            return false;
        }
        if (::access(target.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS)) {
            if (errno == EROFS) fail(kReadOnly, "the file is on a read-only file system");
            else fail(kNotPermitted, "you may not write this file");
            return false;
        }
    }
    const std::string pattern = TemporaryPattern(target);
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0) {
        const int error = errno;
        const Failure kind = FailureOf(error);
        fail(kind, kind == kNotPermitted ? "you may not write in the file's folder"
                   : kind == kReadOnly   ? "the file's folder is on a read-only file system"
                                         : std::string("the temporary file could not be made: ") + std::strerror(error));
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
    m_target = target;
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
