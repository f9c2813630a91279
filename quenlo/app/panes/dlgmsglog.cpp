/*
 * Shows the memo selected in a tree as read-only grid rows and sends its viewport to a camera. A
 * selection change leads to ShowMemo, which rebuilds the grid from the CMemo pointer kept in the
 * tree item, then calls the installed camera handler or, without one, the active view's document.
 * Layout waits until OnInitDialog has attached the controls.
 */
#include "app/panes/dlgmsglog.h"

#include "app/ifcbrowserdoc.h"
#include "app/ifcbrowserview.h"
#include "app/memo.h"
#include "app/panes/dlgproperty.h"
#include "app/panes/panedialogs.h"
#include "app/res/resource.h"
#include "mfcui/cmdichildwnd.h"
#include "mfcui/cmdiframewnd.h"
#include "mfcui/cwinapp.h"
#include "mfcui/ddx.h"
#include "mfcwnd/wndmsgmap.h"

namespace {

// The camera goes to the active view of the main frame's active child.
void ApplyToActiveView(const MemoViewPort& viewport)
{
    // Each step may yield null, as when no child window is open or the active view is of another
    // kind; the viewport is then dropped.
    auto* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr;
    auto* view = child ? dynamic_cast<CQerdIfcBrowserView*>(child->GetActiveView()) : nullptr;
    if (CQerdIfcBrowserDoc* doc = view ? view->GetDocument() : nullptr) doc->ApplyMemoCamera(viewport);
}

// One handler serves all panes. Being a local static, it is constructed on first use, whatever the
// order of static initialization.
CDlgMsgLog::CameraHandler& Camera()
{
    static CDlgMsgLog::CameraHandler handler;
    return handler;
}

// A disabled row: the grid only shows the memo.
CMFCPropertyGridProperty* ReadOnlyRow(const char* name, const CStringA& value)
{
    auto* row = new CMFCPropertyGridProperty(name, COleVariant(value));
    row->Enable(FALSE);
    return row;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgMsgLog, CDialog)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_NOTIFY(TVN_SELCHANGED, IDC_MEMO_TREE, &CDlgMsgLog::OnTreeSelChanged)
END_MESSAGE_MAP()

CDlgMsgLog::CDlgMsgLog(CWnd* parent) : CDialog(IDD_MEMO, parent)
{
    EnsurePaneDialogs();
}

CDlgMsgLog::~CDlgMsgLog()
{
    // Done while the members still exist: m_fntPropList, declared last, is destroyed first, and
    // the rows should be gone before the font the grid uses.
    GetGrid()->RemoveAll();
}

// Returning the old handler lets a caller put it back afterwards; an empty one restores the
// default route to the active view.
CDlgMsgLog::CameraHandler CDlgMsgLog::SetCameraHandler(CameraHandler handler)
{
    CameraHandler old = std::move(Camera());
    Camera() = std::move(handler);
    return old;
}

void CDlgMsgLog::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_MEMO_TREE, m_wndTree);
    DDX_Control(dx, IDC_MEMO_TAB, m_wndTab);
}

int CDlgMsgLog::OnCreate(LPCREATESTRUCT cs)
{
    return ZorvPaneCreateDefault(this, cs);
}

BOOL CDlgMsgLog::OnInitDialog()
{
    // The base class runs DoDataExchange, which attaches the tree and tab used below, so it comes
    // first.
    CDialog::OnInitDialog();
    m_bInitialized = TRUE;

    m_wndSplitter.m_bHorizontal = TRUE;
    // Created with no extent; AdjustLayout gives it its place.
    m_wndSplitter.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, this, IDC_SPLITTER);
    m_wndSplitter.BindWithControl(&m_wndTree, &m_wndTab);

    m_wndTab.InsertItem(0, "Messages");

    SetPropListFont();
    GetGrid()->EnableHeaderCtrl(FALSE, "Property", "Value");
    GetGrid()->EnableDescriptionArea(TRUE);
    GetGrid()->MarkModifiedProperties(TRUE, TRUE);

    if (m_wndTab.m_wndToolTip.Create(&m_wndTab, 0x80000080)) {
        m_wndTab.m_wndToolTip.AddTool(&m_wndTab, "TEST ToolTip");
        m_wndTab.m_wndToolTip.SetDelayTime(TTDT_AUTOPOP, 5000);
    }
    return TRUE;
}

BOOL CDlgMsgLog::PreTranslateMessage(MSG* msg)
{
    if (msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CDlgMsgLog::OnSize(UINT, int, int)
{
    Default();
    if (m_bInitialized) AdjustLayout();
}

// A client area of 206 by 303 gives mid = 150 and width 200: the tree covers y 3 to 150, the
// splitter 150 to 155 and the tab 155 to 300.
void CDlgMsgLog::AdjustLayout()
{
    if (!m_hWnd || !m_wndTree.GetSafeHwnd() || !m_wndTab.GetSafeHwnd()) return;
    RECT client{};
    GetClientRect(&client);
    const RECT r{client.left + 3, client.top + 3, client.right - 3, client.bottom - 3};
    const int mid = (client.bottom - 3) / 2;
    const int width = r.right - r.left;
    m_wndTree.MoveWindow(r.left, r.top, width, mid - r.top, TRUE);
    if (m_wndSplitter.GetSafeHwnd()) m_wndSplitter.MoveWindow(r.left, mid, width, 5, TRUE);
    m_wndTab.MoveWindow(r.left, mid + 5, width, r.bottom - (mid + 5), TRUE);
}

void CDlgMsgLog::SetPropListFont()
{
    // The old font is released first, since a CFont holds one handle and CreateFontIndirect
    // attaches a new one.
    m_fntPropList.DeleteObject();
    // As the IFC Tree pane's grid, so that both grids read alike.
    const LOGFONTW lf = CDlgProperty::PropertyGridFont();
    m_fntPropList.CreateFontIndirect(&lf);
    GetGrid()->SetFont(&m_fntPropList);
}

void CDlgMsgLog::OnTreeSelChanged(NMHDR*, LRESULT* result)
{
    ShowMemo();
    if (result) *result = 0;
}

void CDlgMsgLog::ShowMemo()
{
    // Cleared before the checks, so no selection, or an item without a memo, leaves an empty grid
    // and an unmoved camera.
    GetGrid()->RemoveAll();
    const HTREEITEM item = m_wndTree.GetSelectedItem();
    // The item data is a plain pointer that the pane does not own: the memo must outlive its tree
    // row.
    const auto* memo = item ? reinterpret_cast<const CMemo*>(m_wndTree.GetItemData(item)) : nullptr;
    if (!memo) return;

    auto* top = new CMFCPropertyGridProperty("Memo");
    for (const CMemoMessage& message : memo->messages) {
        // Groups are not merged by date, so two messages of the same date give two groups.
        auto* group = new CMFCPropertyGridProperty(message.date);
        group->AddSubItem(ReadOnlyRow("날짜", message.date));
        group->AddSubItem(ReadOnlyRow("작성자", message.author));
        group->AddSubItem(ReadOnlyRow("내용", message.content));
        top->AddSubItem(group);
    }
    // A memo without messages still gets its heading and still moves the camera.
    GetGrid()->AddProperty(top, TRUE, TRUE);

    if (Camera())
        Camera()(memo->viewport);
    else
        ApplyToActiveView(memo->viewport);
}
