#pragma once
// CDlgInit: the splash (dialog 325). A borderless, centred modal popup filled by one picture
// (control 1020, bitmap 326). A click on the picture ends it (as OK), so do Esc and Enter;
// there is no timer. Start-up goes on only when it has ended.
#include "mfcui/cdialog.h"

class CDlgInit : public CDialog {
public:
    CDlgInit(CWnd* parent = nullptr);

protected:
    afx_msg void OnPictureClicked();
    DECLARE_MESSAGE_MAP()
};
