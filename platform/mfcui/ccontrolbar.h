#pragma once
// CControlBar: a bar of a frame (toolbar, status bar, menu bar). It is a child window of the
// frame (for ids, visibility and messages) presented by a Qt widget in the frame's main window.
// Its buttons' and panes' states come from update-UI through the frame's command routing.
#include "mfcwnd/wnd.h"

#include <QPointer>
#include <QWidget>

class CFrameWnd;


// Docking sides of control bars.
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_LEFT (CBRS_ALIGN_LEFT)
#define CBRS_TOP (CBRS_ALIGN_TOP)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM)
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_GRIPPER 0x00400000L
#define CBRS_SIZE_DYNAMIC 0x0040L
#define CBRS_FLOAT_MULTI 0x0004L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_HIDE_INPLACE 0x0008L

class CControlBar : public CWnd {
public:
    CControlBar() = default;
    ~CControlBar() override;

    UINT GetBarId() const { return m_nBarId; }
    CFrameWnd* GetDockingFrame() const { return m_pDockSite; }
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) = 0;
    // Puts the bar at a side of the frame (CBRS_ALIGN_*; 0: where it is, else the top).
    virtual void Dock(UINT side);
    virtual void ShowBar(BOOL show);
    virtual BOOL IsBarVisible() const;
    void EnableDocking(DWORD) {}
    void SetPaneStyle(DWORD style) { m_dwBarStyle = style; }
    DWORD GetPaneStyle() const { return m_dwBarStyle; }
    QWidget* QtWidget() const { return m_widget; }

protected:
    // Makes the bar's window (a hidden child of the frame) and joins the frame.
    BOOL CreateBar(CWnd* parent, DWORD style, UINT id);

    CFrameWnd* m_pDockSite = nullptr;
    UINT m_nBarId = 0;
    DWORD m_dwBarStyle = 0;
    QPointer<QWidget> m_widget;
    bool m_ownsWidget = true; // the bar's own widget goes with it
    friend class CFrameWnd;
};
