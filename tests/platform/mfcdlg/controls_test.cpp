// The standard controls: their messages, their widgets, and the notifications their parent's
// message map receives.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QStyleOptionViewItem>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QWindow>

#include "dlgtestenv.h"
#include "gdi/wingdi.h"
#include "gdi/zorvwindowdc.h"
#include "mfcui/cbutton.h"
#include "mfcui/ccombobox.h"
#include "mfcui/cdialog.h"
#include "mfcui/cedit.h"
#include "mfcui/clistbox.h"
#include "mfcui/csliderctrl.h"
#include "mfcui/cspinbuttonctrl.h"
#include "mfcui/cstatic.h"
#include "mfcwnd/wndmsgmap.h"
#include "win/unicodeconv.h"
#include "win/zorvinput.h"
#include "winhost/zorvembeddedwidget.h"
#include "winhost/zorvhostwidget.h"
#include "winhost/zorvqtpump.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The panel's ids are shared by the template, both dialog classes that use it and the tests.
// Controls made at run time take other ids, except where a test wants the panel's own handler to
// answer.
enum : UINT {
    IDD_PANEL = 600,
    IDC_BUTTON = 2001,
    IDC_EDIT = 2002,
    IDC_COMBO = 2003,
    IDC_OWNERCOMBO = 2004,
    IDC_LIST = 2005,
    IDC_SPIN_EDIT = 2006,
    IDC_SPIN = 2007,
    IDC_SLIDER = 2008,
    IDC_PICTURE = 2009,
    IDC_MULTI = 2010,
    IDC_NUMBER = 2011,
    IDC_CHECK3 = 2012,
};

using Item = ZorvDialogItem;

// Reads at most 511 characters plus the terminator, so a longer text comes back cut. The buffer
// starts zeroed, which makes a call that writes nothing read as an empty string.
std::string WindowText(HWND hwnd)
{
    wchar_t buffer[512] = {};
    GetWindowTextW(hwnd, buffer, 512);
    return unicode::WideToUtf8(buffer);
}

// An owner-drawn combo that records the calls it gets.
class COwnerCombo : public CComboBox {
public:
    // One entry for each call, in order, so that a test can check both the sequence and that
    // nothing extra was asked.
    std::vector<std::string> calls;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override
    {
        // itemID is unsigned; the cast makes the combo's own field read as -1 instead of a huge
        // number.
        calls.push_back("measure " + std::to_string(static_cast<int>(mis->itemID)));
        // The height that the tests later expect from GetItemHeight and from the list's delegate.
        mis->itemHeight = 18;
    }
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        // The suffix tells a drawing of the closed combo's field from a drawing of the same item
        // in the list.
        calls.push_back("draw " + std::to_string(static_cast<int>(dis->itemID))
            + ((dis->itemState & ODS_COMBOBOXEDIT) ? " field" : ""));
        lastRect = dis->rcItem;
        // A plain, strong colour lets a test recognise this drawing by a single pixel. The brush
        // is created for this call and deleted after the fill.
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dis->hDC, &dis->rcItem, red);
        DeleteObject(red);
    }
    RECT lastRect{};
};

class CPanelDlg : public CDialog {
public:
    CPanelDlg() : CDialog(IDD_PANEL) {}
    std::vector<std::string> log;
    COwnerCombo m_owner;
    CEdit m_edit;
    NMUPDOWN lastDelta{};
    // Handed back as the result of UDN_DELTAPOS: 0 lets the spin button move, nonzero refuses the
    // step.
    LRESULT refuseDelta = 0;
    std::vector<std::pair<int, int>> scrolls; // (code, position the control reports then)

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        // Ties the members to the controls that the template made. This is how the owner-drawn
        // combo's measuring and drawing reach COwnerCombo's overrides, and how the tests can use
        // m_edit directly.
        DDX_Control(dx, IDC_OWNERCOMBO, m_owner);
        DDX_Control(dx, IDC_EDIT, m_edit);
    }
    afx_msg void OnButton() { log.push_back("bn-clicked"); }
    afx_msg void OnEditChange() { log.push_back("en-change"); }
    afx_msg void OnEditSetFocus() { log.push_back("en-setfocus"); }
    afx_msg void OnEditKillFocus() { log.push_back("en-killfocus"); }
    afx_msg void OnComboChange() { log.push_back("cbn-selchange"); }
    afx_msg void OnComboOk() { log.push_back("cbn-selendok"); }
    afx_msg void OnListChange() { log.push_back("lbn-selchange"); }
    afx_msg void OnPicture() { log.push_back("stn-clicked"); }
    afx_msg void OnDelta(NMHDR* header, LRESULT* result)
    {
        // NMHDR is the first member of NMUPDOWN, so the header's address is that of the whole
        // structure. It is copied because the sender's structure need not outlive the
        // notification.
        lastDelta = *reinterpret_cast<NMUPDOWN*>(header);
        log.push_back("udn-deltapos");
        *result = refuseDelta;
    }
    afx_msg void OnHScroll(UINT code, UINT, CScrollBar*)
    {
        // The position is asked for inside the notification, not after it, so the record shows
        // whether the slider had already moved when its parent was told.
        scrolls.emplace_back(static_cast<int>(code),
            static_cast<int>(::SendMessageW(::GetDlgItem(m_hWnd, IDC_SLIDER), TBM_GETPOS, 0, 0)));
    }
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar*)
    {
        // Code and position are written as numbers: code 4 at position 4 becomes "vscroll 4 4".
        log.push_back("vscroll " + std::to_string(code) + " " + std::to_string(pos));
    }
    DECLARE_MESSAGE_MAP()
};

// A notification without an entry here leaves no trace in the log, so the tests' exact log
// comparisons speak only of the codes listed.
BEGIN_MESSAGE_MAP(CPanelDlg, CDialog)
    ON_BN_CLICKED(IDC_BUTTON, &CPanelDlg::OnButton)
    ON_EN_CHANGE(IDC_EDIT, &CPanelDlg::OnEditChange)
    ON_EN_SETFOCUS(IDC_EDIT, &CPanelDlg::OnEditSetFocus)
    ON_EN_KILLFOCUS(IDC_EDIT, &CPanelDlg::OnEditKillFocus)
    ON_CBN_SELCHANGE(IDC_COMBO, &CPanelDlg::OnComboChange)
    ON_CBN_SELENDOK(IDC_COMBO, &CPanelDlg::OnComboOk)
    ON_LBN_SELCHANGE(IDC_LIST, &CPanelDlg::OnListChange)
    ON_STN_CLICKED(IDC_PICTURE, &CPanelDlg::OnPicture)
    ON_NOTIFY(UDN_DELTAPOS, IDC_SPIN, &CPanelDlg::OnDelta)
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

void RegisterPanel()
{
    // Positions and sizes in the template are dialog units, not pixels. In these tests 80 units
    // across come out as 120 pixels.
    ZorvDialogTemplate t;
    t.style = WS_POPUP | WS_VISIBLE;
    t.cx = 300;
    t.cy = 200;
    // The height of 60 includes the dropped list; the closed field is much lower.
    Item combo = Item::ComboBox(IDC_COMBO, 10, 40, 80, 60, CBS_DROPDOWNLIST);
    combo.initStrings = {"One", "Two", "Three"};
    Item owner = Item::ComboBox(IDC_OWNERCOMBO, 100, 40, 80, 60, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
    owner.initStrings = {"Red", "Green", "Blue"};
    // The order matters for the spin button: UDS_AUTOBUDDY takes the control just before it as its
    // buddy, so IDC_SPIN_EDIT must stay directly ahead of IDC_SPIN. LBS_SORT, ES_NUMBER, SS_NOTIFY
    // and ES_WANTRETURN are likewise each relied on by a test below.
    t.items = {
        Item::PushButton("Button", IDC_BUTTON, 10, 10, 50, 14),
        Item::EditText(IDC_EDIT, 70, 10, 80, 12),
        combo,
        owner,
        Item::ListBox(IDC_LIST, 10, 60, 80, 50, LBS_SORT),
        Item::EditText(IDC_SPIN_EDIT, 100, 60, 40, 12, ES_NUMBER),
        Item::Control("", IDC_SPIN, "msctls_updown32", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY, 140, 60, 10, 12),
        Item::Control("", IDC_SLIDER, "msctls_trackbar32", TBS_HORZ, 10, 120, 100, 15),
        Item::LText("Picture", IDC_PICTURE, 120, 120, 40, 10, SS_NOTIFY),
        Item::EditText(IDC_MULTI, 170, 10, 100, 50, ES_MULTILINE | ES_WANTRETURN),
        Item::EditText(IDC_NUMBER, 170, 70, 40, 12, ES_NUMBER),
        Item::Control("Three", IDC_CHECK3, "BUTTON", BS_AUTO3STATE | WS_TABSTOP, 170, 90, 50, 10),
    };
    zorvres::RegisterDialog(IDD_PANEL, t);
}

// Gives each test a freshly created panel with an empty log. Window state and registered templates
// are global, so they are cleared on both sides of a test, and the dialog is destroyed before they
// are cleared the second time.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DlgTestApp();
        ZorvResetWindowState();
        zorvres::ClearDialogs();
        RegisterPanel();
        ASSERT_TRUE(dlg.Create(IDD_PANEL, nullptr));
    }
    void TearDown() override
    {
        dlg.DestroyWindow();
        ZorvResetWindowState();
        zorvres::ClearDialogs();
    }
    // Hides the alias of the same name for plain calls. Item::Control and the like still work
    // inside the tests, because the lookup of a name before :: ignores functions.
    HWND Item(int id) const { return ::GetDlgItem(dlg.m_hWnd, id); }
    // Null when the control has no embedded widget or when its widget is of another class, so a
    // test that names the wrong type fails at its null check or on use.
    template <typename T>
    T* WidgetOf(int id) const
    {
        return qobject_cast<T*>(ZorvEmbeddedWidgetOf(Item(id)));
    }
    CPanelDlg dlg;
};

TEST_F(ControlsTest, NotificationsReachTheParentsMessageMap)
{
    // Clicks by message and by the widget itself.
    SendMessageW(Item(IDC_BUTTON), BM_CLICK, 0, 0);
    // The click on the widget must take the same way to the parent as BM_CLICK, with one
    // notification for each.
    WidgetOf<QPushButton>(IDC_BUTTON)->click();
    EXPECT_EQ(std::count(dlg.log.begin(), dlg.log.end(), "bn-clicked"), 2);

    dlg.log.clear();
    // Unlike a selection set by message, a text set by the program does notify, so the log holds
    // one entry for SetWindowTextW and one for the insertion. The result "abcd" also shows that
    // the cursor stood at the end of the new text.
    SetWindowTextW(Item(IDC_EDIT), L"abc");
    WidgetOf<QLineEdit>(IDC_EDIT)->insert("d");
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"en-change", "en-change"}));
    EXPECT_EQ(WindowText(Item(IDC_EDIT)), "abcd");

    dlg.log.clear();
    SendMessageW(Item(IDC_COMBO), CB_SETCURSEL, 0, 0); // a program's choice: no notification
    EXPECT_TRUE(dlg.log.empty());
    // The key counts as the user's choice: the selection goes from 0 to 1, which is "Two", and the
    // parent hears of it.
    SendMessageW(Item(IDC_COMBO), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"cbn-selchange"}));
    EXPECT_EQ(SendMessageW(Item(IDC_COMBO), CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(WindowText(Item(IDC_COMBO)), "Two");

    dlg.log.clear();
    // Added as b, a but kept sorted, so index 0 is "a" and the key below moves on to "b".
    SendMessageW(Item(IDC_LIST), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"b"));
    SendMessageW(Item(IDC_LIST), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"a"));
    SendMessageW(Item(IDC_LIST), LB_SETCURSEL, 0, 0);
    EXPECT_TRUE(dlg.log.empty());
    SendMessageW(Item(IDC_LIST), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"lbn-selchange"}));

    dlg.log.clear();
    // The label reports clicks because the template gave it SS_NOTIFY.
    SendMessageW(Item(IDC_PICTURE), WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"stn-clicked"}));
}

TEST_F(ControlsTest, FocusNotificationsFollowOurFocus)
{
    // The log is not cleared first, so the comparison also shows that creating the panel sent no
    // focus notification from this edit. The button adds nothing, as the map has no focus entry
    // for it.
    SetFocus(Item(IDC_EDIT));
    SetFocus(Item(IDC_BUTTON));
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"en-setfocus", "en-killfocus"}));
}

TEST_F(ControlsTest, ComboUserChoiceFromTheListSendsTheWin32Sequence)
{
    auto* combo = WidgetOf<QComboBox>(IDC_COMBO);
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    // setCurrentIndex alone does not emit activated, which Qt keeps for the user's choices. The
    // signal is therefore emitted by hand below, after the popup has closed, to stand for a click
    // on the third row.
    combo->setCurrentIndex(2);
    combo->hidePopup();
    Q_EMIT combo->activated(2);
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"cbn-selendok", "cbn-selchange"}));
    // The other combo keeps its three strings.
    EXPECT_EQ(dlg.m_owner.GetCount(), 3);
}

TEST_F(ControlsTest, ComboListOperations)
{
    HWND c = Item(IDC_COMBO);
    CComboBox combo;
    // The object borrows the dialog's control. It must be detached before it goes out of scope, as
    // the window still belongs to the dialog.
    ASSERT_TRUE(combo.Attach(c));
    EXPECT_EQ(combo.GetCount(), 3);
    // Filling the combo from the template selects nothing, so its text is empty too.
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(WindowText(c), "");
    // The return value is the new item's index: three items were there, so the fourth gets 3.
    // After the insertion at 0 the list is Zero, One, Two, Three, Four, which the indexes below
    // rely on.
    EXPECT_EQ(combo.AddString("Four"), 3);
    EXPECT_EQ(combo.InsertString(0, "Zero"), 0);
    // Both searches ignore case, but this one wants the whole string, so "Thr" finds nothing,
    // while FindString accepts a beginning. The first argument is the item after which the search
    // starts; -1 starts at the top.
    EXPECT_EQ(combo.FindStringExact(-1, "three"), 3);
    EXPECT_EQ(combo.FindStringExact(-1, "Thr"), CB_ERR);
    EXPECT_EQ(combo.FindString(-1, "t"), 2);   // "Two"
    EXPECT_EQ(combo.FindString(2, "t"), 3);    // after "Two": "Three"
    EXPECT_EQ(combo.FindString(3, "z"), 0);    // wraps round
    combo.SetItemData(1, 77);
    EXPECT_EQ(combo.GetItemData(1), 77u);
    CStringA text;
    combo.GetLBText(4, text);
    EXPECT_EQ(std::string(text.GetString()), "Four");
    // With five items the last index is 4, so 9 is refused and the combo stays without a
    // selection.
    EXPECT_EQ(combo.SetCurSel(9), CB_ERR);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    // Searches by beginning like FindString, and selects what it finds as well.
    EXPECT_EQ(combo.SelectString(-1, "fo"), 4);
    EXPECT_EQ(WindowText(c), "Four");
    EXPECT_EQ(combo.DeleteString(9), CB_ERR);
    // The result is the number of items left, not an index: five less one.
    EXPECT_EQ(combo.DeleteString(0), 4);
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_EQ(combo.GetLBTextLen(0), CB_ERR);
    combo.Detach();
}

TEST_F(ControlsTest, ComboKeepsTheHeightOfItsFieldAndDropsItsList)
{
    HWND c = Item(IDC_COMBO);
    auto* combo = WidgetOf<QComboBox>(IDC_COMBO);
    RECT rc{};
    GetClientRect(c, &rc);
    // The window takes the height that the widget asks for, whatever height the template or a
    // later move names.
    EXPECT_EQ(rc.bottom, combo->sizeHint().height());
    EXPECT_LT(rc.bottom, 60); // the template's 60 dialog units are the dropped list's
    EXPECT_EQ(rc.right, 120);
    // The width of 150 is taken; the height of 300 would be that of the dropped list and leaves
    // the field as it was.
    MoveWindow(c, 0, 0, 150, 300, TRUE);
    GetClientRect(c, &rc);
    EXPECT_EQ(rc.right, 150);
    EXPECT_EQ(rc.bottom, combo->sizeHint().height());
    EXPECT_EQ(combo->height(), rc.bottom);
}

TEST_F(ControlsTest, OwnerDrawnComboMeasuresOnceAndDrawsItemsThroughADc)
{
    auto* combo = WidgetOf<QComboBox>(IDC_OWNERCOMBO);
    ASSERT_NE(combo, nullptr);
    // Grabbing renders the widget at once, so the drawing calls are recorded without waiting for a
    // paint event.
    combo->resize(120, 24);
    QImage field = combo->grab().toImage();
    // A lower bound, because the field may be painted more than once; the first three entries are
    // what counts.
    ASSERT_GE(dlg.m_owner.calls.size(), 3u);
    // The field is measured as item -1 and the list as item 0. With CBS_OWNERDRAWFIXED that one
    // height serves all the items.
    EXPECT_EQ(dlg.m_owner.calls[0], "measure -1");
    EXPECT_EQ(dlg.m_owner.calls[1], "measure 0");
    EXPECT_EQ(dlg.m_owner.calls[2], "draw -1 field"); // nothing selected yet
    EXPECT_EQ(dlg.m_owner.GetItemHeight(0), 18);
    // What DrawItem painted through the DC is what the field shows.
    bool red = false;
    // Looks along the middle line and stops at the first red pixel, as the frame and the arrow of
    // the combo may cover part of the width.
    for (int x = 0; x < field.width() && !red; ++x)
        red = field.pixelColor(x, field.height() / 2) == QColor(255, 0, 0);
    EXPECT_TRUE(red);

    dlg.m_owner.calls.clear();
    // A program's choice sends no notification, but the field must be redrawn with the new item.
    dlg.m_owner.SetCurSel(1);
    combo->grab();
    ASSERT_FALSE(dlg.m_owner.calls.empty());
    EXPECT_EQ(dlg.m_owner.calls.front(), "draw 1 field");

    // The list's items are drawn by the same DrawItem, each with its id, at the measured height.
    dlg.m_owner.calls.clear();
    // The delegate is called directly, so the list need not be open. Its three rows are painted
    // over one another on the same canvas.
    QAbstractItemDelegate* delegate = combo->itemDelegate();
    QImage canvas(120, 18, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 120, 18);
    for (int row = 0; row < 3; ++row) {
        QModelIndex index = combo->model()->index(row, 0);
        // Asking for the size must use the height already measured: a new MeasureItem call would
        // show up in the log compared below.
        EXPECT_EQ(delegate->sizeHint(option, index).height(), 18);
        delegate->paint(&painter, option, index);
    }
    // The painter lets go of the image before its pixels are read.
    painter.end();
    EXPECT_EQ(dlg.m_owner.calls, (std::vector<std::string>{"draw 0", "draw 1", "draw 2"}));
    EXPECT_EQ(canvas.pixelColor(60, 9), QColor(255, 0, 0));
}

TEST_F(ControlsTest, EditTextSelectionAndStyles)
{
    HWND e = Item(IDC_EDIT);
    SetWindowTextW(e, L"hello world");
    // The end is exclusive: 0 to 5 covers "hello", which ReplaceSel then exchanges.
    dlg.m_edit.SetSel(0, 5);
    int s = -1, en = -1;
    dlg.m_edit.GetSel(s, en);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(en, 5);
    dlg.m_edit.ReplaceSel("HELLO");
    EXPECT_EQ(WindowText(e), "HELLO world");
    // An end of -1 stands for the end of the text, here 11.
    dlg.m_edit.SetSel(0, -1);
    dlg.m_edit.GetSel(s, en);
    EXPECT_EQ(en, 11);
    // The limit is tested with typed characters: a, b and c fit, d is dropped. The -1 start below
    // removes the selection, and the text is emptied so that typing starts from nothing.
    dlg.m_edit.LimitText(3);
    dlg.m_edit.SetSel(-1, 0);
    SetWindowTextW(e, L"");
    for (char32_t ch : {U'a', U'b', U'c', U'd'})
        SendMessageW(e, WM_CHAR, ch, 0);
    EXPECT_EQ(WindowText(e), "abc");
    // Backspace arrives as a character and removes the c.
    SendMessageW(e, WM_CHAR, 0x08, 0);
    EXPECT_EQ(WindowText(e), "ab");
    // Must show in three places: typing is refused, the widget is read-only, and the window's
    // style bits say so to callers that read GWL_STYLE.
    dlg.m_edit.SetReadOnly(TRUE);
    SendMessageW(e, WM_CHAR, 'x', 0);
    EXPECT_EQ(WindowText(e), "ab");
    EXPECT_TRUE(WidgetOf<QLineEdit>(IDC_EDIT)->isReadOnly());
    EXPECT_TRUE(GetWindowLongPtrW(e, GWL_STYLE) & ES_READONLY);

    HWND n = Item(IDC_NUMBER);
    // ES_NUMBER drops what is not a digit, the minus sign included, and goes on with the next
    // character.
    for (char32_t ch : {U'1', U'x', U'2', U'-'})
        SendMessageW(n, WM_CHAR, ch, 0);
    EXPECT_EQ(WindowText(n), "12");
}

TEST_F(ControlsTest, MultiLineEditKeepsCrLfInTheWindowText)
{
    HWND m = Item(IDC_MULTI);
    auto* widget = WidgetOf<QPlainTextEdit>(IDC_MULTI);
    ASSERT_NE(widget, nullptr);
    SetWindowTextW(m, L"one\r\ntwo\r\n");
    // The widget holds bare line feeds, while the window text has carriage returns. The conversion
    // must work both ways without losing or doubling any.
    EXPECT_EQ(widget->toPlainText(), QString("one\ntwo\n"));
    EXPECT_EQ(WindowText(m), "one\r\ntwo\r\n");
    // The text ends in a line break, so the empty line after it counts as the third.
    EXPECT_EQ(SendMessageW(m, EM_GETLINECOUNT, 0, 0), 3);
    // Enter in a want-return edit is the edit's, not the dialog's.
    MSG msg{m, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    EXPECT_FALSE(dlg.IsDialogMessage(&msg));
    // Position 3 lies just after "one" and before its line break, so the typed return adds an
    // empty line between the two words.
    SendMessageW(m, EM_SETSEL, 3, 3);
    SendMessageW(m, WM_CHAR, '\r', 0);
    EXPECT_EQ(WindowText(m), "one\r\n\r\ntwo\r\n");
}

TEST_F(ControlsTest, CheckBoxesAndButtons)
{
    // BS_AUTO3STATE goes round by itself: unchecked, checked, indeterminate, unchecked.
    HWND b = Item(IDC_CHECK3);
    EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    SendMessageW(b, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    SendMessageW(b, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    SendMessageW(b, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // The widget shows the state the window has.
    SendMessageW(b, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(WidgetOf<QCheckBox>(IDC_CHECK3)->checkState(), Qt::Checked);
    // A user's click on the widget toggles like BM_CLICK.
    WidgetOf<QCheckBox>(IDC_CHECK3)->click();
    // One step on from the checked state that BM_SETCHECK left, so the widget's own toggling must
    // not be added to the window's.
    EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_INDETERMINATE);

    SetWindowTextW(Item(IDC_BUTTON), L"Renamed");
    // Text and enabled state are set on the window and must reach the widget; the window still
    // gives back the same text.
    EXPECT_EQ(WidgetOf<QPushButton>(IDC_BUTTON)->text(), QString("Renamed"));
    EXPECT_EQ(WindowText(Item(IDC_BUTTON)), "Renamed");
    EnableWindow(Item(IDC_BUTTON), FALSE);
    EXPECT_FALSE(WidgetOf<QPushButton>(IDC_BUTTON)->isEnabled());
}

TEST_F(ControlsTest, SpinButtonAsksTheParentAndWritesItsBuddy)
{
    HWND spin = Item(IDC_SPIN);
    HWND buddy = Item(IDC_SPIN_EDIT);
    CSpinButtonCtrl ctrl;
    ASSERT_TRUE(ctrl.Attach(spin));
    // The buddy was found by UDS_AUTOBUDDY, not set by a call.
    EXPECT_EQ(ctrl.GetBuddy()->m_hWnd, buddy);
    // Aligned at the buddy's right edge, inside the buddy's old rectangle (40 + 10 DLU wide).
    RECT b{}, s{};
    GetWindowRect(buddy, &b);
    GetWindowRect(spin, &s);
    EXPECT_EQ(b.right, s.left);
    // 40 dialog units make 60 pixels, the buddy's width before the spin button joined it. The
    // buddy gives up the room for the arrows, so the pair is no wider than the edit was.
    EXPECT_EQ(s.right - b.left, 60);
    int lo = 0, hi = 0;
    ctrl.GetRange32(lo, hi);
    EXPECT_EQ(lo, 100); // the Win32 default range runs from 100 down to 0
    EXPECT_EQ(hi, 0);
    // Low to high, so that a step of 1 counts upwards.
    ctrl.SetRange32(0, 10);
    // UDS_SETBUDDYINT writes the position into the buddy as text.
    ctrl.SetPos32(3);
    EXPECT_EQ(WindowText(buddy), "3");
    // The parent is asked before the move: iPos is still the old 3 and iDelta the proposed 1. As
    // it does not refuse, the position becomes 4, the buddy's text follows, and a WM_VSCROLL
    // reports it.
    ctrl.Step(1);
    EXPECT_EQ(dlg.lastDelta.iPos, 3);
    EXPECT_EQ(dlg.lastDelta.iDelta, 1);
    EXPECT_EQ(ctrl.GetPos32(), 4);
    EXPECT_EQ(WindowText(buddy), "4");
    // The first 4 is the scroll code SB_THUMBPOSITION and the second is the new position. It is
    // searched for, because the log also holds the "udn-deltapos" entry.
    EXPECT_NE(std::find(dlg.log.begin(), dlg.log.end(), "vscroll 4 4"), dlg.log.end());
    dlg.refuseDelta = 1;
    // The parent's nonzero answer leaves the position at 4.
    ctrl.Step(1);
    EXPECT_EQ(ctrl.GetPos32(), 4);
    dlg.refuseDelta = 0;
    // The buddy's text is the position; a typed number is read back, clamped to the range.
    SetWindowTextW(buddy, L"8");
    EXPECT_EQ(ctrl.GetPos32(), 8);
    SetWindowTextW(buddy, L"50");
    EXPECT_EQ(ctrl.GetPos32(), 10);
    // At the upper end of the range, without UDS_WRAP, the step changes nothing.
    ctrl.Step(1);
    EXPECT_EQ(ctrl.GetPos32(), 10);
    ctrl.Detach();
}

TEST_F(ControlsTest, SliderReportsUserMovesToItsParent)
{
    HWND sl = Item(IDC_SLIDER);
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Attach(sl));
    slider.SetRange(0, 10);
    // Setting range and position from the program sends the parent nothing, so the list is still
    // empty before the key.
    slider.SetPos(5);
    EXPECT_EQ(slider.GetPos(), 5);
    EXPECT_TRUE(dlg.scrolls.empty());
    // The key press moves 5 to 6 and reports TB_LINEDOWN; its release ends the move with
    // TB_ENDTRACK.
    SendMessageW(sl, WM_KEYDOWN, VK_RIGHT, 0);
    SendMessageW(sl, WM_KEYUP, VK_RIGHT, 0);
    ASSERT_EQ(dlg.scrolls.size(), 2u);
    EXPECT_EQ(dlg.scrolls[0], std::make_pair(TB_LINEDOWN, 6)); // the new position is there already
    EXPECT_EQ(dlg.scrolls[1].first, TB_ENDTRACK);
    dlg.scrolls.clear();
    // An action on the widget itself must be translated too: one page back is TB_PAGEUP, and it
    // comes without a TB_ENDTRACK.
    WidgetOf<QSlider>(IDC_SLIDER)->triggerAction(QAbstractSlider::SliderPageStepSub);
    ASSERT_EQ(dlg.scrolls.size(), 1u);
    EXPECT_EQ(dlg.scrolls[0].first, TB_PAGEUP);
    slider.Detach();
}

TEST_F(ControlsTest, ListBoxSortsAndFinds)
{
    CListBox list;
    ASSERT_TRUE(list.Attach(Item(IDC_LIST)));
    // The order of adding is not the order kept: LBS_SORT makes it Apple, fig, pear, and the
    // indexes below count on that.
    list.AddString("pear");
    list.AddString("Apple");
    list.AddString("fig");
    CStringA t;
    list.GetText(0, t);
    EXPECT_EQ(std::string(t.GetString()), "Apple");
    list.GetText(2, t);
    EXPECT_EQ(std::string(t.GetString()), "pear");
    // The whole string must match, but case does not matter.
    EXPECT_EQ(list.FindStringExact(-1, "FIG"), 1);
    // Adding items selects none.
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
    list.SetCurSel(2);
    EXPECT_EQ(list.GetCurSel(), 2);
    list.SetItemData(2, 5);
    EXPECT_EQ(list.GetItemData(2), 5u);
    // The index is checked before the buffer is used: 7 is out of range, so the null pointer does
    // no harm.
    EXPECT_EQ(list.GetText(7, nullptr), LB_ERR);
    // The result is the number of items left, as with the combo.
    EXPECT_EQ(list.DeleteString(0), 2);
    EXPECT_EQ(list.GetCount(), 2);
    list.Detach();
}

TEST_F(ControlsTest, StaticTextReadsItsMnemonicAsWin32Does)
{
    struct Case {
        const char* name;
        const wchar_t* text;
        DWORD style;
        // The text on the widget once the ampersands have been read; the window text keeps them.
        const char* shown;
        const char* mnemonic; // the key that moves the focus on, empty for none
    };
    // One ampersand marks the next letter and vanishes, two make a literal one, and one at the end
    // shows nothing. In "Salt && &Pepper" the first two give the visible sign and the third marks
    // the P. With SS_NOPREFIX the text is left as it is.
    const Case cases[] = {
        {"mnemonic", L"&Select window:", 0, "Select window:", "Alt+S"},
        {"double ampersand", L"Fish && Chips", 0, "Fish & Chips", ""},
        {"both", L"Salt && &Pepper", 0, "Salt & Pepper", "Alt+P"},
        {"lone ampersand at the end", L"Select&", 0, "Select", ""},
        {"no prefix", L"&Select && go", SS_NOPREFIX, "&Select && go", ""},
    };
    // Counts up from 3001, clear of the panel's own ids.
    int id = 3000;
    for (const Case& c : cases) {
        // Adds the case's name to a failure inside the loop, where the line alone would not tell
        // which text it was.
        SCOPED_TRACE(c.name);
        CStatic label;
        ASSERT_TRUE(label.Create(c.text, WS_CHILD | WS_VISIBLE | SS_LEFT | c.style, RECT{10, 150, 200, 170}, &dlg, ++id));
        auto* widget = qobject_cast<QLabel*>(ZorvEmbeddedWidgetOf(label.m_hWnd));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->text().toStdString(), c.shown);
        // A property that was never set also reads as an empty string, so the cases without a
        // mnemonic accept either.
        EXPECT_EQ(widget->property("zorvMnemonic").toString().toStdString(), c.mnemonic);
        // The window keeps its text as given; a new text is read the same way.
        EXPECT_EQ(unicode::Utf8ToWide(WindowText(label.m_hWnd)), std::wstring(c.text));
        // Setting the raw text a second time must give the same result as creation did, so the
        // reading happens on each change of text and not just once.
        label.SetWindowText(c.text);
        EXPECT_EQ(widget->text().toStdString(), c.shown);
        label.DestroyWindow();
    }
}

TEST_F(ControlsTest, StaticMnemonicIsUnderlinedAndAltMovesTheFocusToTheNextControl)
{
    // Two labels with the same letters, one with a mnemonic, so that a comparison of their
    // pictures isolates the underline.
    CStatic marked;
    CStatic plain;
    ASSERT_TRUE(marked.Create(L"&Select", WS_CHILD | WS_VISIBLE | SS_LEFT, RECT{10, 150, 110, 170}, &dlg, 3001));
    // Created right after the marked label, which makes it the next control in order and so the
    // target of Alt+S. The plain label must therefore come later.
    CEdit next;
    ASSERT_TRUE(next.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, RECT{120, 150, 200, 170}, &dlg, 3002));
    ASSERT_TRUE(plain.Create(L"Select", WS_CHILD | WS_VISIBLE | SS_LEFT, RECT{10, 175, 110, 195}, &dlg, 3003));
    QWidget* markedWidget = ZorvEmbeddedWidgetOf(marked.m_hWnd);
    QWidget* plainWidget = ZorvEmbeddedWidgetOf(plain.m_hWnd);
    ASSERT_TRUE(markedWidget && plainWidget);
    // Size and font have to agree, or the letters themselves would differ and the pixel comparison
    // would mean nothing.
    ASSERT_EQ(markedWidget->size(), plainWidget->size());
    ASSERT_EQ(markedWidget->font(), plainWidget->font());

    // The same letters; the only pixels that differ are the line under the S, below the baseline.
    const QImage a = markedWidget->grab().toImage();
    const QImage b = plainWidget->grab().toImage();
    ASSERT_EQ(a.size(), b.size());
    const QFontMetrics metrics(markedWidget->font());
    // The width of the S plus one pixel of tolerance gives the right-hand limit for the underline.
    const int underS = metrics.horizontalAdvance(QLatin1Char('S')) + 1;
    // The ascent counted from the top of the contents gives the line on which the letters stand.
    // The check below allows one pixel above it for rounding.
    const int baseline = markedWidget->contentsRect().top() + metrics.ascent();
    int differing = 0;
    int outside = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y)) continue;
            ++differing;
            // Counts the differences that cannot belong to the underline: right of the S, or above
            // the baseline.
            if (x > underS || y < baseline - 1) ++outside;
        }
    // Some pixels must differ, or two identical pictures would pass the check for strays.
    EXPECT_GT(differing, 3);
    EXPECT_EQ(outside, 0);

    // Alt+S in the dialog: the focus goes to the control after the label.
    CZorvHostWidget host(dlg.m_hWnd);
    host.show();
    host.activateWindow();
    QApplication::setActiveWindow(&host);
    QCoreApplication::processEvents();
    // Keyboard focus needs an active window, which some platform plugins do not provide; the rest
    // of the test would then say nothing about mnemonics.
    if (QApplication::activeWindow() != &host)
        GTEST_SKIP() << "the platform activates no window";
    ::SetFocus(Item(IDC_BUTTON));
    QCoreApplication::processEvents();
    // Qt may have no focus widget when our focus lies on a control; the key then goes to the host.
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &host;
    QTest::keyClick(focus, Qt::Key_S, Qt::AltModifier);
    QCoreApplication::processEvents();
    // The focus is compared as a window handle. It started on the button, so it must have been
    // moved by the key.
    EXPECT_EQ(::GetFocus(), next.m_hWnd);
    marked.DestroyWindow();
    next.DestroyWindow();
    plain.DestroyWindow();
}

TEST_F(ControlsTest, OwnerDrawnStaticPaintsOnItsWindowThroughTheParent)
{
    // The override is reached by way of the parent: WM_DRAWITEM goes to the dialog, which passes
    // it back to the control that sent it.
    struct COwnerStatic : CStatic {
        int draws = 0;
        void DrawItem(LPDRAWITEMSTRUCT dis) override
        {
            ++draws;
            HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
            FillRect(dis->hDC, &dis->rcItem, b);
            DeleteObject(b);
        }
    } figure;
    ASSERT_TRUE(figure.Create(L"", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, RECT{0, 0, 40, 30}, &dlg, 3000));
    EXPECT_EQ(ZorvEmbeddedWidgetOf(figure.m_hWnd), nullptr); // painted through GDI, not a widget
    // UpdateWindow paints before it returns, so the count can be checked at once. One update must
    // give one drawing.
    UpdateWindow(figure.m_hWnd);
    EXPECT_EQ(figure.draws, 1);
    figure.DestroyWindow();
}

TEST_F(ControlsTest, OwnerDrawnButtonIsDrawnByItsOwnerAndClicksLikeAnyButton)
{
    struct CColorButton : CButton {
        // One entry for each drawing, so the size counts the paints and the last entry is the
        // state now on the screen.
        std::vector<UINT> states;
        void DrawItem(LPDRAWITEMSTRUCT dis) override
        {
            states.push_back(dis->itemState);
            EXPECT_EQ(dis->CtlType, static_cast<UINT>(ODT_BUTTON));
            HBRUSH b = CreateSolidBrush(RGB(0, 128, 0));
            FillRect(dis->hDC, &dis->rcItem, b);
            DeleteObject(b);
        }
    } swatch;
    // Takes the id of the panel's push button on purpose: the dialog's map then logs this button's
    // click through the same handler.
    ASSERT_TRUE(swatch.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{0, 0, 20, 20}, &dlg, IDC_BUTTON));
    EXPECT_EQ(ZorvEmbeddedWidgetOf(swatch.m_hWnd), nullptr);
    UpdateWindow(swatch.m_hWnd);
    ASSERT_EQ(swatch.states.size(), 1u);
    // The middle of the 20 by 20 button, read from the window's own surface, as there is no widget
    // to grab.
    EXPECT_EQ(ZorvWindowSurface(swatch.m_hWnd)->pixelColor(10, 10), QColor(0, 128, 0));
    // The press has to make the button invalid, or the update would draw nothing and the last
    // state would lack ODS_SELECTED.
    SendMessageW(swatch.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    UpdateWindow(swatch.m_hWnd);
    EXPECT_TRUE(swatch.states.back() & ODS_SELECTED);
    dlg.log.clear();
    // The release lies inside the button, so it counts as a click. It must also give up the mouse
    // capture that the press took.
    SendMessageW(swatch.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"bn-clicked"}));
    swatch.DestroyWindow();
}

// A row of owner-drawn swatches inside a group box that comes after them in the template (so it
// lies over them), as colour pickers have it: the user's clicks on the dialog's Qt window reach
// the swatches through the group box, and a double click is one click and one double click.
class CSwatchDlg : public CDialog {
public:
    enum : UINT { IDD = 601, IDC_FIRST = 2101, IDC_SECOND = 2102, IDC_GROUP = 2103 };
    CSwatchDlg() : CDialog(IDD) {}
    std::vector<std::pair<UINT, UINT>> commands; // (id, notification)

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Recorded before the base class handles it, so commands without a map entry are kept as
        // well. The low word is the control's id and the high word its notification code.
        commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }
};

TEST_F(ControlsTest, OwnerDrawnButtonsUnderAGroupBoxTakeClicksAndDoubleClicksFromQt)
{
    ZorvDialogTemplate t;
    t.style = WS_POPUP | WS_VISIBLE;
    t.cx = 120;
    t.cy = 60;
    t.items = {
        Item::Control("", CSwatchDlg::IDC_FIRST, "BUTTON", BS_OWNERDRAW | BS_FLAT | WS_TABSTOP, 10, 20, 15, 15),
        Item::Control("", CSwatchDlg::IDC_SECOND, "BUTTON", BS_OWNERDRAW | BS_FLAT | WS_TABSTOP, 30, 20, 15, 15),
        Item::GroupBox("Standard", CSwatchDlg::IDC_GROUP, 4, 8, 100, 34),
    };
    // Registered beside the panel's template; the fixture's TearDown removes both.
    zorvres::RegisterDialog(CSwatchDlg::IDD, t);
    CSwatchDlg swatches;
    ASSERT_TRUE(swatches.Create(CSwatchDlg::IDD, nullptr));
    QWidget* host = swatches.HostWidget();
    ASSERT_NE(host, nullptr);
    // The user's mouse reaches the dialog's Qt window, which hands it to the widget under it.
    QWindow* window = host->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    // Window rectangles are in screen coordinates, while QTest wants a point inside the Qt window,
    // so the middle of the control is mapped back.
    auto centre = [&](UINT id) {
        RECT r{};
        ::GetWindowRect(::GetDlgItem(swatches.m_hWnd, static_cast<int>(id)), &r);
        return host->window()->mapFromGlobal(QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    };
    // The group box is no target of its own.
    RECT group{};
    ::GetWindowRect(::GetDlgItem(swatches.m_hWnd, CSwatchDlg::IDC_GROUP), &group);
    // WM_NCHITTEST carries a screen position. Two pixels inside the corner the box answers
    // HTTRANSPARENT, which passes the mouse on to what lies beneath it.
    EXPECT_EQ(::SendMessageW(::GetDlgItem(swatches.m_hWnd, CSwatchDlg::IDC_GROUP), WM_NCHITTEST, 0,
                  MAKELPARAM(group.left + 2, group.top + 2)),
        HTTRANSPARENT);
    using Log = std::vector<std::pair<UINT, UINT>>;
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(CSwatchDlg::IDC_FIRST));
    // The pump is drained before the commands are read, so that work still waiting there has been
    // done.
    CZorvQtPump::Install().Drain();
    EXPECT_EQ(swatches.commands, (Log{{CSwatchDlg::IDC_FIRST, BN_CLICKED}}));
    EXPECT_EQ(GetCapture(), nullptr);
    swatches.commands.clear();
    // The second button is used, so its two entries cannot be confused with the single click
    // before. The second press must give BN_DOUBLECLICKED and not another BN_CLICKED.
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, centre(CSwatchDlg::IDC_SECOND));
    CZorvQtPump::Install().Drain();
    EXPECT_EQ(swatches.commands, (Log{{CSwatchDlg::IDC_SECOND, BN_CLICKED}, {CSwatchDlg::IDC_SECOND, BN_DOUBLECLICKED}}));
    EXPECT_EQ(GetCapture(), nullptr);
    // After the last release the button must not stay drawn as pressed.
    EXPECT_FALSE(::SendMessageW(::GetDlgItem(swatches.m_hWnd, CSwatchDlg::IDC_SECOND), BM_GETSTATE, 0, 0) & BST_PUSHED);
    // The same double click as Win32 delivers it (no second press): one click, one double click.
    swatches.commands.clear();
    HWND first = ::GetDlgItem(swatches.m_hWnd, CSwatchDlg::IDC_FIRST);
    // A release carries no MK_LBUTTON, since the button is no longer held at that moment.
    for (UINT m : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
        ::SendMessageW(first, m, m == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(swatches.commands, (Log{{CSwatchDlg::IDC_FIRST, BN_CLICKED}, {CSwatchDlg::IDC_FIRST, BN_DOUBLECLICKED}}));
    // A push button has no double clicks: its second press is another click.
    CButton push;
    ASSERT_TRUE(push.Create(L"Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, RECT{0, 0, 40, 20}, &swatches, 2104));
    swatches.commands.clear();
    // The same four messages as above, so the difference in the result comes from the button's
    // style alone.
    for (UINT m : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
        ::SendMessageW(push.m_hWnd, m, m == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(swatches.commands, (Log{{2104u, BN_CLICKED}, {2104u, BN_CLICKED}}));
    push.DestroyWindow();
    swatches.DestroyWindow();
}

// A parent that destroys the control that is notifying it.
class CDestroyingDlg : public CDialog {
public:
    // Uses the panel's template with a map of its own, so the same ids lead to handlers that
    // destroy the sender.
    CDestroyingDlg() : CDialog(IDD_PANEL) {}
    int updates = 0;
    int changes = 0;

protected:
    // EN_UPDATE comes before EN_CHANGE for the same edit. After this handler the control is gone,
    // and the code that sent the notification must not touch it again or go on to the second one.
    afx_msg void OnUpdate()
    {
        ++updates;
        ::DestroyWindow(::GetDlgItem(m_hWnd, IDC_EDIT));
    }
    afx_msg void OnChange() { ++changes; }
    afx_msg void OnButton() { ::DestroyWindow(::GetDlgItem(m_hWnd, IDC_BUTTON)); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDestroyingDlg, CDialog)
    ON_EN_UPDATE(IDC_EDIT, &CDestroyingDlg::OnUpdate)
    ON_EN_CHANGE(IDC_EDIT, &CDestroyingDlg::OnChange)
    ON_BN_CLICKED(IDC_BUTTON, &CDestroyingDlg::OnButton)
END_MESSAGE_MAP()

TEST_F(ControlsTest, ParentMayDestroyTheControlThatNotifiesIt)
{
    CDestroyingDlg other;
    ASSERT_TRUE(other.Create(IDD_PANEL, nullptr));
    // A QPointer turns null when its widget is deleted, so it can still be asked after the control
    // is gone.
    QPointer<QLineEdit> edit = qobject_cast<QLineEdit*>(ZorvEmbeddedWidgetOf(::GetDlgItem(other.m_hWnd, IDC_EDIT)));
    QPointer<QPushButton> button = qobject_cast<QPushButton*>(ZorvEmbeddedWidgetOf(::GetDlgItem(other.m_hWnd, IDC_BUTTON)));
    ASSERT_TRUE(edit && button);
    edit->insert("a"); // the user types: EN_UPDATE destroys the edit, EN_CHANGE is not sent
    EXPECT_EQ(other.updates, 1);
    EXPECT_EQ(other.changes, 0);
    // The window disappears at once, even though the widget is still inside its own insert call.
    EXPECT_EQ(::GetDlgItem(other.m_hWnd, IDC_EDIT), nullptr);
    button->click(); // the user clicks: BN_CLICKED destroys the button inside its own click
    EXPECT_EQ(::GetDlgItem(other.m_hWnd, IDC_BUTTON), nullptr);
    // A widget in the middle of its own signal cannot be deleted on the spot. The deferred
    // deletions are carried out here by hand, as the test runs no event loop that would do it, and
    // the pointers are checked afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(edit.isNull());
    EXPECT_TRUE(button.isNull());
    other.DestroyWindow();
}

TEST_F(ControlsTest, ControlsNeedNoDialog)
{
    // The parent is a plain window, attached to a CWnd just to serve as the controls' parent.
    // Their state and text must work without a dialog's message handling.
    HWND top = DlgTestPlainWindow(nullptr, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
    CWnd parent;
    parent.Attach(top);
    CButton b;
    ASSERT_TRUE(b.Create("Go", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, RECT{5, 5, 60, 25}, &parent, 10));
    // BS_AUTOCHECKBOX toggles by itself, with no handler in the parent.
    b.Click();
    EXPECT_EQ(b.GetCheck(), BST_CHECKED);
    CEdit e;
    ASSERT_TRUE(e.Create(WS_CHILD | WS_VISIBLE, RECT{5, 30, 60, 50}, &parent, 11));
    e.SetWindowText("x");
    CStringA text;
    e.GetWindowText(text);
    EXPECT_EQ(std::string(text.GetString()), "x");
    b.DestroyWindow();
    e.DestroyWindow();
    // Lets go of the borrowed handle before the object ends.
    parent.Detach();
}

} // namespace

namespace {

// Globals, because a window procedure is a plain function and has no object to keep its data in.
// The test fills in the brush and the former procedure and reads back the control.
HBRUSH g_ctlColorBrush = nullptr;
HWND g_ctlColorControl = nullptr;
WNDPROC g_plainProc = nullptr;

LRESULT CALLBACK CtlColorParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The brush is returned as the message's result and stays the test's property. lParam names
    // the control that asks, which is kept so the test can check who it was.
    if (message == WM_CTLCOLORBTN) {
        g_ctlColorControl = reinterpret_cast<HWND>(lParam);
        return reinterpret_cast<LRESULT>(g_ctlColorBrush);
    }
    // Everything else goes to the procedure that was there before, so the window otherwise behaves
    // as usual.
    return CallWindowProcW(g_plainProc, hwnd, message, wParam, lParam);
}

} // namespace

TEST_F(ControlsTest, OwnerDrawnButtonTakesItsBackgroundFromTheParentsCtlColorBrush)
{
    HWND parent = DlgTestPlainWindow(nullptr, WS_VISIBLE, 0, 0, 100, 60);
    // SetWindowLongPtrW returns the procedure it replaces, which CtlColorParentProc needs for the
    // messages it does not answer.
    g_plainProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CtlColorParentProc)));
    g_ctlColorBrush = CreateSolidBrush(RGB(200, 30, 40));
    CButton swatch; // draws nothing itself
    ASSERT_TRUE(swatch.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{0, 0, 20, 20}, CWnd::FromHandle(parent), 77));
    // Painting is what makes the button ask its parent for the brush.
    UpdateWindow(swatch.m_hWnd);
    EXPECT_EQ(g_ctlColorControl, swatch.m_hWnd);
    // The button draws nothing, so this colour can come only from the parent's brush.
    EXPECT_EQ(ZorvWindowSurface(swatch.m_hWnd)->pixelColor(10, 10), QColor(200, 30, 40));
    swatch.DestroyWindow();
    DestroyWindow(parent);
    // Deleted after both windows, since the parent's procedure could hand the brush out for as
    // long as they exist.
    DeleteObject(g_ctlColorBrush);
    g_ctlColorBrush = nullptr;
}
