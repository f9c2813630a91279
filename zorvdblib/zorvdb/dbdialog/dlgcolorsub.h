#pragma once
// The palette page of the colour dialog: 240 swatch buttons (colour indices 10 to 249) in 24
// columns and 10 rows; a click tells the parent dialog the index (ZORV_WM_SELECTED_COLOR).
#include "mfcui/cdialog.h"
#include "zorvdb/zorvexport.h"

#include <map>

class ZORVDB_EXPORT CDlgColorSub : public CDialog {
public:
    explicit CDlgColorSub(CWnd* parent = nullptr);
    ~CDlgColorSub() override;

    // Colour index of a palette button id, -1 for any other id.
    static int getColorIndex(UINT id);
    // The id of the button at `column` (0-23) and `row` (0-9); its index is
    // 10 * (column + 1) + k(row) with k = 8, 6, 4, 2, 0, 1, 3, 5, 7, 9.
    static UINT buttonId(int column, int row);
    static int indexAt(int column, int row);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    DECLARE_MESSAGE_MAP()

private:
    std::map<int, HBRUSH> m_brushes;
};
