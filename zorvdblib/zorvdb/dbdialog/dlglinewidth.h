#pragma once
// The line weight picker: a list of the offered weights, each with its drawn sample, the weight
// passed in ("Origin :") and the one picked ("New :"). It leaves the drawing alone.
#include "mfc/cstring.h"
#include "mfcui/cdialog.h"
#include "mfcui/clistctrl.h"
#include "zorvdb/zorvdbdefs.h"
#include "zorvdb/zorvexport.h"

class ZORVDB_EXPORT CDlgLineWidth : public CDialog {
public:
    explicit CDlgLineWidth(CWnd* parent = nullptr);

    // In: the weight shown as origin. Out (IDOK): the weight picked.
    ZorvDb::LineWeight m_lineWeight = ZorvDb::kLnWtDefault;
    int m_nSel = 0;
    CListCtrl m_list;
    CStringW m_strOrigin;
    CStringW m_strNew;

    // The cell text of a weight as the layer dialog keeps it: "Default" for -3, else "%d".
    static CStringW getStrWeight(ZorvDb::LineWeight weight);
    // The rows of the list: "Default", then the weights in hundredths of a millimetre.
    static const int kRowWeights[24];

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnItemchangedListLineWidth(NMHDR* header, LRESULT* result);
    afx_msg void OnCustomdrawList(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // The display text of a row ("Default", or "0.25 mm" and so on).
    CStringW rowDisplayText(int row) const;
};
