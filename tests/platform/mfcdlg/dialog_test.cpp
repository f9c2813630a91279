// Dialogs from templates: modal runs under scripted input, data exchange and its refusals,
// the dialog manager's keys, modeless child dialogs and the conversion of dialog units.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "dlgtestenv.h"
#include "gdi/zorvwindowdc.h"
#include "mfcui/cbutton.h"
#include "mfcui/cdialog.h"
#include "mfcui/cdialogex.h"
#include "mfcui/cedit.h"
#include "mfcui/zorvmodal.h"
#include "win/zorvinput.h"
#include "win/unicodeconv.h"
#include "win/zorvinputscript.h"
#include "winhost/zorvembeddedwidget.h"
#include "winhost/zorvhostwidget.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Registers four dialog templates before each test and runs small dialog classes on them, either
// modally under a queue of scripted steps or modelessly with direct calls. Scripted steps are
// queued before DoModal, which returns only when the dialog ends, so whatever exists only during
// the run is sampled inside a step, mostly into locals that are checked afterwards. The members of
// a dialog class are its starting values and also receive the results, so a test sets them before
// the window is created and reads them after the exchange. The fixture clears windows and
// templates around each test.
enum : UINT {
    IDD_VALUES = 500,
    IDD_DOUBLE = 501,
    IDD_PAGE = 502,
    IDD_NOBUTTONS = 503,
    IDC_INT = 1001,
    IDC_DOUBLE = 1002,
    IDC_NAME = 1003,
    IDC_CHECK = 1004,
    IDC_RADIO_A = 1005,
    IDC_RADIO_B = 1006,
    IDC_RADIO_C = 1007,
    IDC_RADIO_X = 1008,
    IDC_RADIO_Y = 1009,
    IDC_PUSH = 1010,
    IDC_LABEL = 1011,
};

using Item = ZorvDialogItem;

void RegisterTemplates()
{
    ZorvDialogTemplate values;
    values.caption = "Values";
    values.cx = 200;
    values.cy = 150;
    // The order of the items matters: it gives the Tab order, and WS_GROUP splits the radio
    // buttons into A-B-C and X-Y. WS_GROUP on "Push" closes the second group. IDC_INT comes first,
    // so it has the focus when the dialog opens, and tests that type at once depend on that.
    values.items = {
        Item::EditText(IDC_INT, 10, 10, 60, 12),
        Item::EditText(IDC_DOUBLE, 10, 26, 60, 12),
        Item::EditText(IDC_NAME, 10, 42, 60, 12),
        Item::AutoCheckBox("Check", IDC_CHECK, 10, 58, 60, 10),
        Item::AutoRadioButton("A", IDC_RADIO_A, 10, 72, 30, 10, WS_GROUP | WS_TABSTOP),
        Item::AutoRadioButton("B", IDC_RADIO_B, 10, 84, 30, 10),
        Item::AutoRadioButton("C", IDC_RADIO_C, 10, 96, 30, 10),
        Item::AutoRadioButton("X", IDC_RADIO_X, 80, 72, 30, 10, WS_GROUP | WS_TABSTOP),
        Item::AutoRadioButton("Y", IDC_RADIO_Y, 80, 84, 30, 10),
        Item::PushButton("Push", IDC_PUSH, 80, 100, 40, 14, WS_GROUP),
        Item::DefPushButton("OK", IDOK, 140, 110, 50, 14),
        Item::PushButton("Cancel", IDCANCEL, 140, 128, 50, 14),
    };
    zorvres::RegisterDialog(IDD_VALUES, values);

    ZorvDialogTemplate dbl;
    dbl.caption = "Scale";
    dbl.cx = 120;
    dbl.cy = 60;
    dbl.items = {
        Item::EditText(IDC_DOUBLE, 10, 10, 60, 12),
        Item::DefPushButton("OK", IDOK, 10, 40, 40, 14),
        Item::PushButton("Cancel", IDCANCEL, 60, 40, 40, 14),
    };
    zorvres::RegisterDialog(IDD_DOUBLE, dbl);

    // A value popup without buttons: Enter and Esc still end it.
    ZorvDialogTemplate bare;
    bare.style = WS_POPUP;
    bare.cx = 85;
    bare.cy = 13;
    // Neither id is one that CValuesDlg exchanges, so a test opening this template with that class
    // has to clear m_exchangeInt first.
    bare.items = {
        Item::CText("ValueName:", 8116, 3, 2, 53, 8),
        Item::EditText(8115, 58, 0, 27, 12),
    };
    zorvres::RegisterDialog(IDD_NOBUTTONS, bare);

    ZorvDialogTemplate page;
    page.style = WS_CHILD | WS_VISIBLE | DS_CONTROL;
    page.x = 10;
    page.y = 20;
    page.cx = 187;
    page.cy = 90;
    page.items = {
        Item::LText("Label", IDC_LABEL, 7, 7, 50, 8),
        Item::EditText(IDC_NAME, 7, 70, 173, 13),
        Item::PushButton("Push", IDC_PUSH, 120, 7, 60, 14),
    };
    zorvres::RegisterDialog(IDD_PAGE, page);
}

// Serves several templates with one class: DoDataExchange looks at which controls exist and skips
// the fields a smaller template lacks. m_log keeps the order of the events the tests ask about.
class CValuesDlg : public CDialog {
public:
    explicit CValuesDlg(UINT id = IDD_VALUES) : CDialog(id) {}
    int m_int = 0;
    double m_double = 1.5;
    CStringA m_name = "abc";
    int m_check = 0;
    // Zero-based position of the checked button in its group, not a control id: 1 stands for B. -1
    // means that none is checked.
    int m_radio = 1;
    int m_radio2 = 0;
    // The integer field has no check for a missing control, unlike the others, so this switch has
    // to be cleared before a template without IDC_INT is opened. The first exchange already runs
    // during initialisation, when a later change would be too late.
    bool m_exchangeInt = true;
    std::vector<std::string> m_log;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        if (m_exchangeInt) {
            DDX_Text(dx, IDC_INT, m_int);
            // Stands directly after the transfer of the same field, because in MFC a failed check
            // sends the focus back to the control exchanged last. With these bounds 101 and -1 are
            // refused.
            DDV_MinMaxInt(dx, m_int, 0, 100);
        }
        if (GetDlgItem(IDC_DOUBLE))
            DDX_Text(dx, IDC_DOUBLE, m_double);
        // The check box stands for the full IDD_VALUES template. IDD_PAGE also has an IDC_NAME
        // edit but no check box, so its name field is left out of the exchange.
        if (GetDlgItem(IDC_CHECK)) {
            DDX_Text(dx, IDC_NAME, m_name);
            DDX_Check(dx, IDC_CHECK, m_check);
            // Each call gets the first button of a group, and the exchange covers the buttons up
            // to the next WS_GROUP. Passing IDC_RADIO_B here would shift the index.
            DDX_Radio(dx, IDC_RADIO_A, m_radio);
            DDX_Radio(dx, IDC_RADIO_X, m_radio2);
        }
    }
    BOOL OnInitDialog() override
    {
        // Logged before the base class loads the controls, so a notification caused by loading
        // would come after "init" in the log and could be counted.
        m_log.push_back("init");
        return CDialog::OnInitDialog();
    }
    afx_msg void OnNameChange() { m_log.push_back("name-change"); }
    afx_msg void OnPush() { m_log.push_back("push"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CValuesDlg, CDialog)
    ON_EN_CHANGE(IDC_NAME, &CValuesDlg::OnNameChange)
    ON_BN_CLICKED(IDC_PUSH, &CValuesDlg::OnPush)
END_MESSAGE_MAP()

class CDoubleDlg : public CDialog {
public:
    CDoubleDlg() : CDialog(IDD_DOUBLE) {}
    double m_value = 1.0;

protected:
    // There is no range check here, so a refusal in a test with this dialog comes from reading the
    // number alone.
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, IDC_DOUBLE, m_value); }
};

// A pane-like dialog: Enter and Esc are swallowed before the dialog manager sees them.
class CSwallowDlg : public CValuesDlg {
public:
    BOOL PreTranslateMessage(MSG* msg) override
    {
        // Returning TRUE ends the handling of the message, so the dialog manager gets no chance to
        // turn the key into IDOK or IDCANCEL. Other messages, including the rest of the keyboard
        // input, take the base class's path.
        if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN))
            return TRUE;
        return CValuesDlg::PreTranslateMessage(msg);
    }
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DlgTestApp();
        ZorvResetWindowState();
        zorvres::ClearDialogs();
        RegisterTemplates();
    }
    // Runs even when a fatal assertion has left the test early, so windows and templates of a
    // broken test do not reach the next one.
    void TearDown() override
    {
        ZorvResetWindowState();
        zorvres::ClearDialogs();
    }

    // A key typed into whatever has the focus.
    static void Type(CZorvInputScript& script, const std::string& text)
    {
        for (char c : text) {
            // Virtual key codes of letters are their upper-case characters and those of digits are
            // the digits themselves: 'x' becomes 'X' and '4' stays '4'. The full stop needs its
            // own code. Other punctuation would need a mapping too, since '-' is 0x2D, the code of
            // VK_INSERT.
            int vk = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c == '.' ? VK_OEM_PERIOD : c;
            script.Key(nullptr, vk, static_cast<char32_t>(c));
        }
    }
};

TEST_F(DialogTest, TypingAndEnterEndsWithOkAndTheExchangedValue)
{
    CValuesDlg dlg;
    CZorvInputScript script;
    Type(script, "4");
    script.Key(nullptr, VK_RETURN);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_int, 4);
    EXPECT_EQ(dlg.m_double, 1.5);
    EXPECT_EQ(std::string(dlg.m_name.GetString()), "abc");
    EXPECT_EQ(dlg.m_log.front(), "init");
    // The values written at initialisation notify nobody.
    EXPECT_EQ(std::count(dlg.m_log.begin(), dlg.m_log.end(), "name-change"), 0);
    EXPECT_FALSE(IsWindow(dlg.m_hWnd));
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(DialogTest, NonNumberIsRefusedAndTheDialogStaysOpenUntilCorrected)
{
    CDoubleDlg dlg;
    CZorvModalScript boxes;
    boxes.AnswerBox(IDOK);
    CZorvInputScript script;
    Type(script, "x1");
    script.Key(nullptr, VK_RETURN);
    HWND focusAfterRefusal = nullptr;
    std::string textAfterRefusal;
    // Steps are played in the order they were queued, so this one samples the dialog after the
    // refused Enter and before the second typing changes the field.
    script.Do([&] {
        focusAfterRefusal = GetFocus();
        CStringW t;
        if (CWnd* e = dlg.GetDlgItem(IDC_DOUBLE))
            e->GetWindowText(t);
        textAfterRefusal = unicode::WideToUtf8(t.GetString());
    });
    // This has to replace the refused text. Appended to it, the field would read "x12.5", which
    // would be refused again with a second box.
    Type(script, "2.5");
    script.Key(nullptr, VK_RETURN);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_value, 2.5);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Please enter a number.");
    EXPECT_TRUE(boxes.Unanswered().empty());
    // The focus went back to the field, whose text was then replaced by the typing.
    EXPECT_NE(focusAfterRefusal, nullptr);
    EXPECT_EQ(textAfterRefusal, "x1");
}

TEST_F(DialogTest, QtKeysTypedIntoTheWidgetReachTheDialogManager)
{
    // What a user at the screen does: keys go to the focused Qt widget; the ones it does not
    // want (Enter) travel up to the dialog's host and from there into our queue.
    CValuesDlg dlg;
    CZorvInputScript script;
    script.Do([&] {
        QWidget* edit = ZorvEmbeddedWidgetOf(GetDlgItem(dlg.m_hWnd, IDC_INT));
        // A failed assertion here leaves only the lambda, not the test. Enter would then never be
        // sent, and DoModal would end with CZorvInputExhausted, as the script holds nothing more.
        ASSERT_NE(edit, nullptr);
        QKeyEvent seven(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7");
        QCoreApplication::sendEvent(edit, &seven);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QCoreApplication::sendEvent(edit, &enter);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_int, 7);
}

TEST_F(DialogTest, RefusalTextsAndRangesForEachKind)
{
    struct Case {
        const char* text;
        bool ok;
        const char* message;
    };
    // Surrounding blanks and a plus sign are accepted. "99999999999" does not fit a 32-bit int, so
    // it counts as no integer and gets the first message rather than the range message; "101" is
    // read as a number first and then fails the range check.
    const Case cases[] = {
        {"12", true, ""},
        {"  7 ", true, ""},
        {"+3", true, ""},
        {"", false, "Please enter an integer."},
        {"4x", false, "Please enter an integer."},
        {"1.5", false, "Please enter an integer."},
        {"99999999999", false, "Please enter an integer."},
        {"101", false, "Please enter an integer between 0 and 100."},
        {"-1", false, "Please enter an integer between 0 and 100."},
    };
    for (const Case& c : cases) {
        // Each case has its own modeless dialog and its own box script, so UpdateData can be
        // called directly without a loop and the box count starts from zero.
        CValuesDlg dlg;
        ASSERT_TRUE(dlg.CreateIndirect(*zorvres::FindDialog(IDD_VALUES), nullptr)) << c.text;
        SetWindowTextW(GetDlgItem(dlg.m_hWnd, IDC_INT), unicode::Utf8ToWide(c.text).c_str());
        CZorvModalScript boxes;
        boxes.AnswerBox(IDOK);
        EXPECT_EQ(dlg.UpdateData(TRUE), c.ok ? TRUE : FALSE) << c.text;
        if (c.ok) {
            EXPECT_TRUE(boxes.Boxes().empty()) << c.text;
        } else {
            ASSERT_EQ(boxes.Boxes().size(), 1u) << c.text;
            EXPECT_EQ(boxes.Boxes()[0].text, c.message) << c.text;
            EXPECT_EQ(GetFocus(), GetDlgItem(dlg.m_hWnd, IDC_INT)) << c.text;
        }
        dlg.DestroyWindow();
    }
}

TEST_F(DialogTest, DoublesReadAndWrittenInTheFrameworkForm)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // The decimal separator is the point, so "1,5" is refused. "nan" and "inf" are refused
    // although C's strtod would read them, and "1e999" because it exceeds the largest double,
    // about 1.8e308. The value in a refused row is not compared.
    const Case cases[] = {
        {"2.5", true, 2.5},
        {" -0.125 ", true, -0.125},
        {"1e3", true, 1000.0},
        {".5", true, 0.5},
        {"", false, 0},
        {"1,5", false, 0},
        {"nan", false, 0},
        {"inf", false, 0},
        {"1e999", false, 0},
    };
    for (const Case& c : cases) {
        CDoubleDlg dlg;
        ASSERT_TRUE(dlg.CreateIndirect(*zorvres::FindDialog(IDD_DOUBLE), nullptr));
        SetWindowTextW(GetDlgItem(dlg.m_hWnd, IDC_DOUBLE), unicode::Utf8ToWide(c.text).c_str());
        CZorvModalScript boxes;
        boxes.AnswerBox(IDOK);
        EXPECT_EQ(dlg.UpdateData(TRUE), c.ok ? TRUE : FALSE) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(dlg.m_value, c.value) << c.text;
        }
        dlg.DestroyWindow();
    }
    // The default form has 15 significant digits: 1/3 gives fifteen threes, and 0.1 stays "0.1",
    // where 17 digits would show 0.10000000000000001. The second argument lowers the number of
    // digits, as for a float.
    EXPECT_EQ(ZorvFormatDouble(0.1), "0.1");
    EXPECT_EQ(ZorvFormatDouble(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(ZorvFormatDouble(1e20), "1e+20");
    EXPECT_EQ(ZorvFormatDouble(2.5f, 6), "2.5");
}

TEST_F(DialogTest, EscapeCancelsWithoutExchange)
{
    CValuesDlg dlg;
    // The typed 42 is a valid number within the range, so an exchange on Escape would have stored
    // it. That 9 survives shows that none ran.
    dlg.m_int = 9;
    CZorvInputScript script;
    Type(script, "42");
    script.Key(nullptr, VK_ESCAPE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_int, 9);
}

TEST_F(DialogTest, DialogWithoutButtonsEndsWithEnterAndEscape)
{
    {
        CValuesDlg dlg(IDD_NOBUTTONS);
        dlg.m_exchangeInt = false;
        CZorvInputScript script;
        script.Key(nullptr, VK_RETURN);
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    {
        CValuesDlg dlg(IDD_NOBUTTONS);
        dlg.m_exchangeInt = false;
        CZorvInputScript script;
        script.Key(nullptr, VK_ESCAPE);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}

TEST_F(DialogTest, RadioGroupsAndCheckBoxesExchange)
{
    CValuesDlg dlg;
    // Index 1 is B in the first group and Y in the second, which gives the expected states 0, 1, 0
    // for A to C, 0, 1 for X and Y, and 0 for the check box.
    dlg.m_radio = 1;
    dlg.m_radio2 = 1;
    dlg.m_check = 0;
    std::vector<int> loaded;
    CZorvInputScript script;
    script.Do([&] {
        for (int id : {IDC_RADIO_A, IDC_RADIO_B, IDC_RADIO_C, IDC_RADIO_X, IDC_RADIO_Y, IDC_CHECK})
            loaded.push_back(static_cast<int>(SendMessageW(GetDlgItem(dlg.m_hWnd, id), BM_GETCHECK, 0, 0)));
        HWND c = GetDlgItem(dlg.m_hWnd, IDC_RADIO_C);
        ZorvInjectMouse(c, WM_LBUTTONDOWN, 2, 2);
        ZorvInjectMouse(c, WM_LBUTTONUP, 2, 2);
        HWND check = GetDlgItem(dlg.m_hWnd, IDC_CHECK);
        ZorvInjectMouse(check, WM_LBUTTONDOWN, 2, 2);
        ZorvInjectMouse(check, WM_LBUTTONUP, 2, 2);
    });
    // IDOK with a zero high word is the same command that a click on the OK button sends, since
    // BN_CLICKED is 0. Posting it lets the modal loop take it from the queue instead of ending the
    // dialog inside the step.
    script.Do([&] { PostMessageW(dlg.m_hWnd, WM_COMMAND, IDOK, 0); });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(loaded, (std::vector<int>{0, 1, 0, 0, 1, 0}));
    EXPECT_EQ(dlg.m_radio, 2);
    EXPECT_EQ(dlg.m_radio2, 1); // the other group is untouched
    EXPECT_EQ(dlg.m_check, 1);
}

TEST_F(DialogTest, RadioExchangeWithNoneChecked)
{
    CValuesDlg dlg;
    dlg.m_radio = -1;
    ASSERT_TRUE(dlg.CreateIndirect(*zorvres::FindDialog(IDD_VALUES), nullptr));
    for (int id : {IDC_RADIO_A, IDC_RADIO_B, IDC_RADIO_C})
        EXPECT_EQ(SendMessageW(GetDlgItem(dlg.m_hWnd, id), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // 5 is not a position in this group, so reading back -1 proves that the exchange wrote the
    // member and did not just leave it alone.
    dlg.m_radio = 5;
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_radio, -1);
    dlg.CheckRadioButton(IDC_RADIO_A, IDC_RADIO_C, IDC_RADIO_A);
    EXPECT_EQ(dlg.GetCheckedRadioButton(IDC_RADIO_A, IDC_RADIO_C), static_cast<int>(IDC_RADIO_A));
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_radio, 0);
}

TEST_F(DialogTest, TabMovesFocusAndEnterOnAPushButtonPressesIt)
{
    CValuesDlg dlg;
    std::vector<int> focusIds;
    CZorvInputScript script;
    script.Do([&] { focusIds.push_back(GetDlgCtrlID(GetFocus())); });
    script.Key(nullptr, VK_TAB);
    script.Do([&] { focusIds.push_back(GetDlgCtrlID(GetFocus())); });
    script.KeyWith(nullptr, {VK_SHIFT}, VK_TAB);
    script.Do([&] {
        focusIds.push_back(GetDlgCtrlID(GetFocus()));
        // With the focus on a push button, Enter presses that button and not the default OK. The
        // dialog therefore stays open, and the step after the key has to end it.
        SetFocus(GetDlgItem(dlg.m_hWnd, IDC_PUSH));
    });
    script.Key(nullptr, VK_RETURN);
    script.Do([&] { PostMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(focusIds, (std::vector<int>{IDC_INT, IDC_DOUBLE, IDC_INT}));
    EXPECT_EQ(std::count(dlg.m_log.begin(), dlg.m_log.end(), "push"), 1);
}

TEST_F(DialogTest, PreTranslateMessageSeesKeysBeforeTheDialogManager)
{
    CSwallowDlg dlg;
    CZorvInputScript script;
    script.Key(nullptr, VK_RETURN);
    script.Key(nullptr, VK_ESCAPE);
    // 7 differs from both IDOK and IDCANCEL, so a key that slipped past PreTranslateMessage would
    // show up as a different result.
    script.Do([&] { dlg.EndDialog(7); });
    EXPECT_EQ(dlg.DoModal(), 7);
}

TEST_F(DialogTest, ExhaustedScriptEndsTheModalRunCleanly)
{
    HWND owner = DlgTestPlainWindow(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    CWnd ownerWnd;
    ownerWnd.Attach(owner);
    CValuesDlg dlg;
    dlg.m_pParentWnd = &ownerWnd;
    // The script stays empty, so the first wait for input throws out of the modal loop. The checks
    // below cover what has to be undone on that path as well: the dialog's window, the disabled
    // owner and the host widget.
    CZorvInputScript script;
    EXPECT_THROW(dlg.DoModal(), CZorvInputExhausted);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(dlg.HostWidget(), nullptr);
    // The CWnd only borrows the handle. It gives it back before going out of scope, because in MFC
    // the destructor of a CWnd that is still attached destroys the window.
    ownerWnd.Detach();
}

TEST_F(DialogTest, ModalDialogDisablesItsOwnerAndDropsInputForIt)
{
    HWND owner = DlgTestPlainWindow(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    CWnd ownerWnd;
    ownerWnd.Attach(owner);
    CValuesDlg dlg;
    dlg.m_pParentWnd = &ownerWnd;
    // Starts as true so that the check after the run also fails if the step was never played.
    bool ownerEnabledDuring = true;
    CZorvInputScript script;
    script.Do([&] {
        ownerEnabledDuring = IsWindowEnabled(owner) != FALSE;
        EXPECT_EQ(GetWindow(dlg.m_hWnd, GW_OWNER), owner);
        ZorvInjectMouse(owner, WM_LBUTTONDOWN, 5, 5);
    });
    script.Key(nullptr, VK_ESCAPE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(ownerEnabledDuring);
    EXPECT_TRUE(IsWindowEnabled(owner));
    ownerWnd.Detach();
}

TEST_F(DialogTest, TopLevelDialogHasAHostPresentingItsControls)
{
    CValuesDlg dlg;
    // Used after the run only as an address to compare, because the dialog has given up its host
    // by then. Visibility is therefore read inside the step, while the widget is known to exist.
    QWidget* hostDuring = nullptr;
    QWidget* editParent = nullptr;
    bool hostVisible = false;
    CZorvInputScript script;
    script.Do([&] {
        hostDuring = dlg.HostWidget();
        hostVisible = hostDuring && hostDuring->isVisible();
        QWidget* edit = ZorvEmbeddedWidgetOf(GetDlgItem(dlg.m_hWnd, IDC_INT));
        editParent = edit ? edit->parentWidget() : nullptr;
    });
    script.Key(nullptr, VK_ESCAPE);
    dlg.DoModal();
    ASSERT_NE(hostDuring, nullptr);
    EXPECT_TRUE(hostVisible);
    EXPECT_EQ(editParent, hostDuring);
    EXPECT_EQ(dlg.HostWidget(), nullptr);
}

TEST_F(DialogTest, ModelessChildDialogFromItsTemplateWithConvertedRectangles)
{
    HWND parent = DlgTestPlainWindow(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400);
    CWnd parentWnd;
    parentWnd.Attach(parent);
    // The parent's host has to exist for the controls to have a widget to sit in: a child dialog
    // gets no host of its own, and its controls become direct children of this one.
    CZorvHostWidget host(parent);
    CValuesDlg page(IDD_PAGE);
    page.m_exchangeInt = false;
    ASSERT_TRUE(page.Create(IDD_PAGE, &parentWnd));
    EXPECT_EQ(GetParent(page.m_hWnd), parent);
    EXPECT_TRUE(GetWindowLongPtrW(page.m_hWnd, GWL_STYLE) & WS_CHILD);
    EXPECT_TRUE(IsWindowVisible(page.m_hWnd));
    EXPECT_EQ(page.HostWidget(), nullptr);
    // Dialog units: 6 x 13 base units, x * 6 / 4 and y * 13 / 8, each rounded.
    RECT rc;
    GetClientRect(page.m_hWnd, &rc);
    EXPECT_EQ(rc.right, 281);  // 187 * 1.5 = 280.5
    EXPECT_EQ(rc.bottom, 146); // 90 * 1.625 = 146.25
    POINT o{0, 0};
    ClientToScreen(page.m_hWnd, &o);
    POINT p{0, 0};
    ClientToScreen(parent, &p);
    EXPECT_EQ(o.x - p.x, 15); // 10 * 1.5
    EXPECT_EQ(o.y - p.y, 33); // 20 * 1.625 = 32.5
    struct Case {
        int id;
        QRect rect; // in the parent's host: the page's origin plus the control's converted rectangle
    };
    // Position and size are rounded separately, not the two edges. The edit starts at 7 * 1.5 =
    // 10.5, so 11, and its width is 173 * 1.5 = 259.5, so 260. Subtracting rounded edges would
    // give 270 - 11 = 259.
    const Case cases[] = {
        {IDC_LABEL, QRect(15 + 11, 33 + 11, 75, 13)},   // 7,7,50,8
        {IDC_NAME, QRect(15 + 11, 33 + 114, 260, 21)},  // 7,70,173,13: 10.5, 113.75, 259.5, 21.125
        {IDC_PUSH, QRect(15 + 180, 33 + 11, 90, 23)},   // 120,7,60,14: 180, 11.375, 90, 22.75
    };
    for (const Case& c : cases) {
        QWidget* w = ZorvEmbeddedWidgetOf(GetDlgItem(page.m_hWnd, c.id));
        ASSERT_NE(w, nullptr) << c.id;
        EXPECT_EQ(w->parentWidget(), &host) << c.id;
        EXPECT_EQ(w->geometry(), c.rect) << c.id;
    }
    // Enter in a modeless dialog goes through the same dialog manager (here: OnOK hides it).
    page.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(IsWindowVisible(page.m_hWnd));
    // Ending a modeless dialog hides it but leaves the window in place, so it is destroyed
    // explicitly, while its parent is still attached.
    page.DestroyWindow();
    parentWnd.Detach();
}

// A borderless picture popup that a click on its picture ends, as Enter and Esc do.
class CPictureDlg : public CDialog {
public:
    // There is no template id: the template is handed over with InitModalIndirect, which has to
    // happen before DoModal.
    CPictureDlg() : CDialog(0) {}

protected:
    afx_msg void OnPicture() { OnOK(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPictureDlg, CDialog)
    ON_STN_CLICKED(1020, &CPictureDlg::OnPicture)
END_MESSAGE_MAP()

TEST_F(DialogTest, PicturePopupEndsWithAClickOnItsPicture)
{
    ZorvDialogTemplate t;
    t.style = WS_POPUP | DS_CENTER;
    t.cx = 374;
    t.cy = 238;
    // SS_NOTIFY is what makes a static control report clicks. Without it STN_CLICKED would not be
    // sent and OnPicture would not run. The id has to match the one in the message map.
    t.items = {Item::Control("#326", 1020, "STATIC", SS_BITMAP | SS_NOTIFY, 0, 0, 374, 238)};
    for (int how = 0; how < 3; ++how) {
        CPictureDlg dlg;
        dlg.InitModalIndirect(t);
        CZorvInputScript script;
        if (how == 0) {
            script.Do([&] {
                HWND picture = GetDlgItem(dlg.m_hWnd, 1020);
                ZorvInjectMouse(picture, WM_LBUTTONDOWN, 10, 10);
                ZorvInjectMouse(picture, WM_LBUTTONUP, 10, 10);
            });
        } else {
            script.Key(nullptr, how == 1 ? VK_RETURN : VK_ESCAPE);
        }
        EXPECT_EQ(dlg.DoModal(), how == 2 ? IDCANCEL : IDOK) << how;
    }
}

TEST_F(DialogTest, ArrowKeysMoveAndCheckWithinARadioGroup)
{
    CValuesDlg dlg;
    // Starting from A, Down goes to B, Up returns to A, and the second Up wraps to C, so index 2
    // comes back. The keys stay within the group, which is why X, index 0 of the other one,
    // remains checked.
    dlg.m_radio = 0;
    std::vector<int> focus;
    CZorvInputScript script;
    script.Do([&] { SetFocus(GetDlgItem(dlg.m_hWnd, IDC_RADIO_A)); });
    script.Key(nullptr, VK_DOWN);
    script.Do([&] { focus.push_back(GetDlgCtrlID(GetFocus())); });
    script.Key(nullptr, VK_UP);
    script.Key(nullptr, VK_UP); // wraps round to the last of the group
    script.Do([&] {
        focus.push_back(GetDlgCtrlID(GetFocus()));
        PostMessageW(dlg.m_hWnd, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(focus, (std::vector<int>{IDC_RADIO_B, IDC_RADIO_C}));
    EXPECT_EQ(dlg.m_radio, 2);
    EXPECT_EQ(dlg.m_radio2, 0);
}

TEST_F(DialogTest, MessageBoxesOfADialogGoThroughTheModalSeam)
{
    CDoubleDlg dlg;
    CZorvModalScript boxes;
    boxes.AnswerBox(IDYES);
    int answer = 0;
    CZorvInputScript script;
    script.Do([&] {
        answer = dlg.MessageBox("Exit now?", "Quenlo", MB_YESNO);
        // Answering the box does not end the dialog itself. Without this call the script would run
        // out and DoModal would throw.
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(answer, IDYES);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Exit now?");
    EXPECT_EQ(boxes.Boxes()[0].type, static_cast<UINT>(MB_YESNO));
}

TEST_F(DialogTest, DialogUnitConversion)
{
    struct Case {
        int a, b, c, expected;
    };
    // Halves are rounded away from zero: 1 * 6 / 4 = 1.5 gives 2 and -1.5 gives -2, while 146.25
    // gives 146. A zero divisor yields -1, and so does a result outside int, such as 0x40000000 *
    // 4 = 4294967296.
    const Case cases[] = {
        {187, 6, 4, 281}, {90, 13, 8, 146}, {1, 6, 4, 2}, {-1, 6, 4, -2}, {3, 13, 8, 5}, {5, 5, 0, -1},
        {0x40000000, 4, 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZorvMulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
    SIZE base = ZorvDialogBaseUnits("MS Shell Dlg", 8);
    EXPECT_EQ(base.cx, 6);
    EXPECT_EQ(base.cy, 13);
    // Here the four edges are converted, not a position and a size: 7 * 1.5 = 10.5 gives 11, 180 *
    // 1.5 = 270 and 72 * 1.625 = 117. The resulting width is 259, one less than converting 173
    // units directly.
    RECT r = ZorvMapDialogRect(RECT{7, 7, 180, 72}, base);
    EXPECT_EQ(r.left, 11);
    EXPECT_EQ(r.top, 11);
    EXPECT_EQ(r.right, 270);
    EXPECT_EQ(r.bottom, 117);
}

TEST_F(DialogTest, MissingTemplateOrUnknownControlClassFailsClearly)
{
    CDialog missing(9999);
    // -1 tells a dialog that could not be created from one that was ended with a button's id.
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_FALSE(missing.Create(9999, nullptr));

    ZorvDialogTemplate t;
    t.cx = 50;
    t.cy = 50;
    // An item of an unknown class is left out and the rest is still built, so code that uses such
    // a dialog has to expect a null GetDlgItem.
    t.items = {Item::Control("", 1, "NoSuchClass", 0, 0, 0, 10, 10), Item::EditText(2, 0, 20, 20, 10)};
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
    EXPECT_EQ(dlg.GetDlgItem(1), nullptr);
    EXPECT_NE(dlg.GetDlgItem(2), nullptr);
}

TEST_F(DialogTest, DialogExPaintsItsBackgroundColour)
{
    CDialogEx dlg(IDD_DOUBLE);
    EXPECT_FALSE(dlg.HasBackgroundColor());
    dlg.SetBackgroundColor(RGB(10, 20, 30));
    EXPECT_TRUE(dlg.HasBackgroundColor());
    ASSERT_TRUE(dlg.CreateIndirect(*zorvres::FindDialog(IDD_DOUBLE), nullptr));
    // Shown and updated first, so that the background has been painted before the surface is read.
    dlg.ShowWindow(SW_SHOW);
    dlg.UpdateWindow();
    QImage* surface = ZorvWindowSurface(dlg.m_hWnd);
    ASSERT_NE(surface, nullptr);
    // The pixel near the lower right corner lies clear of the controls, which end at 100 by 54
    // units in a dialog of 120 by 60.
    EXPECT_EQ(surface->pixelColor(surface->width() - 2, surface->height() - 2), QColor(10, 20, 30));
}

// A control class that takes its own notification before the dialog sees it.
class CSelfClickingButton : public CButton {
public:
    int clicks = 0;

protected:
    afx_msg void OnClicked() { ++clicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSelfClickingButton, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, &CSelfClickingButton::OnClicked)
END_MESSAGE_MAP()

TEST_F(DialogTest, ReflectedNotificationGoesToTheControlInstead)
{
    CValuesDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(*zorvres::FindDialog(IDD_VALUES), nullptr));
    CSelfClickingButton push;
    // Ties the existing button to the object, whose message map then gets the reflected click. The
    // entry handles it, so it does not go on to CValuesDlg::OnPush.
    ASSERT_TRUE(push.SubclassWindow(GetDlgItem(dlg.m_hWnd, IDC_PUSH)));
    push.Click();
    EXPECT_EQ(push.clicks, 1);
    EXPECT_EQ(std::count(dlg.m_log.begin(), dlg.m_log.end(), "push"), 0);
    // Once released, the same window notifies the dialog again. The second click proves that the
    // first was held back by the reflection and not by a missing handler.
    push.UnsubclassWindow();
    SendMessageW(GetDlgItem(dlg.m_hWnd, IDC_PUSH), BM_CLICK, 0, 0);
    EXPECT_EQ(std::count(dlg.m_log.begin(), dlg.m_log.end(), "push"), 1);
}

} // namespace

// Unattended (nobody is there to answer), every modal request ends at once and says on standard
// error what it asked: a dialog made from a template is cancelled without its modal loop (an
// empty input script would end a loop with an exception) and writes its caption and texts.
TEST_F(DialogTest, UnattendedRunsAnswerEveryModalRequestOnStandardError)
{
    // The handlers are shared beyond this test, so the previous ones are kept and put back below,
    // before the output is checked.
    ZorvModalHandlers previous = CZorvModal::AnswerBoxesOnStandardError();
    CZorvInputScript script;
    testing::internal::CaptureStderr();
    CValuesDlg dlg;
    dlg.m_name = "two\r\nlines";
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Initialisation still runs although the loop does not, which is how the fields come to hold
    // the values that are written out.
    EXPECT_EQ(dlg.m_log, std::vector<std::string>{"init"});
    // In a Yes/No box the second button is No, so the expected answer is also the default button.
    EXPECT_EQ(CZorvModal::MessageBox("Replace it?", "Save", MB_YESNO | MB_DEFBUTTON2), IDNO);
    ZorvFileDialogRequest request;
    request.title = "Open";
    std::string path;
    EXPECT_FALSE(CZorvModal::FileDialog(request, path));
    COLORREF colour = 0;
    EXPECT_FALSE(CZorvModal::ColorDialog(RGB(1, 2, 3), colour));
    std::string text = "proposal";
    EXPECT_FALSE(CZorvModal::TextInput("Memo", "Title:", text));
    EXPECT_EQ(CZorvModal::PopupMenu(nullptr, POINT{0, 0}), 0u);
    const std::string err = testing::internal::GetCapturedStderr();
    CZorvModal::SetHandlers(std::move(previous));
    // The line holds the caption and then the edit texts in template order: 0, 1.5 and the name.
    // The CR LF inside the name comes out as a single line feed.
    EXPECT_NE(err.find("[Values] 0 1.5 two\nlines\n"), std::string::npos) << err;
    EXPECT_NE(err.find("[Save] Replace it?"), std::string::npos) << err;
    EXPECT_NE(err.find("file dialog: Open"), std::string::npos) << err;
    EXPECT_NE(err.find("colour dialog"), std::string::npos) << err;
    EXPECT_NE(err.find("text input: Memo: Title:"), std::string::npos) << err;
    EXPECT_NE(err.find("popup menu"), std::string::npos) << err;
}
