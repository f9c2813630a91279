#pragma once
// CMFCShellTreeCtrl: a tree control showing the file system's folders. The root item is the
// file system's root; each folder's sub-folders (sorted by name, hidden ones left out) are read
// when it first expands, and a folder that turns out to hold none loses its button. SelectPath
// opens the folders down to a path and selects it; GetItemPath gives an item's full path.
// Paths may use backslashes; they are turned into slashes. The parent hears the tree control's
// usual notifications (TVN_SELCHANGED when the selected folder changes).
#include "mfcwnd/ctreectrl.h"

#include <string>
#include <unordered_map>

class CMFCShellTreeCtrl : public CTreeCtrl {
public:
    CMFCShellTreeCtrl() = default;

    using CTreeCtrl::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;

    // Opens and selects the folder `path` (UTF-8 or wide). FALSE when it is not a folder; the
    // selection does not change then.
    BOOL SelectPath(LPCSTR path, BOOL = TRUE);
    BOOL SelectPath(LPCWSTR path, BOOL = TRUE);
    // The full path of `item` (the selected item when null). FALSE for no item.
    BOOL GetItemPath(CStringA& path, HTREEITEM item = nullptr) const;
    BOOL GetItemPath(CStringW& path, HTREEITEM item = nullptr) const;
    // Reads the folders again from the root.
    void Refresh();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnItemExpanding(HTREEITEM item, BOOL expand) override;

private:
    void EnsureRoot();
    void Fill(HTREEITEM item);
    HTREEITEM AddFolder(HTREEITEM parent, const std::string& name, const std::string& path);

    std::unordered_map<HTREEITEM, std::string> m_paths;
    std::unordered_map<HTREEITEM, bool> m_filled;
    bool m_rooted = false;
};
