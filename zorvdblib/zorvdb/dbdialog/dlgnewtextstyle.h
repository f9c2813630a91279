#pragma once
// Asks for the name of a new text style, or the new name of one ("Rename" mode); names the
// style table already holds are refused.
#include "mfc/cstring.h"
#include "mfcui/cdialog.h"
#include "zorvdb/zorvexport.h"

class CZorvDbTextStyleTable;

class ZORVDB_EXPORT CDlgNewTextStyle : public CDialog {
public:
    explicit CDlgNewTextStyle(CWnd* parent = nullptr);

    int m_nRename = 0;
    CZorvDbTextStyleTable* m_pTextTable = nullptr;
    CStringW m_strName;

    void SetTextTable(CZorvDbTextStyleTable* table) { m_pTextTable = table; }
    // A style of that name exists (compared without regard to case).
    bool isExistName(const CStringW& name) const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnBnClickedOk();
    DECLARE_MESSAGE_MAP()
};
