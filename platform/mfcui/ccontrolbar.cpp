#include "mfcui/ccontrolbar.h"

#include "mfcui/cframewnd.h"
#include "winhost/zorvembeddedwidget.h"

#include <QMainWindow>
#include <QToolBar>

CControlBar::~CControlBar()
{
    if (m_pDockSite)
        m_pDockSite->RemoveControlBar(this);
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
    // A bar goes with its frame, which may go from inside one of the bar's own buttons.
    if (m_ownsWidget)
        ZorvDisposeWidget(m_widget.data());
}

BOOL CControlBar::CreateBar(CWnd* parent, DWORD style, UINT id)
{
    CFrameWnd* frame = ZorvFrameOf(parent);
    if (!frame || m_hWnd)
        return FALSE;
    RECT rect{0, 0, 0, 0};
    // A bar inside another window (a toolbar in a pane) is a child of that window and is shown
    // with it; the frame's own bars are hidden children of the frame, presented by Qt bars.
    bool inside = dynamic_cast<CFrameWnd*>(parent) == nullptr;
    DWORD windowStyle = inside ? WS_CHILD | (style & WS_VISIBLE) : WS_CHILD;
    if (!CreateEx(0, nullptr, L"", windowStyle, rect, inside ? parent : frame, id))
        return FALSE;
    m_pDockSite = frame;
    m_nBarId = id;
    m_dwBarStyle = style;
    frame->AddControlBar(this);
    return TRUE;
}

void CControlBar::Dock(UINT side)
{
    auto* toolbar = qobject_cast<QToolBar*>(m_widget.data());
    QMainWindow* window = m_pDockSite ? m_pDockSite->QtWindow() : nullptr;
    if (!toolbar || !window || ::GetParent(m_hWnd) != m_pDockSite->m_hWnd)
        return;
    Qt::ToolBarArea area = Qt::TopToolBarArea;
    if (side & CBRS_ALIGN_LEFT)
        area = Qt::LeftToolBarArea;
    else if (side & CBRS_ALIGN_RIGHT)
        area = Qt::RightToolBarArea;
    else if (side & CBRS_ALIGN_BOTTOM)
        area = Qt::BottomToolBarArea;
    window->addToolBar(area, toolbar);
}

void CControlBar::ShowBar(BOOL show)
{
    if (m_widget)
        m_widget->setVisible(show != FALSE);
}

BOOL CControlBar::IsBarVisible() const
{
    return m_widget && !m_widget->isHidden();
}
