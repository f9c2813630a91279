#include "mfc/zorvatomicfile.h"

#include <cerrno>
#include <climits>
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

CZorvAtomicFile::~CZorvAtomicFile()
{
    Discard();
    closeFolder();
}

void CZorvAtomicFile::fail(Failure kind, const std::string& reason)
{
    m_failure = kind;
    m_reason = reason;
}

void CZorvAtomicFile::closeFolder()
{
    if (m_folder >= 0) ::close(m_folder);
    m_folder = -1;
}

std::string CZorvAtomicFile::folderChanged() const
{
    struct stat held {}, named {};
    if (m_folder < 0 || ::fstat(m_folder, &held) != 0) return "its folder could not be reached";
    if (held.st_nlink == 0) return "its folder was removed while the file was being written";
    if (::stat(m_folderPath.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
        return {};
    // Where the folder went, as the system knows it.
    char moved[PATH_MAX] = {};
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(m_folder)).c_str(), moved, sizeof(moved) - 1);
    if (n > 0) return "its folder was moved to " + std::string(moved, static_cast<std::size_t>(n)) +
                      " while the file was being written";
    return "its folder was moved or renamed while the file was being written";
}

CZorvAtomicFile::Previous CZorvAtomicFile::PreviousFile() const
{
    if (!m_targetExisted) return kNoPrevious;
    // (OpenFor failed before it held the folder: nothing was touched.)
    if (m_folder < 0) return kPreviousKept;
    struct stat st {};
    const bool there = ::fstatat(m_folder, m_targetName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                       static_cast<unsigned long long>(st.st_dev) == m_targetDevice &&
                       static_cast<unsigned long long>(st.st_ino) == m_targetInode;
    if (!there) return kPreviousGone;
    return folderChanged().empty() ? kPreviousKept : kPreviousMoved;
}

bool CZorvAtomicFile::OpenFor(const std::string& path)
{
    Discard();
    closeFolder();
    m_reason.clear();
    m_failure = kNoFailure;
    m_targetExisted = false;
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
        m_targetExisted = true;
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
    // The folder is held from here on: what follows happens in it, wherever it goes.
    const std::string folder = FolderOf(target);
    m_folder = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat held {};
    if (m_folder < 0 || ::fstat(m_folder, &held) != 0) {
        const int error = errno;
        closeFolder();
        const Failure kind = FailureOf(error);
        fail(kind, kind == kNotPermitted ? "you may not write in the file's folder"
                                         : std::string("the file's folder cannot be opened: ") + std::strerror(error));
        return false;
    }
    m_folderPath = folder;
    m_targetName = target.substr(target.find_last_of('/') == std::string::npos ? 0 : target.find_last_of('/') + 1);
    if (m_targetExisted && ::fstatat(m_folder, m_targetName.c_str(), &st, 0) == 0) {
        m_targetDevice = st.st_dev;
        m_targetInode = st.st_ino;
    }
    const std::string pattern = TemporaryPattern(target);
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0) {
        const int error = errno;
        closeFolder();
        const Failure kind = FailureOf(error);
        fail(kind, kind == kNotPermitted ? "you may not write in the file's folder"
                   : kind == kReadOnly   ? "the file's folder is on a read-only file system"
                                         : std::string("the temporary file could not be made: ") + std::strerror(error));
        return false;
    }
    m_temp = buffer.data();
    m_tempName = m_temp.substr(m_temp.find_last_of('/') + 1);
    // Written through the descriptor mkstemp made it with: no name is looked up again. It must be
    // the one in the folder held (not a folder put in the first one's place meanwhile).
    struct stat made {}, inFolder {};
    std::FILE* stream = nullptr;
    if (::fstat(fd, &made) != 0 || ::fstatat(m_folder, m_tempName.c_str(), &inFolder, AT_SYMLINK_NOFOLLOW) != 0 ||
        made.st_dev != inFolder.st_dev || made.st_ino != inFolder.st_ino || !(stream = ::fdopen(fd, "wb"))) {
        ::close(fd);
        ::unlink(m_temp.c_str());
        m_temp.clear();
        closeFolder();
        fail(kOtherFailure, "the temporary file could not be made in the file's folder");
        return false;
    }
    AdoptStream(stream, path);
    m_tempDevice = made.st_dev;
    m_tempInode = made.st_ino;
    m_target = target;
    m_keepBackup = false;
    return true;
}

bool CZorvAtomicFile::Commit(bool keepBackup)
{
    if (m_temp.empty() || !IsOpen() || m_folder < 0) {
        fail(kOtherFailure, "nothing to commit");
        return false;
    }
    // Flushed and on the disk before it replaces anything.
    Flush();
    int error = ErrorNumber();
    if (!HasError() && ::fsync(::fileno(Stream())) != 0) error = errno ? errno : EIO;
    // The new file takes the permissions of the file it replaces, or the usual ones of a new file.
    struct stat previous {};
    const bool replacing = ::fstatat(m_folder, m_targetName.c_str(), &previous, 0) == 0;
    if (!HasError() && error == 0) {
        if (replacing) {
            ::fchmod(::fileno(Stream()), previous.st_mode & 07777);
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::fchmod(::fileno(Stream()), 0666 & ~mask);
        }
    }
    Close();
    if (HasError() || error != 0) {
        if (error == 0) error = ErrorNumber();
        const Failure kind = FailureOf(error);
        fail(kind, kind == kDiskFull        ? "the disk is full"
                   : kind == kQuotaExceeded ? "the disk quota is exceeded"
                                            : "the file could not be written completely");
        Discard();
        return false;
    }
    // A folder renamed or removed meanwhile is not written into: the file named was not saved.
    const std::string changed = folderChanged();
    if (!changed.empty()) {
        fail(kOtherFailure, changed);
        Discard();
        return false;
    }
    // Nor is a temporary file put in place that is no longer the one written (its name taken by
    // another file or a link meanwhile).
    struct stat temp {};
    if (::fstatat(m_folder, m_tempName.c_str(), &temp, AT_SYMLINK_NOFOLLOW) != 0 ||
        static_cast<unsigned long long>(temp.st_dev) != m_tempDevice ||
        static_cast<unsigned long long>(temp.st_ino) != m_tempInode) {
        // (What took its name goes too: a link is removed, never what it names.)
        fail(kOtherFailure, "the temporary file was removed or replaced while the file was being written");
        Discard();
        return false;
    }
    // The previous file becomes the backup: a hard link keeps it under the backup name while
    // the target itself is replaced in one step below.
    std::string movedTo;
    if ((keepBackup || m_keepBackup) && replacing) {
        const std::string backup = ZorvBackupPath(m_targetName);
        if (backup != m_targetName) {
            ::unlinkat(m_folder, backup.c_str(), 0);
            // Where hard links are not possible the previous file is moved instead, and moved
            // back should the replacement fail.
            if (::linkat(m_folder, m_targetName.c_str(), m_folder, backup.c_str(), 0) != 0 &&
                ::renameat(m_folder, m_targetName.c_str(), m_folder, backup.c_str()) == 0)
                movedTo = backup;
        }
    }
    if (::renameat(m_folder, m_tempName.c_str(), m_folder, m_targetName.c_str()) != 0) {
        const int renameError = errno;
        fail(FailureOf(renameError), std::string("the file could not be replaced: ") + std::strerror(renameError));
        if (!movedTo.empty()) ::renameat(m_folder, movedTo.c_str(), m_folder, m_targetName.c_str());
        Discard();
        return false;
    }
    ::fsync(m_folder);
    m_temp.clear();
    m_tempName.clear();
    return true;
}

void CZorvAtomicFile::Discard()
{
    if (IsOpen()) Abort();
    // Removed from the folder held, wherever that went.
    if (!m_tempName.empty() && m_folder >= 0) ::unlinkat(m_folder, m_tempName.c_str(), 0);
    else if (!m_temp.empty()) ::unlink(m_temp.c_str());
    m_temp.clear();
    m_tempName.clear();
}
