/*
 * Takes the folder from the Linux link /proc/self/exe, giving empty text on failure.
 */
#include "shell/modulefolder.h"

#include <filesystem>
#include <system_error>

std::string GetModuleFolder()
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        return {};
    return exe.parent_path().string();
}
