#pragma once
// CFrameWnd: a frame window. A top-level frame is shown as a Qt main window with a menu bar
// (built from the frame's menu resource), toolbars and a status bar; it translates its
// accelerators, runs update-UI for menu items (when a menu opens) and for its bars (at idle),
// shows a command's prompt in the status bar while its item is highlighted, and routes commands:
// active view (then its document and template), the frame itself, the application.
#include "mfcui/ccontrolbar.h"
#include "mfcui/cruntimeclass.h"
#include "mfcui/zorvresources.h"
#include "mfcwnd/wnd.h"
#include "mfcwnd/wndmsgmap.h"

#include <memory>
#include <string>
#include <vector>

class CControlBar;
class CDocument;
class CStatusBar;
class CView;
struct CCreateContext;
class QMainWindow;
class QObject;
class QMenu;
class QWidget;

#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00004000L


class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Makes the window with the title, menu and accelerators of resource `id`.
    virtual BOOL LoadFrame(UINT id, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
        CCreateContext* context = nullptr);
    BOOL DestroyWindow() override;

    virtual CView* GetActiveView() const { return m_pViewActive; }
    // Makes `view` the active one; with `notify` both views hear of it (OnActivateView).
    virtual void SetActiveView(CView* view, BOOL notify = TRUE);
    virtual CDocument* GetActiveDocument();
    virtual CFrameWnd* GetActiveFrame() { return this; }
    virtual void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
    virtual void ActivateFrame(int showCommand = -1);
    virtual void OnUpdateFrameTitle(BOOL addToTitle);
    virtual void OnSetPreviewMode(BOOL, void*) {}

    // The title shown (the resource title, with the document's name when FWS_ADDTOTITLE).
    void SetTitle(const char* title) { m_strTitle = title ? title : ""; }
    const std::string& GetTitle() const { return m_strTitle; }

    // Menu: the one shown (a menu handle the frame or a document template owns).
    HMENU GetMenu() const { return m_hMenuShown; }
    virtual void SetMenu(HMENU menu);
    HMENU GetDefaultMenu() const { return m_hMenuDefault; }
    // Runs update-UI for every item of the menu shown, as when a menu opens.
    void UpdateMenuUI();
    // The accelerators in force (for an MDI frame, the active document's first).
    virtual BOOL TranslateAccelerators(MSG* msg);
    // Runs the command of the first entry of `table` matching the key message. A frame that is
    // disabled (the owner of a modal dialog) uses the key up but runs nothing, as Win32's
    // TranslateAccelerator does for a disabled window.
    BOOL RunAccelerator(const std::vector<ACCEL>& table, MSG* msg);
    // Offers the key message to the accelerators of every frame that `window` lies in, the
    // innermost first, within its top-level window: the walk stops at a popup's edge (a dialog
    // is not inside the frame that owns it). TRUE when one of them used it.
    static BOOL TranslateAcceleratorsAround(HWND window, MSG* msg);

    // Control bars
    void EnableDocking(DWORD) {}
    void DockControlBar(CControlBar* bar, UINT side = 0);
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay = FALSE);
    CControlBar* GetControlBar(UINT id) const;
    const std::vector<CControlBar*>& ControlBars() const { return m_bars; }
    // Runs update-UI for the buttons and panes of every bar (the framework's idle update).
    void UpdateControlBarsUI();
    // The status bar's message pane: a text, or the message of string `id` (GetMessageString).
    void SetMessageText(const char* text);
    void SetMessageText(UINT id);
    // The message shown for string `id`: a command's prompt (its string before "\n"), and for
    // AFX_IDS_IDLEMESSAGE the idle text ("Ready"). A frame whose idle text tells more overrides it.
    virtual void GetMessageString(UINT id, std::string& message) const;
    // The idle text in the message pane: after a menu closes, when the pointer leaves a toolbar
    // button, and when another document window becomes active or the last one closes.
    void ShowIdleMessage();
    // Saves or restores where the bars are (profile section `section`), with the window's place;
    // a first start (no place saved) maximises the window over the screen's work area.
    virtual void SaveBarState(const char* section) const;
    virtual BOOL LoadBarState(const char* section);
    // The window's size and place, and whether it is maximised, in profile section `section`;
    // loading answers FALSE (and changes nothing) when none is saved there or it is damaged.
    void SaveWindowPlacement(const char* section) const;
    BOOL LoadWindowPlacement(const char* section);
    // A right click on the frame's toolbars or menu bar at `screen`: TRUE when the frame showed
    // a menu of its own for it.
    virtual BOOL OnBarContextMenu(const POINT& screen)
    {
        (void)screen;
        return FALSE;
    }

    // The Qt window presenting a top-level frame (nullptr for child frames).
    QMainWindow* QtWindow() const { return m_pMainWindow; }
    // The widget presenting this frame (the main window, or an MDI subwindow).
    virtual QWidget* QtWidget() const;

    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // For the control bars' constructors.
    void AddControlBar(CControlBar* bar);
    void RemoveControlBar(CControlBar* bar);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    // Closed from inside a modal loop that works on the frame (a command waiting for a point in
    // its view, a dialog over it, a box): the loops end as cancelled first and the close is asked
    // again from the program's loop (zorvmodalscope.h), "Save changes?" then as usual.
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    // The end of the session, as the main window hears of it: the query asks "Save changes?" for
    // every changed document (FALSE: the user cancelled, the session goes on); the end itself
    // (TRUE) closes every document without asking again and the window with them, once the
    // modal loops running have ended as cancelled.
    afx_msg BOOL OnQueryEndSession();
    afx_msg void OnEndSession(BOOL ending);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnUpdateKeyIndicator(CCmdUI* ui);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* ui);
    afx_msg BOOL OnBarCheck(UINT id);
    virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
    CWnd* CreateView(CCreateContext* context, UINT id);
    // Makes the Qt presentation before the window exists (top-level frames).
    virtual void CreateQtWindow();
    void PostNcDestroy() override;
    // Connects a QMenu (and its submenus) to update-UI and fly-by prompts.
    void HookMenu(QMenu* menu);
    void RebuildMenuBar();
    // Whether the frame is the application's main window.
    bool IsMainWindow() const;

    UINT m_nIDHelp = 0;
    std::string m_strTitle;
    HMENU m_hMenuDefault = nullptr;
    HMENU m_hMenuShown = nullptr;
    std::vector<ACCEL> m_accelerators;
    CView* m_pViewActive = nullptr;
    std::vector<CControlBar*> m_bars;
    // No stored layout was restored: the docked panes take their first sizes again when the
    // window first shows at its size (before that the window has no size to share).
    bool m_bPanesAtFirstSizes = true;
    QMainWindow* m_pMainWindow = nullptr;
    std::unique_ptr<QMainWindow> m_ownedWindow;
    // The receiver of the Qt window's signals: they stop reaching the frame as it goes, also
    // while its window waits to be deleted.
    std::unique_ptr<QObject> m_qtSignals;
    DWORD m_dwStyle = 0;

    friend class CControlBar;
    friend class CView;
    DECLARE_MESSAGE_MAP()
};

// The frame a window belongs to (the nearest frame among it and its parents).
CFrameWnd* ZorvFrameOf(CWnd* wnd);
