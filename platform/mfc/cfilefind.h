#pragma once
// CFileFind: the files of a folder that match a wildcard name.
//
// FindFile("folder\\*.ifc") prepares the search; each FindNextFile then moves to the next match
// and returns FALSE when the match it moved to is the last one (the framework's protocol:
// `for (BOOL more = f.FindFile(p); more;) { more = f.FindNextFile(); ... }`).
// - The folder part is resolved like any path from a data file (pathutil::Resolve: either
//   separator, folder names without regard to case).
// - "*" matches any run of characters, "?" one character, both without regard to case, as on
//   Windows; "*.*" matches every name, with or without a dot. A pattern without wildcards finds
//   that one entry (its name matched without regard to case).
// - "." and ".." are found when the pattern matches them, as on Windows (IsDots tells them).
// - Matches come in byte order of their names, so runs are repeatable.
// Names and paths are given as CStringW (they convert to CStringA implicitly, as UTF-8).
#include "mfc/cstring.h"
#include "mfc/ctime.h"
#include "win/windef.h"

#include <string>
#include <vector>

class CFileFind {
public:
    CFileFind() = default;
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;
    virtual ~CFileFind() = default;

    // FALSE when nothing matches (or the folder cannot be read). A null pattern means "*.*".
    BOOL FindFile(const char* pattern = nullptr, DWORD unused = 0);
    BOOL FindFile(const wchar_t* pattern, DWORD unused = 0);
    // Moves to the next match; FALSE when it is the last one (or there is none).
    BOOL FindNextFile();
    void Close();

    // The current match; empty before the first FindNextFile.
    CStringW GetFileName() const;
    CStringW GetFilePath() const;
    // The name without its extension.
    CStringW GetFileTitle() const;
    // The folder searched, with a trailing slash.
    CStringW GetRoot() const;
    ULONGLONG GetLength() const;
    BOOL GetLastWriteTime(CTime& time) const;

    BOOL IsDirectory() const;
    BOOL IsDots() const;
    BOOL IsReadOnly() const;
    BOOL IsHidden() const;
    BOOL MatchesMask(DWORD mask) const;

    // Wildcard matching as FindFile does it (exposed for tests and callers that filter names).
    static bool MatchWildcard(const std::string& pattern, const std::string& name);

    // Attribute bits for MatchesMask.
    static constexpr DWORD kReadOnly = 0x01;
    static constexpr DWORD kHidden = 0x02;
    static constexpr DWORD kDirectory = 0x10;
    static constexpr DWORD kNormal = 0x80;

private:
    struct Found {
        std::string name;
        bool directory = false;
        bool readOnly = false;
        ULONGLONG length = 0;
        std::time_t writeTime = 0;
    };
    const Found* Current() const;

    std::string m_folder; // resolved, with a trailing slash (empty: current folder)
    std::vector<Found> m_found;
    std::size_t m_next = 0;
    bool m_started = false;
};
