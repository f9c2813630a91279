/*
 * Builds the panes' dialog templates in memory, one function per dialog, and hands them to the
 * framework's registry under their resource ids. Each builder fills a fresh ZorvDialogTemplate
 * with a style, a size and its controls, all in dialog units, and returns it by value, so the
 * builders share no state. Templates with WS_CHILD are for dialogs that live inside a pane; the
 * WS_POPUP ones stand alone with a caption, OK and Cancel. A new template has to be entered both
 * in the id list of EnsurePaneDialogs and in RegisterPaneDialogs.
 */
#include "app/panes/panedialogs.h"

#include "app/res/resource.h"
#include "mfcui/zorvdialogtemplate.h"
#include "win/commctrl.h"

namespace {

ZorvDialogTemplate IfcTree()
{
    // A child of its pane; the splitter (999) is made in code between the tree and the tab. It is
    // taller than the other panes' dialogs: the tree and the properties each take half of it.
    ZorvDialogTemplate d;
    // WS_CHILD puts the dialog inside the pane's window, and DS_CONTROL lets the Tab key move
    // through its controls as part of the parent.
    d.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
    d.cx = 180;
    d.cy = 340;
    // Of the trees built here, this one alone has check boxes.
    d.items.push_back(ZorvDialogItem::Control("", IDC_IFC_TREE, "SysTreeView32",
        TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS | TVS_CHECKBOXES | WS_BORDER | WS_TABSTOP, 3, 3, 174, 140));
    // The tree ends at 3 + 140 = 143 and the tab starts at 148, which leaves five units between
    // them for the splitter.
    d.items.push_back(ZorvDialogItem::Control("", IDC_IFC_TAB, "SysTabControl32", WS_TABSTOP, 3, 148, 174, 149));
    return d;
}

ZorvDialogTemplate Option()
{
    ZorvDialogTemplate d;
    d.caption = "Option";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    d.cx = 160;
    d.cy = 90;
    // The id -1 is the usual one for a control that no code looks up; the text labels further down
    // use it too.
    d.items.push_back(ZorvDialogItem::GroupBox("Language", static_cast<UINT>(-1), 7, 7, 146, 50));
    // WS_GROUP opens the radio group here. The English button carries no WS_GROUP and so belongs
    // to the same group, which makes the two clear each other when clicked.
    d.items.push_back(
        ZorvDialogItem::AutoRadioButton("Korean", IDC_RADIO_KOREAN, 20, 22, 110, 10, WS_GROUP | WS_TABSTOP));
    d.items.push_back(ZorvDialogItem::AutoRadioButton("English", IDC_RADIO_ENGLISH, 20, 38, 110, 10));
    // IDOK and IDCANCEL are the ids that CDialog routes to OnOK and OnCancel, and the default
    // button also answers Enter.
    d.items.push_back(ZorvDialogItem::DefPushButton("OK", IDOK, 46, 66, 50, 14));
    d.items.push_back(ZorvDialogItem::PushButton("Cancel", IDCANCEL, 103, 66, 50, 14));
    return d;
}

ZorvDialogTemplate Error()
{
    ZorvDialogTemplate d;
    d.caption = "Error";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    d.cx = 316;
    d.cy = 174;
    // With ES_AUTOHSCROLL a long line scrolls sideways instead of wrapping, so one message stays
    // on one line. The margins are even: 7 + 302 + 7 = 316, the dialog's width.
    d.items.push_back(ZorvDialogItem::EditText(IDC_ERROR_EDIT, 7, 7, 302, 138,
        ES_MULTILINE | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP));
    d.items.push_back(ZorvDialogItem::DefPushButton("OK", IDOK, 205, 153, 50, 14));
    d.items.push_back(ZorvDialogItem::PushButton("Cancel", IDCANCEL, 259, 153, 50, 14));
    return d;
}

ZorvDialogTemplate XmlWindow()
{
    // An empty child of its pane: the tree-list control (10) is made in code.
    ZorvDialogTemplate d;
    d.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
    d.cx = 180;
    d.cy = 300;
    return d;
}

ZorvDialogTemplate Library()
{
    ZorvDialogTemplate d;
    d.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
    d.cx = 180;
    d.cy = 300;
    // The tree fills the dialog up to a margin of three units: 3 + 174 + 3 = 180 across and 3 +
    // 294 + 3 = 300 down.
    d.items.push_back(ZorvDialogItem::Control("", IDC_LIBRARY_TREE, "SysTreeView32",
        TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 3, 3, 174, 294));
    return d;
}

ZorvDialogTemplate Memo()
{
    // Like the IFC Tree pane: the splitter (999) is made in code between the tree and the tab.
    ZorvDialogTemplate d;
    d.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
    d.cx = 180;
    d.cy = 300;
    d.items.push_back(ZorvDialogItem::Control("", IDC_MEMO_TREE, "SysTreeView32",
        TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 3, 3, 174, 140));
    // The tab ends at 148 + 149 = 297, which leaves the same margin of three at the bottom as at
    // the top.
    d.items.push_back(ZorvDialogItem::Control("", IDC_MEMO_TAB, "SysTabControl32", WS_TABSTOP, 3, 148, 174, 149));
    return d;
}

ZorvDialogTemplate AddMemo()
{
    ZorvDialogTemplate d;
    d.caption = "Memo 추가";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    d.cx = 240;
    d.cy = 170;
    // The rows are 18 units apart (edits at 7, 25, 43 and 61). Each label sits two units below the
    // top of its edit, which lines its text up with the text typed beside it.
    d.items.push_back(ZorvDialogItem::LText("제목", static_cast<UINT>(-1), 7, 9, 36, 8));
    d.items.push_back(ZorvDialogItem::EditText(IDC_MEMO_TITLE, 46, 7, 187, 14, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP));
    d.items.push_back(ZorvDialogItem::LText("날짜", static_cast<UINT>(-1), 7, 27, 36, 8));
    d.items.push_back(ZorvDialogItem::EditText(IDC_MEMO_DATE, 46, 25, 187, 14, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP));
    d.items.push_back(ZorvDialogItem::LText("게시자", static_cast<UINT>(-1), 7, 45, 36, 8));
    d.items.push_back(ZorvDialogItem::EditText(IDC_MEMO_AUTHOR, 46, 43, 187, 14, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP));
    d.items.push_back(ZorvDialogItem::LText("메모", static_cast<UINT>(-1), 7, 63, 36, 8));
    // ES_WANTRETURN makes Enter start a new line in the memo; without it Enter would press the
    // default OK button.
    d.items.push_back(ZorvDialogItem::EditText(IDC_MEMO_TEXT, 46, 61, 187, 80,
        ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_BORDER | WS_TABSTOP));
    d.items.push_back(ZorvDialogItem::DefPushButton("OK", IDOK, 129, 149, 50, 14));
    d.items.push_back(ZorvDialogItem::PushButton("Cancel", IDCANCEL, 183, 149, 50, 14));
    return d;
}

ZorvDialogTemplate TemplateManager()
{
    // Tree and list side by side, 206 x 224 dialog units each.
    ZorvDialogTemplate d;
    d.caption = "Template Manager";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    d.cx = 433;
    d.cy = 277;
    d.items.push_back(ZorvDialogItem::LText("Templates", static_cast<UINT>(-1), 7, 10, 100, 8));
    d.items.push_back(ZorvDialogItem::PushButton("Delete Part", IDC_DELETE_PART, 153, 7, 60, 14));
    // TVS_LINESATROOT is set in the template here, so top-level items get their expand buttons;
    // the pane trees above start without it.
    d.items.push_back(ZorvDialogItem::Control("", IDC_TEMPLATE_TREE, "SysTreeView32",
        TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 25, 206, 224));
    d.items.push_back(ZorvDialogItem::LText("Parts", static_cast<UINT>(-1), 220, 10, 100, 8));
    d.items.push_back(ZorvDialogItem::PushButton("Apply Part", IDC_APPLY_PART, 366, 7, 60, 14));
    // The list starts at 220, seven units after the tree's right edge (7 + 206 = 213), and ends at
    // 426, seven short of the width of 433.
    d.items.push_back(ZorvDialogItem::Control("", IDC_PART_LIST, "SysListView32",
        LVS_LIST | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 220, 25, 206, 224));
    d.items.push_back(ZorvDialogItem::DefPushButton("OK", IDOK, 322, 256, 50, 14));
    d.items.push_back(ZorvDialogItem::PushButton("Cancel", IDCANCEL, 376, 256, 50, 14));
    return d;
}

} // namespace

void EnsurePaneDialogs()
{
    const UINT ids[] = {IDD_IFC_TREE, IDD_OPTION,     IDD_ERROR,           IDD_XML_WINDOW,
                        IDD_LIBRARY,  IDD_MEMO,       IDD_MEMO_ADD,        IDD_TEMPLATE_MANAGER};
    for (UINT id : ids) {
        // One missing id is enough to register the whole set, after which the loop has nothing
        // left to check. When all are found, the call changes nothing.
        if (!zorvres::FindDialog(id)) {
            RegisterPaneDialogs();
            return;
        }
    }
}

void RegisterPaneDialogs()
{
    zorvres::RegisterDialog(IDD_IFC_TREE, IfcTree());
    zorvres::RegisterDialog(IDD_OPTION, Option());
    zorvres::RegisterDialog(IDD_ERROR, Error());
    zorvres::RegisterDialog(IDD_XML_WINDOW, XmlWindow());
    zorvres::RegisterDialog(IDD_LIBRARY, Library());
    zorvres::RegisterDialog(IDD_MEMO, Memo());
    zorvres::RegisterDialog(IDD_MEMO_ADD, AddMemo());
    zorvres::RegisterDialog(IDD_TEMPLATE_MANAGER, TemplateManager());
}
