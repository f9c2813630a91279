#pragma once
// CToolBar: a row of command buttons loaded from a toolbar resource. A button sends its command
// to the frame (WM_COMMAND), shows the command's tooltip (its string after "\n") and, while the
// pointer is on it, its prompt in the status bar. Update-UI enables and checks the buttons.
#include "mfcui/ccontrolbar.h"

#include <vector>

class QAction;
class QToolBar;
class QWidget;

#define TBSTYLE_FLAT 0x0800
#define TBSTYLE_TRANSPARENT 0x8000

class CToolBar : public CControlBar {
public:
    CToolBar() = default;

    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = 0xE800);
    BOOL CreateEx(CWnd* parent, DWORD toolbarStyle = TBSTYLE_FLAT, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
        RECT borders = RECT{0, 0, 0, 0}, UINT id = 0xE800);
    // Loads the buttons of resource `id`. A locked toolbar cannot be customised or moved.
    BOOL LoadToolBar(UINT id, UINT = 0, UINT = 0, BOOL locked = FALSE);
    // The bar's name (shown in the frame's list of bars).
    void SetWindowText(const char* name);
    BOOL IsLocked() const { return m_bLocked; }

    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    UINT GetItemID(int index) const;
    // The index of the first button with command `id`; -1 when there is none.
    int CommandToIndex(UINT id) const;
    // The rectangle of button (or separator) `index` in the bar's client coordinates; FALSE,
    // with an empty rectangle, for an index out of range or a bar not laid out.
    BOOL GetItemRect(int index, LPRECT rect) const;
    // Lets the bar hold child windows (controls placed over its buttons): the bar's window then
    // covers the bar, is shown with it, and takes its size (WM_SIZE) whenever the bar is laid
    // out anew. Buttons outside the children stay clickable. Call after creating the bar.
    BOOL EnableChildWindows();
    BOOL HasChildWindows() const { return m_childHost != nullptr; }
    QAction* GetButtonAction(int index) const;
    // Where a user-defined button would go to customise the bar (kept; no dialog of its own).
    void EnableCustomizeButton(BOOL enable, UINT commandId, const char* label);
    BOOL IsCustomizeEnabled() const { return m_bCustomize; }

    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    QToolBar* QtToolBar() const;

    // A toolbar inside a pane (created with the pane as parent) sits at its window's place in the
    // pane. Its commands and update requests go through the frame, or, when told not to, to
    // its owner alone (the parent unless SetOwner names another window).
    void SetOwner(CWnd* owner) { m_pOwner = owner; }
    CWnd* GetOwner() const;
    void SetRouteCommandsViaFrame(BOOL viaFrame) { m_bRouteViaFrame = viaFrame; }
    BOOL GetRouteCommandsViaFrame() const { return m_bRouteViaFrame; }
    BOOL IsInsidePane() const { return m_bInside; }
    // The size the bar needs: its buttons' height; with `stretch`, the width of its parent.
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);

private:
    // Sends a button's command where the bar's routing says.
    void SendCommand(UINT id);
    CWnd* m_pOwner = nullptr;
    BOOL m_bRouteViaFrame = TRUE;
    BOOL m_bInside = FALSE;

    std::vector<UINT> m_buttons;
    std::vector<QAction*> m_actions;
    BOOL m_bLocked = FALSE;
    BOOL m_bCustomize = FALSE;
    UINT m_nCustomizeId = 0;
    QWidget* m_childHost = nullptr; // owned by the Qt toolbar
};

// The feature pack's names for the same bars.
using CMFCToolBar = CToolBar;
