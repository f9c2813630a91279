// Keys in ZorvDraw's dialogs as a user presses them: every modal dialog opened through its
// command (the command line, the menus, the entity menu, a button of another dialog), the keys
// pressed on the widget that has the focus in it. Esc closes a dialog as Cancel (the layer
// dialog keeps Esc from closing it), Enter presses its default button, and the frame's shortcuts
// pressed in a dialog (Ctrl+F4, Ctrl+N, Ctrl+O, Ctrl+S, Ctrl+Z) leave the frame as it was: the
// same drawings open, the same one active, its undo steps all there. With no drawing open the
// shortcuts work wherever the focus was left.
#include "zorvdrawuser.h"

#include "support/dialogwatch.h"
#include "support/qtuserinput.h"
#include "zorvdrawformat.h"
#include "../zorvdraw/zorvdrawqtinput.h"
#include "zorvdrawresources.h"

#include "mfcui/cdialog.h"
#include "mfcui/cdoctemplate.h"
#include "mfcui/cedit.h"
#include "zorvdb/dbdialog/dlgcolorsub.h"
#include "zorvdb/dbdialog/zorvdbarrayresources.h"
#include "zorvdb/dbdialog/zorvdbstatusbar.h"
#include "zorvdb/dbdialog/zorvdbhatchresources.h"
#include "zorvdb/dbdialog/zorvdbpropertyresources.h"
#include "zorvdb/dbtracker/zorvdbentitymenu.h"
#include "zorvdb/dbundo/zorvundohandler.h"

#include <QMdiArea>
#include <QPushButton>
#include <QMdiSubWindow>

#include <memory>
#include <string>
#include <vector>

namespace {

using zorvtest::CaptionOf;
using zorvtest::DialogWatch;

constexpr UINT kLayerList = 8004;
constexpr UINT kAllLayers = 8012;
constexpr UINT kUsedLayer = 8013;

// What the frame shows: the drawings open, the active one and how many steps its undo holds.
struct FrameState {
    std::size_t drawings = 0;
    CZorvDrawView* active = nullptr;
    std::size_t undo = 0;
    bool operator==(const FrameState&) const = default;
};

// The array dialog when it is shown (it is not modal: found by its caption).
HWND ZorvDrawArrayDialog()
{
    for (QWidget* w : QApplication::allWidgets()) {
        auto* host = dynamic_cast<CZorvHostWidget*>(w);
        if (host && host->isVisible() && host->Window() && CaptionOf(host->Window()) == L"Array"
            && ::IsWindowVisible(host->Window()))
            return host->Window();
    }
    return nullptr;
}

// The first swatch of the colour dialog's palette page (a control of the page inside it).
HWND PaletteSwatch(HWND dialog)
{
    for (HWND h = ::GetWindow(dialog, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (ZorvIsDialogWindow(h)) return ::GetDlgItem(h, static_cast<int>(CDlgColorSub::buttonId(0, 0)));
    return nullptr;
}

class ZorvDrawDialogKeysTest : public ZorvDrawUserTest {
protected:
    // One dialog of the table: how the user opens it (from no dialog, or from the dialog it lies
    // in), where the focus is put, what Enter asks for, whether Esc closes it, and what the user
    // does once it is closed.
    struct DialogCase {
        const char* name;
        const wchar_t* caption;
        std::function<void()> open;
        std::function<HWND(HWND)> focus = nullptr; // the control given the focus (null: where it opens)
        bool escCloses = true;
        int enterEnds = IDOK; // 0: Enter leaves it open, its default button saying why in a box
        std::function<void()> afterEnter = nullptr;
        std::function<void()> afterEsc = nullptr;
        std::size_t depth = 1; // dialogs open with it
    };
    static std::function<HWND(HWND)> Control(UINT id)
    {
        return [id](HWND dialog) { return ::GetDlgItem(dialog, static_cast<int>(id)); };
    }

    void SetUp() override
    {
        ZorvDrawUserTest::SetUp();
        if (HasFatalFailure()) return;
        m_script = std::make_unique<CZorvModalScript>();
        m_watch = std::make_unique<DialogWatch>();
        // Something to undo, and a line and a text for the entity menu.
        Type("l\n20,20\n120,20\n");
        Type("text\n150,150\n20\n0\nabc\n");
        Play();
        ASSERT_EQ(EntitiesOf(ZorvDb::kLine).size(), 1u);
        ASSERT_EQ(EntitiesOf(ZorvDb::kText).size(), 1u);
    }
    void TearDown() override
    {
        m_watch.reset();
        m_script.reset();
        ZorvDrawUserTest::TearDown();
    }

    std::size_t Drawings() const
    {
        std::size_t n = 0;
        for (CDocTemplate* t : m_app->DocTemplates()) n += t->Documents().size();
        return n;
    }
    FrameState State() const
    {
        FrameState s;
        s.drawings = Drawings();
        s.active = CZorvDrawApp::ActiveView();
        s.undo = s.active && s.active->UndoHandler() ? s.active->UndoHandler()->UndoList().size() : 0;
        return s;
    }

    // A step that waits (the next ticks) until `ready` holds.
    void WaitFor(std::function<bool()> ready, std::string what)
    {
        zorvtest::WaitStep(m_steps, std::move(ready), std::move(what), [this] { m_watch->CancelAll(); });
    }
    void WaitForDialog(std::size_t depth)
    {
        WaitFor([this, depth] { return m_watch->Depth() == depth && m_watch->Top(); }, "a dialog");
    }
    void WaitForEnd(const std::size_t& ended, const char* what)
    {
        WaitFor([this, &ended] { return m_watch->Ended().size() > ended; }, what);
    }
    // A menu command chosen with the mouse; its dialog runs from Qt's loop, not inside the step.
    void Menu(UINT id)
    {
        Do([this, id] {
            QTimer::singleShot(0, frame->QtWindow(), [this, id] {
                EXPECT_TRUE(zorvtest::ChooseMenuCommand(frame->QtWindow(), id));
            });
        });
    }
    // A click on a button of the innermost dialog (run from Qt's loop: a dialog it opens runs a
    // loop of its own).
    void ClickControl(UINT id)
    {
        Do([this, id] {
            CDialog* dlg = m_watch->Top();
            ASSERT_NE(dlg, nullptr);
            QWidget* widget = ZorvEmbeddedWidgetOf(::GetDlgItem(dlg->m_hWnd, static_cast<int>(id)));
            ASSERT_NE(widget, nullptr) << id;
            QTimer::singleShot(0, widget, [widget] { QTest::mouseClick(widget, Qt::LeftButton); });
        });
    }
    // The entity under the world point selected with a click (nothing else selected), and a
    // command of its menu chosen with a right click on it.
    void EntityMenu(double x, double y, UINT command)
    {
        Type("\x1b");
        Click(x, y);
        Do([this, command] { m_script->ChooseCommand(command); });
        Click(x, y, Qt::RightButton);
    }
    // A key pressed where the focus is in the innermost dialog: on the widget of the focus
    // window, or on the dialog's window when the focus window has none (a swatch it paints).
    void DialogKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Do([this, key, modifiers] {
            CDialog* dlg = m_watch->Top();
            ASSERT_NE(dlg, nullptr);
            HWND focus = ::GetFocus();
            ASSERT_TRUE(focus == dlg->m_hWnd || ::IsChild(dlg->m_hWnd, focus)) << "the focus is in the dialog";
            QWidget* target = ZorvEmbeddedWidgetOf(focus);
            if (!target) target = ZorvHostOf(focus);
            ASSERT_NE(target, nullptr);
            QTest::keyClick(target, key, modifiers);
        });
    }
    void Focus(const std::function<HWND(HWND)>& control)
    {
        Do([this, control] {
            CDialog* dlg = m_watch->Top();
            ASSERT_NE(dlg, nullptr);
            HWND h = control(dlg->m_hWnd);
            ASSERT_NE(h, nullptr);
            if (QWidget* widget = ZorvEmbeddedWidgetOf(h)) widget->setFocus(Qt::TabFocusReason);
            ::SetFocus(h);
        });
    }

    // The table's checks for one dialog: the frame's shortcuts and Enter, then Esc in the dialog
    // opened again.
    void TryKeys(const DialogCase& c)
    {
        SCOPED_TRACE(c.name);
        FrameState before;
        std::size_t files = 0, boxes = 0, ended = 0;
        CDialog* shown = nullptr;
        Do([&] { before = State(); });
        c.open();
        WaitForDialog(c.depth);
        if (c.focus) Focus(c.focus);
        Do([&] {
            shown = m_watch->Top();
            EXPECT_EQ(CaptionOf(shown->m_hWnd), std::wstring(c.caption));
            files = m_script->FileRequests().size();
            boxes = m_script->Boxes().size();
        });
        for (Qt::Key key : {Qt::Key_F4, Qt::Key_N, Qt::Key_O, Qt::Key_S, Qt::Key_Z}) {
            DialogKey(key, Qt::ControlModifier);
            Do([&, key] {
                const std::string name = "Ctrl+" + QKeySequence(key).toString().toStdString();
                EXPECT_EQ(m_watch->Top(), shown) << name << " leaves the dialog open";
                EXPECT_TRUE(State() == before) << name << " leaves the frame as it was";
                EXPECT_EQ(m_script->FileRequests().size(), files) << name << " asks for no file";
                EXPECT_EQ(m_script->Boxes().size(), boxes) << name << " asks nothing";
            });
        }
        // Enter presses the default button.
        Do([&] {
            ended = m_watch->Ended().size();
            if (!c.enterEnds) m_script->AnswerBox(IDOK);
        });
        DialogKey(Qt::Key_Return);
        if (c.enterEnds) {
            WaitForEnd(ended, "Enter to end the dialog");
            Do([&] { EXPECT_EQ(m_watch->Ended().back(), c.enterEnds) << "Enter"; });
        } else {
            Do([&] {
                EXPECT_EQ(m_watch->Top(), shown) << "Enter leaves the dialog open";
                EXPECT_EQ(m_script->Boxes().size(), boxes + 1) << "its default button says why";
            });
            ClickControl(IDCANCEL);
            WaitForEnd(ended, "Cancel to end the dialog");
        }
        if (c.afterEnter) c.afterEnter();
        Play();

        // Esc.
        c.open();
        WaitForDialog(c.depth);
        if (c.focus) Focus(c.focus);
        Do([&] {
            shown = m_watch->Top();
            ended = m_watch->Ended().size();
        });
        DialogKey(Qt::Key_Escape);
        if (c.escCloses) {
            WaitForEnd(ended, "Esc to end the dialog");
            Do([&] { EXPECT_EQ(m_watch->Ended().back(), IDCANCEL) << "Esc"; });
        } else {
            Do([&] { EXPECT_EQ(m_watch->Top(), shown) << "Esc leaves the dialog open"; });
            ClickControl(IDCANCEL);
            WaitForEnd(ended, "Cancel to end the dialog");
        }
        if (c.afterEsc) c.afterEsc();
        Play();
        EXPECT_EQ(m_watch->Depth(), 0u);
        EXPECT_TRUE(State() == before) << "the frame is as it was";
        EXPECT_TRUE(m_script->Unanswered().empty());
    }

    std::unique_ptr<CZorvModalScript> m_script;
    std::unique_ptr<DialogWatch> m_watch;
};

TEST_F(ZorvDrawDialogKeysTest, EscEnterAndTheFrameShortcutsInEveryDialog)
{
    const auto hatch = [this] { Type("h\n"); };
    // OK in the pattern dialog asks for the boundaries, which Esc declines.
    const auto declineBoundaries = [this] {
        Do([this] { EXPECT_EQ(Edit(), L"Select objects:"); });
        Type("\x1b");
    };
    const auto layers = [this] { Menu(ID_FORMAT_LAYER); };
    const auto colours = [this] { Menu(ID_FORMAT_COLOR); };
    const auto linetypes = [this] { Menu(ID_FORMAT_LINETYPE); };
    const auto styles = [this] { Menu(ID_FORMAT_TEXTSTYLE); };
    // A dialog opened from a button of another, and that other closed afterwards.
    const auto inside = [this](std::function<void()> outer, UINT button) {
        return [this, outer, button] {
            outer();
            WaitForDialog(1);
            ClickControl(button);
        };
    };
    const auto closeOuter = [this] {
        ClickControl(IDCANCEL);
        WaitFor([this] { return m_watch->Depth() == 0; }, "the outer dialog to close");
    };
    std::vector<DialogCase> cases = {
        {"the hatch pattern dialog, focus in its list", L"HATCH", hatch, nullptr, true, IDOK, declineBoundaries},
        // Esc does nothing in the layer dialog: only Cancel or its close box cancel it.
        {"the layer dialog", L"Layer", layers, nullptr, false},
        {"the layer dialog, focus in its list", L"Layer", layers, Control(kLayerList), false},
        {"the layer dialog, focus on \"Used layer\"", L"Layer", layers, Control(kUsedLayer), false},
        {"the colour dialog", L"Select Color", colours},
        {"the colour dialog, focus on a swatch of its palette", L"Select Color", colours, PaletteSwatch},
        {"the linetype dialog", L"Select linetype", linetypes},
        // (It opens with the focus on its "File" button, which Enter would press.)
        {"the linetype file dialog, from \"Load\", focus in its list", L"Load linetype",
         inside(linetypes, IDC_ZORV_LINETYPE_LOAD), Control(IDC_ZORV_LINETYPE_FILELIST), true, IDOK, closeOuter,
         closeOuter, 2},
        {"the line width dialog", L"Line width", [this] { Menu(ID_FORMAT_LINEWIDTH); }},
        {"the text style dialog", L"Text Style", styles},
        // OK with no name typed says that a style needs one.
        {"the new text style dialog, from \"New\"", L"New Text Style", inside(styles, IDC_ZORV_TEXTSTYLE_NEW), nullptr,
         true, 0, closeOuter, closeOuter, 2},
        {"the text properties, from a text's menu", L"Text properties",
         [this] { EntityMenu(160, 160, ZorvEntityMenu::kTextProperties); }},
        {"the value dialog of Divide, from a line's menu", L"", [this] { EntityMenu(70, 20, ZorvEntityMenu::kDivide); }},
    };
    for (const DialogCase& c : cases) TryKeys(c);
}

// The arrows move as the dialog's manager moves them: in the layer dialog Left on "Used layer"
// goes to "All layer" and checks it, Right comes back.
TEST_F(ZorvDrawDialogKeysTest, TheArrowsMoveThroughARadioGroup)
{
    const auto checked = [this](UINT id) {
        return ::SendMessageW(::GetDlgItem(m_watch->Top()->m_hWnd, static_cast<int>(id)), BM_GETCHECK, 0, 0) == BST_CHECKED;
    };
    const auto focused = [this](UINT id) { return ::GetFocus() == ::GetDlgItem(m_watch->Top()->m_hWnd, static_cast<int>(id)); };
    Menu(ID_FORMAT_LAYER);
    WaitForDialog(1);
    Focus(Control(kUsedLayer));
    DialogKey(Qt::Key_Left);
    Do([&] {
        EXPECT_TRUE(focused(kAllLayers)) << "Left on \"Used layer\"";
        EXPECT_TRUE(checked(kAllLayers));
        EXPECT_FALSE(checked(kUsedLayer));
    });
    DialogKey(Qt::Key_Right);
    Do([&] {
        EXPECT_TRUE(focused(kUsedLayer)) << "Right on \"All layer\"";
        EXPECT_TRUE(checked(kUsedLayer));
    });
    ClickControl(IDCANCEL);
    WaitFor([this] { return m_watch->Depth() == 0; }, "Cancel to close the dialog");
    Play();
}

// Tab and Shift+Tab in the layer dialog go round the controls that take the focus with Tab, in
// the dialog's order, as its manager moves them (not as Qt orders its widgets): from "Used layer"
// (clicked, so checked: the display option is one stop, entered at its checked button, though
// only "All layer" is marked as a stop) to Add, Delete, the list, Ok, Cancel and back to it.
TEST_F(ZorvDrawDialogKeysTest, TabGoesRoundTheLayerDialogInItsOrder)
{
    constexpr UINT kAddLayer = 8010;
    constexpr UINT kDeleteLayer = 8011;
    // The control with the focus, as our windows and Qt both have it (0 when they differ).
    const auto focusId = [] {
        HWND focus = ::GetFocus();
        QWidget* widget = ZorvEmbeddedWidgetOf(focus);
        if (!widget || (QApplication::focusWidget() != widget && !widget->isAncestorOf(QApplication::focusWidget())))
            return 0;
        return ::GetDlgCtrlID(focus);
    };
    std::vector<int> order, forward, backward;
    Menu(ID_FORMAT_LAYER);
    WaitForDialog(1);
    ClickControl(kUsedLayer);
    Do([&] {
        HWND dlg = m_watch->Top()->m_hWnd;
        EXPECT_EQ(focusId(), static_cast<int>(kUsedLayer)) << "a click on \"Used layer\" gives it the focus";
        for (UINT id : {kAddLayer, kDeleteLayer, kLayerList, static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL)})
            if (::IsWindowEnabled(::GetDlgItem(dlg, static_cast<int>(id)))) order.push_back(static_cast<int>(id));
        order.push_back(static_cast<int>(kUsedLayer));
        ASSERT_GE(order.size(), 5u);
    });
    for (int i = 0; i < 6; ++i) {
        Do([&] {
            if (forward.size() < order.size()) QTest::keyClick(ZorvEmbeddedWidgetOf(::GetFocus()), Qt::Key_Tab);
        });
        Do([&] {
            if (forward.size() < order.size()) forward.push_back(focusId());
        });
    }
    for (int i = 0; i < 6; ++i) {
        Do([&] {
            if (backward.size() < order.size())
                QTest::keyClick(ZorvEmbeddedWidgetOf(::GetFocus()), Qt::Key_Backtab, Qt::ShiftModifier);
        });
        Do([&] {
            if (backward.size() < order.size()) backward.push_back(focusId());
        });
    }
    Do([&] {
        EXPECT_EQ(forward, order) << "Tab from \"Used layer\"";
        std::vector<int> back(order.rbegin() + 1, order.rend());
        back.push_back(order.back());
        EXPECT_EQ(backward, back) << "Shift+Tab from \"Used layer\"";
    });
    ClickControl(IDCANCEL);
    WaitFor([this] { return m_watch->Depth() == 0; }, "Cancel to close the dialog");
    Play();
}

// The pattern dialog of the hatch command open over a drawing: Ctrl+F4 pressed in it closes
// nothing behind it; OK, Esc at the boundary prompt and File > New then go on as usual.
TEST_F(ZorvDrawDialogKeysTest, CtrlF4InTheHatchDialogClosesNothingBehindIt)
{
    CZorvDrawView* drawing = view;
    Type("h\n");
    WaitForDialog(1);
    DialogKey(Qt::Key_F4, Qt::ControlModifier);
    Do([&] {
        EXPECT_EQ(Drawings(), 1u);
        EXPECT_EQ(CZorvDrawApp::ActiveView(), drawing) << "the drawing is still open behind the dialog";
        EXPECT_NE(m_watch->Top(), nullptr);
    });
    ClickControl(IDOK);
    WaitFor([this] { return m_watch->Depth() == 0; }, "OK to close the dialog");
    Do([&] {
        EXPECT_EQ(Edit(), L"Select objects:");
        EXPECT_EQ(CZorvDrawApp::ActiveView(), drawing);
    });
    Type("\x1b");
    Do([this] { ASSERT_TRUE(zorvtest::ChooseMenuCommand(frame->QtWindow(), ID_FILE_NEW)); });
    Play();
    EXPECT_EQ(Drawings(), 2u);
    EXPECT_NE(CZorvDrawApp::ActiveView(), drawing);
    for (CZorvDbEntity* e : Entities(drawing->Database())) EXPECT_NE(e->classType(), ZorvDb::kHatch);
}

// The last drawing closed with the focus in the command edit (which has nothing to type into
// then, and is disabled): Ctrl+O opens the file dialog and Ctrl+N a drawing wherever the focus
// was left, on the greyed edit, on the empty MDI area, on the status bar's Grid button or
// nowhere in the window.
TEST_F(ZorvDrawDialogKeysTest, WithNoDrawingOpenTheShortcutsWorkWhereverTheFocusWasLeft)
{
    Do([this] {
        EditWidget()->setFocus(Qt::MouseFocusReason);
        ::SetFocus(frame->CommandEdit()->m_hWnd);
        m_script->AnswerBox(IDNO); // the drawing is not saved
        view = nullptr;
        handler = nullptr;
        ASSERT_TRUE(zorvtest::ChooseMenuCommand(frame->QtWindow(), ID_FILE_CLOSE));
    });
    Play();
    ASSERT_EQ(Drawings(), 0u);
    QMainWindow* window = frame->QtWindow();
    QWidget* edit = EditWidget();
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->isEnabled());
    QWidget* area = window->findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    QWidget* grid = frame->StatusBar().Button(ID_ZORV_STATUS_GRID);
    ASSERT_NE(grid, nullptr);
    struct Place {
        const char* name;
        QWidget* widget;
    };
    const Place places[] = {{"the greyed command edit", edit}, {"the MDI area", area}, {"the Grid button", grid},
        {"nowhere in the window", window}};
    for (const Place& p : places) {
        const std::size_t asked = m_script->FileRequests().size();
        m_script->ChooseFile(""); // cancelled
        Do([&] { QTest::keyClick(p.widget, Qt::Key_O, Qt::ControlModifier); });
        Play();
        EXPECT_EQ(m_script->FileRequests().size(), asked + 1) << "Ctrl+O on " << p.name;
    }
    Do([&] { QTest::keyClick(area, Qt::Key_N, Qt::ControlModifier); });
    Play();
    EXPECT_EQ(Drawings(), 1u) << "Ctrl+N";
    EXPECT_TRUE(edit->isEnabled());
    view = CZorvDrawApp::ActiveView();
    handler = view ? view->Handler() : nullptr;
}

// The array dialog stays open while the user picks in the drawing (it is not modal): keys typed
// in it are its own. The frame's shortcuts pressed in it do nothing; Esc on the dialog asks
// "Exit now?" (No keeps it open, Yes closes it); Esc in an edit of its page does nothing.
TEST_F(ZorvDrawDialogKeysTest, TheArrayDialogKeepsTheKeysTypedInIt)
{
    HWND array = nullptr;
    FrameState before;
    Do([&] { before = State(); });
    Menu(ID_DRAW_BASE + 25);
    WaitFor(
        [&] {
            array = ZorvDrawArrayDialog();
            return array != nullptr;
        },
        "the array dialog");
    const auto press = [&](HWND control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Do([&, control, key, modifiers] {
            HWND h = control ? control : ::GetDlgItem(array, IDOK);
            QWidget* widget = ZorvEmbeddedWidgetOf(h);
            ASSERT_NE(widget, nullptr);
            widget->setFocus(Qt::TabFocusReason);
            ::SetFocus(h);
            QTest::keyClick(widget, key, modifiers);
        });
    };
    for (Qt::Key key : {Qt::Key_F4, Qt::Key_N, Qt::Key_O, Qt::Key_S, Qt::Key_Z}) {
        press(nullptr, key, Qt::ControlModifier);
        Do([&] {
            EXPECT_TRUE(State() == before);
            EXPECT_TRUE(::IsWindowVisible(array));
        });
    }
    Do([&] { EXPECT_TRUE(m_script->FileRequests().empty()); });
    // Esc in the rows edit of the rectangular page.
    Do([&] {
        HWND page = nullptr;
        for (HWND h = ::GetWindow(array, GW_CHILD); h && !page; h = ::GetWindow(h, GW_HWNDNEXT))
            if (ZorvIsDialogWindow(h) && ::IsWindowVisible(h)) page = h;
        ASSERT_NE(page, nullptr);
        HWND rows = ::GetDlgItem(page, IDC_ZORV_ARRAY_ROWS);
        QWidget* widget = ZorvEmbeddedWidgetOf(rows);
        ASSERT_NE(widget, nullptr);
        widget->setFocus(Qt::TabFocusReason);
        ::SetFocus(rows);
        QTest::keyClick(widget, Qt::Key_Escape);
    });
    Do([&] {
        EXPECT_TRUE(m_script->Boxes().empty()) << "Esc in a page's edit";
        EXPECT_TRUE(::IsWindowVisible(array));
        m_script->AnswerBox(IDNO);
    });
    press(nullptr, Qt::Key_Escape);
    Do([&] {
        ASSERT_EQ(m_script->Boxes().size(), 1u);
        EXPECT_EQ(m_script->Boxes()[0].text, "Exit now?");
        EXPECT_TRUE(::IsWindowVisible(array)) << "No keeps it open";
        m_script->AnswerBox(IDYES);
    });
    press(nullptr, Qt::Key_Escape);
    Play();
    EXPECT_FALSE(::IsWindowVisible(array)) << "Yes closes it";
    EXPECT_EQ(m_script->Boxes().size(), 2u);
    EXPECT_TRUE(m_script->Unanswered().empty());
}

} // namespace
