#pragma once
// CDockablePane: a pane of the main frame. It is docked at a side of the frame, tabbed with other
// panes, floating, or hidden at a side of the frame behind a button (auto-hide: the button slides
// the pane in and out). The pane is one of our windows (a child of the frame) presented in a
// QDockWidget of the frame's main window through a host widget, so the windows created inside it
// (dialogs, controls, a property grid, a toolbar) appear inside the dock. The pane's client area
// follows the dock's size, so its WM_SIZE lets the program lay out its children.
#include "mfcui/ccontrolbar.h"

#include <QPointer>

#include <string>

struct CCreateContext;
class QDockWidget;
class QAction;

// Pane styles (what the user may do with the pane).
#define AFX_CBRS_FLOAT 0x1
#define AFX_CBRS_AUTOHIDE 0x2
#define AFX_CBRS_RESIZE 0x4
#define AFX_CBRS_CLOSE 0x8
#define AFX_DEFAULT_DOCKING_PANE_STYLE (AFX_CBRS_FLOAT | AFX_CBRS_AUTOHIDE | AFX_CBRS_RESIZE | AFX_CBRS_CLOSE)
// Tab styles of panes tabbed together.
#define AFX_CBRS_REGULAR_TABS 0x20
#define AFX_CBRS_OUTLOOK_TABS 0x40

// How a docking request was made.
enum AFX_DOCK_METHOD { DM_UNKNOWN, DM_MOUSE, DM_DBL_CLICK, DM_SHOW, DM_RECT, DM_STANDARD };

class CDockablePane : public CControlBar {
public:
    CDockablePane();
    ~CDockablePane() override;

    // Makes the pane's window (a child of the frame `parent` belongs to) with `caption` as its
    // title (UTF-8 or wide). `style` holds window styles and the side it docks to by default
    // (CBRS_LEFT/TOP/RIGHT/BOTTOM). WM_CREATE reaches the pane with `rect` as its window
    // rectangle; the pane then waits, hidden, until the frame docks it (DockPane).
    virtual BOOL Create(const char* caption, CWnd* parent, const RECT& rect, BOOL hasGripper, UINT id, DWORD style,
        DWORD tabbedStyle = AFX_CBRS_REGULAR_TABS, DWORD paneStyle = AFX_DEFAULT_DOCKING_PANE_STYLE,
        CCreateContext* context = nullptr);
    BOOL Create(LPCWSTR caption, CWnd* parent, const RECT& rect, BOOL hasGripper, UINT id, DWORD style,
        DWORD tabbedStyle = AFX_CBRS_REGULAR_TABS, DWORD paneStyle = AFX_DEFAULT_DOCKING_PANE_STYLE,
        CCreateContext* context = nullptr);

    // The sides the pane may dock to (CBRS_ALIGN_*).
    void EnableDocking(DWORD alignment);
    DWORD GetEnabledAlignment() const { return m_dwEnabledAlignment; }
    // Docks the pane at `side` (0: the side of its style). The frame's DockPane calls this.
    void Dock(UINT side) override;
    // The size the pane takes when it is first docked (its creation rectangle's until then):
    // its width beside the frame's client area, its height among the panes on the same side
    // (the frame's first layout, zorvfirstpanelayout.h, when its window first shows).
    void SetFirstDockedSize(SIZE size);
    SIZE FirstDockedSize() const { return m_initialSize; }
    // Docks the pane beside `target` (CBRS_ALIGN_TOP/BOTTOM: above/below it; LEFT/RIGHT: beside it).
    BOOL DockToWindow(CDockablePane* target, DWORD alignment, LPCRECT rect = nullptr);
    // Joins `target`'s tabs (the pane becomes a tab beside it). Returns this pane, nullptr when
    // refused (no target, the pane itself, or a target that is not docked).
    CDockablePane* AttachToTabWnd(CDockablePane* target, AFX_DOCK_METHOD method, BOOL setActive = TRUE,
        CDockablePane** tabbedBar = nullptr);
    // Floats the pane in its own window at `rect` (screen coordinates).
    BOOL FloatPane(const RECT& rect, AFX_DOCK_METHOD method = DM_UNKNOWN, bool show = true);
    BOOL IsFloating() const;
    BOOL IsDocked() const;
    // Whether the pane shares its place with other panes as tabs.
    BOOL IsTabbed() const;
    // The side the pane is docked at (CBRS_ALIGN_*), 0 when floating or not docked yet.
    DWORD GetCurrentAlignment() const;

    // Auto-hide: the pane leaves its dock place and a button with its title stands for it on the
    // frame's auto-hide bar at `alignment` (its current side when 0). Refused (FALSE) when the frame
    // does not allow auto-hide panes at that side or the pane style has no AFX_CBRS_AUTOHIDE.
    // Turning it off docks the pane again where it was.
    BOOL SetAutoHideMode(BOOL mode, DWORD alignment = 0, void* autoHideBar = nullptr, BOOL animate = TRUE);
    BOOL IsAutoHideMode() const { return m_bAutoHide; }
    // Slides an auto-hidden pane in (shown beside the frame's side) or out again.
    void Slide(BOOL slideIn);
    BOOL IsSlidIn() const { return m_bSlidIn; }
    // The button standing for the pane while it is auto-hidden (nullptr otherwise).
    QAction* AutoHideButton() const { return m_autoHideButton.data(); }

    // Shows or hides the pane (an auto-hidden pane keeps its button while shown).
    virtual void ShowPane(BOOL show, BOOL delay, BOOL activate);
    // Whether the pane is shown: docked and visible (or the current tab of its group), floating
    // and visible, or auto-hidden with its button on the frame.
    virtual BOOL IsVisible() const;
    void ShowBar(BOOL show) override { ShowPane(show, FALSE, FALSE); }
    BOOL IsBarVisible() const override { return IsVisible(); }

    void SetIcon(HICON icon, BOOL big);
    HICON GetIcon(BOOL big) const { return big ? m_hIconBig : m_hIconSmall; }
    // The pane's title (UTF-8) as its dock shows it.
    std::string GetCaption() const { return m_strCaption; }
    void SetCaption(const char* caption);
    BOOL HasGripper() const { return m_bHasGripper; }
    DWORD GetTabbedStyle() const { return m_dwTabbedStyle; }
    DWORD GetControlBarStyle() const { return m_dwPaneStyle; }

    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    // The dock presenting the pane.
    QDockWidget* QtDock() const;

    // A floating pane stays above its frame's window: its window is made the frame's own
    // (transient for it) and, when shown, raised above it. The frame does it when its window
    // shows, since a layout restored before then may have floated the pane in a window of its own;
    // such a pane is shown again once the frame's window is on the screen, so that a window
    // manager, which learns whose a window is when it maps it, keeps it above the frame.
    void KeepAboveFrame();

    // For the dock: the user closed it, or Qt showed or hid it.
    void OnDockClosed();
    void OnDockVisibilityChanged(bool visible);
    // For the dock: its window took `size` while floating.
    void OnDockFloatingResized(SIZE size);
    // The last size the pane floated at that showed its contents ({0, 0} before it first floated).
    SIZE FloatingSize() const { return m_floatingSize; }

private:
    void LeaveAutoHide();
    // Makes the pane the tab in front of its group (and raises it).
    void BringToFront();
    // Gives the dock the size the pane was created with, across its side.
    void ApplyInitialSize(DWORD side);
    // Gives a floating dock too small to show its contents the room it last floated with.
    void GiveFloatingRoom();

    // Below this (pixels, title included) a pane shows nothing but its title.
    static constexpr int kLeastPaneSide = 80;

    std::string m_strCaption;
    BOOL m_bHasGripper = TRUE;
    DWORD m_dwEnabledAlignment = 0;
    DWORD m_dwDefaultSide = CBRS_ALIGN_RIGHT;
    DWORD m_dwTabbedStyle = AFX_CBRS_REGULAR_TABS;
    DWORD m_dwPaneStyle = AFX_DEFAULT_DOCKING_PANE_STYLE;
    DWORD m_dwDockedSide = 0;
    bool m_bShown = true;
    bool m_bAutoHide = false;
    bool m_bSlidIn = false;
    DWORD m_dwAutoHideSide = 0;
    SIZE m_initialSize{200, 200};
    SIZE m_floatingSize{0, 0};
    HICON m_hIconSmall = nullptr;
    HICON m_hIconBig = nullptr;
    QPointer<QAction> m_autoHideButton;
};
