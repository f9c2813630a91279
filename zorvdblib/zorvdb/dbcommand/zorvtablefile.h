#pragma once
// The line format shared by the prompt file and the command alias file: empty lines and lines
// whose first character is ";" are skipped, and the rest of a line from its first ";" on is a
// comment. Files are text (UTF-8, or the Korean code page), with "\n" or "\r\n" line ends.
//
// Limits of our own, so that a damaged or hostile file cannot exhaust memory or hang a host:
// a file larger than kMaxBytes is refused, a line is cut after kMaxLineChars characters and no
// more than kMaxLines lines are taken.
#include "mfc/cstring.h"
#include "zorvdb/zorvexport.h"

#include <map>
#include <vector>

struct ZORVDB_EXPORT ZorvDbTableFile {
    static constexpr unsigned long long kMaxBytes = 1024 * 1024;
    static constexpr int kMaxLineChars = 1024;
    static constexpr int kMaxLines = 4096;

    enum class Status { Ok, Missing, TooLarge, Truncated };

    // Reads the kept lines of the file at `path` (comments cut off, blanks kept).
    static Status Read(const CStringW& path, std::vector<CStringW>& lines);
    // The kept part of one line, or false when the whole line is skipped.
    static bool KeepLine(const CStringW& line, CStringW& kept);
    // One alias line: a command id and the names that run it, split at tabs and blanks. Each
    // name (trimmed, lower case) maps to the id unless it is mapped already; the map grows to
    // `maxAliases` at most. A first token that is no number gives id 0.
    static void ParseAliasLine(const CStringW& line, std::map<CStringW, unsigned long>& aliases,
                               std::size_t maxAliases);
};
