#pragma once
// CDlgXmlAttributeView: the Parameter Relations pane's dialog (template 315). Its control 1012 is
// the parameter-relation figure, kept filling the dialog.
#include "app/panes/staticattview.h"
#include "mfcui/cdialog.h"

class CDlgXmlAttributeView : public CDialog {
public:
    CDlgXmlAttributeView();

    CStaticAttView m_staticAttView;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
