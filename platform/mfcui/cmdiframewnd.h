#pragma once
// The MDI main frame: its client area is a Qt MDI area holding one child frame per document
// window. It keeps the active child, shows the active document's menu (the default menu when
// none is open), puts the document's name in its title and routes commands through the active
// child (view, document, child frame) before itself and the application.
#include "mfcui/cframewnd.h"

#include <memory>
#include <string>
#include <vector>

class CMDIChildWnd;
class CToolBar;
class QMdiArea;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNAMIC(CMDIFrameWnd)
public:
    CMDIFrameWnd() = default;

    CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
    // Makes `child` the active one (nullptr: none); the views hear of it (OnActivateView).
    void MDIActivate(CMDIChildWnd* child);
    void MDINext();
    void MDIPrev();
    void MDICascade();
    void MDITile();
    const std::vector<CMDIChildWnd*>& Children() const { return m_children; }
    QMdiArea* MdiArea() const { return m_pMdiArea; }

    CFrameWnd* GetActiveFrame() override;
    CView* GetActiveView() const override;
    CDocument* GetActiveDocument() override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    BOOL TranslateAccelerators(MSG* msg) override;
    // The MDI area's own keys (Ctrl+F4 closes the active document window); TRUE: the key was one.
    BOOL TranslateMDISysAccel(MSG* msg);
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    // Shows the frame; its views hear of activation through their child frames.
    void ActivateFrame(int showCommand = -1) override { ShowWindow(showCommand == -1 ? SW_SHOW : showCommand); }

    // For the child frames.
    void AddChild(CMDIChildWnd* child);
    void RemoveChild(CMDIChildWnd* child);

protected:
    afx_msg void OnWindowNext() { MDINext(); }
    afx_msg void OnWindowCascade() { MDICascade(); }
    afx_msg void OnWindowTile() { MDITile(); }
    afx_msg void OnUpdateMDIWindowCmd(CCmdUI* ui);
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
    void CreateQtWindow() override;
    // Shows the menu of the active child's document template (or the default one).
    void ShowMenuForActive();

    QMdiArea* m_pMdiArea = nullptr;
    std::vector<CMDIChildWnd*> m_children;
    CMDIChildWnd* m_pActiveChild = nullptr;
    bool m_bActivating = false;
    DECLARE_MESSAGE_MAP()
};

// The MDI area's own keys for a loop that takes its keys itself (a command's input loop): the MDI
// frame that `window` lies in (or is) translates them, as Win32's TranslateMDISysAccel does for
// its MDI client. TRUE: the key was one of them.
BOOL TranslateMDISysAccel(HWND window, LPMSG msg);

// The framework's announcement that a user-defined toolbar is wanted (lParam: its UTF-8 name).
// The frame answers the new bar (a CToolBar*) or 0.
inline constexpr UINT AFX_WM_CREATETOOLBAR = 0xC0F2;

// The feature pack's main frame: the same, plus its saved layout (LoadFrame restores it after
// the application's PreLoadState, closing saves it) and the user's own toolbars.
class CMDIFrameWndEx : public CMDIFrameWnd {
    DECLARE_DYNAMIC(CMDIFrameWndEx)
public:
    CMDIFrameWndEx();
    ~CMDIFrameWndEx() override;

    BOOL LoadFrame(UINT id, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
        CCreateContext* context = nullptr) override;
    // Docks a bar or a pane at `side` (0: the side its style names).
    void DockPane(CControlBar* bar, UINT side = 0) { DockControlBar(bar, side); }
    void ShowPane(CControlBar* bar, BOOL show, BOOL delay = FALSE, BOOL = FALSE) { ShowControlBar(bar, show, delay); }
    // The "Windows..." item of the window menu: its command and label.
    void EnableWindowsDialog(UINT id, const char* text, BOOL showAlways = FALSE, BOOL = FALSE)
    {
        m_nWindowsDialogId = id;
        m_strWindowsDialogText = text ? text : "";
        m_bWindowsDialogAlways = showAlways;
        if (GetMenu())
            SetMenu(GetMenu());
    }
    UINT GetWindowsDialogId() const { return m_nWindowsDialogId; }
    const std::string& GetWindowsDialogText() const { return m_strWindowsDialogText; }
    // The windows dialog (CZorvWindowsDialog) over the document windows.
    void ShowWindowsDialog();
    // Every menu the frame shows carries the windows item (once enabled) at the end of its
    // window menu: the popup with the window commands, else the one with the toolbars command
    // (ID_VIEW_TOOLBAR), else the one before the last.
    void SetMenu(HMENU menu) override;
    // The windows command runs the list unless the program's own maps handle it.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    // The context menu of the bars: the customise command and label, the toolbars entry.
    void EnablePaneMenu(BOOL enable, UINT customizeId, const char* label, UINT toolbarsId, BOOL = FALSE, BOOL = FALSE)
    {
        m_bPaneMenu = enable;
        m_nPaneMenuCustomizeId = customizeId;
        m_strPaneMenuLabel = label ? label : "";
        m_nPaneMenuToolbarsId = toolbarsId;
    }
    BOOL IsPaneMenuEnabled() const { return m_bPaneMenu; }
    UINT GetPaneMenuCustomizeId() const { return m_nPaneMenuCustomizeId; }
    const std::string& GetPaneMenuLabel() const { return m_strPaneMenuLabel; }
    UINT GetPaneMenuToolbarsId() const { return m_nPaneMenuToolbarsId; }
    // The list of named bars and panes (the shown ones checked), then the customise command when
    // the pane menu has one: the chosen bar is shown or hidden, the customise command is sent.
    // The pane menu's toolbars command and a right click on the toolbars run it.
    void ShowPaneMenu();
    BOOL OnBarContextMenu(const POINT& screen) override;

    // User-defined toolbars: up to lastId - firstId + 1 of them, with the free ids in between.
    // They and the buttons of every customisable toolbar are kept with the saved layout.
    BOOL InitUserToolbars(const char* regEntry, UINT firstId, UINT lastId);
    BOOL AreUserToolbarsAllowed() const { return m_nFirstUserToolbarId != 0; }
    int GetUserToolbarCapacity() const { return static_cast<int>(m_userToolbars.size()); }
    // The user toolbar of slot `index` (its id is the first id plus `index`), or nullptr.
    CToolBar* GetUserToolBarByIndex(int index) const;
    BOOL IsUserDefinedToolbar(const CToolBar* bar) const;
    // Makes a user toolbar named `name` with the first free id; nullptr when all are in use or
    // the name is empty.
    CToolBar* CreateUserToolBar(const std::string& name);
    BOOL DeleteToolBar(CToolBar* bar);
    void SaveBarState(const char* section) const override;
    BOOL LoadBarState(const char* section) override;
    // The sides (CBRS_ALIGN_*) at which panes may be auto-hidden.
    void EnableAutoHidePanes(DWORD alignment) { m_dwAutoHideSides = alignment; }
    DWORD GetAutoHideSides() const { return m_dwAutoHideSides; }
    // The sides at which panes may dock.
    void EnableDocking(DWORD alignment) { m_dwDockingSides = alignment; }
    DWORD GetDockingSides() const { return m_dwDockingSides; }

protected:
    // The announcement of a wanted user toolbar: makes it (CreateUserToolBar) and answers it.
    afx_msg LRESULT OnToolbarCreateNew(WPARAM, LPARAM name);

private:
    std::vector<std::unique_ptr<CToolBar>> m_userToolbars; // one slot per id
    UINT m_nFirstUserToolbarId = 0;
    UINT m_nWindowsDialogId = 0;
    std::string m_strWindowsDialogText;
    BOOL m_bWindowsDialogAlways = FALSE;
    BOOL m_bPaneMenu = FALSE;
    UINT m_nPaneMenuCustomizeId = 0;
    std::string m_strPaneMenuLabel;
    UINT m_nPaneMenuToolbarsId = 0;
    DWORD m_dwAutoHideSides = 0;
    DWORD m_dwDockingSides = 0;
    DECLARE_MESSAGE_MAP()
};

#define ON_REGISTERED_MESSAGE(message, fn) ON_MESSAGE(message, fn)
