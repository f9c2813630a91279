/*
 * Reads text files of one entry per line, with Read passing each line through KeepLine, and splits
 * alias lines into a map. Read appends to the caller's vector, so lines already there count
 * towards the limit.
 */
#include "zorvdb/dbcommand/zorvtablefile.h"

#include "mfc/cstdiofile.h"
#include "zorvdb/zorvdbhelpers.h"

bool ZorvDbTableFile::KeepLine(const CStringW& line, CStringW& kept)
{
    if (line.IsEmpty() || line[0] == L';') return false;
    const int comment = line.Find(L';');
    // "Line ; note" keeps "Line " with its trailing blank.
    kept = comment < 0 ? line : line.Left(comment);
    if (kept.GetLength() > kMaxLineChars) kept = kept.Left(kMaxLineChars);
    return true;
}

ZorvDbTableFile::Status ZorvDbTableFile::Read(const CStringW& path, std::vector<CStringW>& lines)
{
    if (path.IsEmpty()) return Status::Missing;
    CStdioFile file;
    if (!file.Open(path.GetString(), CFile::modeRead | CFile::typeText)) return Status::Missing;
    if (file.GetLength() > kMaxBytes) return Status::TooLarge;
    CStringW line;
    while (file.ReadString(line)) {
        CStringW kept;
        if (!KeepLine(line, kept)) continue;
        // Reached only when a further kept line follows the last one allowed, so exactly kMaxLines
        // lines still answer Ok.
        if (static_cast<int>(lines.size()) >= kMaxLines) return Status::Truncated;
        lines.push_back(kept);
    }
    return Status::Ok;
}

void ZorvDbTableFile::ParseAliasLine(const CStringW& line, std::map<CStringW, unsigned long>& aliases,
                                     std::size_t maxAliases)
{
    int pos = 0;
    CStringW token = line.Tokenize(L"\t ", pos);
    if (pos < 0) return;
    const unsigned long id = static_cast<unsigned long>(ZorvDbWtoi(token.GetString()));
    for (;;) {
        token = line.Tokenize(L"\t ", pos);
        if (pos < 0 || aliases.size() >= maxAliases) break;
        token.Trim();
        token.MakeLower();
        // For "31 M Move" both "m" and "move" map to 31; emplace leaves a name that is already
        // mapped unchanged.
        if (!token.IsEmpty()) aliases.emplace(token, id);
    }
}
