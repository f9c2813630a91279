// Keys in Quenlo's dialogs as a user presses them (Qt key events on the widget that has the
// focus), each dialog opened through its command: Esc closes it as Cancel, Enter presses its
// default button (the template manager keeps both from closing it), and the frame's shortcuts
// pressed in it (Ctrl+F4, Ctrl+N, Ctrl+O, Ctrl+S, Ctrl+Z) leave the frame as it was: the same document
// windows open, the same one active. The system's own dialogs (file, colour, the windows list,
// toolbar customisation) run for real here.
#include "quenloapptest.h"

#include "app/ifcbrowserview.h"
#include "app/mainframe.h"
#include "app/res/resource.h"
#include "refusedvalue.h"

#include "support/dialogwatch.h"
#include "support/qtuserinput.h"
#include "support/stepplayer.h"

#include "mfcui/afxres.h"
#include "mfcui/cmdichildwnd.h"
#include "mfcui/cmfctoolbarscustomizedialog.h"
#include "winhost/zorvembeddedwidget.h"
#include "winhost/zorvhostwidget.h"
#include "winhost/zorvqtpump.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using quenlotest::QuenloAppTest;
using zorvtest::CaptionOf;
using zorvtest::DialogWatch;

namespace {

struct FrameState {
    std::size_t windows = 0;
    CMDIChildWnd* active = nullptr;
    bool operator==(const FrameState&) const = default;
};

// The Qt widget a key typed now reaches: the focus widget of the window in front (a modal one
// first), else that window.
QWidget* KeyTarget(QWidget* window)
{
    QWidget* focus = window->focusWidget();
    return focus && focus->isVisible() && focus->isEnabled() ? focus : window;
}

class QuenloDialogKeysTest : public QuenloAppTest {
protected:
    void SetUp() override
    {
        QuenloAppTest::SetUp();
        if (!quenlotest::HasDisplay()) GTEST_SKIP() << "no X display";
        ASSERT_TRUE(Start());
        if (QMainWindow* window = Frame()->QtWindow()) {
            window->resize(1200, 800);
            window->show();
        }
        m_watch = std::make_unique<DialogWatch>();
        // Two document windows more (a memo needs a view).
        const std::size_t windows = Frame()->Children().size();
        for (int i = 0; i < 2; ++i) Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_NEW, 0), 0);
        Play();
        ASSERT_EQ(Frame()->Children().size(), windows + 2);
    }
    void TearDown() override
    {
        m_watch.reset();
        QuenloAppTest::TearDown();
    }

    FrameState State() const { return {Frame()->Children().size(), Frame()->MDIGetActive()}; }
    // Ends what a failed step left open.
    void GiveUp() { zorvtest::EndWhatWaits(m_watch.get()); }

    void Do(std::function<void()> step) { m_player.Do(std::move(step)); }
    void WaitFor(std::function<bool()> ready, std::string what) { m_player.WaitFor(std::move(ready), std::move(what)); }
    // A command chosen from the menu bar with the mouse, from Qt's loop (its dialog runs a loop
    // of its own while the next steps are played).
    void Menu(UINT id)
    {
        Do([this, id] {
            QTimer::singleShot(0, Frame()->QtWindow(), [this, id] {
                EXPECT_TRUE(zorvtest::ChooseMenuCommand(Frame()->QtWindow(), id)) << id;
            });
        });
    }
    // Plays the steps from Qt's loop, each once the messages of the one before are taken.
    void Play() { m_player.Play(); }

    // A key where the focus is: in the innermost dialog made from a template (the widget of
    // its focus window, or its own window), else in the modal Qt window in front.
    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Do([this, key, modifiers] {
            QWidget* target = nullptr;
            if (CDialog* dlg = m_watch->Top()) {
                HWND focus = ::GetFocus();
                ASSERT_TRUE(focus == dlg->m_hWnd || ::IsChild(dlg->m_hWnd, focus)) << "the focus is in the dialog";
                target = ZorvEmbeddedWidgetOf(focus);
                if (!target) target = dlg->HostWidget();
            } else if (QWidget* modal = QApplication::activeModalWidget()) {
                target = KeyTarget(modal);
            } else if (CMFCToolBarsCustomizeDialog* customize = CMFCToolBarsCustomizeDialog::GetOpen()) {
                target = KeyTarget(customize->QtDialog());
            }
            ASSERT_NE(target, nullptr);
            QTest::keyClick(target, key, modifiers);
        });
    }

    // One dialog: how the user opens it, whether it is in front, and how Esc and Enter end it.
    struct DialogCase {
        const char* name;
        std::function<void()> open;
        std::function<bool()> shown;
        bool escCloses = true;
        bool enterCloses = true;
        std::function<void()> close = nullptr; // when a key left it open
    };

    std::vector<DialogCase> AllDialogs();

    void TryKeys(const DialogCase& c)
    {
        SCOPED_TRACE(c.name);
        FrameState before;
        Do([&] { before = State(); });
        c.open();
        WaitFor(c.shown, c.name);
        for (Qt::Key key : {Qt::Key_F4, Qt::Key_N, Qt::Key_O, Qt::Key_S, Qt::Key_Z}) {
            PressKey(key, Qt::ControlModifier);
            Do([&, key] {
                EXPECT_TRUE(c.shown()) << "Ctrl+" << QKeySequence(key).toString().toStdString() << " leaves it open";
                EXPECT_TRUE(State() == before) << "Ctrl+" << QKeySequence(key).toString().toStdString()
                                               << " leaves the frame as it was";
            });
        }
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            const bool closes = key == Qt::Key_Return ? c.enterCloses : c.escCloses;
            const char* name = key == Qt::Key_Return ? "Enter" : "Esc";
            if (key == Qt::Key_Escape) {
                c.open();
                WaitFor(c.shown, c.name);
            }
            PressKey(key);
            if (closes) {
                WaitFor([&] { return !c.shown(); }, std::string(name) + " to close it");
            } else {
                Do([&, name] { EXPECT_TRUE(c.shown()) << name << " leaves it open"; });
                c.close();
                WaitFor([&] { return !c.shown(); }, "its Cancel");
            }
            Play();
        }
        EXPECT_EQ(Frame()->Children().size(), before.windows);
    }
    // The innermost template dialog, when it has this caption.
    std::function<bool()> Dialog(const wchar_t* caption)
    {
        return [this, caption] { return m_watch->Top() && CaptionOf(m_watch->Top()->m_hWnd) == caption; };
    }
    // The modal Qt window in front, when it is one of `kind`.
    template <typename Kind>
    static std::function<bool()> QtModal()
    {
        return [] { return qobject_cast<Kind*>(QApplication::activeModalWidget()) != nullptr; };
    }
    // A click on a button of the innermost template dialog.
    std::function<void()> ClickButton(UINT id)
    {
        return [this, id] {
            Do([this, id] {
                CDialog* dlg = m_watch->Top();
                ASSERT_NE(dlg, nullptr);
                QWidget* button = ZorvEmbeddedWidgetOf(::GetDlgItem(dlg->m_hWnd, static_cast<int>(id)));
                ASSERT_NE(button, nullptr);
                QTest::mouseClick(button, Qt::LeftButton);
            });
        };
    }

    void OpenErrorBox()
    {
        quenlotest::RefuseAValue(m_player, [this] { return Frame(); });
    }
    // The text of the Error box's messages.
    std::string ErrorMessages()
    {
        CDialog* dlg = m_watch->Top();
        if (!dlg) return "(no dialog)";
        wchar_t text[512] = {};
        ::GetWindowTextW(::GetDlgItem(dlg->m_hWnd, IDC_ERROR_EDIT), text, 511);
        return CStringA(CStringW(text)).GetString();
    }

    std::unique_ptr<DialogWatch> m_watch;
    zorvtest::StepPlayer m_player{[this] { GiveUp(); }};
};

// The dialogs the program makes from its templates, and the Qt windows it shows modally.
std::vector<QuenloDialogKeysTest::DialogCase> QuenloDialogKeysTest::AllDialogs()
{
    // The view's background colour (its popup's command): the system's colour dialog.
    const auto background = [this] {
        Do([this] {
            CView* view = Frame()->GetActiveView();
            ASSERT_NE(view, nullptr);
            QTimer::singleShot(0, Frame()->QtWindow(), [view] {
                view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_BACKGROUND_CHANGE, 0), 0);
            });
        });
    };
    const auto customize = [] { return CMFCToolBarsCustomizeDialog::GetOpen() != nullptr; };
    const std::vector<DialogCase> cases = {
        {"the about box", [this] { Menu(ID_APP_ABOUT); }, Dialog(L"About Quenlo")},
        {"a new memo", [this] { Menu(ID_MEMO_ADD); }, Dialog(L"Memo 추가")},
        // No menu item offers the template manager while a view is active; the view's command
        // opens it all the same. Esc and Enter do not close it: only its buttons and its X do.
        // A value the template refuses, typed into the grid: its Enter and Esc close it (the
        // focus starts on OK).
        {"the Error box of a refused value", [this] { OpenErrorBox(); }, Dialog(L"Error")},
        {"the template manager",
         [this] {
             Do([this] {
                 CView* view = Frame()->GetActiveView();
                 ASSERT_NE(view, nullptr);
                 QTimer::singleShot(0, Frame()->QtWindow(), [view] {
                     view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TEMPLATE_MANAGER, 0), 0);
                 });
             });
         },
         Dialog(L"Template Manager"), false, false, ClickButton(IDCANCEL)},
        // Enter with no file named opens nothing: the chooser stays. (The chooser is the modal
        // window itself, or lies in the frame of the framework's file dialog.)
        {"the file dialog of File > Open", [this] { Menu(ID_FILE_OPEN); },
         [] {
             QWidget* modal = QApplication::activeModalWidget();
             auto* chooser = qobject_cast<QFileDialog*>(modal);
             if (!chooser && modal) chooser = modal->findChild<QFileDialog*>();
             return chooser && chooser->isVisible();
         },
         true, false, [this] { PressKey(Qt::Key_Escape); }},
        {"the colour dialog of the view's background", background, QtModal<QColorDialog>()},
        {"the windows list", [this] { Menu(ID_WINDOW_MANAGER); },
         [] {
             QWidget* modal = QApplication::activeModalWidget();
             return modal && modal->objectName() == "ZorvWindowsDialog";
         }},
        // Offered by the popup of the toolbars' item.
        {"toolbar customisation",
         [this] {
             Do([this] {
                 QTimer::singleShot(0, Frame()->QtWindow(), [this] {
                     Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_CUSTOMIZE, 0), 0);
                 });
             });
         },
         customize},
    };
    return cases;
}

TEST_F(QuenloDialogKeysTest, EscEnterAndTheFrameShortcutsInTheTemplateDialogs)
{
    const std::vector<DialogCase> cases = AllDialogs();
    for (std::size_t i = 0; i < 4; ++i) TryKeys(cases[i]);
}

// The file dialog, the colour dialog, the windows list and toolbar customisation (which is not
// modal: its Close is its default button).
TEST_F(QuenloDialogKeysTest, EscEnterAndTheFrameShortcutsInTheQtDialogs)
{
    const std::vector<DialogCase> cases = AllDialogs();
    for (std::size_t i = 4; i < cases.size(); ++i) TryKeys(cases[i]);
}

// The Error box of a refused value, as a user meets it: the focus starts on OK, so the value typed
// next changes nothing; in the messages, which keep what they say, Enter presses OK (the box has no
// want-return style) and Ctrl+Enter breaks the line. The value's editor keeps the old value.
TEST_F(QuenloDialogKeysTest, TheErrorBoxStartsOnOkAndItsMessagesTakeEnterAsOk)
{
    const std::string expected = "[칸너비 = 4000] this valid data range is 1800~3600\r\n";
    OpenErrorBox();
    WaitFor(Dialog(L"Error"), "the Error box");
    Do([&] {
        CDialog* dlg = m_watch->Top();
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(dlg->m_hWnd, IDOK)) << "the focus starts on OK";
        EXPECT_EQ(ErrorMessages(), expected);
    });
    for (const char* typed : {"3", "0", "0", "0"})
        PressKey(static_cast<Qt::Key>(typed[0]));
    Do([&] {
        EXPECT_TRUE(Dialog(L"Error")());
        EXPECT_EQ(ErrorMessages(), expected) << "typing on OK changes no message";
    });
    // A click in the messages, then Ctrl+Enter: a new line, the box stays.
    Do([&] {
        CDialog* dlg = m_watch->Top();
        ASSERT_NE(dlg, nullptr);
        QWidget* edit = ZorvEmbeddedWidgetOf(::GetDlgItem(dlg->m_hWnd, IDC_ERROR_EDIT));
        ASSERT_NE(edit, nullptr);
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    });
    WaitFor([this] { return m_watch->Top() && ::GetFocus() == ::GetDlgItem(m_watch->Top()->m_hWnd, IDC_ERROR_EDIT); },
            "the focus in the messages");
    PressKey(Qt::Key_Return, Qt::ControlModifier);
    Do([&] {
        EXPECT_TRUE(Dialog(L"Error")()) << "Ctrl+Enter leaves the box open";
        const std::string messages = ErrorMessages();
        EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 2) << messages;
    });
    const std::size_t ended = m_watch->Ended().size();
    PressKey(Qt::Key_Return);
    WaitFor([&] { return !Dialog(L"Error")(); }, "Enter to close the box");
    Play();
    ASSERT_EQ(m_watch->Ended().size(), ended + 1);
    EXPECT_EQ(m_watch->Ended().back(), IDOK);
    // The refused value is not taken: the editor shows the old one.
    QLineEdit* editor = quenlotest::ValueEditor(Frame());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text().toStdString(), "2400");
}

// A dialog opened from the menu over the 3D view is drawn while it waits for the user, and the
// view, uncovered as the menu and then the dialog close, shows the picture it keeps instead of
// drawing its scene anew (which kept the dialog an empty frame for seconds on a loaded machine).
TEST_F(QuenloDialogKeysTest, ADialogOverTheViewIsDrawnAndTheViewKeepsItsPicture)
{
    auto* view = dynamic_cast<CQerdIfcBrowserView*>(Frame()->GetActiveView());
    ASSERT_NE(view, nullptr);
    // Paints of a dialog's window, counted from before the menu opens.
    struct DialogPaints : QObject {
        int count = 0;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                if (auto* host = dynamic_cast<CZorvHostWidget*>(watched); host && ZorvIsDialogWindow(host->Window()))
                    ++count;
            return false;
        }
    } paints;
    qApp->installEventFilter(&paints);
    const auto shown = Dialog(L"Memo 추가");
    int scenes = 0;
    WaitFor([&] { return view->GetPicturesDrawn() > 0; }, "the view's first picture");
    Do([&] { scenes = view->GetScenesDrawn(); });
    Menu(ID_MEMO_ADD);
    WaitFor([&] { return shown() && paints.count > 0; }, "the memo dialog drawn");
    Do([&] { EXPECT_EQ(view->GetScenesDrawn(), scenes) << "the menu closed over the view"; });
    PressKey(Qt::Key_Escape);
    WaitFor([&] { return !shown(); }, "Esc to close the dialog");
    Play();
    qApp->removeEventFilter(&paints);
    EXPECT_GT(paints.count, 0);
    EXPECT_EQ(view->GetScenesDrawn(), scenes) << "the dialog closed over the view";
}

} // namespace
