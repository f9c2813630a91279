/*
 * Builds the templates of the command window and the value popup in code and registers them under
 * their ids, once per run.
 */
#include "zorvdb/dbdialog/zorvdbdialogresources.h"

#include "mfcui/zorvdialogtemplate.h"
#include "mfcui/winstdctrls.h"

void ZorvDbRegisterDialogResources()
{
    // Later calls return at once, so a dialog can call this each time before it is created.
    static bool registered = false;
    if (registered) return;
    registered = true;
    using I = ZorvDialogItem;

    ZorvDialogTemplate command;
    command.cx = 187;
    command.cy = 90;
    // WS_CLIPCHILDREN keeps the window's own painting off the two edit controls.
    command.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
    command.items = {
        I::EditText(IDC_ZORV_HISTORY, 7, 7, 173, 65, ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_HSCROLL | WS_BORDER),
        // One line high, in the multi-line style that wants Enter: the typed line is the edit's
        // whole text.
        I::EditText(IDC_ZORV_COMMAND_EDIT, 7, 70, 173, 13, ES_MULTILINE | ES_WANTRETURN | ES_AUTOHSCROLL | WS_BORDER),
    };
    zorvres::RegisterDialog(IDD_ZORV_COMMAND, command);

    ZorvDialogTemplate value;
    value.cx = 85;
    value.cy = 13;
    value.style = WS_POPUP;
    // The tool window style keeps the popup out of the taskbar.
    value.exStyle = WS_EX_TOOLWINDOW;
    value.items = {
        I::CText("ValueName:", IDC_ZORV_VALUE_LABEL, 3, 2, 53, 8),
        I::EditText(IDC_ZORV_VALUE_EDIT, 58, 0, 27, 12, ES_AUTOHSCROLL),
    };
    zorvres::RegisterDialog(IDD_ZORV_GETVALUE, value);
}
