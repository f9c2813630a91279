#include "app/panes/panedialogs.h"

#include "app/res/resource.h"
#include "mfcui/zorvdialogtemplate.h"
#include "win/commctrl.h"

namespace {

ZorvDialogTemplate IfcTree()
{
    // A child of its pane; the splitter (999) is made in code between the tree and the tab.
    ZorvDialogTemplate d;
    d.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
    d.cx = 180;
    d.cy = 300;
    d.items.push_back(ZorvDialogItem::Control("", IDC_IFC_TREE, "SysTreeView32",
        TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS | TVS_CHECKBOXES | WS_BORDER | WS_TABSTOP, 3, 3, 174, 140));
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
    d.items.push_back(ZorvDialogItem::GroupBox("Language", static_cast<UINT>(-1), 7, 7, 146, 50));
    d.items.push_back(
        ZorvDialogItem::AutoRadioButton("Korean", IDC_RADIO_KOREAN, 20, 22, 110, 10, WS_GROUP | WS_TABSTOP));
    d.items.push_back(ZorvDialogItem::AutoRadioButton("English", IDC_RADIO_ENGLISH, 20, 38, 110, 10));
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
    d.items.push_back(ZorvDialogItem::EditText(IDC_ERROR_EDIT, 7, 7, 302, 138,
        ES_MULTILINE | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP));
    d.items.push_back(ZorvDialogItem::DefPushButton("OK", IDOK, 205, 153, 50, 14));
    d.items.push_back(ZorvDialogItem::PushButton("Cancel", IDCANCEL, 259, 153, 50, 14));
    return d;
}

} // namespace

void EnsurePaneDialogs()
{
    if (!zorvres::FindDialog(IDD_IFC_TREE) || !zorvres::FindDialog(IDD_OPTION) || !zorvres::FindDialog(IDD_ERROR))
        RegisterPaneDialogs();
}

void RegisterPaneDialogs()
{
    zorvres::RegisterDialog(IDD_IFC_TREE, IfcTree());
    zorvres::RegisterDialog(IDD_OPTION, Option());
    zorvres::RegisterDialog(IDD_ERROR, Error());
}
