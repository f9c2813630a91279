// The text property dialog: the styles of the current drawing, the members shown and read back,
// a refused number, Cancel.
#include "propertydialogfixture.h"

#include "zorvdb/dbdialog/dlgtextproperty.h"
#include "zorvdb/dbdialog/zorvdbpropertyresources.h"
#include "zorvdb/dbobject/zorvdbtextstyletable.h"

namespace {

// Adds a second style, "Title", to the fixture's drawing. The combo then has two entries, and a
// selection of index 1 cannot be mistaken for the first entry.
class TextPropertyDialogTest : public ZorvPropertyDialogTest {
protected:
    void SetUp() override
    {
        ZorvPropertyDialogTest::SetUp();
        // Allocated here and not deleted here: the record is handed to the style table with add,
        // after its name and owner id are set.
        auto* title = new CZorvDbTextStyleTableRecord(db.get());
        title->setName(L"Title");
        title->setOwnerId(db->textStyleTable()->objectId());
        ASSERT_TRUE(db->textStyleTable()->add(title));
    }
};

TEST_F(TextPropertyDialogTest, ShowsTheMembersAndReturnsTheEdits)
{
    CDlgTextProperty dlg(view);
    dlg.m_strValue = L"Pump 1";
    // Written in lower case on purpose of the check below: the lookup ignores case and has to
    // select "Title" at index 1.
    dlg.m_strStyleName = L"title";
    dlg.m_dHeight = 2.5;
    dlg.m_dRotation = 90;
    std::vector<CStringW> styles;
    int selected = -1;
    CStringW width;
    EXPECT_EQ(RunModal(dlg, [&] {
        for (int i = 0; i < dlg.m_cboStyle.GetCount(); ++i) {
            CStringW s;
            dlg.m_cboStyle.GetLBText(i, s);
            styles.push_back(s);
        }
        selected = dlg.m_cboStyle.GetCurSel();
        width = Text(dlg, IDC_ZORV_TEXTPROP_WIDTH);
        SetText(dlg, IDC_ZORV_TEXTPROP_VALUE, L"Pump 2");
        SetText(dlg, IDC_ZORV_TEXTPROP_HEIGHT, L"3.5");
        SetText(dlg, IDC_ZORV_TEXTPROP_OBLIQUE, L"15");
        // Index 0 is STANDARD, so OK has to replace the name passed in by the text of the new
        // selection.
        dlg.m_cboStyle.SetCurSel(0);
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDOK, 0);
    }), IDOK);
    EXPECT_EQ(styles, (std::vector<CStringW>{L"STANDARD", L"Title"}));
    EXPECT_EQ(selected, 1);
    // The width was not set by the test, so this is the dialog's own default, shown without
    // decimals.
    EXPECT_EQ(width, CStringW(L"1"));
    EXPECT_EQ(dlg.m_strValue, CStringW(L"Pump 2"));
    EXPECT_DOUBLE_EQ(dlg.m_dHeight, 3.5);
    // Not edited, so the value has to come through the trip from member to text and back
    // unchanged.
    EXPECT_DOUBLE_EQ(dlg.m_dRotation, 90.0);
    EXPECT_DOUBLE_EQ(dlg.m_dOblique, 15.0);
    EXPECT_EQ(dlg.m_strStyleName, CStringW(L"STANDARD"));
}

TEST_F(TextPropertyDialogTest, UnknownStyleSelectsNothingAndKeepsItsName)
{
    CDlgTextProperty dlg(view);
    dlg.m_strStyleName = L"Gone";
    // Starts at 0, a valid index, so -1 can only have come from the combo.
    int selected = 0;
    RunModal(dlg, [&] {
        selected = dlg.m_cboStyle.GetCurSel();
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(selected, -1);
    // With nothing selected OK must leave the name alone. Writing back an empty text would lose a
    // style name that the drawing does not know.
    EXPECT_EQ(dlg.m_strStyleName, CStringW(L"Gone"));
}

TEST_F(TextPropertyDialogTest, ANonNumberKeepsTheDialogOpenAndCancelKeepsTheMembers)
{
    CDlgTextProperty dlg(view);
    dlg.m_dHeight = 2.0;
    bool stillOpen = false;
    EXPECT_EQ(RunModal(dlg, [&] {
        SetText(dlg, IDC_ZORV_TEXTPROP_HEIGHT, L"tall");
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDOK, 0);
        // Read between OK and Cancel: the refused number must leave the window open, or the Cancel
        // below would have no dialog to close.
        stillOpen = ::IsWindow(dlg.m_hWnd) && ::IsWindowVisible(dlg.m_hWnd);
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    }), IDCANCEL);
    EXPECT_TRUE(stillOpen);
    // "tall" must not end up as 0; the member keeps the height it had before the dialog opened.
    EXPECT_DOUBLE_EQ(dlg.m_dHeight, 2.0);
    Messages().clear();
}

} // namespace
