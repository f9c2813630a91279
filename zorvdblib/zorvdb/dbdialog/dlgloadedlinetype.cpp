/*
 * Fills a two-column list from the linetype table of the database and remembers the record behind
 * the selected row. Each row carries its record pointer as item data, which the selection handler
 * copies to m_pSelRecord for the caller to fetch. The load button runs a nested dialog on the same
 * database and then rebuilds the list from the table.
 */
#include "zorvdb/dbdialog/dlgloadedlinetype.h"

#include "mfcwnd/wndmsgmap.h"
#include "zorvdb/dbdialog/zorvdbpropertyresources.h"
#include "zorvdb/dbdialog/zorvdbtablewalk.h"
#include "zorvdb/dbobject/zorvdblinetypetable.h"
#include "zorvdb/zorvdbdatabase.h"

BEGIN_MESSAGE_MAP(CDlgLoadedLineType, CDialog)
    ON_BN_CLICKED(IDC_ZORV_LINETYPE_LOAD, &CDlgLoadedLineType::OnBtnLoadLinetype)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_ZORV_LINETYPE_LOADED, &CDlgLoadedLineType::OnItemchangedListLoadedLinetype)
END_MESSAGE_MAP()

CDlgLoadedLineType::CDlgLoadedLineType(CWnd* parent) : CDialog(IDD_ZORV_LOADED_LINETYPE, parent)
{
    ZorvDbRegisterPropertyDialogResources();
}

void CDlgLoadedLineType::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_ZORV_LINETYPE_LOADED, m_list);
}

BOOL CDlgLoadedLineType::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.InsertColumn(0, L"Linetype", LVCFMT_LEFT, 120);
    m_list.InsertColumn(1, L"Description", LVCFMT_LEFT, 300);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    makeList();
    return TRUE;
}

void CDlgLoadedLineType::makeList()
{
    // Without a database the list is left as it is.
    if (!m_pDatabase) return;
    m_list.DeleteAllItems();
    ZorvDbForEachRecord<CZorvDbLTypeTableRecord>(m_pDatabase->linetypeTable(), [&](CZorvDbLTypeTableRecord* rec) {
        if (rec->description()[0] == L'\0') return;
        const int row = m_list.InsertItem(m_list.GetItemCount(), rec->getName());
        // The row only borrows the record, which stays with the table; the pointer is good for as
        // long as the record lives.
        m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(rec));
        m_list.SetItemText(row, 1, rec->description());
    });
}

void CDlgLoadedLineType::OnItemchangedListLoadedLinetype(NMHDR* header, LRESULT* result)
{
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    const UINT wanted = LVIS_SELECTED | LVIS_FOCUSED;
    // Losing the selection does not clear m_pSelRecord, so it keeps the last record picked.
    if ((change->uNewState & wanted) == wanted && change->iItem >= 0)
        m_pSelRecord = reinterpret_cast<CZorvDbLTypeTableRecord*>(m_list.GetItemData(change->iItem));
    *result = 0;
}

void CDlgLoadedLineType::OnBtnLoadLinetype()
{
    // The nested dialog checks names against this database and adds its records there, so it must
    // be set before DoModal.
    m_dlgLoad.m_pDatabase = m_pDatabase;
    if (m_dlgLoad.DoModal() == IDOK) makeList();
}

void CDlgLoadedLineType::OnOK() { CDialog::OnOK(); }
