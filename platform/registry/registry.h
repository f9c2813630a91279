#pragma once
// The registry calls the programs use, kept in INI files through QSettings.
//
// Each root key is one INI file:
//   HKEY_CURRENT_USER   <user config folder>/zorv-registry/current-user.ini
//   HKEY_LOCAL_MACHINE  <system config folder>/zorv-registry/local-machine.ini
// The folders can be replaced with the environment variables ZORV_REGISTRY_HKCU and
// ZORV_REGISTRY_HKLM (a folder each), or with RegSetRootFolder (tests use a temporary folder).
// A key path such as "SOFTWARE\Tolvik\Quenlo\Log" is a group of the file ("SOFTWARE/Tolvik/
// Quenlo/Log"); key names are matched without regard to case, as the registry does. Values
// keep their type: "dword:0000000a", "qword:...", "sz:text", "expand_sz:text" or
// "hex(<type>):0a,0b,..." for any other type. A value written by hand without a prefix is a
// REG_DWORD when it is a decimal 32-bit integer ("-1", "4096"), else a REG_SZ; so is a value
// whose prefix does not fit what follows it.
// Texts: the ...A calls take and give UTF-8, the ...W calls wchar_t strings (32-bit units here);
// sizes are in bytes and include the terminating zero, as the registry's are.
// A root whose file cannot be written refuses write access (ERROR_ACCESS_DENIED), as a
// machine-wide key does for an ordinary user. A key without values or subkeys is not stored.
#include "win/windef.h"

#include <string>

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))
#define HKEY_USERS ((HKEY)(ULONG_PTR)((LONG)0x80000003))

#ifndef ERROR_SUCCESS
#define ERROR_SUCCESS 0L
#endif
#ifndef ERROR_FILE_NOT_FOUND
#define ERROR_FILE_NOT_FOUND 2L
#endif
#ifndef ERROR_ACCESS_DENIED
#define ERROR_ACCESS_DENIED 5L
#endif
#ifndef ERROR_INVALID_HANDLE
#define ERROR_INVALID_HANDLE 6L
#endif
#ifndef ERROR_INVALID_PARAMETER
#define ERROR_INVALID_PARAMETER 87L
#endif
#ifndef ERROR_MORE_DATA
#define ERROR_MORE_DATA 234L
#endif

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F

#define REG_OPTION_NON_VOLATILE 0x00000000L
#define REG_CREATED_NEW_KEY 0x00000001L
#define REG_OPENED_EXISTING_KEY 0x00000002L

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_MULTI_SZ 7
#define REG_QWORD 11

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                     void* security, PHKEY result, LPDWORD disposition);
LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
                     void* security, PHKEY result, LPDWORD disposition);
// Reads a value: with `data` null only its type and size (bytes; texts with their zero) are
// given; a buffer that is too small gets ERROR_MORE_DATA and the size needed.
LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegDeleteValueA(HKEY key, LPCSTR valueName);
LONG RegDeleteValueW(HKEY key, LPCWSTR valueName);
LONG RegCloseKey(HKEY key);

// Stores the root key's INI file in `folder` (UTF-8) from now on; an empty folder restores the
// default (environment variable, else the standard folder).
void RegSetRootFolder(HKEY root, const std::string& folder);
// The INI file that holds a root key (HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE); empty otherwise.
std::string RegGetRootFile(HKEY root);

#ifdef UNICODE
#define RegOpenKeyEx RegOpenKeyExW
#define RegCreateKeyEx RegCreateKeyExW
#define RegQueryValueEx RegQueryValueExW
#define RegSetValueEx RegSetValueExW
#define RegDeleteValue RegDeleteValueW
#else
#define RegOpenKeyEx RegOpenKeyExA
#define RegCreateKeyEx RegCreateKeyExA
#define RegQueryValueEx RegQueryValueExA
#define RegSetValueEx RegSetValueExA
#define RegDeleteValue RegDeleteValueA
#endif
