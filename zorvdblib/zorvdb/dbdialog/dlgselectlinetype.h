#pragma once
// "Load linetype": lists the definitions of a linetype file (".lin") and adds the selected ones
// to the drawing's linetype table.
#include "mfc/cstring.h"
#include "mfcui/cdialog.h"
#include "mfcui/clistctrl.h"
#include "zorvdb/zorvexport.h"

#include <memory>
#include <vector>

class CZorvDbDatabase;

class ZORVDB_EXPORT CDlgSelectLinetype : public CDialog {
public:
    explicit CDlgSelectLinetype(CWnd* parent = nullptr);
    ~CDlgSelectLinetype() override;

    CZorvDbDatabase* m_pDatabase = nullptr;
    CListCtrl m_list;
    CStringW m_strPath;

    // Reads the file named by the path into the list; a file that cannot be opened changes nothing.
    void LoadLineType();
    // Whether the linetype table has a record of that name (without regard to case).
    bool isExist(const CStringW& name) const;
    // Frees the pattern texts of the rows.
    void deleteMemory();
    BOOL DestroyWindow() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnBtnFindLinetypeFile();
    afx_msg void OnItemchangedList(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void insertColumns();
    // The pattern texts the rows point at (item data; null for a definition without one).
    std::vector<std::unique_ptr<CStringW>> m_patterns;
};
