#pragma once
// CAboutDlg: the About box (dialog 100, "About Quenlo"): the application icon, "Quenlo", the
// version line "ver. 2013-05-09" and OK.
#include "mfcui/cdialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg(CWnd* parent = nullptr);
};
