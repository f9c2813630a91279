#pragma once
// The private temporary folder of a test program: every file a test writes goes there. It is made
// once per process under a name no other run shares, and removed with everything in it when the
// process ends, so parallel runs never meet and nothing is left behind.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace zorvtest {

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zorv-test-XXXXXX").string();
        if (const char* made = mkdtemp(pattern.data()))
            m_path = made;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The folder, made at the first call.
inline const std::filesystem::path& TempDir()
{
    static TempFolder folder;
    return folder.Path();
}

} // namespace zorvtest
