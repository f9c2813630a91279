#include "shell/logregistry.h"

#include "registry/registry.h"

#include <cstring>

LogRegistry& LogRegistry::GetInstance()
{
    static LogRegistry instance;
    return instance;
}

LONG LogRegistry::ReadValue(const char* name) const
{
    const std::string path = m_keyPath + "\\" + m_subKey;
    HKEY key = nullptr;
    // Read access is all the writer needs; asking for write access too would make the
    // settings unreadable wherever the machine-wide file is read-only for the user.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    BYTE buffer[4] = {0, 0, 0, 0};
    DWORD size = sizeof(buffer);
    LONG value = 0;
    if (RegQueryValueExA(key, name, nullptr, nullptr, buffer, &size) == ERROR_SUCCESS)
        std::memcpy(&value, buffer, sizeof(value));
    RegCloseKey(key);
    return value;
}

LONG LogRegistry::GetMaxLogFileSize() const
{
    return ReadValue("MaxLogFileSize");
}

LONG LogRegistry::GetMaxLogFileNumber() const
{
    return ReadValue("MaxLogFileNumber");
}

LONG LogRegistry::GetLogLevel() const
{
    return ReadValue("LogLevel");
}
