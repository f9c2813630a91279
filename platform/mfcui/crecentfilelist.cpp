/*
 * Holds a capped list of paths, newest first, and carries it between the application's profile and
 * a menu. Add and Remove change only the list in memory, so WriteList and UpdateMenu have to
 * follow for the profile and the menu to match. The cap of 16 equals the number of command ids
 * that UpdateMenu treats as recent-file items.
 */
#include "mfcui/crecentfilelist.h"

#include "mfcui/afxres.h"
#include "mfcui/cwinapp.h"
#include "mfcui/winmenu.h"

#include <algorithm>
#include <cstdio>

CRecentFileList::CRecentFileList(UINT start, const char* section, const char* entryFormat, int size)
    : m_start(start), m_section(section ? section : ""), m_entryFormat(entryFormat ? entryFormat : "File%d"),
      m_size(std::clamp(size, 0, 16))
{
}

std::string CRecentFileList::Entry(int index) const
{
    // The format holds one %d (the 1-based number); anything else is not used as a format.
    std::string entry = m_entryFormat;
    // Index 0 with "File%d" gives "File1"; a format without %d gets the number appended, so the
    // entries still differ.
    auto at = entry.find("%d");
    std::string number = std::to_string(index + 1);
    if (at != std::string::npos)
        entry.replace(at, 2, number);
    else
        entry += number;
    return entry;
}

void CRecentFileList::Add(const char* path)
{
    if (!path || !*path || m_size == 0)
        return;
    // Copied first, because path may point into a listed string that the erase below moves or
    // destroys.
    std::string p = path;
    m_files.erase(std::remove(m_files.begin(), m_files.end(), p), m_files.end());
    m_files.insert(m_files.begin(), p);
    if (m_files.size() > static_cast<std::size_t>(m_size))
        m_files.resize(static_cast<std::size_t>(m_size));
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && static_cast<std::size_t>(index) < m_files.size())
        m_files.erase(m_files.begin() + index);
}

void CRecentFileList::ReadList(CWinApp* app)
{
    m_files.clear();
    if (!app)
        return;
    for (int i = 0; i < m_size; ++i) {
        CStringA value = app->GetProfileString(m_section.c_str(), Entry(i).c_str(), "");
        // Blank and repeated entries are skipped, so gaps close up and the list can end shorter
        // than m_size.
        if (!value.IsEmpty() && std::find(m_files.begin(), m_files.end(), value.GetString()) == m_files.end())
            m_files.emplace_back(value.GetString());
    }
}

void CRecentFileList::WriteList(CWinApp* app) const
{
    if (!app)
        return;
    for (int i = 0; i < m_size; ++i) {
        // Unused slots are written as empty text, which ReadList skips; otherwise removed files
        // would come back.
        const char* value = static_cast<std::size_t>(i) < m_files.size() ? m_files[static_cast<std::size_t>(i)].c_str() : "";
        app->WriteProfileString(m_section.c_str(), Entry(i).c_str(), value);
    }
}

void CRecentFileList::UpdateMenu(HMENU menu) const
{
    const UINT base = ID_FILE_MRU_FILE1 + m_start;
    // Find the menu that holds the recent-file items and the place of the first.
    HMENU owner = nullptr;
    int first = -1;
    auto search = [&](auto&& self, HMENU m) -> void {
        int count = GetMenuItemCount(m);
        // Testing owner here stops every level of the recursion at the first match.
        for (int i = 0; i < count && !owner; ++i) {
            if (HMENU sub = GetSubMenu(m, i)) {
                self(self, sub);
                continue;
            }
            UINT id = GetMenuItemID(m, i);
            if (id >= base && id < base + 16) {
                owner = m;
                first = i;
            }
        }
    };
    search(search, menu);
    if (!owner)
        return;
    // Remove the old items, then put the list in their place.
    while (first < GetMenuItemCount(owner)) {
        // Each deletion moves the next item to position first, so the index stays put until an id
        // outside the range ends the run.
        UINT id = GetMenuItemID(owner, first);
        if (id < base || id >= base + 16)
            break;
        DeleteMenu(owner, static_cast<UINT>(first), MF_BYPOSITION);
    }
    if (m_files.empty()) {
        // The greyed item carries the id base, so a later call can find the place again.
        InsertMenuA(owner, static_cast<UINT>(first), MF_BYPOSITION | MF_STRING | MF_GRAYED, base, "Recent File");
        return;
    }
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        std::string text = "&" + std::to_string(i + 1) + " " + m_files[i];
        InsertMenuA(owner, static_cast<UINT>(first) + static_cast<UINT>(i), MF_BYPOSITION | MF_STRING,
            base + static_cast<UINT>(i), text.c_str());
    }
}
