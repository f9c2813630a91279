/*
 * Hands the dialog template's ID and the parent to CDialog and adds no behaviour.
 */
#include "app/aboutdlg.h"

#include "app/res/resource.h"

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD_ABOUTBOX, parent)
{
}
