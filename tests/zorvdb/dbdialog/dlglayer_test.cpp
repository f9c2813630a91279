// The layer manager: its rows, new layer names, adding, renaming, toggling, the pickers of a row,
// deleting with its refusals, OK writing the rows back and Cancel dropping them.
#include "propertydialogfixture.h"

#include "zorvdb/dbdialog/dlglayer.h"
#include "zorvdb/dbdialog/zorvdbweightsample.h"
#include "zorvdb/dbobject/zorvdbcolortable.h"
#include "zorvdb/dbobject/zorvdblayertable.h"
#include "zorvdb/dbobject/zorvdblinetypetable.h"

namespace {

using LayerDialogTest = ZorvPropertyDialogTest;

// Sends the dialog the NM_CLICK notification that the list would send, so the handler runs without
// any mouse input. The columns used in these tests are 0 name, 1 off, 2 locked, 3 colour, 4
// linetype and 5 line weight.
void ClickCell(CDlgLayer& dlg, int row, int column)
{
    NMITEMACTIVATE nm{};
    nm.hdr.hwndFrom = dlg.m_list.m_hWnd;
    nm.hdr.idFrom = 8004;
    nm.hdr.code = NM_CLICK;
    nm.iItem = row;
    nm.iSubItem = column;
    ::SendMessageW(dlg.m_hWnd, WM_NOTIFY, 8004, reinterpret_cast<LPARAM>(&nm));
}

// Reports the end of a label edit without one having been started, so the dialog judges the new
// text by the notification alone.
void EndEdit(CDlgLayer& dlg, int row, const wchar_t* text)
{
    NMLVDISPINFO nm{};
    nm.hdr.hwndFrom = dlg.m_list.m_hWnd;
    nm.hdr.idFrom = 8004;
    nm.hdr.code = LVN_ENDLABELEDIT;
    nm.item.iItem = row;
    CStringA utf8(text); // the list hands the text over as UTF-8
    // The notification carries only a pointer. That is enough because SendMessageW returns after
    // the handler is done, while utf8 is still alive.
    nm.item.pszText = utf8.GetBuffer();
    ::SendMessageW(dlg.m_hWnd, WM_NOTIFY, 8004, reinterpret_cast<LPARAM>(&nm));
}

// Compares with case, so "Layer1" does not find "layer1". The first match wins, and -1 means that
// no row has the name.
int LayerRowOf(CDlgLayer& dlg, const wchar_t* name)
{
    for (int row = 0; row < dlg.m_list.GetItemCount(); ++row)
        if (ZorvDbListText(dlg.m_list, row, 0) == CStringW(name)) return row;
    return -1;
}

void SelectOnly(CDlgLayer& dlg, std::initializer_list<const wchar_t*> names)
{
    // Index -1 addresses all rows at once, which clears the old selection. For the same reason
    // each name passed in must be in the list: a missing one gives row -1 and would select
    // everything.
    dlg.m_list.SetItemState(-1, 0, LVIS_SELECTED);
    for (const wchar_t* n : names) dlg.m_list.SetItemState(LayerRowOf(dlg, n), LVIS_SELECTED, LVIS_SELECTED);
}

CZorvDbLayerTableRecord* Layer(CZorvDbDatabase& db, const wchar_t* name)
{
    // Starts as null, so a name the table does not have comes back as null. The tests use this to
    // check that a layer is absent.
    CZorvDbLayerTableRecord* rec = nullptr;
    db.layerTable()->getRecord(name, rec);
    return rec;
}

void Ok(CDialog& dlg) { ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDOK, 0); }

TEST_F(LayerDialogTest, RowsShowTheLayers)
{
    CDlgLayer dlg(view);
    dlg.setDatabase(db.get());
    std::vector<std::vector<CStringW>> rows;
    RunModal(dlg, [&] {
        // The cell texts are copied while the dialog is open, since the list control is gone once
        // RunModal has returned.
        for (int row = 0; row < dlg.m_list.GetItemCount(); ++row) {
            rows.emplace_back();
            for (int c = 0; c < 6; ++c) rows.back().push_back(ZorvDbListText(dlg.m_list, row, c));
        }
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0][0], CStringW(L"0"));
    // The expected texts are taken from the layer records, so only the number of rows and the
    // place of layer "0" are fixed here.
    for (const auto& r : rows) {
        CZorvDbLayerTableRecord* rec = Layer(*db, r[0].GetString());
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(r[1], CStringW(rec->isOff() ? L"1" : L"0"));
        EXPECT_EQ(r[3], CStringW(rec->colorRecord()->getName()));
        EXPECT_EQ(r[5], CDlgLineWidth::getStrWeight(rec->getLineWeight()));
    }
}

TEST_F(LayerDialogTest, NewLayerNames)
{
    struct Case {
        std::vector<const wchar_t*> rows;
        const wchar_t* next;
    };
    // The name is "Layer" with the lowest free number, whatever the order of the rows. With
    // Layer1, Layer3 and layer2 the result is Layer2, since the lower-case row does not count and
    // the gap before 3 is filled. A bare "Layer", "Layer1x" and a number of twenty digits are
    // passed over, so the last case goes from 1 and 2 to Layer3.
    for (const Case& c : {Case{{L"Layer1", L"Layer3", L"layer2"}, L"Layer2"}, {{L"Layer", L"Layer1"}, L"Layer2"},
             {{L"0", L"Walls"}, L"Layer1"}, {{L"Layer2", L"Layer1", L"Layer1x", L"Layer99999999999999999999"}, L"Layer3"}}) {
        CDlgLayer dlg(view);
        CStringW next;
        RunModal(dlg, [&] {
            // The rows go straight into the list with no database set, as getNewLayerName is to be
            // judged by the list contents.
            for (const wchar_t* n : c.rows) dlg.m_list.InsertItem(dlg.m_list.GetItemCount(), n);
            next = dlg.getNewLayerName();
            ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(next, CStringW(c.next));
    }
}

TEST_F(LayerDialogTest, AddRenameToggleAndPickThenOkWritesTheTable)
{
    CDlgLayer dlg(view);
    dlg.setDatabase(db.get());
    // The pickers are modal dialogs opened from inside a click, so the work is cut into steps: one
    // step ends with the click that opens a picker, and the next one acts in that picker and
    // closes it. Putting both into one step would reach for the picker's controls only after it
    // had closed.
    CZorvInputScript script;
    script.Do([&] {
        Click(dlg, 8010);
        // The row number is taken under the old name and used again after the rename, so the test
        // also relies on a rename leaving the row where it is.
        const int row = LayerRowOf(dlg, L"Layer1");
        ASSERT_GE(row, 0);
        SelectOnly(dlg, {L"Layer1"});
        EndEdit(dlg, row, L"Walls");
        ClickCell(dlg, row, 1); // off
        ClickCell(dlg, row, 2); // locked
        // PipeLine is not selected here, only the new layer is. The lock has to change on the
        // clicked row and leave the selected one alone, and both layers are checked as locked at
        // the end.
        ClickCell(dlg, LayerRowOf(dlg, L"PipeLine"), 2);
        ClickCell(dlg, row, 3); // the colour dialog opens
    });
    script.Do([&] {
        Click(dlg.m_dlgColor, 8007); // colour 5
        Ok(dlg.m_dlgColor);
    });
    script.Do([&] { ClickCell(dlg, LayerRowOf(dlg, L"Walls"), 5); });
    script.Do([&] {
        // Row 8 of the weight list is 25, the value checked on the record below.
        dlg.m_dlgLineWidth.m_list.SetItemState(8, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        Ok(dlg.m_dlgLineWidth);
    });
    script.Do([&] { ClickCell(dlg, LayerRowOf(dlg, L"Walls"), 4); });
    script.Do([&] {
        // Row 0 is CONTINUOUS and row 1 is Hidden in the linetype list of this drawing.
        dlg.m_dlgLinetype.m_list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        Ok(dlg.m_dlgLinetype);
    });
    script.Do([&] {
        // Nothing reaches the table before OK.
        EXPECT_EQ(Layer(*db, L"Walls"), nullptr);
        Ok(dlg);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    CZorvDbLayerTableRecord* walls = Layer(*db, L"Walls");
    ASSERT_NE(walls, nullptr);
    EXPECT_TRUE(walls->isOff());
    EXPECT_TRUE(walls->isLocked());
    EXPECT_EQ(CStringW(walls->colorRecord()->getName()), CStringW(L"5"));
    EXPECT_EQ(static_cast<int>(walls->getLineWeight()), 25);
    EXPECT_EQ(CStringW(walls->linetypeRecord()->getName()), CStringW(L"Hidden"));
    EXPECT_TRUE(Layer(*db, L"PipeLine")->isLocked());
    // The four layers of the drawing plus Walls. A rename that left a record "Layer1" behind would
    // make it six.
    EXPECT_EQ(db->layerTable()->numRecords(), 5);
}

TEST_F(LayerDialogTest, CancelDropsEveryEdit)
{
    CDlgLayer dlg(view);
    dlg.setDatabase(db.get());
    // Adds a layer, renames another and toggles it. After Cancel the table must show none of the
    // three: still four records, PipeLine under its old name and not off.
    EXPECT_EQ(RunModal(dlg, [&] {
        Click(dlg, 8010);
        const int row = LayerRowOf(dlg, L"PipeLine");
        SelectOnly(dlg, {L"PipeLine"});
        EndEdit(dlg, row, L"Pipes");
        ClickCell(dlg, row, 1);
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    }), IDCANCEL);
    EXPECT_EQ(db->layerTable()->numRecords(), 4);
    ASSERT_NE(Layer(*db, L"PipeLine"), nullptr);
    EXPECT_FALSE(Layer(*db, L"PipeLine")->isOff());
    EXPECT_EQ(Layer(*db, L"Pipes"), nullptr);
}

TEST_F(LayerDialogTest, RenamesToAnEmptyOrTakenNameAreRefused)
{
    CDlgLayer dlg(view);
    dlg.setDatabase(db.get());
    std::vector<CStringW> names;
    RunModal(dlg, [&] {
        const int row = LayerRowOf(dlg, L"PipeLine");
        // Each of the four texts is refused with one message of its own, in this order: empty,
        // blanks only, a name taken by WeldNum when case is ignored, and one of 10000 characters.
        // Message 2 is therefore the one for "weldnum".
        EndEdit(dlg, row, L"");
        EndEdit(dlg, row, L"  ");
        EndEdit(dlg, row, L"weldnum");
        EndEdit(dlg, row, std::wstring(10000, L'x').c_str());
        names.push_back(ZorvDbListText(dlg.m_list, row, 0));
        // Closing with OK and not Cancel shows that no refused name is written to the table
        // either.
        Ok(dlg);
    });
    EXPECT_EQ(names, (std::vector<CStringW>{L"PipeLine"}));
    ASSERT_EQ(Messages().size(), 4u);
    EXPECT_EQ(Messages()[2], L"Layer name already in use: weldnum");
    EXPECT_EQ(db->layerTable()->numRecords(), 4);
    EXPECT_NE(Layer(*db, L"PipeLine"), nullptr);
    EXPECT_NE(Layer(*db, L"WeldNum"), nullptr);
}

TEST_F(LayerDialogTest, DeleteRefusesBaseCurrentAndUsedLayers)
{
    CZorvDbLayerTableRecord* used = Layer(*db, L"WeldNum");
    // A layer counts as used as soon as it holds a reference id, so the id of a colour record will
    // do and no entity has to be drawn.
    CZorvDbObjectId fake(db->colorTable()->currentRecord());
    used->addRefEntity(fake);
    db->layerTable()->setCurrentRecord(Layer(*db, L"Dimension"));
    CDlgLayer dlg(view);
    dlg.setDatabase(db.get());
    RunModal(dlg, [&] {
        // One row for each outcome: base layer, current layer, used layer, and PipeLine as the
        // only one that may go.
        SelectOnly(dlg, {L"0", L"Dimension", L"WeldNum", L"PipeLine"});
        Click(dlg, 8011);
        Ok(dlg);
    });
    // The borrowed reference is taken back, so the layer does not keep an id that stands for no
    // entity.
    used->removeRefEntity(fake);
    // Rows in table order: 0, Dimension, PipeLine, WeldNum. The refusals before the one row that
    // goes come again after it, when the walk starts over.
    EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"Cannot delete base layer", L"Can't delete(Current Layer)",
                              L"Cannot delete base layer", L"Can't delete(Current Layer)", L"Can't delete(Used Layer)"}));
    EXPECT_EQ(Layer(*db, L"PipeLine"), nullptr);
    EXPECT_NE(Layer(*db, L"0"), nullptr);
    EXPECT_NE(Layer(*db, L"Dimension"), nullptr);
    EXPECT_NE(Layer(*db, L"WeldNum"), nullptr);
}

TEST_F(LayerDialogTest, BaseLayerNameIsNotEditedAndCtrlClicksToggleNothing)
{
    CDlgLayer dlg(view);
    dlg.setDatabase(db.get());
    // The flags start with the value that would fail the test, so a lambda that never ran cannot
    // pass.
    bool editing = true;
    CStringW afterCtrl, afterPlain;
    bool escapeSwallowed = false;
    RunModal(dlg, [&] {
        SelectOnly(dlg, {L"0"});
        // Column 0 is the name. A click there must not open the label editor for layer "0".
        ClickCell(dlg, LayerRowOf(dlg, L"0"), 0);
        editing = dlg.m_list.IsEditingLabel();
        ::SendMessageW(dlg.m_list.m_hWnd, WM_KEYDOWN, VK_CONTROL, 0);
        // The Ctrl key is reported to the list by messages and not held down for real. The click
        // between key down and key up must leave "0"; the same click after key up gives "1", which
        // shows that the Ctrl state is dropped again.
        ClickCell(dlg, LayerRowOf(dlg, L"0"), 1);
        afterCtrl = ZorvDbListText(dlg.m_list, LayerRowOf(dlg, L"0"), 1);
        ::SendMessageW(dlg.m_list.m_hWnd, WM_KEYUP, VK_CONTROL, 0);
        ClickCell(dlg, LayerRowOf(dlg, L"0"), 1);
        afterPlain = ZorvDbListText(dlg.m_list, LayerRowOf(dlg, L"0"), 1);
        MSG esc{dlg.m_list.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
        // True means that the message is used up and is not dispatched, so Escape does not get as
        // far as closing the dialog.
        escapeSwallowed = dlg.PreTranslateMessage(&esc);
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_FALSE(editing);
    EXPECT_EQ(afterCtrl, CStringW(L"0"));
    EXPECT_EQ(afterPlain, CStringW(L"1"));
    EXPECT_TRUE(escapeSwallowed);
}

} // namespace
