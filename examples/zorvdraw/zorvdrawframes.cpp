#include "zorvdrawframes.h"

#include "mfcui/afxres.h"

#include <iterator>

namespace {
const UINT kIndicators[] = {ID_SEPARATOR};
} // namespace

IMPLEMENT_DYNAMIC(CZorvDrawMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CZorvDrawMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

int CZorvDrawMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return -1;
    SetTitle("ZorvDraw");
    OnUpdateFrameTitle(TRUE);
    return 0;
}

IMPLEMENT_DYNCREATE(CZorvDrawChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CZorvDrawChildFrame, CMDIChildWnd)
END_MESSAGE_MAP()
