/*
 * Reads linetype definitions from a chosen .lin file into a list and, on OK, turns the selected
 * rows into records of the database's linetype table. Name and description travel as cell text;
 * the dash pattern is kept in m_patterns, with the row's item data pointing at it. Loading a file
 * replaces rows and patterns together, and DestroyWindow drops the patterns. OnOK must therefore
 * build its records while the window and its list still exist.
 */
#include "zorvdb/dbdialog/dlgselectlinetype.h"

#include "mfc/zorvregularfile.h"
#include "mfcui/cfiledialog.h"
#include "mfcwnd/wndmsgmap.h"
#include "zorvdb/dbdialog/zorvdblinfile.h"
#include "zorvdb/dbdialog/zorvdbpropertyresources.h"
#include "zorvdb/dbdialog/zorvdbtablewalk.h"
#include "zorvdb/dbdialog/zorvdbweightsample.h"
#include "zorvdb/dbobject/zorvdblinetypetable.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbhost.h"

#include <cmath>
#include <sstream>

BEGIN_MESSAGE_MAP(CDlgSelectLinetype, CDialog)
    ON_BN_CLICKED(IDC_ZORV_LINETYPE_FILE, &CDlgSelectLinetype::OnBtnFindLinetypeFile)
    ON_NOTIFY(LVN_ITEMCHANGED, 8021, &CDlgSelectLinetype::OnItemchangedList)
END_MESSAGE_MAP()

CDlgSelectLinetype::CDlgSelectLinetype(CWnd* parent) : CDialog(IDD_ZORV_LOAD_LINETYPE, parent)
{
    ZorvDbRegisterPropertyDialogResources();
}

CDlgSelectLinetype::~CDlgSelectLinetype() = default;

void CDlgSelectLinetype::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_ZORV_LINETYPE_FILELIST, m_list);
    DDX_Text(dx, IDC_ZORV_LINETYPE_PATH, m_strPath);
}

void CDlgSelectLinetype::insertColumns()
{
    m_list.InsertColumn(0, L"Linetype", LVCFMT_LEFT, 120);
    m_list.InsertColumn(1, L"Description", LVCFMT_LEFT, 300);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
}

BOOL CDlgSelectLinetype::OnInitDialog()
{
    CDialog::OnInitDialog();
    insertColumns();
    // m_strPath outlives the window, so a dialog object opened again shows the file used last.
    if (!m_strPath.IsEmpty()) LoadLineType();
    UpdateData(FALSE);
    return TRUE;
}

void CDlgSelectLinetype::OnItemchangedList(NMHDR*, LRESULT* result) { *result = 0; }

void CDlgSelectLinetype::OnBtnFindLinetypeFile()
{
    CFileDialog dlg(TRUE, "lin", nullptr, 0, "Linetype(*.lin)|*.lin;*.LIN||", this);
    if (dlg.DoModal() != IDOK) return;
    m_strPath = CStringW(dlg.GetPathName());
    UpdateData(FALSE);
    LoadLineType();
}

void CDlgSelectLinetype::deleteMemory()
{
    // The rows let go of their pointers before the strings are freed, so that no item data points
    // at a deleted pattern.
    for (int row = 0; row < m_list.GetItemCount(); ++row) m_list.SetItemData(row, 0);
    m_patterns.clear();
}

BOOL CDlgSelectLinetype::DestroyWindow()
{
    // The list control must still exist here, because deleteMemory walks its rows.
    deleteMemory();
    return CDialog::DestroyWindow();
}

void CDlgSelectLinetype::LoadLineType()
{
    // Only a regular file is read (a pipe of that name would make the dialog wait).
    std::string bytes;
    // The file is read before anything is cleared: if that fails, the current rows and patterns
    // stay.
    if (!ZorvReadRegularFile(CStringA(m_strPath).GetString(), bytes)) return;
    std::istringstream in(bytes);
    deleteMemory();
    m_list.DeleteAllItems();
    for (const ZorvDbLinDefinition& def : ZorvDbReadLinFile(in)) {
        const int row = m_list.InsertItem(m_list.GetItemCount(), def.name.GetString());
        m_list.SetItemText(row, 1, def.description.GetString());
        if (def.hasPattern) {
            // Each string is allocated on its own, so its address in the item data stays valid
            // when the vector grows and moves its elements.
            m_patterns.push_back(std::make_unique<CStringW>(def.pattern));
            m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(m_patterns.back().get()));
        }
    }
}

// Compares without regard to case, so a name differing only in case counts as loaded. Without a
// database nothing exists.
bool CDlgSelectLinetype::isExist(const CStringW& name) const
{
    if (!m_pDatabase) return false;
    bool found = false;
    ZorvDbForEachRecord<CZorvDbLTypeTableRecord>(m_pDatabase->linetypeTable(), [&](CZorvDbLTypeTableRecord* rec) {
        if (ZorvDbEqualNoCase(rec->getName(), name.GetString())) found = true;
    });
    return found;
}

void CDlgSelectLinetype::OnOK()
{
    if (m_pDatabase) {
        CZorvDbLTypeTable* table = m_pDatabase->linetypeTable();
        POSITION pos = m_list.GetFirstSelectedItemPosition();
        // Each selected row is judged by itself: a refused one is reported and skipped, and the
        // others are still loaded.
        while (pos) {
            const int row = m_list.GetNextSelectedItem(pos);
            const CStringW name = ZorvDbListText(m_list, row, 0);
            CStringW message;
            // The record holds a name of 80 characters: a longer one would be cut and could then
            // stand for (and replace) another linetype; a definition without name has no key.
            if (name.IsEmpty()) {
                ZorvDbHost::MessageBox(L"A linetype without a name cannot be loaded");
                continue;
            }
            if (name.GetLength() >= kZorvDbNameUnits) {
                message.Format(L"%s... : linetype name longer than %d characters", name.Left(40).GetString(),
                    kZorvDbNameUnits - 1);
                ZorvDbHost::MessageBox(message.GetString());
                continue;
            }
            // The table is searched again for each row, so if the file defines a name twice and
            // both rows are selected, the second is refused once the first has been added.
            if (isExist(name)) {
                message.Format(L"%s : aleady loaded linetype", name.GetString());
                ZorvDbHost::MessageBox(message.GetString());
                continue;
            }
            auto* rec = new CZorvDbLTypeTableRecord(m_pDatabase);
            rec->setName(name.GetString());
            rec->setOwnerId(table->objectId());
            rec->setDescription(ZorvDbListText(m_list, row, 1).GetString());
            const auto* pattern = reinterpret_cast<const CStringW*>(m_list.GetItemData(row));
            // A definition without a pattern left its item data at null, which is read here as an
            // empty pattern.
            const std::vector<double> dashes = ZorvDbLinDashes(pattern ? *pattern : CStringW());
            double total = 0.0;
            rec->setNumDashes(static_cast<int>(dashes.size()));
            for (std::size_t i = 0; i < dashes.size(); ++i) {
                rec->setDashAt(static_cast<int>(i), dashes[i]);
                // The length of one repeat counts gaps as well as dashes. Gaps are negative, so
                // absolute values are summed: 0.5, -0.25, 0, -0.25 gives 1.0, where a plain sum
                // would give 0.
                total += std::fabs(dashes[i]);
            }
            rec->setPatternLength(total);
            // The table takes over the record when add succeeds; after a failure it still belongs
            // to this method and is deleted here.
            if (!table->add(rec)) delete rec;
        }
    }
    // The dialog closes with IDOK even when rows were refused, so a caller that refreshes on IDOK
    // also sees a partial load.
    CDialog::OnOK();
}
