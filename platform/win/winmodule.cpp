/*
 * Answers questions about a single module, the running executable, which is identified by the
 * address of a static object. The wide handle lookup converts its name to UTF-8 and goes through
 * the narrow one, while both file name functions share one copying template. Failures set the last
 * error as well as the return value.
 */
#include "win/winmodule.h"

#include "win/pathutil.h"
#include "win/unicodeconv.h"
#include "win/winuser.h"

#include <string>

namespace {

// A stable non-null value standing for the executable.
HMODULE ExecutableHandle()
{
    static char anchor;
    return reinterpret_cast<HMODULE>(&anchor);
}

// Compares file names alone, so a directory in the request is ignored. For an executable called
// game, both Game and GAME.EXE match.
bool NamesExecutable(const std::string& name)
{
    const std::string exe = pathutil::FileNameOf(pathutil::ExecutablePath());
    const std::string asked = pathutil::FileNameOf(name);
    if (unicode::EqualNoCaseUtf8(asked, exe)) return true;
    return asked.size() > 4 && unicode::EqualNoCaseUtf8(asked.substr(asked.size() - 4), ".exe") &&
           unicode::EqualNoCaseUtf8(asked.substr(0, asked.size() - 4), exe);
}

template <class CharT>
DWORD CopyOut(const std::basic_string<CharT>& path, CharT* buffer, DWORD size)
{
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (path.size() < size) {
        path.copy(buffer, path.size());
        buffer[path.size()] = CharT();
        SetLastError(ERROR_SUCCESS);
        return static_cast<DWORD>(path.size());
    }
    // path[cut] is the first unit left out. In UTF-8, if it continues a character, the cut moves
    // back to that character's first byte: with bytes 61 C3 A9 and size 3, cut goes from 2 to 1
    // and 61 alone is copied.
    std::size_t cut = size - 1;
    if constexpr (std::is_same_v<CharT, char>) {
        // Never leave half a UTF-8 character at the end.
        while (cut > 0 && (static_cast<unsigned char>(path[cut]) & 0xC0) == 0x80) --cut;
    }
    path.copy(buffer, cut);
    buffer[cut] = CharT();
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    // A full copy returns less than size, so this value tells the caller that the path was cut.
    return size;
}

} // namespace

HMODULE GetModuleHandleA(LPCSTR moduleName)
{
    if (!moduleName || NamesExecutable(moduleName)) return ExecutableHandle();
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

HMODULE GetModuleHandleW(LPCWSTR moduleName)
{
    if (!moduleName) return ExecutableHandle();
    return GetModuleHandleA(unicode::WideToUtf8(moduleName).c_str());
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size)
{
    if (module && module != ExecutableHandle()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    return CopyOut(pathutil::ExecutablePath(), buffer, size);
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size)
{
    if (module && module != ExecutableHandle()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    return CopyOut(unicode::Utf8ToWide(pathutil::ExecutablePath()), buffer, size);
}
