#pragma once
// A parent window that records the tree-list control's notifications (and answers them as a test
// says), and a control created in it with a fixed font and item height.
#include "app/panes/treelist/treelistctrl.h"
#include "gdi/wingdi.h"

#include <functional>
#include <string>
#include <vector>

struct TreeListNote {
    UINT code = 0;
    unsigned item = 0;    // itemNew's handle (itemOld's for TVN_DELETEITEM)
    unsigned oldItem = 0; // itemOld's handle where the notification has one
    int column = 0;
    UINT action = 0;
    std::string text;     // itemNew's text where given
    bool hasText = false;
};

class TreeListTestEnv {
public:
    // A parent 400 by 300, the control `width` by `height` at (0, 0) with `style`.
    TreeListTestEnv(DWORD style, int width, int height);
    ~TreeListTestEnv();

    HWND Parent() const { return m_parent; }
    HWND Tree() const { return m_tree; }
    CTreeListCtrl& Ctrl() { return m_ctrl; }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const { return SendMessageW(m_tree, message, wParam, lParam); }

    HTREEITEM Insert(const char* text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    std::string Text(HTREEITEM item, int column = 0);

    std::vector<TreeListNote> notes;
    // Answers a notification (default: 0).
    std::function<LRESULT(const TreeListNote&, NMHDR*)> answer;
    // The codes recorded so far, in order.
    std::vector<UINT> Codes() const;

private:
    static LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_parent = nullptr;
    HWND m_tree = nullptr;
    HFONT m_font = nullptr;
    CTreeListCtrl m_ctrl;
};

// The application object the editor's controls and the fonts need (offscreen).
void EnsureTreeListApp();
