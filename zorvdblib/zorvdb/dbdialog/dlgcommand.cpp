#include "zorvdb/dbdialog/dlgcommand.h"

#include "mfcui/cview.h"
#include "mfcwnd/wndmsgmap.h"
#include "zorvdb/dbdialog/zorvdbdialogresources.h"
#include "zorvdb/zorvdbhost.h"

BEGIN_MESSAGE_MAP(CEditCmd, CEdit)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void CEditCmd::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_RETURN || key == VK_ESCAPE || key == VK_SPACE)
        if (CView* view = ZorvDbHost::ActiveView(); view && view->m_hWnd) view->SendMessage(WM_KEYDOWN, key, 0);
    CEdit::OnKeyDown(key, repeat, flags);
}

void CEditCmd::onMyChar(UINT ch, UINT repeat, UINT flags)
{
    if (!m_hWnd) return;
    const int length = GetWindowTextLength();
    if (length > 0) {
        SetSel(length, length);
        SendMessage(EM_SCROLLCARET);
    }
    SendMessage(WM_CHAR, ch, MAKELPARAM(repeat, flags));
}

BEGIN_MESSAGE_MAP(CDlgCommand, CDialog)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgCommand::CDlgCommand(CWnd* parent) : CDialog(IDD_ZORV_COMMAND, parent) { ZorvDbRegisterDialogResources(); }

BOOL CDlgCommand::Create(CWnd* parent) { return CDialog::Create(IDD_ZORV_COMMAND, parent); }

void CDlgCommand::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_ZORV_HISTORY, m_history);
    DDX_Control(dx, IDC_ZORV_COMMAND_EDIT, m_command);
}

BOOL CDlgCommand::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_initialised = TRUE;
    refreshCtrl();
    return TRUE;
}

void CDlgCommand::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    if (m_initialised) refreshCtrl();
}

void CDlgCommand::refreshCtrl()
{
    if (!m_history.m_hWnd || !m_command.m_hWnd) return;
    CRect r;
    GetClientRect(&r);
    r.DeflateRect(3, 3);
    const int h = r.Height();
    CRect history = r;
    history.bottom = h - 26;
    CRect edit = r;
    edit.top = h - 24;
    edit.bottom = h;
    m_history.MoveWindow(&history, TRUE);
    m_command.MoveWindow(&edit, TRUE);
}

BOOL CDlgCommand::PreTranslateMessage(MSG* msg)
{
    // The pane never closes: Enter and Esc are neither the dialog manager's nor the edit's.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}
