// The dialog manager's keys as a user presses them on the screen: Qt key events on the widget
// that has the focus, played from Qt's loop while the dialog's modal loop runs. Tab and
// Shift+Tab go round the controls that take the focus with Tab, in the dialog's order (into a
// group of radio buttons, to the one that is checked), whatever kind of control has the focus;
// Alt and a marked letter press the button whose text marks it (a check box or radio button is
// checked so), or move the focus to the control after a label that marks it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include "dlgtestenv.h"
#include "mfcui/cdialog.h"
#include "mfcui/zorvdialogtemplate.h"
#include "support/dialogwatch.h"
#include "win/zorvinput.h"
#include "winhost/zorvembeddedwidget.h"
#include "winhost/zorvqtpump.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

enum : UINT {
    IDD_KEYS_TEST = 520,
    IDC_KEYS_LABEL = 1101,
    IDC_KEYS_NAME,
    IDC_KEYS_BOLD,
    IDC_KEYS_LEFT,
    IDC_KEYS_RIGHT,
    IDC_KEYS_APPLY,
    IDC_KEYS_LIST,
};

void RegisterKeysTemplate()
{
    using Item = ZorvDialogItem;
    ZorvDialogTemplate t;
    t.caption = "Keys";
    t.cx = 220;
    t.cy = 130;
    t.items = {
        Item::LText("&Name:", IDC_KEYS_LABEL, 7, 9, 30, 8),
        Item::EditText(IDC_KEYS_NAME, 40, 7, 80, 12),
        Item::AutoCheckBox("&Bold", IDC_KEYS_BOLD, 7, 25, 60, 10),
        Item::AutoRadioButton("&Left", IDC_KEYS_LEFT, 7, 40, 40, 10, WS_GROUP | WS_TABSTOP),
        Item::AutoRadioButton("&Right", IDC_KEYS_RIGHT, 50, 40, 40, 10),
        Item::ListBox(IDC_KEYS_LIST, 7, 55, 100, 40, WS_GROUP | WS_TABSTOP),
        Item::PushButton("&Apply", IDC_KEYS_APPLY, 120, 55, 50, 14),
        Item::DefPushButton("OK", IDOK, 110, 108, 50, 14),
        Item::PushButton("Cancel", IDCANCEL, 165, 108, 50, 14),
    };
    zorvres::RegisterDialog(IDD_KEYS_TEST, std::move(t));
}

class CKeysTestDlg : public CDialog {
public:
    CKeysTestDlg() : CDialog(IDD_KEYS_TEST) {}
    int m_applied = 0;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        CheckRadioButton(IDC_KEYS_LEFT, IDC_KEYS_RIGHT, IDC_KEYS_RIGHT);
        return TRUE;
    }
    afx_msg void OnApply() { ++m_applied; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CKeysTestDlg, CDialog)
    ON_BN_CLICKED(IDC_KEYS_APPLY, &CKeysTestDlg::OnApply)
END_MESSAGE_MAP()

class DialogKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DlgTestApp();
        ZorvResetWindowState();
        zorvres::ClearDialogs();
        RegisterKeysTemplate();
        // The modal loop waits in Qt's loop, where the steps are played.
        m_waiter = ZorvSetQueueWaiter(nullptr);
        CZorvQtPump::Install();
    }
    void TearDown() override
    {
        ZorvSetQueueWaiter(m_waiter);
        ZorvResetWindowState();
        zorvres::ClearDialogs();
    }

    void Do(std::function<void()> step) { m_steps.push_back(std::move(step)); }
    // A key pressed where the focus is: on the Qt widget that has it.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Do([key, modifiers] {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClick(focus, key, modifiers);
        });
    }
    void WaitFor(std::function<bool()> ready, std::string what)
    {
        zorvtest::WaitStep(m_steps, std::move(ready), std::move(what));
    }
    // The control of `dlg` with the focus: its id, our focus window's and Qt's focus widget's
    // alike (0 when they differ).
    static int FocusId(const CDialog& dlg)
    {
        HWND focus = ::GetFocus();
        if (!focus || !::IsChild(dlg.m_hWnd, focus)) return -1;
        QWidget* widget = ZorvEmbeddedWidgetOf(focus);
        if (widget && QApplication::focusWidget() != widget && !widget->isAncestorOf(QApplication::focusWidget()))
            return 0;
        return ::GetDlgCtrlID(focus);
    }
    // Runs `dlg` modally while the steps are played, each once our queue is empty; the dialog is
    // cancelled when they are over.
    INT_PTR Run(CDialog& dlg)
    {
        QTimer tick;
        tick.setInterval(0);
        QElapsedTimer clock;
        clock.start();
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (ZorvQueueHasMessages() && clock.elapsed() < 10000) return;
            if (m_steps.empty() || clock.elapsed() > 10000) {
                EXPECT_LT(clock.elapsed(), 10000) << "the steps took too long";
                m_steps.clear();
                if (dlg.m_hWnd) dlg.EndDialog(IDABORT);
                return;
            }
            std::function<void()> step = std::move(m_steps.front());
            m_steps.pop_front();
            step();
        });
        tick.start();
        return dlg.DoModal();
    }

    std::deque<std::function<void()>> m_steps;
    CZorvQueueWaiter* m_waiter = nullptr;
};

// Tab from each kind of control (edit, check box, radio button, list, push buttons) to the next
// control that takes the focus with Tab, round to the first; Shift+Tab back the same way. The
// group of radio buttons is entered at its checked button, the one that does not take the focus
// with Tab.
TEST_F(DialogKeysTest, TabAndShiftTabGoRoundTheTabStopsInTheDialogsOrder)
{
    CKeysTestDlg dlg;
    std::vector<int> forward, backward;
    WaitFor([&] { return FocusId(dlg) == IDC_KEYS_NAME; }, "the dialog to open with the focus in its first control");
    Do([&] { forward.push_back(FocusId(dlg)); });
    for (int i = 0; i < 7; ++i) {
        Press(Qt::Key_Tab);
        Do([&] { forward.push_back(FocusId(dlg)); });
    }
    for (int i = 0; i < 7; ++i) {
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        Do([&] { backward.push_back(FocusId(dlg)); });
    }
    EXPECT_EQ(Run(dlg), IDABORT);
    const std::vector<int> order = {IDC_KEYS_NAME, IDC_KEYS_BOLD, IDC_KEYS_RIGHT, IDC_KEYS_LIST, IDC_KEYS_APPLY, IDOK,
        IDCANCEL, IDC_KEYS_NAME};
    EXPECT_EQ(forward, order);
    EXPECT_EQ(backward, std::vector<int>(order.rbegin() + 1, order.rend()));
    EXPECT_EQ(dlg.m_applied, 0) << "Tab presses nothing";
}

// Alt and the marked letter of each control, pressed with the focus on "Cancel" (which marks
// none): the control takes the focus and does what a click does; a label's letter moves the
// focus to the control after it; a letter nothing marks does nothing.
TEST_F(DialogKeysTest, AltAndAMarkedLetterPressTheControlOrFocusTheOneAfterItsLabel)
{
    struct Case {
        const char* name;
        Qt::Key letter;
        int focus;   // the control with the focus afterwards
        bool bold;   // "Bold" checked afterwards
        bool left;   // "Left" checked afterwards (else "Right")
        int applied; // "Apply" pressed so often in all
    };
    const Case cases[] = {
        {"Alt+A presses \"&Apply\"", Qt::Key_A, IDC_KEYS_APPLY, false, false, 1},
        {"Alt+B checks \"&Bold\"", Qt::Key_B, IDC_KEYS_BOLD, true, false, 1},
        {"Alt+L checks \"&Left\"", Qt::Key_L, IDC_KEYS_LEFT, true, true, 1},
        {"Alt+N goes to the edit after \"&Name:\"", Qt::Key_N, IDC_KEYS_NAME, true, true, 1},
        {"Alt+R checks \"&Right\"", Qt::Key_R, IDC_KEYS_RIGHT, true, false, 1},
        {"Alt+B again clears \"&Bold\"", Qt::Key_B, IDC_KEYS_BOLD, false, false, 1},
        {"Alt+A again", Qt::Key_A, IDC_KEYS_APPLY, false, false, 2},
        {"Alt+X marks nothing", Qt::Key_X, IDCANCEL, false, false, 2},
    };
    CKeysTestDlg dlg;
    const auto checked = [&dlg](UINT id) { return dlg.IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; };
    for (const Case& c : cases) {
        Do([&] { ::SetFocus(::GetDlgItem(dlg.m_hWnd, IDCANCEL)); });
        Press(c.letter, Qt::AltModifier);
        WaitFor([&] { return FocusId(dlg) == c.focus && dlg.m_applied == c.applied; }, c.name);
        Do([&] {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(FocusId(dlg), c.focus);
            EXPECT_EQ(checked(IDC_KEYS_BOLD), c.bold);
            EXPECT_EQ(checked(IDC_KEYS_LEFT), c.left);
            EXPECT_EQ(checked(IDC_KEYS_RIGHT), !c.left);
            EXPECT_EQ(dlg.m_applied, c.applied);
        });
    }
    EXPECT_EQ(Run(dlg), IDABORT) << "no letter ends the dialog";
}

} // namespace
