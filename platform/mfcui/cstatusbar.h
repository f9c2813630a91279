#pragma once
// CStatusBar: the message pane (index 0 when the first indicator is ID_SEPARATOR) and indicator
// panes (CAP, NUM, SCRL ...) whose text is their string, shown while update-UI enables them.
#include "mfcui/ccontrolbar.h"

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

    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

private:
    std::vector<UINT> m_ids;
    std::vector<QLabel*> m_labels;
    std::vector<std::string> m_texts;
};

using CMFCStatusBar = CStatusBar;
