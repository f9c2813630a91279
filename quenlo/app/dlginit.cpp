/*
 * Routes a command from the picture control to OnOK, which closes the modal dialog with IDOK.
 */
#include "app/dlginit.h"

#include "app/res/resource.h"

BEGIN_MESSAGE_MAP(CDlgInit, CDialog)
    ON_COMMAND(IDC_SPLASH_PICTURE, &CDlgInit::OnPictureClicked)
END_MESSAGE_MAP()

CDlgInit::CDlgInit(CWnd* parent) : CDialog(IDD_INIT, parent)
{
}

void CDlgInit::OnPictureClicked()
{
    OnOK();
}
