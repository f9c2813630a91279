#pragma once
// The properties of one text: its string, style, height, rotation, obliquing angle and width
// factor. The dialog only shows and returns values; the styles listed are those of the current
// drawing.
#include "mfc/cstring.h"
#include "mfcui/ccombobox.h"
#include "mfcui/cdialog.h"

class CDlgTextProperty : public CDialog {
public:
    explicit CDlgTextProperty(CWnd* parent = nullptr);

    CComboBox m_cboStyle;
    CStringW m_strValue;
    double m_dHeight = 0.0;
    double m_dRotation = 0.0;
    double m_dOblique = 0.0;
    double m_dWidthFactor = 1.0;
    // In: the style to select. Out: the style picked.
    CStringW m_strStyleName;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;
};
