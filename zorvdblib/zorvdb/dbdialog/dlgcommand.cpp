#include "zorvdb/dbdialog/dlgcommand.h"

#include "mfcui/cview.h"
#include "mfcwnd/wndmsgmap.h"
#include "zorvdb/dbdialog/zorvdbdialogresources.h"
#include "zorvdb/zorvdbhost.h"

BEGIN_MESSAGE_MAP(CEditCmd, CEdit)
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
END_MESSAGE_MAP()

void CEditCmd::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_RETURN || key == VK_ESCAPE || key == VK_SPACE)
        if (CView* view = ZorvDbHost::ActiveView(); view && view->m_hWnd) view->SendMessage(WM_KEYDOWN, key, 0);
    CEdit::OnKeyDown(key, repeat, flags);
}

void CEditCmd::OnChar(UINT ch, UINT repeat, UINT flags)
{
    // The command line is one line: Enter runs it and is never part of it.
    if (ch == L'\r' || ch == L'\n') return;
    // A prompt just shown leaves the caret before it: what is typed goes after it.
    int start = 0;
    int end = 0;
    GetSel(start, end);
    if (start == 0 && end == 0) {
        const int length = GetWindowTextLength();
        if (length > 0) SetSel(length, length);
    }
    CEdit::OnChar(ch, repeat, flags);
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
    // What is typed into the edit comes as keyboard messages: the key routing below and the
    // command handler's input loops read them.
    m_command.RouteKeysThroughQueue();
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
    if (msg->message != WM_KEYDOWN) return CDialog::PreTranslateMessage(msg);
    const bool enterOrEsc = msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN;
    // Enter, Esc and Space typed in the command edit go to its routing (the view runs the line)
    // without being translated: no line break or blank is left in the edit. Our choice: the
    // pane swallowing Enter and Esc before the edit sees them would leave the edit deaf to them.
    if ((enterOrEsc || msg->wParam == VK_SPACE) && m_command.m_hWnd && msg->hwnd == m_command.m_hWnd) {
        m_command.SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam);
        return TRUE;
    }
    // The pane never closes: Enter and Esc elsewhere in it are not the dialog manager's.
    if (enterOrEsc) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}
