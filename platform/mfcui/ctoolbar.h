#pragma once
// CToolBar: a row of command buttons loaded from a toolbar resource. A button sends its command
// to the frame (WM_COMMAND), shows the command's tooltip (its string after "\n") and, while the
// pointer is on it, its prompt in the status bar. Update-UI enables and checks the buttons.
#include "mfcui/ccontrolbar.h"

#include <QIcon>
#include <QPoint>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QImage;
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
    // The customise button at the end of the bar (not one of its buttons): it sends `commandId`
    // to the frame, `label` is its tooltip. A locked bar has it too, though its buttons stay.
    void EnableCustomizeButton(BOOL enable, UINT commandId, const char* label);
    BOOL IsCustomizeEnabled() const { return m_bCustomize; }
    QAction* GetCustomizeAction() const { return m_customizeAction; }

    // Customising: a button for command `id` (0: a separator) before button `index` (out of
    // range: at the end); removing button `index`; the resource's buttons again (a bar without
    // a resource keeps its buttons). A locked bar refuses all three.
    BOOL InsertButton(UINT id, int index = -1);
    BOOL RemoveButton(int index);
    BOOL RestoreOriginalState();
    // The command ids of the buttons (0 for separators), and all of them replaced at once.
    const std::vector<UINT>& GetButtons() const { return m_buttons; }
    void SetButtons(const std::vector<UINT>& ids);
    // The resource the buttons were loaded from (0: none).
    UINT GetResourceId() const { return m_nResourceId; }
    // The buttons' texts (their tooltips) under their pictures.
    void EnableTextLabels(BOOL enable);
    BOOL AreTextLabels() const { return m_bTextLabels; }
    // Whether the bar may be customised: made by the frame, not locked, not inside a pane.
    BOOL IsCustomizable() const { return !m_bLocked && !m_bInside; }
    // The index of the button (not the customise button) under `pos` in the Qt toolbar's
    // coordinates, -1 when there is none; where a button dropped at `pos` goes.
    int ButtonAt(const QPoint& pos) const;
    int DropIndexAt(const QPoint& pos) const;

    // The picture of command `id`: the one of a bar loaded with it, else a tile with the first
    // letters of its tooltip.
    static QIcon CommandImage(UINT id);
    // The user's own button images, shared by every bar.
    static void SetUserImages(const QImage& images);
    static const QImage& GetUserImages();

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
    // Makes the action of button `id` with `icon` before `before` (nullptr: at the end).
    QAction* MakeButtonAction(UINT id, const QIcon& icon, QAction* before);
    // Puts the customise button after the last button again.
    void PlaceCustomizeButton();
    CWnd* m_pOwner = nullptr;
    BOOL m_bRouteViaFrame = TRUE;
    BOOL m_bInside = FALSE;

    std::vector<UINT> m_buttons;
    std::vector<QAction*> m_actions;
    BOOL m_bLocked = FALSE;
    BOOL m_bCustomize = FALSE;
    UINT m_nCustomizeId = 0;
    std::string m_strCustomizeLabel;
    QAction* m_customizeAction = nullptr; // owned by the Qt toolbar
    UINT m_nResourceId = 0;
    BOOL m_bTextLabels = FALSE;
    QWidget* m_childHost = nullptr; // owned by the Qt toolbar
    // Expires with the bar: the Qt toolbar's buttons may outlive it a moment and report a leave.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

// The feature pack's names for the same bars.
using CMFCToolBar = CToolBar;
