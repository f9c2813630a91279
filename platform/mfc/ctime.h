#pragma once
// CTime (a moment, seconds since 1970 UTC, shown in local time) and CTimeSpan (a duration in
// seconds), as far as the code uses them. A CTime of 0 means "no time", as in the framework.
#include "mfc/cstring.h"
#include "win/windef.h"

#include <ctime>

class CTimeSpan {
public:
    CTimeSpan() noexcept = default;
    CTimeSpan(LONGLONG seconds) noexcept : m_span(seconds) {}
    CTimeSpan(LONG days, int hours, int minutes, int seconds) noexcept
        : m_span(((static_cast<LONGLONG>(days) * 24 + hours) * 60 + minutes) * 60 + seconds)
    {
    }

    LONGLONG GetDays() const noexcept { return m_span / 86400; }
    LONGLONG GetTotalHours() const noexcept { return m_span / 3600; }
    LONG GetHours() const noexcept { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
    LONGLONG GetTotalMinutes() const noexcept { return m_span / 60; }
    LONG GetMinutes() const noexcept { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
    LONGLONG GetTotalSeconds() const noexcept { return m_span; }
    LONG GetSeconds() const noexcept { return static_cast<LONG>(GetTotalSeconds() - GetTotalMinutes() * 60); }
    LONGLONG GetTimeSpan() const noexcept { return m_span; }

    CTimeSpan operator+(CTimeSpan other) const noexcept { return CTimeSpan(m_span + other.m_span); }
    CTimeSpan operator-(CTimeSpan other) const noexcept { return CTimeSpan(m_span - other.m_span); }
    CTimeSpan& operator+=(CTimeSpan other) noexcept
    {
        m_span += other.m_span;
        return *this;
    }
    CTimeSpan& operator-=(CTimeSpan other) noexcept
    {
        m_span -= other.m_span;
        return *this;
    }
    auto operator<=>(const CTimeSpan&) const noexcept = default;

private:
    LONGLONG m_span = 0;
};

class CTime {
public:
    CTime() noexcept = default;
    CTime(std::time_t time) noexcept : m_time(time) {}
    // A local date and time; fields out of their usual range are carried over as mktime does.
    // daylightSaving: -1 lets the system decide.
    CTime(int year, int month, int day, int hour, int minute, int second, int daylightSaving = -1);

    static CTime GetCurrentTime();

    std::time_t GetTime() const noexcept { return m_time; }
    // Local-time fields (the framework's: month 1-12, day of week 1 = Sunday).
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;
    // Broken-down local time / UTC; false when the time cannot be represented.
    bool GetLocalTm(std::tm& out) const;
    bool GetGmtTm(std::tm& out) const;

    // strftime codes ("%Y-%m-%d", "%H:%M:%S", ...) in local time / UTC. An empty result for a
    // time that cannot be shown.
    CStringA Format(const char* format) const;
    CStringW Format(const wchar_t* format) const;
    CStringA FormatGmt(const char* format) const;
    CStringW FormatGmt(const wchar_t* format) const;

    CTimeSpan operator-(CTime other) const noexcept { return CTimeSpan(static_cast<LONGLONG>(m_time - other.m_time)); }
    CTime operator+(CTimeSpan span) const noexcept { return CTime(m_time + span.GetTimeSpan()); }
    CTime operator-(CTimeSpan span) const noexcept { return CTime(m_time - span.GetTimeSpan()); }
    CTime& operator+=(CTimeSpan span) noexcept
    {
        m_time += span.GetTimeSpan();
        return *this;
    }
    CTime& operator-=(CTimeSpan span) noexcept
    {
        m_time -= span.GetTimeSpan();
        return *this;
    }
    auto operator<=>(const CTime&) const noexcept = default;

private:
    std::time_t m_time = 0;
};
