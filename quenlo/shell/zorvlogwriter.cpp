#include "shell/zorvlogwriter.h"

#include "shell/logregistry.h"
#include "shell/modulefolder.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <sys/types.h>
#include <unistd.h>

namespace fs = std::filesystem;

ZorvLogWriter* ZorvLogWriter::GetInstance()
{
    static ZorvLogWriter writer(GetModuleFolder());
    return &writer;
}

ZorvLogWriter::ZorvLogWriter(const std::string& folder)
{
    fs::path logFolder = fs::path(folder) / "Log";
    std::error_code ec;
    if (!fs::exists(logFolder, ec))
        fs::create_directory(logFolder, ec);  // a failure only loses the lines
    m_logFilePath = (logFolder / "Quenlo.log").string();

    const LogRegistry& settings = LogRegistry::GetInstance();
    const LONG size = settings.GetMaxLogFileSize();
    const LONG number = settings.GetMaxLogFileNumber();
    const LONG level = settings.GetLogLevel();
    if (level == -1 || level == 1 || level == 2)
        m_logLevel = level;
    if (number != 0)
        m_fileCount = number;
    if (size != 0)  // KiB, as an unsigned 32-bit count; the product is taken in 64 bits
        m_sizeLimit = static_cast<std::int64_t>(static_cast<std::uint32_t>(size)) * 1024;
}

void ZorvLogWriter::StartCollecting()
{
    m_collecting = true;
    m_messages.clear();
}

void ZorvLogWriter::Write(const char* format, ...)
{
    if (m_logLevel < 1 || !format)
        return;
    std::string message;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n > 0) {
        message.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(message.data(), message.size(), format, args);
        message.resize(static_cast<std::size_t>(n));
    }
    va_end(args);

    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char prefix[96];
    std::snprintf(prefix, sizeof(prefix), "[%u!%u] %04d-%02d-%02d %02d:%02d:%02d ", static_cast<unsigned>(getpid()),
                  static_cast<unsigned>(gettid()), local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec);
    AppendLine(prefix + message);
    if (m_collecting)
        m_messages.push_back(message);
}

void ZorvLogWriter::AppendLine(const std::string& line)
{
    std::error_code ec;
    if (fs::is_regular_file(m_logFilePath, ec)) {
        auto size = fs::file_size(m_logFilePath, ec);
        if (!ec && static_cast<std::uint64_t>(size) > static_cast<std::uint64_t>(m_sizeLimit))
            Rotate();
    }
    std::FILE* f = std::fopen(m_logFilePath.c_str(), "ab");
    if (!f)
        return;  // the line is lost
    std::fwrite(line.data(), 1, line.size(), f);
    std::fwrite("\r\n", 1, 2, f);
    std::fflush(f);
    std::fclose(f);
}

std::string ZorvLogWriter::NumberedPath(int number) const
{
    return m_logFilePath + "." + std::to_string(number);
}

namespace {

// Moves `from` to `to` unless `to` exists; failures are ignored.
void MoveNoReplace(const std::string& from, const std::string& to)
{
    std::error_code ec;
    if (fs::exists(to, ec) || !fs::exists(from, ec))
        return;
    fs::rename(from, to, ec);
}

}  // namespace

void ZorvLogWriter::Rotate()
{
    const int n = m_fileCount;
    std::error_code ec;
    if (n - 1 >= 1)
        fs::remove(NumberedPath(n - 1), ec);
    for (int k = n - 1; k >= 2; --k)
        MoveNoReplace(NumberedPath(k - 1), NumberedPath(k));
    // The current file always leaves its place: if a file numbered 1 is still there (a count
    // of 1, or a deletion or move that failed), it is replaced, so the log never grows
    // without bound.
    fs::rename(m_logFilePath, NumberedPath(1), ec);
}
