#pragma once
// CTabCtrl: the framework's tab control. Its window (class WC_TABCONTROL) shows a row of tabs
// at the top (TCS_BOTTOM: at the bottom) and holds child windows in the area below them (the
// display area, AdjustRect). A click on another tab asks the parent with TCN_SELCHANGING (a
// non-zero answer keeps the current tab), selects it and tells TCN_SELCHANGE; SetCurSel selects
// without notifications. Calls on a control without a window fail quietly.
#include "mfc/atltypes.h"
#include "mfc/cstring.h"
#include "mfcwnd/wnd.h"
#include "win/commctrl.h"

class CImageList;
class CToolTipCtrl;

class CTabCtrl : public CWnd {
public:
    CTabCtrl() = default;

    using CWnd::Create;
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Inserts a tab before `item` (at the end when beyond it); answers its index or -1.
    LONG InsertItem(int item, LPCSTR text);
    LONG InsertItem(int item, LPCWSTR text);
    LONG InsertItem(int item, LPCSTR text, int image);
    LONG InsertItem(int item, TCITEM* tab);
    LONG InsertItem(UINT mask, int item, LPCSTR text, int image, LPARAM data);
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    BOOL GetItem(int item, TCITEM* tab) const;
    BOOL SetItem(int item, TCITEM* tab);
    CStringA GetItemText(int item) const;

    int GetCurSel() const;
    // Selects a tab without notifying the parent; answers the previous selection (-1 on failure).
    int SetCurSel(int item);
    int GetCurFocus() const { return GetCurSel(); }
    void SetCurFocus(int item) { SetCurSel(item); }
    int GetRowCount() const { return GetItemCount() > 0 ? 1 : 0; }

    // A tab's rectangle in client coordinates.
    BOOL GetItemRect(int item, LPRECT rect) const;
    // larger FALSE: the display area for a window rectangle; TRUE: the window rectangle for a
    // display area.
    void AdjustRect(BOOL larger, LPRECT rect) const;
    int HitTest(TCHITTESTINFO* info) const;

    CImageList* SetImageList(CImageList* list);
    CImageList* GetImageList() const;
    void SetToolTips(CToolTipCtrl* tip) { m_toolTips = tip; }
    CToolTipCtrl* GetToolTips() const { return m_toolTips; }

private:
    CToolTipCtrl* m_toolTips = nullptr;
};
