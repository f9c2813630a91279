#pragma once
// CStatusBar: the message pane (index 0 when the first indicator is ID_SEPARATOR) and indicator
// panes (CAP, NUM, SCRL ...) whose text is their string, shown while update-UI enables them and
// their pane style does not disable them. The bar's window hears WM_SIZE (the bar's width and
// height on the screen) whenever the bar or its message pane is laid out anew; GetItemRect
// answers where a pane lies in the bar.
#include "mfcui/ccontrolbar.h"

// Pane styles.
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS 0x0100
#define SBPS_POPOUT 0x0200
#define SBPS_DISABLED 0x04000000
#define SBPS_STRETCH 0x08000000

#include <string>
#include <vector>

class QLabel;

class CStatusBar : public CControlBar {
public:
    CStatusBar() = default;

    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = 0xE801);
    BOOL SetIndicators(const UINT* ids, int count);
    int GetCount() const { return static_cast<int>(m_ids.size()); }
    UINT GetItemID(int index) const;
    BOOL SetPaneText(int index, const char* text, BOOL update = TRUE);
    std::string GetPaneText(int index) const;
    // Where pane `index` lies in the bar's client area (empty for an unknown pane).
    void GetItemRect(int index, LPRECT rect) const;
    using CControlBar::SetPaneStyle;
    using CControlBar::GetPaneStyle;
    void SetPaneStyle(int index, UINT style);
    UINT GetPaneStyle(int index) const;

    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

private:
    // Tells the bar's window its size on the screen (WM_SIZE).
    void NotifySize();
    std::vector<UINT> m_ids;
    std::vector<UINT> m_styles;
    std::vector<QLabel*> m_labels;
    std::vector<std::string> m_texts;
};

using CMFCStatusBar = CStatusBar;
