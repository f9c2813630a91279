#pragma once
// Module handles and module file names. The only module is the running executable: its handle is
// what GetModuleHandle(nullptr) returns, and GetModuleFileName gives its real path (from
// /proc/self/exe, UTF-8 in the narrow form).
#include "win/windef.h"

struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE__*;

#ifndef ERROR_INSUFFICIENT_BUFFER
#define ERROR_INSUFFICIENT_BUFFER 122L
#endif
#ifndef ERROR_MOD_NOT_FOUND
#define ERROR_MOD_NOT_FOUND 126L
#endif

// The executable's handle for a null name, or for its own file name (with or without ".exe",
// without regard to case); nullptr (and ERROR_MOD_NOT_FOUND) for any other name.
HMODULE GetModuleHandleW(LPCWSTR moduleName);
HMODULE GetModuleHandleA(LPCSTR moduleName);

// Copies the executable's full path into `buffer` (`size` units with the terminator) and returns
// its length. When it does not fit, the copy is cut to size - 1 units and terminated, `size` is
// returned and the last error is ERROR_INSUFFICIENT_BUFFER. `module` must be null or the
// executable's handle (otherwise 0 and ERROR_MOD_NOT_FOUND).
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
