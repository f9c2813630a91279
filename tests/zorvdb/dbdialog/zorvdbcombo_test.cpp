// The property combos: their entries, setName, picks reported to the host's view with message 81,
// "Other" in the colour combo, and the layer icons toggled by a click on the closed combo.
#include "propertydialogfixture.h"

#include "zorvdb/dbdialog/zorvdbcombo.h"
#include "zorvdb/dbobject/zorvdbcolortable.h"
#include "zorvdb/dbobject/zorvdblayertable.h"
#include "zorvdb/dbobject/zorvdblinetypetable.h"
#include "winhost/zorvembeddedwidget.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace {

using ComboTest = ZorvPropertyDialogTest;

constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;

// Creates the combo, then fills it from the database; setDatabase must come before makeList. It
// returns void because ASSERT_TRUE cannot be used in a function that returns a value.
template <typename Combo>
void Make(Combo& combo, CWnd* parent, CZorvDbDatabase* db, UINT id)
{
    ASSERT_TRUE(combo.Create(kStyle, CRect(10, 10, 210, 200), parent, id));
    combo.setDatabase(db);
    combo.makeList();
}

std::vector<CStringW> Entries(const CComboBox& combo)
{
    std::vector<CStringW> out;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CStringW t;
        combo.GetLBText(i, t);
        out.push_back(t);
    }
    return out;
}

// Selecting an entry with SetCurSel sends no CBN_SELCHANGE, so the notification a user's pick
// would cause is sent to the parent by hand, with the control id in the low word and the code in
// the high word.
void PickComboItem(CComboBox& combo, CWnd* parent, int index)
{
    combo.SetCurSel(index);
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(combo.GetDlgCtrlID(), CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.m_hWnd));
}

TEST_F(ComboTest, LayerPickSendsMessage81WithTheRecord)
{
    CLayerCB combo;
    Make(combo, view, db.get(), 30087);
    EXPECT_EQ(Entries(combo), (std::vector<CStringW>{L"0", L"Dimension", L"PipeLine", L"WeldNum"}));
    EXPECT_EQ(combo.GetCurSel(), 0); // "0" is current
    PickComboItem(combo, view, 2);
    // Paint recording is off by default in the view, so message 81 is the one kind that can be
    // counted here.
    ASSERT_EQ(view->messages.size(), 1u);
    EXPECT_EQ(view->messages[0].message, 81u);
    // The wParam tells what was picked: 1 for a layer here, 0 for a colour and 3 for a line width
    // in the tests below.
    EXPECT_EQ(view->messages[0].wParam, 1u);
    CZorvDbLayerTableRecord* pipe = nullptr;
    db->layerTable()->getRecord(L"PipeLine", pipe);
    EXPECT_EQ(view->messages[0].lParam, reinterpret_cast<LPARAM>(pipe));
    combo.DestroyWindow();
}

TEST_F(ComboTest, SetNameInsertsUnknownNamesBeforeTheLastEntry)
{
    CLayerCB layers;
    CColorCB colours;
    CLinetypeCB linetypes;
    CLinewidthCB widths;
    Make(layers, view, db.get(), 1);
    Make(colours, view, db.get(), 2);
    Make(linetypes, view, db.get(), 3);
    Make(widths, view, db.get(), 4);
    layers.setName(L"Roof");
    colours.setName(L"42");
    linetypes.setName(L"RAIL");
    widths.setName(L"7");
    // The four combos have different types, so each case refers to its combo through the shared
    // base class.
    struct Case {
        CZorvDbCombo* combo;
        const wchar_t* inserted;
        const wchar_t* last;
    };
    for (Case c : {Case{&layers, L"Roof", L"WeldNum"}, {&colours, L"42", L"Other"}, {&linetypes, L"RAIL", L"Other"},
             {&widths, L"7", L"211"}}) {
        const auto entries = Entries(*c.combo);
        // Checked first because size() is unsigned and subtracting 2 from a shorter list would
        // wrap around.
        ASSERT_GE(entries.size(), 2u);
        // With Roof added the layers read 0, Dimension, PipeLine, Roof, WeldNum: five entries, so
        // the new name is at index 3 and is also the selection.
        EXPECT_EQ(entries[entries.size() - 2], CStringW(c.inserted));
        EXPECT_EQ(entries.back(), CStringW(c.last));
        EXPECT_EQ(c.combo->GetCurSel(), static_cast<int>(entries.size()) - 2);
    }
    // Known names are found without regard to case.
    layers.setName(L"pipeline");
    EXPECT_EQ(layers.GetCurSel(), layers.isExsit(L"PipeLine"));
    // The list type is spelled out because pointers to four different classes would not deduce to
    // one element type.
    for (CWnd* w : std::initializer_list<CWnd*>{&layers, &colours, &linetypes, &widths}) w->DestroyWindow();
}

TEST_F(ComboTest, ColoursAreListedByLayerByBlockThenByIndexAndTheListDropsBelow)
{
    CColorCB combo;
    Make(combo, view, db.get(), 30094);
    EXPECT_EQ(Entries(combo), (std::vector<CStringW>{L"256", L"0", L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"Other"}));
    combo.setName(L"7");
    // Colour 7 is at index 8 because 256 and 0 take the first two places.
    EXPECT_EQ(combo.GetCurSel(), 8);
    // The list opens under the combo even with the last colour selected (a style that puts the
    // current entry over the combo would lay the list over whatever lies above).
    auto* widget = qobject_cast<QComboBox*>(ZorvEmbeddedWidgetOf(combo.m_hWnd));
    ASSERT_NE(widget, nullptr);
    widget->window()->show();
    widget->showPopup();
    // The view's window is the popup's own top-level container, so its geometry is in screen
    // coordinates and can be compared with the mapped lower-left corner of the combo.
    QWidget* list = widget->view()->window();
    ASSERT_TRUE(list->isVisible());
    const QPoint below = widget->mapToGlobal(QPoint(0, widget->height()));
    EXPECT_EQ(list->geometry().top(), below.y());
    EXPECT_EQ(list->geometry().left(), below.x());
    widget->hidePopup();
    combo.DestroyWindow();
}

TEST_F(ComboTest, LineWidthEntriesAndPick)
{
    // Set before the list is made, because the combo is expected to start with the current line
    // weight selected.
    db->settings().lineWeight = 25;
    CLinewidthCB combo;
    Make(combo, view, db.get(), 30107);
    const auto entries = Entries(combo);
    ASSERT_EQ(entries.size(), 26u);
    EXPECT_EQ(entries[0], CStringW(L"-1"));
    EXPECT_EQ(entries[2], CStringW(L"-3"));
    // Neighbouring entries 13 and 14 show that the list goes from 40 straight to 53.
    EXPECT_EQ(entries[13], CStringW(L"40"));
    EXPECT_EQ(entries[14], CStringW(L"53"));
    EXPECT_EQ(entries[combo.GetCurSel()], CStringW(L"25"));
    // Index 25 is the last of the 26 entries, 211.
    PickComboItem(combo, view, 25);
    ASSERT_EQ(view->messages.size(), 1u);
    EXPECT_EQ(view->messages[0].wParam, 3u);
    // A width is reported as text instead of a record, so the check uses the copy the view took
    // while the message was being handled.
    EXPECT_EQ(view->messages[0].text, L"211");
    combo.DestroyWindow();
}

// Picking "Other" runs the colour dialog inside the notification, so each pick needs its script
// queued beforehand. The first run chooses colour 20 and confirms; the second cancels.
TEST_F(ComboTest, ColourOtherCreatesTheColourAndMakesItCurrent)
{
    CColorCB combo;
    Make(combo, view, db.get(), 30094);
    const int other = combo.GetCount() - 1;
    {
        CZorvInputScript script;
        // The lambda captures by reference and reads the window handles when it runs, during the
        // pick, not when it is queued.
        script.Do([&] {
            Click(combo.m_dlgColor, 8005);
            ::SendMessageW(combo.m_dlgColor.m_sub.m_hWnd, WM_COMMAND, 0, 0); // no colour: ignored
            ::SendMessageW(::GetDlgItem(combo.m_dlgColor.m_sub.m_hWnd, 8219), BM_CLICK, 0, 0); // colour 20
            ::SendMessageW(combo.m_dlgColor.m_hWnd, WM_COMMAND, IDOK, 0);
        });
        PickComboItem(combo, view, other);
    }
    CZorvDbColorTableRecord* twenty = nullptr;
    ASSERT_TRUE(db->colorTable()->getRecord(L"20", twenty));
    EXPECT_EQ(db->colorTable()->currentRecord(), twenty);
    CStringW selected;
    combo.GetLBText(combo.GetCurSel(), selected);
    EXPECT_EQ(selected, CStringW(L"20"));
    ASSERT_EQ(view->messages.size(), 1u);
    EXPECT_EQ(view->messages[0].wParam, 0u);
    EXPECT_EQ(view->messages[0].lParam, reinterpret_cast<LPARAM>(twenty));
    {
        CZorvInputScript script;
        script.Do([&] { ::SendMessageW(combo.m_dlgColor.m_hWnd, WM_COMMAND, IDCANCEL, 0); });
        // The index is worked out again because the list has gained the entry 20; "Other" was at
        // index 9 before.
        PickComboItem(combo, view, combo.GetCount() - 1);
    }
    ASSERT_EQ(view->messages.size(), 2u);
    // Cancelling still sends a message, but with no record in lParam.
    EXPECT_EQ(view->messages[1].lParam, 0);
    combo.DestroyWindow();
}

// Layer "0" is current and so is the one shown in the closed combo; a press at x 10 toggles its
// off flag and one at x 25 its lock.
TEST_F(ComboTest, ClickOnTheIconZoneTogglesTheLayerWithoutOpeningTheList)
{
    CLayerCB combo;
    Make(combo, view, db.get(), 30087);
    CZorvDbLayerTableRecord* base = nullptr;
    db->layerTable()->getRecord(L"0", base);
    combo.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
    EXPECT_TRUE(base->isOff());
    EXPECT_FALSE(base->isLocked());
    combo.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(25, 5));
    EXPECT_TRUE(base->isLocked());
    EXPECT_FALSE(combo.GetDroppedState());
    combo.m_bPlain = true;
    combo.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
    combo.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 5));
    // Still off means the third press did not toggle: had the plain combo honoured the icon, the
    // layer would be on again.
    EXPECT_TRUE(base->isOff());
    // Closes whatever the plain click may have dropped before the window goes away.
    combo.ShowDropDown(FALSE);
    combo.DestroyWindow();
}

} // namespace
