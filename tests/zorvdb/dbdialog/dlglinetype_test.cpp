// The linetype dialogs: the drawing's linetypes, picking one, loading definitions from a file
// (already loaded, nameless and over-long names refused), and "Load" from the picker.
#include "propertydialogfixture.h"

#include "support/testtempdir.h"
#include "zorvdb/dbdialog/dlgloadedlinetype.h"
#include "zorvdb/dbdialog/dlgselectlinetype.h"
#include "zorvdb/dbdialog/zorvdbweightsample.h"

#include <fstream>

namespace {

using LinetypeDialogTest = ZorvPropertyDialogTest;

// The path is joined from two adjacent literals at compile time, so ZORV_SOURCE_DIR has to be
// defined as a quoted string.
const CStringW kShippedFile = CStringW(ZORV_SOURCE_DIR "/data/ZorvLib.lin");

// Compares with case. That matters here: the file has "HIDDEN" and the drawing has "Hidden", which
// are two texts in a list but one name to the linetype table.
int LinetypeRowOf(const CListCtrl& list, const wchar_t* name)
{
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (ZorvDbListText(list, row, 0) == CStringW(name)) return row;
    return -1;
}

// Adds the row to the selection without clearing it first, so repeated calls build up a multiple
// selection. A missing name stops the helper before SetItemState, where row -1 would mean every
// row.
void Select(CListCtrl& list, const wchar_t* name)
{
    const int row = LinetypeRowOf(list, name);
    ASSERT_GE(row, 0) << CStringA(name).GetString();
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

CZorvDbLTypeTableRecord* Linetype(CZorvDbDatabase& db, const wchar_t* name)
{
    // Stays null when the table has no such name, which the tests check for.
    CZorvDbLTypeTableRecord* rec = nullptr;
    db.linetypeTable()->getRecord(name, rec);
    return rec;
}

TEST_F(LinetypeDialogTest, PickerListsTheLinetypesWithDescriptionAndReturnsThePick)
{
    CDlgLoadedLineType dlg(view);
    dlg.setDatabase(db.get());
    std::vector<std::pair<CStringW, CStringW>> rows;
    EXPECT_EQ(RunModal(dlg, [&] {
        for (int row = 0; row < dlg.m_list.GetItemCount(); ++row)
            rows.emplace_back(ZorvDbListText(dlg.m_list, row, 0), ZorvDbListText(dlg.m_list, row, 1));
        Select(dlg.m_list, L"Hidden");
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDOK, 0);
    }), IDOK);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].first, CStringW(L"CONTINUOUS"));
    EXPECT_EQ(rows[1].first, CStringW(L"Hidden"));
    EXPECT_EQ(rows[1].second, CStringW(L"- - - - - - - -"));
    // Compared by pointer: the pick is the drawing's own record and not a copy of it.
    EXPECT_EQ(dlg.getSelLinetypeRec(), Linetype(*db, L"Hidden"));
}

TEST_F(LinetypeDialogTest, LoadAddsTheSelectedDefinitionsInListOrder)
{
    CDlgSelectLinetype dlg(view);
    dlg.m_pDatabase = db.get();
    dlg.m_strPath = kShippedFile;
    CStringW shownPath;
    int rows = 0;
    EXPECT_EQ(RunModal(dlg, [&] {
        shownPath = Text(dlg, 8020);
        rows = dlg.m_list.GetItemCount();
        // Three rows are chosen of which the middle one cannot be loaded. The refusal gives one
        // message and must not stop the others, so CENTER and DASHDOT still have to arrive.
        for (const wchar_t* n : {L"CENTER", L"HIDDEN", L"DASHDOT"}) Select(dlg.m_list, n);
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDOK, 0);
    }), IDOK);
    EXPECT_EQ(shownPath, kShippedFile);
    EXPECT_EQ(rows, 24);
    // "HIDDEN" is there already as "Hidden".
    EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"HIDDEN : aleady loaded linetype"}));
    CZorvDbLTypeTableRecord* center = Linetype(*db, L"CENTER");
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(center->dashes(), (std::vector<double>{1.25, -0.25, 0.25, -0.25}));
    // The pattern length adds up dashes and gaps without their signs: 1.25 + 0.25 + 0.25 + 0.25 =
    // 2.0.
    EXPECT_DOUBLE_EQ(center->getPatternLength(), 2.0);
    EXPECT_EQ(CStringW(center->description()), CStringW(L"Center ____ _ ____ _ ____ _ ____ _ ____ _ ____"));
    ASSERT_NE(Linetype(*db, L"DASHDOT"), nullptr);
    // The refused definition must not overwrite the linetype that is already there, so its dashes
    // are still the old ones.
    EXPECT_EQ(Linetype(*db, L"Hidden")->dashes(), (std::vector<double>{1.0, -0.5}));
}

TEST_F(LinetypeDialogTest, NamelessAndOverlongDefinitionsAreRefusedWithAMessage)
{
    zorvtest::TempFolder folder;
    const auto path = folder.Path() / "odd.lin";
    {
        // The inner block closes the stream, which puts the text on disk before the dialog reads
        // the file. The three definitions are a name far over the limit, a name of exactly 80
        // characters, and a header without a comma, which leaves only a description and no name.
        std::ofstream out(path, std::ios::binary);
        out << "*" << std::string(10000, 'N') << ",very long\nA,1,-1\n";
        out << "*" << std::string(80, 'H') << ",eighty\nA,1,-1\n";
        out << "*just a description\nA,1,-1\n";
    }
    CDlgSelectLinetype dlg(view);
    dlg.m_pDatabase = db.get();
    dlg.m_strPath = CStringW(path.string().c_str());
    const int before = db->linetypeTable()->numRecords();
    RunModal(dlg, [&] {
        // All three are still listed; the refusal comes with OK, not while the file is read.
        ASSERT_EQ(dlg.m_list.GetItemCount(), 3);
        // Index -1 selects every row.
        dlg.m_list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDOK, 0);
    });
    // Only the name of 80 characters, which the record holds whole, is added.
    EXPECT_EQ(db->linetypeTable()->numRecords(), before + 1);
    EXPECT_NE(Linetype(*db, std::wstring(80, L'H').c_str()), nullptr);
    ASSERT_EQ(Messages().size(), 2u);
    // The messages follow the file: first the overlong name, then the nameless one. The definition
    // between them is loaded without a message.
    EXPECT_NE(Messages()[0].find(L"longer than 80 characters"), std::wstring::npos);
    EXPECT_EQ(Messages()[1], L"A linetype without a name cannot be loaded");
}

TEST_F(LinetypeDialogTest, AMissingFileLeavesTheListAsItWas)
{
    CDlgSelectLinetype dlg(view);
    dlg.m_pDatabase = db.get();
    dlg.m_strPath = kShippedFile;
    int after = -1;
    RunModal(dlg, [&] {
        // The dialog has opened with the shipped file. Reading again from a path that does not
        // exist has to keep those 24 rows and not empty the list.
        dlg.m_strPath = L"/nonexistent/none.lin";
        dlg.LoadLineType();
        after = dlg.m_list.GetItemCount();
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(after, 24);
}

TEST_F(LinetypeDialogTest, LoadFromThePickerListsTheNewLinetypes)
{
    CDlgLoadedLineType dlg(view);
    dlg.setDatabase(db.get());
    // Set on the nested dialog in advance, so that it has the shipped definitions to list when the
    // picker opens it.
    dlg.m_dlgLoad.m_strPath = kShippedFile;
    int rowsAfterLoad = 0;
    CZorvInputScript script;
    // This click opens the nested dialog, so it needs a step of its own. The next step loads
    // there, and the last one runs in the picker again.
    script.Do([&] { Click(dlg, 8025); });
    script.Do([&] {
        Select(dlg.m_dlgLoad.m_list, L"PHANTOM");
        ::SendMessageW(dlg.m_dlgLoad.m_hWnd, WM_COMMAND, IDOK, 0);
    });
    script.Do([&] {
        rowsAfterLoad = dlg.m_list.GetItemCount();
        Select(dlg.m_list, L"PHANTOM");
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // CONTINUOUS, Hidden and the new PHANTOM: the picker has to refill its list after the nested
    // OK, while it stays open.
    EXPECT_EQ(rowsAfterLoad, 3);
    ASSERT_NE(dlg.getSelLinetypeRec(), nullptr);
    EXPECT_EQ(CStringW(dlg.getSelLinetypeRec()->getName()), CStringW(L"PHANTOM"));
}

} // namespace
