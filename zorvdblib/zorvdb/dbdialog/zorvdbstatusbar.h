#pragma once
// CZorvDbStatusbar: a status bar whose message pane carries four push-like check buttons, an
// unlabelled wide flat one and "Grid", "Snap" and "Orth", placed by the bar's own WM_SIZE over
// the last 350 pixels of the message pane. A click toggles the button and sends WM_COMMAND with
// its id to the frame; the host decides what the ids switch. The indicator panes are caps, num
// and scroll lock.
#include "mfc/atltypes.h"
#include "mfc/cstring.h"
#include "mfcui/cstatusbar.h"
#include "zorvdb/zorvexport.h"

#include <QPointer>

#include <array>

class QPushButton;

#define ID_ZORV_STATUS_MESSAGE 8438
#define ID_ZORV_STATUS_GRID 8439
#define ID_ZORV_STATUS_SNAP 8440
#define ID_ZORV_STATUS_ORTHO 8441

class ZORVDB_EXPORT CZorvDbStatusbar : public CStatusBar {
public:
    CZorvDbStatusbar() = default;
    ~CZorvDbStatusbar() override;

    // Makes the bar with its four indicators and the four buttons.
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = 0xE801);
    // The buttons' places for a message pane `pane`: the last 350 pixels of it, from y 1, 19 high:
    // 200 for the message button, then 50 each for grid, snap and ortho.
    static std::array<CRect, 4> ButtonRects(const CRect& pane);
    // The indicator panes (1 to 3) without borders and disabled.
    void setSyle();
    // Has no effect: the text is discarded.
    void SetText(CStringW) {}

    bool IsCreated() const { return m_created; }
    // A button's pressed state, by id (false for another id).
    bool GetCheck(UINT id) const;
    void SetCheck(UINT id, bool checked);
    // Clicks a button as the user does.
    void Click(UINT id);
    QPushButton* Button(UINT id) const;

protected:
    // Places the buttons at the end of the message pane (when the bar is wider than high).
    afx_msg void OnSize(UINT type, int cx, int cy);

private:
    std::array<QPointer<QPushButton>, 4> m_buttons;
    bool m_created = false;
    DECLARE_MESSAGE_MAP()
};
