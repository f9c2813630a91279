/*
 * Converts between a stored time_t and calendar fields through the C library. The field getters
 * each break the time down afresh with GetLocalTm and give 0 when that fails. The narrow
 * formatters do one such step, local or UTC, and hand the fields to FormatTm; the wide ones
 * convert the format to UTF-8, call the narrow one and widen its result.
 */
#include "mfc/ctime.h"

#include "win/unicodeconv.h"

#include <string>

namespace {

std::string FormatTm(const std::tm& tm, const char* format)
{
    // An empty format is answered here, since strftime's 0 for it would otherwise run through
    // every buffer size.
    if (!format || !*format) return {};
    // strftime gives 0 both for "too small" and for an empty result: grow a few times, then stop.
    for (std::size_t size = 128; size <= 65536; size *= 4) {
        // The sizes tried are 128, 512, 2048, 8192 and 32768.
        std::string buf(size, '\0');
        const std::size_t n = std::strftime(buf.data(), buf.size(), format, &tm);
        if (n > 0) {
            buf.resize(n);
            return buf;
        }
    }
    return {};
}

} // namespace

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int daylightSaving)
{
    std::tm tm{};
    // tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = daylightSaving < 0 ? -1 : daylightSaving > 0 ? 1 : 0;
    const std::time_t t = std::mktime(&tm);
    // The failure value of mktime, -1, becomes the "no time" value.
    m_time = t == static_cast<std::time_t>(-1) ? 0 : t;
}

CTime CTime::GetCurrentTime() { return CTime(std::time(nullptr)); }

bool CTime::GetLocalTm(std::tm& out) const { return localtime_r(&m_time, &out) != nullptr; }

bool CTime::GetGmtTm(std::tm& out) const { return gmtime_r(&m_time, &out) != nullptr; }

int CTime::GetYear() const
{
    std::tm tm{};
    return GetLocalTm(tm) ? tm.tm_year + 1900 : 0;
}

int CTime::GetMonth() const
{
    std::tm tm{};
    return GetLocalTm(tm) ? tm.tm_mon + 1 : 0;
}

int CTime::GetDay() const
{
    std::tm tm{};
    return GetLocalTm(tm) ? tm.tm_mday : 0;
}

int CTime::GetHour() const
{
    std::tm tm{};
    return GetLocalTm(tm) ? tm.tm_hour : 0;
}

int CTime::GetMinute() const
{
    std::tm tm{};
    return GetLocalTm(tm) ? tm.tm_min : 0;
}

int CTime::GetSecond() const
{
    std::tm tm{};
    return GetLocalTm(tm) ? tm.tm_sec : 0;
}

int CTime::GetDayOfWeek() const
{
    std::tm tm{};
    // tm_wday is 0 for Sunday; adding 1 leaves 0 free to mean failure.
    return GetLocalTm(tm) ? tm.tm_wday + 1 : 0;
}

CStringA CTime::Format(const char* format) const
{
    std::tm tm{};
    return GetLocalTm(tm) ? CStringA(FormatTm(tm, format)) : CStringA();
}

CStringW CTime::Format(const wchar_t* format) const
{
    if (!format) return CStringW();
    return CStringW(Format(unicode::WideToUtf8(format).c_str()));
}

CStringA CTime::FormatGmt(const char* format) const
{
    std::tm tm{};
    return GetGmtTm(tm) ? CStringA(FormatTm(tm, format)) : CStringA();
}

CStringW CTime::FormatGmt(const wchar_t* format) const
{
    if (!format) return CStringW();
    return CStringW(FormatGmt(unicode::WideToUtf8(format).c_str()));
}
