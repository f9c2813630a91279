#pragma once
// Where the log writer's settings live: the key "SOFTWARE\Tolvik\Quenlo\Log" under
// HKEY_LOCAL_MACHINE, values "MaxLogFileSize" (KiB), "MaxLogFileNumber" and "LogLevel".
#include "win/windef.h"

#include <string>

class LogRegistry {
public:
    static LogRegistry& GetInstance();

    const std::string& GetKeyPath() const { return m_keyPath; }
    const std::string& GetSubKey() const { return m_subKey; }
    // Each reads its 32-bit value afresh; 0 when the key or value is missing or unreadable.
    LONG GetMaxLogFileSize() const;
    LONG GetMaxLogFileNumber() const;
    LONG GetLogLevel() const;

private:
    LogRegistry() = default;
    LONG ReadValue(const char* name) const;

    std::string m_keyPath = "SOFTWARE\\Tolvik\\Quenlo";
    std::string m_subKey = "Log";
};
