#pragma once
// The recent-file list: the most recently opened files, newest first, at most `size` of them,
// kept in a profile section as "File1", "File2" ... Its menu items are the commands
// ID_FILE_MRU_FILE1 and up, written "&1 path".
#include "win/winuser.h"

#include <string>
#include <vector>

class CWinApp;

class CRecentFileList {
public:
    CRecentFileList(UINT start, const char* section, const char* entryFormat, int size);

    int GetSize() const { return m_size; }
    int GetCount() const { return static_cast<int>(m_files.size()); }
    const std::string& operator[](int index) const { return m_files.at(static_cast<std::size_t>(index)); }
    // Puts `path` first (a path already listed moves up instead of appearing twice).
    void Add(const char* path);
    void Remove(int index);
    void ReadList(CWinApp* app);
    void WriteList(CWinApp* app) const;
    // Replaces the menu's recent-file items (the item ID_FILE_MRU_FILE1, or those already made)
    // with the list; an empty list leaves one disabled item.
    void UpdateMenu(HMENU menu) const;

private:
    std::string Entry(int index) const;
    UINT m_start;
    std::string m_section;
    std::string m_entryFormat;
    int m_size;
    std::vector<std::string> m_files;
};
