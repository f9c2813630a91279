/*
 * Fills a pane with a folder tree and tracks the path selected in it. OnInitDialog attaches the
 * tree and selects the starting folder; after that, selection notifications keep the path current,
 * and size messages stretch the tree.
 */
#include "app/panes/dlglibrary.h"

#include "app/panes/panedialogs.h"
#include "app/res/resource.h"
#include "mfcui/ddx.h"
#include "mfcwnd/wndmsgmap.h"
#include "shell/modulefolder.h"

BEGIN_MESSAGE_MAP(CDlgLibrary, CDialog)
    ON_WM_SIZE()
    ON_NOTIFY(TVN_SELCHANGED, IDC_LIBRARY_TREE, &CDlgLibrary::OnTreeSelChanged)
END_MESSAGE_MAP()

CDlgLibrary::CDlgLibrary(CWnd* parent) : CDialog(IDD_LIBRARY, parent)
{
    EnsurePaneDialogs();
}

void CDlgLibrary::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIBRARY_TREE, m_wndShellTree);
}

BOOL CDlgLibrary::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_bInitialized = TRUE;
    // The executable's folder, whatever the length of its path.
    m_strSelectedFolder = GetModuleFolder().c_str();
    m_wndShellTree.SelectPath(m_strSelectedFolder.GetString());
    return TRUE;
}

BOOL CDlgLibrary::PreTranslateMessage(MSG* msg)
{
    // Swallowed here, before dialog handling can turn the keys into Cancel or OK.
    if (msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CDlgLibrary::OnSize(UINT, int, int)
{
    Default();
    // A size message can arrive before the tree is attached.
    if (!m_bInitialized || !m_wndShellTree.GetSafeHwnd()) return;
    RECT client{};
    GetClientRect(&client);
    m_wndShellTree.MoveWindow(client.left + 3, client.top + 3, client.right - client.left - 6,
                              client.bottom - client.top - 6, TRUE);
}

void CDlgLibrary::OnTreeSelChanged(NMHDR* header, LRESULT* result)
{
    const auto* info = reinterpret_cast<const NMTREEVIEW*>(header);
    CStringA path;
    // An item without a path leaves the former folder in place.
    if (info && m_wndShellTree.GetItemPath(path, info->itemNew.hItem)) m_strSelectedFolder = path;
    if (result) *result = 0;
}
