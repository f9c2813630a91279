#pragma once
// The value popup: a caption-less label and edit shown at a screen position; Enter ends it with
// IDOK (the value typed), Esc with IDCANCEL.
#include "mfc/cstring.h"
#include "mfcui/cdialog.h"
#include "zorvdb/zorvexport.h"

class ZORVDB_EXPORT CDlgGetValue : public CDialog {
public:
    explicit CDlgGetValue(CWnd* parent = nullptr);

    CStringW m_label;
    CStringW m_value;
    CPoint m_position{0, 0};

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnShowWindow(BOOL show, UINT status);
    DECLARE_MESSAGE_MAP()
};
