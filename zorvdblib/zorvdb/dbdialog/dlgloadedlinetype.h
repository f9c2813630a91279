#pragma once
// "Select linetype": lists the linetypes of the drawing (those with a description) and returns
// the one picked; "Load" adds more from a linetype file.
#include "mfcui/cdialog.h"
#include "mfcui/clistctrl.h"
#include "zorvdb/dbdialog/dlgselectlinetype.h"
#include "zorvdb/zorvexport.h"

class CZorvDbDatabase;
class CZorvDbLTypeTableRecord;

class ZORVDB_EXPORT CDlgLoadedLineType : public CDialog {
public:
    explicit CDlgLoadedLineType(CWnd* parent = nullptr);

    CListCtrl m_list;
    CZorvDbLTypeTableRecord* m_pSelRecord = nullptr;
    CZorvDbDatabase* m_pDatabase = nullptr;
    CDlgSelectLinetype m_dlgLoad;

    void setDatabase(CZorvDbDatabase* db) { m_pDatabase = db; }
    void makeList();
    CZorvDbLTypeTableRecord* getSelLinetypeRec() const { return m_pSelRecord; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnBtnLoadLinetype();
    afx_msg void OnItemchangedListLoadedLinetype(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()
};
