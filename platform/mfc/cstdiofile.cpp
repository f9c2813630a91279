/*
 * Reads text line by line from the stream of CFile and writes text back as UTF-8. The ReadString
 * overloads share ReadRawLine, which handles the byte-order mark and line ends; the string
 * overloads then pass the bytes through ToUtf8, while the buffer overload copies them raw. Open
 * sets m_atStart, and the first read clears it.
 */
#include "mfc/cstdiofile.h"

#include "win/unicodeconv.h"

#include <cstring>

CStdioFile::CStdioFile(const char* path, UINT flags) { Open(path, flags); }

CStdioFile::CStdioFile(const wchar_t* path, UINT flags) { Open(path, flags); }

BOOL CStdioFile::Open(const char* path, UINT flags)
{
    m_atStart = true;
    return CFile::Open(path, flags);
}

BOOL CStdioFile::Open(const wchar_t* path, UINT flags)
{
    m_atStart = true;
    return CFile::Open(path, flags);
}

bool CStdioFile::ReadRawLine(std::string& bytes, bool& hadNewline, std::size_t limit)
{
    bytes.clear();
    hadNewline = false;
    std::FILE* f = Stream();
    if (!f) return false;
    if (m_atStart) {
        m_atStart = false;
        // Elsewhere than at offset 0 the next bytes are text, so no mark is looked for.
        if (GetPosition() == 0) {
            char bom[3];
            const std::size_t got = std::fread(bom, 1, 3, f);
            // Bytes that are not a mark belong to the first line, so the stream goes back; this
            // also clears the end-of-file state after a file shorter than three bytes.
            if (!(got == 3 && std::memcmp(bom, "\xEF\xBB\xBF", 3) == 0)) std::fseek(f, 0, SEEK_SET);
        }
    }
    // Tells an empty line, where a "\n" was read, from the end of the file.
    bool any = false;
    int c;
    // The limit is tested before fgetc, so no byte is taken from the stream and then lost.
    while (bytes.size() < limit && (c = std::fgetc(f)) != EOF) {
        any = true;
        if (c == '\n') {
            hadNewline = true;
            break;
        }
        bytes += static_cast<char>(c);
    }
    if (!bytes.empty() && bytes.back() == '\r' && (hadNewline || bytes.size() < limit)) bytes.pop_back();
    return any;
}

std::string CStdioFile::ToUtf8(std::string&& bytes)
{
    // Decided for each line separately, so one file may mix both encodings; plain ASCII passes
    // unchanged.
    if (unicode::IsValidUtf8(bytes)) return std::move(bytes);
    return unicode::Cp949ToUtf8(bytes);
}

BOOL CStdioFile::ReadString(CStringA& line)
{
    std::string bytes;
    bool newline = false;
    if (!ReadRawLine(bytes, newline, std::string::npos)) {
        line.Empty();
        return FALSE;
    }
    line = CStringA(ToUtf8(std::move(bytes)));
    return TRUE;
}

BOOL CStdioFile::ReadString(CStringW& line)
{
    std::string bytes;
    bool newline = false;
    if (!ReadRawLine(bytes, newline, std::string::npos)) {
        line.Empty();
        return FALSE;
    }
    line = CStringW(ToUtf8(std::move(bytes)).c_str());
    return TRUE;
}

char* CStdioFile::ReadString(char* buffer, UINT max)
{
    if (!buffer || max == 0) return nullptr;
    std::string bytes;
    bool newline = false;
    if (!ReadRawLine(bytes, newline, max - 1)) {
        buffer[0] = '\0';
        return nullptr;
    }
    if (newline && bytes.size() < max - 1) bytes += '\n';
    std::memcpy(buffer, bytes.data(), bytes.size());
    buffer[bytes.size()] = '\0';
    return buffer;
}

void CStdioFile::WriteString(const char* text)
{
    if (text) Write(text, static_cast<UINT>(std::strlen(text)));
}

void CStdioFile::WriteString(const wchar_t* text)
{
    if (!text) return;
    const std::string utf8 = unicode::WideToUtf8(text);
    Write(utf8.data(), static_cast<UINT>(utf8.size()));
}
