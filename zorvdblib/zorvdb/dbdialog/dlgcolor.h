#pragma once
// The colour picker: a row of fifteen standard colours, the palette page of 240 more, the chosen
// index as text (editable), a sample of the chosen colour and, on request, a "Default BkColor"
// button. It leaves the drawing alone: the caller reads the colour text after IDOK.
#include "mfc/cstring.h"
#include "mfcui/cdialog.h"
#include "zorvdb/dbdialog/dlgcolorsub.h"
#include "zorvdb/zorvexport.h"

#include <map>

class ZORVDB_EXPORT CDlgColor : public CDialog {
public:
    explicit CDlgColor(CWnd* parent = nullptr);
    ~CDlgColor() override;

    CDlgColorSub m_sub;
    // The selected colour index (-1: none); the caller may set it before opening.
    int m_nSelColor = -1;
    // In: show the "Default BkColor" button. Out: the dialog was closed with it.
    bool m_bDefaultBk = false;
    // The colour text of edit 8020 (normally the decimal colour index).
    CStringW m_strColor;

    // Colour index of a standard-colour button id, -1 for any other id.
    static int getColorIndex(UINT id);
    // The place (0-14) of a standard-colour button in its row, -1 for any other id.
    static int rowPosition(UINT id);
    void setSelColor(int index);
    void drawSelColor();

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    afx_msg LRESULT onMsgSelectedColor(WPARAM index, LPARAM);
    afx_msg void OnBnClickedButtonDefault();
    DECLARE_MESSAGE_MAP()

private:
    HBRUSH brushOf(int index);
    std::map<int, HBRUSH> m_brushes;
};
