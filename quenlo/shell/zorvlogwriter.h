#pragma once
// The program's one log. A message is formatted printf-style and appended as one line
// "[<process id>!<thread id>] YYYY-MM-DD HH:MM:SS <message>" CR LF to "<executable's folder>/
// Log/Quenlo.log"; a file that has grown past the size limit is first rotated into
// "Quenlo.log.1" (newest) ... "Quenlo.log.<count-1>" (oldest). Every line is in the file when
// Write returns (the file is opened, written, flushed and closed per line).
// Settings are read once, at construction, from LogRegistry: "LogLevel" (-1 off; 1 or 2 on;
// otherwise 1), "MaxLogFileNumber" (non-zero: file count, else 3), "MaxLogFileSize" (non-zero:
// KiB, else 1 MiB).
// While collecting (from the first StartCollecting on), each message is also kept in memory
// without its prefix, for the parameter error list.
#include <cstdint>
#include <string>
#include <vector>

class ZorvLogWriter {
public:
    // The process-wide writer, logging beside the executable; made on first use.
    static ZorvLogWriter* GetInstance();

    // A writer that logs into `folder`/Log (the folder is created when missing; a failure
    // only means lines are lost). The process-wide writer passes the executable's folder.
    explicit ZorvLogWriter(const std::string& folder);
    ZorvLogWriter(const ZorvLogWriter&) = delete;
    ZorvLogWriter& operator=(const ZorvLogWriter&) = delete;
    virtual ~ZorvLogWriter() = default;

    void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void StartCollecting();
    std::vector<std::string> GetMessages() const { return m_messages; }

    int GetLogLevel() const { return m_logLevel; }
    int GetFileCount() const { return m_fileCount; }
    std::int64_t GetSizeLimit() const { return m_sizeLimit; }
    const std::string& GetLogFilePath() const { return m_logFilePath; }
    bool IsCollecting() const { return m_collecting; }

private:
    void AppendLine(const std::string& line);
    void Rotate();
    std::string NumberedPath(int number) const;

    std::vector<std::string> m_messages;
    bool m_collecting = false;
    int m_logLevel = 1;
    int m_fileCount = 3;
    std::int64_t m_sizeLimit = 1048576;
    std::string m_logFilePath;
};
