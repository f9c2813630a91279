#pragma once
// CStdioFile: a text file read and written line by line.
//
// ReadString returns one line without its "\n" and without a "\r" before it (files written on
// Windows end their lines with "\r\n"); FALSE at the end of the file when nothing is left. The last
// line counts even without a line break. WriteString writes the text as it is: no line break is
// added and "\n" stays "\n".
//
// Encoding: text is UTF-8 in the file. A byte-order mark at the start of the file is skipped. A
// line that is not valid UTF-8 is taken to be in the Korean code page (CP949), which is what files
// from Windows installations hold, and converted; so CStringA receives UTF-8 and CStringW wide
// text either way. WriteString of a wide text writes UTF-8.
#include "mfc/afxfile.h"
#include "mfc/cstring.h"

class CStdioFile : public CFile {
public:
    CStdioFile() = default;
    // Opens like Open; check IsOpen() afterwards.
    CStdioFile(const char* path, UINT flags);
    CStdioFile(const wchar_t* path, UINT flags);

    BOOL Open(const char* path, UINT flags) override;
    BOOL Open(const wchar_t* path, UINT flags) override;

    BOOL ReadString(CStringA& line);
    BOOL ReadString(CStringW& line);
    // Reads at most max - 1 units of the next line into `buffer`, keeping its "\n" as the
    // framework does (a "\r" before it is dropped); the bytes are passed on unconverted.
    // nullptr at the end of the file.
    char* ReadString(char* buffer, UINT max);

    void WriteString(const char* text);
    void WriteString(const wchar_t* text);

private:
    // The next line's raw bytes without "\n"; false at the end of the file with nothing read.
    bool ReadRawLine(std::string& bytes, bool& hadNewline, std::size_t limit);
    static std::string ToUtf8(std::string&& bytes);

    bool m_atStart = true;
};
