// The dialog templates of the windows the application itself shows: the About box, the splash
// and the 3D view's form.
#include "app/res/quenloresources.h"
#include "app/res/resource.h"

#include "mfcui/zorvdialogtemplate.h"

namespace {

using I = ZorvDialogItem;

// Labels and pictures nobody addresses (a dialog template stores -1 as 0xFFFF).
constexpr UINT kStatic = 0xFFFF;

ZorvDialogTemplate AboutBox()
{
    ZorvDialogTemplate d;
    d.caption = "About Quenlo";
    // Wide and tall enough for the Korean line in the fonts that stand in for the system's.
    d.cx = 230;
    d.cy = 80;
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    d.items = {
        I::Control("#128", kStatic, "STATIC", SS_ICON, 14, 14, 21, 20),
        I::LText("Quenlo", kStatic, 42, 12, 180, 10, SS_NOPREFIX),
        I::LText("ver. 2013-05-09", kStatic, 42, 24, 180, 10),
        I::LText("IFC 건물 모델과 한옥 템플릿 뷰어", kStatic, 42, 36, 180, 12),
        I::DefPushButton("OK", IDOK, 173, 58, 50, 14, WS_GROUP),
    };
    return d;
}

ZorvDialogTemplate Splash()
{
    ZorvDialogTemplate d;
    d.cx = 374;
    d.cy = 238;
    // No caption, no border, centred.
    d.style = WS_POPUP | DS_CENTER;
    d.items = {
        I::Control("#326", IDC_SPLASH_PICTURE, "STATIC", SS_BITMAP | SS_NOTIFY, 0, 0, 374, 238),
    };
    return d;
}

ZorvDialogTemplate ViewForm()
{
    ZorvDialogTemplate d;
    d.cx = 320;
    d.cy = 200;
    d.style = WS_CHILD;
    return d;
}

} // namespace

void RegisterQuenloDialogs()
{
    zorvres::RegisterDialog(IDD_ABOUTBOX, AboutBox());
    zorvres::RegisterDialog(IDD_INIT, Splash());
    zorvres::RegisterDialog(IDD_QUENLO_FORM, ViewForm());
}
