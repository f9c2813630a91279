#pragma once
// The layer manager: one row per layer (name, on/off, lock, colour, linetype, line width), edited
// in place. Nothing reaches the layer table before OK; Cancel drops every edit.
#include "mfc/cstring.h"
#include "mfcui/cbutton.h"
#include "mfcui/cdialog.h"
#include "mfcui/cimagelist.h"
#include "zorvdb/dbdialog/clistctrllayer.h"
#include "zorvdb/dbdialog/dlgcolor.h"
#include "zorvdb/dbdialog/dlglinewidth.h"
#include "zorvdb/dbdialog/dlgloadedlinetype.h"
#include "zorvdb/zorvexport.h"

class CZorvDbDatabase;
class CZorvDbLayerTableRecord;

class ZORVDB_EXPORT CDlgLayer : public CDialog {
public:
    explicit CDlgLayer(CWnd* parent = nullptr);
    ~CDlgLayer() override;

    CDlgColor m_dlgColor;
    CDlgLineWidth m_dlgLineWidth;
    CImageList* m_pImageList = nullptr;
    CDlgLoadedLineType m_dlgLinetype;
    CZorvDbDatabase* m_pDatabase = nullptr;
    CButton m_btnAll, m_btnUsed, m_btnOk, m_btnCancel, m_btnGroup, m_btnDelete, m_btnAdd;
    CListCtrlLayer m_list;

    void setDatabase(CZorvDbDatabase* db) { m_pDatabase = db; }
    void makeList();
    void insertListItem(CZorvDbLayerTableRecord* rec);
    CStringW getNewLayerName();

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL DestroyWindow() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnBtnNew();
    afx_msg void OnBtnDelete();
    afx_msg void OnClickLstLayerInfo(NMHDR* header, LRESULT* result);
    afx_msg void OnEndlabeleditLstLayerInfo(NMHDR* header, LRESULT* result);
    afx_msg void OnCustomdrawList(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    CZorvDbLayerTableRecord* rowRecord(int row) const;
    // Checks the names of the rows before OK writes them: none empty, none twice (without regard
    // to case). False, with a message, when one is refused.
    bool checkNames();
    void drawCell(NMLVCUSTOMDRAW* draw);
    // The last column fills the list's width left by the others.
    void fitLastColumn();
};
