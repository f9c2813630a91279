#pragma once
// The two pages of the array dialog: the rectangular page (rows, columns, their offsets and the
// array's angle) and the polar page (centre, method, item count, angle to fill, angle between
// items, copy with rotation). Each pick button hides the array dialog while the user picks the
// value in the view through the command handler's input loops.
#include "mfc/cstring.h"
#include "mfcui/ccombobox.h"
#include "mfcui/cdialog.h"
#include "mfcwnd/gdiobject.h"
#include "zorvdb/zorvexport.h"

class CDlgArray;
class CZorvCommandHandler;

// The copies of a polar array: the number of items (the source counts as the first) and the
// step between them in degrees, from the method (0 items and fill, 1 items and step, 2 fill and
// step). False when the values make no array (a count below 2, or a zero divisor).
ZORVDB_EXPORT bool ZorvPolarArrayLayout(int method, int items, int fill, int between, int& count, double& step);

class ZORVDB_EXPORT CDlgArrayRec : public CDialog {
public:
    explicit CDlgArrayRec(CWnd* parent = nullptr);

    CZorvCommandHandler* m_handler = nullptr;
    CDlgArray* m_owner = nullptr;
    int m_nRows = 4;
    int m_nColumns = 4;
    double m_dRowOffset = 1.0;
    double m_dColumnOffset = 1.0;
    int m_nAngle = 0;

    afx_msg void OnBnClickedBtnInterval();
    afx_msg void OnBnClickedBtnIntervalRow();
    afx_msg void OnBnClickedBtnIntervalCol();
    afx_msg void OnBnClickedBtnAngle();
    afx_msg void OnEnKillfocusEditCol();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    DECLARE_MESSAGE_MAP()

private:
    // The pick buttons' pictures (811 both offsets, 810 the others).
    CBitmap m_pictureBoth;
    CBitmap m_picturePick;
};

class ZORVDB_EXPORT CDlgArrayPolar : public CDialog {
public:
    explicit CDlgArrayPolar(CWnd* parent = nullptr);

    CZorvCommandHandler* m_handler = nullptr;
    CDlgArray* m_owner = nullptr;
    double m_dCentreX = 0.0;
    double m_dCentreY = 0.0;
    int m_nFill = 270;
    int m_nBetween = 90;
    int m_nItems = 3;
    CComboBox m_cboMethod;
    int m_bRotate = 1;

    // The method chosen (0 when the combo has no selection).
    int Method() const;
    // Enables the edits of the method chosen.
    void ApplyMethod();

    afx_msg void OnBnClickedBtnCentre();
    afx_msg void OnBnClickedBtnFill();
    afx_msg void OnBnClickedBtnBetween();
    afx_msg void OnCbnSelchangeMethod();
    afx_msg void OnValueChanged();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    DECLARE_MESSAGE_MAP()

private:
    // The pick buttons' pictures (809 the centre, 810 the angles).
    CBitmap m_pictureCentre;
    CBitmap m_picturePick;
};
