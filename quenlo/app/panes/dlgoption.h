#pragma once
// CDlgOption: the modal "Option" dialog (template 316) choosing the language of the labels:
// radio buttons "Korean" (1013) and "English" (1012) in the group "Language". The caller sets
// m_nLanguage (1 Korean, 0 English) before DoModal; OK stores the choice there, Cancel leaves it.
#include "mfcui/cdialog.h"

class CDlgOption : public CDialog {
public:
    explicit CDlgOption(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    int m_nLanguage = 1;
};
