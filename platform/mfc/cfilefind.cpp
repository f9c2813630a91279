/*
 * Reads a folder once, keeps the matching entries sorted by name, and then serves them one at a
 * time. FindFile gathers names and attributes up front, so later changes on disk do not show until
 * the next search. FindNextFile advances m_next, the number of matches visited so far, and Current
 * maps it to the entry at m_next - 1. The queries about a match go through Current, so they give
 * empty, zero or FALSE results until FindNextFile has been called.
 */
#include "mfc/cfilefind.h"

#include "win/pathutil.h"
#include "win/unicodeconv.h"

#include <algorithm>
#include <sys/stat.h>
#include <dirent.h>
#include <unistd.h>

namespace {

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

} // namespace

bool CFileFind::MatchWildcard(const std::string& pattern, const std::string& name)
{
    // Taken literally, "*.*" would demand a dot and miss a name such as "README".
    if (pattern == "*.*" || pattern == "*") return true;
    // Wide text lets "?" consume a whole accented letter instead of one of its UTF-8 bytes.
    const std::wstring p = unicode::Utf8ToWide(pattern);
    const std::wstring n = unicode::Utf8ToWide(name);
    // Iterative matching with one backtrack point for the last "*".
    std::size_t pi = 0, ni = 0, starP = std::wstring::npos, starN = 0;
    auto same = [](wchar_t a, wchar_t b) {
        return unicode::ToLower(static_cast<char32_t>(a)) == unicode::ToLower(static_cast<char32_t>(b));
    };
    while (ni < n.size()) {
        // A "*" in the pattern is kept out of the literal comparison, since a file name may itself
        // contain that character.
        if (pi < p.size() && (p[pi] == L'?' || (p[pi] != L'*' && same(p[pi], n[ni])))) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == L'*') {
            starP = pi++;
            starN = ni;
        } else if (starP != std::wstring::npos) {
            // On a mismatch the last "*" swallows one more character and matching resumes after
            // it. For "*.ifc" and "a.b.ifc" the first dot matches, "i" fails against "b", and the
            // retries reach the second dot.
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == L'*') ++pi;
    // Pattern left over after the name ends is a failure, so "a?" does not match "a".
    return pi == p.size();
}

BOOL CFileFind::FindFile(const wchar_t* pattern, DWORD unused)
{
    if (!pattern) return FindFile(static_cast<const char*>(nullptr), unused);
    return FindFile(unicode::WideToUtf8(pattern).c_str(), unused);
}

BOOL CFileFind::FindFile(const char* pattern, DWORD)
{
    // Clearing first means that a search which fails early leaves no matches from the previous
    // one.
    Close();
    const std::string full = pathutil::ToSlashes(pattern && *pattern ? pattern : "*.*");
    std::string folder = pathutil::FolderOf(full);
    std::string mask = pathutil::FileNameOf(full);
    if (mask.empty()) return FALSE; // "folder\" names no file
    if (!folder.empty()) folder = pathutil::Resolve(folder);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    m_folder = folder;

    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return FALSE;
    const bool wild = HasWildcard(mask);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const bool match = wild ? MatchWildcard(mask, name) : unicode::EqualNoCaseUtf8(name, mask);
        if (!match) continue;
        Found f;
        f.name = name;
        struct stat st {};
        const std::string path = m_folder + name;
        // stat follows symbolic links, so a link to a folder counts as a folder. If it fails, as
        // for a dangling link, the entry stays listed with default attributes.
        if (::stat(path.c_str(), &st) == 0) {
            f.directory = S_ISDIR(st.st_mode);
            f.length = f.directory ? 0 : static_cast<ULONGLONG>(st.st_size);
            f.writeTime = st.st_mtime;
            f.readOnly = ::access(path.c_str(), W_OK) != 0;
        }
        m_found.push_back(std::move(f));
    }
    ::closedir(dir);
    // Sorting has to precede the cut below: if "A.txt" and "a.txt" both match a plain name, byte
    // order makes "A.txt" the one kept.
    std::sort(m_found.begin(), m_found.end(), [](const Found& a, const Found& b) { return a.name < b.name; });
    if (!wild && m_found.size() > 1) m_found.resize(1); // one name asked: the first match
    return m_found.empty() ? FALSE : TRUE;
}

BOOL CFileFind::FindNextFile()
{
    // With two matches the first call returns TRUE and the second FALSE, yet the second match is
    // then current and still has to be handled. Further calls return FALSE and stay on it.
    if (m_next >= m_found.size()) return FALSE;
    m_started = true;
    ++m_next;
    return m_next < m_found.size() ? TRUE : FALSE;
}

void CFileFind::Close()
{
    m_folder.clear();
    m_found.clear();
    m_next = 0;
    m_started = false;
}

const CFileFind::Found* CFileFind::Current() const
{
    // The pointer refers into m_found, so it must not be kept across FindFile or Close.
    return m_started && m_next >= 1 && m_next <= m_found.size() ? &m_found[m_next - 1] : nullptr;
}

CStringW CFileFind::GetFileName() const
{
    const Found* f = Current();
    return f ? CStringW(f->name.c_str()) : CStringW();
}

CStringW CFileFind::GetFilePath() const
{
    const Found* f = Current();
    return f ? CStringW((m_folder + f->name).c_str()) : CStringW();
}

CStringW CFileFind::GetFileTitle() const
{
    CStringW name = GetFileName();
    const int dot = name.ReverseFind(L'.');
    // A dot at index 0 does not start an extension, so ".profile" stays whole, while "a.tar.gz"
    // gives "a.tar".
    return dot > 0 ? name.Left(dot) : name;
}

// Needs a match but no current one, so it already works right after FindFile succeeds.
CStringW CFileFind::GetRoot() const { return m_found.empty() ? CStringW() : CStringW(m_folder.c_str()); }

ULONGLONG CFileFind::GetLength() const
{
    const Found* f = Current();
    return f ? f->length : 0;
}

BOOL CFileFind::GetLastWriteTime(CTime& time) const
{
    const Found* f = Current();
    if (!f) return FALSE;
    time = CTime(f->writeTime);
    return TRUE;
}

BOOL CFileFind::IsDirectory() const
{
    const Found* f = Current();
    return f && f->directory;
}

BOOL CFileFind::IsDots() const
{
    const Found* f = Current();
    return f && f->directory && (f->name == "." || f->name == "..");
}

BOOL CFileFind::IsReadOnly() const
{
    const Found* f = Current();
    return f && f->readOnly;
}

BOOL CFileFind::IsHidden() const
{
    const Found* f = Current();
    return f && !f->name.empty() && f->name[0] == '.' && f->name != "." && f->name != "..";
}

BOOL CFileFind::MatchesMask(DWORD mask) const
{
    const Found* f = Current();
    if (!f) return FALSE;
    DWORD attributes = 0;
    if (f->directory) attributes |= kDirectory;
    if (f->readOnly) attributes |= kReadOnly;
    if (IsHidden()) attributes |= kHidden;
    // kNormal stands alone, never beside another bit. A read-only folder has 0x11, so mask 0x10
    // accepts it and 0x80 does not.
    if (attributes == 0) attributes = kNormal;
    return (attributes & mask) != 0;
}
