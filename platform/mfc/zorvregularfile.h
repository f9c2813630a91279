#pragma once
// Opening files for reading without ever waiting. An ordinary open of a pipe (FIFO) waits until
// another program opens it for writing, a device may never end, and a folder opens but reads
// nothing; the programs read only regular files. The kind is checked before the open and again
// on what was opened (the open itself never waits), so a name swapped in between cannot slip
// through.
#include <cstddef>
#include <cstdio>
#include <limits>
#include <string>

// Opens `path` (UTF-8, symbolic links followed) for binary reading: a regular file only. Null,
// with the reason in `reason` when given, for anything else: a name that cannot be opened (the
// system's reason: "No such file or directory"), a folder, a pipe, a device or a socket
// ("it is a folder, not a file"...). Never waits.
std::FILE* ZorvOpenRegularFile(const char* path, std::string* reason = nullptr);

// The whole regular file at `path`, read as ZorvOpenRegularFile opens it; false with the reason
// for what it refuses, for a file larger than `maxBytes` and for a read error.
bool ZorvReadRegularFile(const char* path, std::string& bytes,
                         std::size_t maxBytes = std::numeric_limits<std::size_t>::max(), std::string* reason = nullptr);

// Whether `path` names a regular file (through symbolic links); the reason why not otherwise.
bool ZorvIsRegularFile(const char* path, std::string* reason = nullptr);
