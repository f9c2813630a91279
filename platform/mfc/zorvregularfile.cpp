/*
 * Each step here refuses early and hands its reason up to the caller. Reading goes through
 * opening, and opening goes through the check by name, so all three give the same wording for the
 * same kind of thing. The reason is written only on failure; after a success the caller's string
 * still holds whatever it held before.
 */
#include "mfc/zorvregularfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void RegularFileSay(std::string* reason, std::string text)
{
    if (reason) *reason = std::move(text);
}

// Why a file of this mode is not read; empty for a regular file.
std::string RegularFileNotAFile(mode_t mode)
{
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "it is a folder, not a file";
    if (S_ISFIFO(mode)) return "it is a pipe (FIFO), not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
    if (S_ISSOCK(mode)) return "it is a socket, not a file";
    return "it is not a file";
}

} // namespace

bool ZorvIsRegularFile(const char* path, std::string* reason)
{
    struct stat st {};
    if (!path || !*path) {
        RegularFileSay(reason, "no file name");
        return false;
    }
    if (::stat(path, &st) != 0) {
        RegularFileSay(reason, std::strerror(errno));
        return false;
    }
    const std::string why = RegularFileNotAFile(st.st_mode);
    if (why.empty()) return true;
    RegularFileSay(reason, why);
    return false;
}

std::FILE* ZorvOpenRegularFile(const char* path, std::string* reason)
{
    // Devices are not even opened (opening some has effects of its own).
    if (!ZorvIsRegularFile(path, reason)) return nullptr;
    // Non-blocking, so that a pipe put in the file's place since cannot make the open wait.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        RegularFileSay(reason, std::strerror(errno));
        return nullptr;
    }
    struct stat st {};
    // The earlier check looked at the name; this one looks at the descriptor itself, which can no
    // longer come to mean another file.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        RegularFileSay(reason, RegularFileNotAFile(st.st_mode));
        ::close(fd);
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd, "rb");
    // On success the stream owns the descriptor and fclose closes it; on failure it is still ours
    // to close. The reason is taken first, since close may change errno.
    if (!f) {
        RegularFileSay(reason, std::strerror(errno));
        ::close(fd);
    }
    return f;
}

bool ZorvReadRegularFile(const char* path, std::string& bytes, std::size_t maxBytes, std::string* reason)
{
    bytes.clear();
    std::FILE* f = ZorvOpenRegularFile(path, reason);
    if (!f) return false;
    struct stat st {};
    // Only an early way out, before anything is read: the file may still grow, so the loop counts
    // again.
    if (::fstat(::fileno(f), &st) == 0 && static_cast<unsigned long long>(st.st_size) > maxBytes) {
        std::fclose(f);
        RegularFileSay(reason, "the file is larger than " + std::to_string(maxBytes) + " bytes");
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof(buffer), f);
        // Tested before appending, so bytes never exceeds the limit. With maxBytes 100000, a first
        // block of 65536 is kept; a second of 34465 would make 100001 and is refused.
        if (bytes.size() + got > maxBytes) {
            RegularFileSay(reason, "the file is larger than " + std::to_string(maxBytes) + " bytes");
            ok = false;
            break;
        }
        bytes.append(buffer, got);
        // A short block means the end or an error, and only ferror tells which. A file of exactly
        // 65536 bytes takes a second read, which gets 0.
        if (got < sizeof(buffer)) {
            if (std::ferror(f)) {
                RegularFileSay(reason, std::strerror(errno));
                ok = false;
            }
            break;
        }
    }
    std::fclose(f);
    // A failure partway leaves no partial content for the caller.
    if (!ok) bytes.clear();
    return ok;
}
