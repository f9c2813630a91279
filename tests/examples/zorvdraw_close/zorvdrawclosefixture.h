#pragma once
// ZorvDraw closed in every way a user closes it, whatever it is doing at that moment: driven by Qt
// events on the real windows (keys into the command edit, clicks on the drawing, the menu bar,
// the title bar's X, Ctrl+F4, the close the window manager sends on Alt+F4, and the session
// manager's request and order to quit). A case brings the program into a state (a command
// waiting for input, a drag, a dialog open), closes it by one route, answers "Save changes?" and
// checks what is left: the program or the drawing gone or still there as the answer says, the
// drawing in memory as it was before the state (the close cancels what the state would have
// made), and the file on disk holding the drawing exactly when the answer was Yes. AddressSanitizer
// watches for memory used after the close freed it; LeakSanitizer (this program runs with leak
// detection) for what was never freed.
//
// The drawing file holds a line L from (20,20) to (80,20), a closed square polyline P from
// (100,100) to (200,200) and a circle C of radius 30 about (300,200); the view shows (0,0) to
// (400,300). A change is a line from (10,280) to (60,280) drawn with the line command.
#include "../zorvdraw_input/zorvdrawuser.h"
#include "zorvdrawdoc.h"

#include "support/dialogwatch.h"
#include "support/qtuserinput.h"

#include "mfcui/afxres.h"
#include "mfcui/cdoctemplate.h"
#include "mfcui/zorvmodal.h"
#include "win/zorvinput.h"
#include "win/zorvmodalscope.h"
#include "winhost/zorvhostwidget.h"
#include "winhost/zorvembeddedwidget.h"
#include "winhost/zorvqtpump.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/dbundo/zorvundohandler.h"
#include "zorvdb/zorvdbdatabase.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QAbstractButton>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QSet>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace zorvclose {

// The ways the user closes: the main window's close as the window manager sends it (Alt+F4, or
// its title bar's X), the drawing window's title bar X, Ctrl+F4 on the drawing, File > Close,
// File > Exit, and the end of the session.
// Ctrl+F4 comes in two ways: pressed on the drawing (Qt's MDI area takes it as its shortcut) and
// typed in the command line (the frame's shortcut, which reaches the queue as a key).
enum class Route { AltF4, ChildX, CtrlF4, CtrlF4InCommandLine, FileClose, FileExit, Session };

inline const char* RouteName(Route r)
{
    switch (r) {
    case Route::AltF4: return "Alt+F4";
    case Route::ChildX: return "the drawing's X";
    case Route::CtrlF4: return "Ctrl+F4";
    case Route::CtrlF4InCommandLine: return "Ctrl+F4 in the command line";
    case Route::FileClose: return "File > Close";
    case Route::FileExit: return "File > Exit";
    case Route::Session: return "the end of the session";
    }
    return "?";
}

// Whether the route ends the program (the others close the drawing only).
inline bool EndsProgram(Route r) { return r == Route::AltF4 || r == Route::FileExit || r == Route::Session; }

// The drawing changed before the state, and the answer to "Save changes?"; or not changed (no
// question).
enum class Answer { Yes, No, Cancel, Unchanged };
inline constexpr Answer kAnswers[] = {Answer::Yes, Answer::No, Answer::Cancel, Answer::Unchanged};

inline const char* AnswerName(Answer a)
{
    switch (a) {
    case Answer::Yes: return "Yes";
    case Answer::No: return "No";
    case Answer::Cancel: return "Cancel";
    case Answer::Unchanged: return "no change";
    }
    return "?";
}

class ZorvDrawCloseFixture : public ZorvDrawUserTest {
protected:
    // The program is started by the first case (on the drawing file), not here.
    void SetUp() override
    {
        ZorvTestQtApp(false);
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath("plan.qdx").toStdString();
        WriteDrawingFile();
        ASSERT_FALSE(HasFatalFailure());
        QFile file(QString::fromStdString(m_path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        m_original = file.readAll();
    }
    void TearDown() override
    {
        m_steps.clear();
        ZorvDrawUserTest::TearDown();
    }
    // The steps must not end while the live drawing's command waits (drawings come and go).
    CZorvCommandHandler* WaitingHandler() const override { return LiveHandler(); }

    // The drawing file of every case.
    void WriteDrawingFile()
    {
        CZorvDbDatabase db(true);
        CZorvDbDatabase* const current = _gpDatabase;
        _gpDatabase = &db;
        CZorvDbObjectId id;
        db.addEntity(new CZorvDbLine(CZorvGePoint2d(20, 20), CZorvGePoint2d(80, 20)), id);
        auto* square = new CZorvDbPolyline(0, nullptr);
        for (const auto& [x, y] : {std::pair{100.0, 100.0}, {200.0, 100.0}, {200.0, 200.0}, {100.0, 200.0}})
            square->AppendVertex(CZorvGePoint2d(x, y), 0.0, -1.0, -1.0);
        square->SetClosed(true);
        db.addEntity(square, id);
        db.addEntity(new CZorvDbCircle(CZorvGePoint2d(300, 200), 30), id);
        const bool saved = db.SaveAs(CStringW(m_path.c_str()));
        _gpDatabase = current;
        ASSERT_TRUE(saved);
    }

    // The program, as the last route left it.
    bool Running() const { return m_app && m_app->m_pMainWnd && m_app->m_pMainWnd->m_hWnd; }
    CZorvDrawMainFrame* LiveFrame() const { return Running() ? dynamic_cast<CZorvDrawMainFrame*>(AfxGetMainWnd()) : nullptr; }
    CZorvDrawView* LiveView() const { return Running() ? CZorvDrawApp::ActiveView() : nullptr; }
    CZorvCommandHandler* LiveHandler() const { return LiveView() ? LiveView()->Handler() : nullptr; }
    CZorvDrawDoc* LiveDrawing() const { return LiveView() ? dynamic_cast<CZorvDrawDoc*>(LiveView()->GetDocument()) : nullptr; }
    std::size_t Drawings() const
    {
        std::size_t n = 0;
        if (Running())
            for (CDocTemplate* t : m_app->DocTemplates()) n += t->Documents().size();
        return n;
    }
    // Whether a command's loop or a tracker waits for input.
    bool Waiting() const { return LiveHandler() && LiveHandler()->IsInputActive(); }

    // The program started on the drawing file in a small window, the view showing (0,0) to
    // (400,300).
    void StartProgram() { StartDrawing({m_path}, QSize(640, 480)); }
    void EndProgram()
    {
        ZorvDrawUserTest::TearDown();
        m_app.reset();
        frame = nullptr;
        view = nullptr;
        handler = nullptr;
    }
    // The program running with the drawing file open, unchanged, and nothing else going on.
    void OpenPlan()
    {
        if (m_app && !Running()) EndProgram();
        if (!m_app) {
            StartProgram();
            return;
        }
        if (Drawings() == 0) {
            CZorvModalScript script;
            script.ChooseFile(m_path);
            ASSERT_TRUE(zorvtest::ChooseMenuCommand(LiveFrame()->QtWindow(), ID_FILE_OPEN));
            Settle();
            ASSERT_TRUE(script.Unanswered().empty());
            view = LiveView();
            handler = LiveHandler();
            ASSERT_NE(view, nullptr);
            ZoomTo(0, 0, 400, 300);
        }
        ASSERT_EQ(Drawings(), 1u);
        ASSERT_NE(LiveDrawing(), nullptr);
        ASSERT_EQ(std::string(LiveDrawing()->GetPathName().GetString()), m_path);
        ASSERT_FALSE(LiveDrawing()->IsModified());
        ASSERT_FALSE(Waiting());
        // Nothing left the main window disabled (a dialog that went, a close behind one).
        ASSERT_TRUE(::IsWindowEnabled(LiveFrame()->m_hWnd));
    }
    // Closes the drawing without saving it (the program stays).
    void DropDrawing()
    {
        while (Running() && Drawings() > 0) {
            CZorvModalScript script;
            script.AnswerBox(IDNO);
            ASSERT_TRUE(zorvtest::ChooseMenuCommand(LiveFrame()->QtWindow(), ID_FILE_CLOSE));
            Settle();
        }
    }

    // What the program's loop does between two events.
    void Settle()
    {
        if (m_app) m_app->PumpWaitingMessages();
        zorvtest::ProcessWaitingEvents();
    }

    // --- The user's hands (ZorvDrawUserTest's steps), and two more.
    // A step whose action runs a loop of its own (a button that starts a selection): the action
    // runs from an event of its own, so that the next steps are played inside that loop.
    void DoInLoop(Step step)
    {
        Do([step = std::move(step)] { QTimer::singleShot(0, QCoreApplication::instance(), step); });
    }
    // Waits (a few seconds at most) until `ready` holds before the next step.
    void WaitFor(std::function<bool()> ready, std::string what)
    {
        zorvtest::WaitStep(m_steps, std::move(ready), std::move(what), nullptr, 2000);
    }

    // --- The routes.
    // Takes the route as a step (it runs while the state's loop waits). With a modal dialog up,
    // Qt keeps the windows behind it from the mouse and the keys (QTest's events, sent to a
    // widget directly, would get past it: they are not sent, and m_routeTaken is false), and
    // Alt+F4 closes the dialog, the active window.
    void TakeRoute(Route route)
    {
        Do([this, route] {
            if (ModalDialogUp() && route != Route::AltF4 && route != Route::Session) {
                m_routeTaken = false;
                return;
            }
            QMainWindow* window = LiveFrame()->QtWindow();
            CMDIChildWnd* child = LiveFrame()->MDIGetActive();
            auto* sub = child ? qobject_cast<QMdiSubWindow*>(child->QtWidget()) : nullptr;
            switch (route) {
            case Route::AltF4:
                // The window manager's close of the active window (what Alt+F4 sends; the main
                // window's X sends the same when no dialog is up).
                if (QWidget* modal = QApplication::activeModalWidget()) modal->windowHandle()->close();
                else window->windowHandle()->close();
                break;
            case Route::ChildX:
                ASSERT_NE(sub, nullptr);
                zorvtest::ClickTitleBarClose(sub);
                break;
            case Route::CtrlF4:
                ASSERT_NE(sub, nullptr);
                // Pressed in the drawing's window, which the user is in: the active one (a dialog
                // closed before may have left none active).
                if (!ModalDialogUp()) QApplication::setActiveWindow(window);
                QTest::keyClick(sub->widget(), Qt::Key_F4, Qt::ControlModifier);
                break;
            case Route::CtrlF4InCommandLine: {
                // The edit has the focus; the key goes to our queue as its host widget sends it.
                const HWND edit = LiveFrame()->CommandEdit()->m_hWnd;
                ::SetFocus(edit);
                ZorvSetKeyHeld(VK_CONTROL, true);
                ZorvInjectKey(edit, VK_F4, true);
                ZorvInjectKey(edit, VK_F4, false);
                ZorvSetKeyHeld(VK_CONTROL, false);
                break;
            }
            case Route::FileClose:
                m_routeTaken = zorvtest::ChooseMenuCommand(window, ID_FILE_CLOSE);
                break;
            case Route::FileExit:
                m_routeTaken = zorvtest::ChooseMenuCommand(window, ID_APP_EXIT);
                break;
            case Route::Session:
                // The session manager asks the program whether it may end (the question of the
                // changed drawing comes here) and, when the user let it, tells it to quit.
                if (m_app->QueryEndSession()) {
                    QEvent quit(QEvent::Quit);
                    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
                }
                break;
            }
        });
    }

    // The drawing's live entities and undo steps in memory.
    struct Memory {
        std::size_t entities = 0;
        std::size_t undo = 0;
        bool operator==(const Memory&) const = default;
    };
    Memory DrawingNow() const
    {
        Memory m;
        CZorvDrawView* v = LiveView();
        if (!v) return m;
        for (const CZorvDbObjectId& id : v->Database()->blockTable()->currentSpace()->entities())
            if (auto* e = dynamic_cast<CZorvDbEntity*>(id.getPObject()); e && !e->isErased()) ++m.entities;
        if (CZorvUndoHandler* u = v->UndoHandler()) m.undo = u->UndoList().size();
        return m;
    }
    // The file's bytes, and the entities of the drawing it holds (read as the program reads it).
    QByteArray FileBytes() const
    {
        QFile file(QString::fromStdString(m_path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    std::vector<int> EntitiesInFile() const
    {
        CZorvDbDatabase db(true);
        CZorvDbDatabase* const current = _gpDatabase;
        _gpDatabase = &db;
        const bool read = db.ReadFrom(CStringW(m_path.c_str()));
        _gpDatabase = current;
        EXPECT_TRUE(read);
        std::vector<int> kinds;
        if (read)
            for (const CZorvDbObjectId& id : db.blockTable()->currentSpace()->entities())
                if (auto* e = dynamic_cast<CZorvDbEntity*>(id.getPObject()); e && !e->isErased())
                    kinds.push_back(e->classType());
        return kinds;
    }
    void RestoreFile()
    {
        QFile file(QString::fromStdString(m_path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(m_original), m_original.size());
    }

    // A change to the drawing, drawn as the user draws it.
    void MakeChange()
    {
        Type("l\n10,280\n60,280\n");
        Play();
    }

    // The modal dialog up over the windows, if any (a dialog from a template, or one of Qt's).
    static bool ModalDialogUp() { return QApplication::activeModalWidget() != nullptr; }
    // A "Save changes?" box of Qt's own is up.
    static bool SaveBoxUp()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->text().contains("Save changes"))
                return true;
        return false;
    }

    // Steps that end by hand what a route left: a dialog still up (cancelled), a command still
    // waiting (Esc).
    void LeaveState()
    {
        Do([this] {
            if (!Running()) return;
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            if (m_watch) m_watch->CancelAll();
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
        });
        WaitFor([] { return !ModalDialogUp(); }, "the dialogs to close");
        // Esc until the command has ended (some ask once more after an Esc).
        WaitFor(
            [this] {
                if (!Waiting()) return true;
                QTest::keyClick(EditWidget(), Qt::Key_Escape);
                return false;
            },
            "the command to end");
        Do([this] {
            // The array dialog (not modal) goes too, which would take the keys typed next.
            if (CZorvCommandHandler* h = LiveHandler(); h && !h->IsInputActive()) h->DestroyArrayDialog();
        });
    }

    // Clicks the answer's button of every "Save changes?" box that comes up while it lives (its
    // own timer, which also fires inside the loops of boxes and commands), and counts them.
    class SaveBoxClicker {
    public:
        explicit SaveBoxClicker(Answer answer) : m_answer(answer)
        {
            QObject::connect(&m_timer, &QTimer::timeout, [this] {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    auto* box = qobject_cast<QMessageBox*>(w);
                    if (!box || !box->isVisible() || box->text().indexOf("Save changes") < 0 || m_seen.contains(box)) continue;
                    m_seen.insert(box);
                    ++m_count;
                    const QMessageBox::StandardButton which = m_answer == Answer::Yes ? QMessageBox::Yes
                        : m_answer == Answer::No                                         ? QMessageBox::No
                                                                                         : QMessageBox::Cancel;
                    if (QAbstractButton* button = box->button(which)) QTest::mouseClick(button, Qt::LeftButton);
                }
            });
            m_timer.start(5);
        }
        int Count() const { return m_count; }

    private:
        Answer m_answer;
        QTimer m_timer;
        QSet<QMessageBox*> m_seen;
        int m_count = 0;
    };

    // Brings the program into the state that `enter` sets up (`reached` says when it holds),
    // closes it by `route` while it holds and answers "Save changes?" with `answer` (the drawing
    // changed first unless Unchanged); then checks what is left. All of it is played as one run
    // of steps: a state whose loop waits holds only while the steps are played inside it. With a
    // modal dialog up, every route but the session's end is kept from the windows behind it.
    // `realDialogs`: a state shown through Qt's own dialogs (popup menus, file dialogs and message
    // boxes are real, shown offscreen, and "Save changes?" is answered by a click on its button).
    void RunCase(const std::string& name, Route route, Answer answer, const std::function<void()>& enter,
        const std::function<bool()>& reached, bool realDialogs = false)
    {
        SCOPED_TRACE(name + " | " + RouteName(route) + " | " + AnswerName(answer));
        OpenPlan();
        ASSERT_FALSE(HasFatalFailure());
        if (answer != Answer::Unchanged) MakeChange();
        const Memory before = DrawingNow();
        ASSERT_EQ(before.entities, answer != Answer::Unchanged ? 4u : 3u);
        CZorvModalScript script;
        if (answer != Answer::Unchanged && !realDialogs)
            script.AnswerBox(answer == Answer::Yes ? IDYES : answer == Answer::No ? IDNO : IDCANCEL);
        const bool offscreenBefore = CZorvModal::ShowDialogsOffscreen(realDialogs);
        if (realDialogs) {
            ZorvModalHandlers h = CZorvModal::SetHandlers({});
            h.messageBox = nullptr;
            h.fileDialog = nullptr;
            h.popupMenu = nullptr;
            CZorvModal::SetHandlers(std::move(h));
        }
        struct Offscreen {
            bool before;
            ~Offscreen() { CZorvModal::ShowDialogsOffscreen(before); }
        } offscreen{offscreenBefore};
        SaveBoxClicker clicker(answer);
        zorvtest::DialogWatch watch;
        m_watch = &watch;
        struct Forget {
            zorvtest::DialogWatch*& watch;
            ~Forget() { watch = nullptr; }
        } forget{m_watch};
        bool held = false;
        bool blocked = false;
        m_routeTaken = true;
        enter();
        WaitFor(reached, "the state");
        bool loopBefore = false;
        Do([&] {
            held = reached();
            blocked = ModalDialogUp() && route != Route::Session;
            loopBefore = Waiting() || ModalDialogUp();
        });
        TakeRoute(route);
        // The close carried out (or given up) before anything is cleared away by hand: what it
        // left is taken down first (Esc, used by hand afterwards, may itself change the drawing).
        WaitFor([] { return !ZorvModalScopesEnding() && !SaveBoxUp(); }, "the close to be carried out");
        Memory afterRoute;
        bool loopAfterRoute = false;
        Do([&] {
            afterRoute = DrawingNow();
            loopAfterRoute = Waiting() || ModalDialogUp();
        });
        LeaveState();
        Play();
        Settle();
        ASSERT_TRUE(held) << "the state was not reached";
        const bool asked = answer != Answer::Unchanged && !blocked && m_routeTaken;
        if (realDialogs) {
            EXPECT_EQ(clicker.Count(), asked ? 1 : 0);
        } else {
            EXPECT_EQ(script.Boxes().size(), asked ? 1u : 0u);
            if (!script.Boxes().empty()) {
                EXPECT_NE(script.Boxes()[0].text.find("Save changes"), std::string::npos);
            }
        }
        const bool closes = !blocked && m_routeTaken && answer != Answer::Cancel;
        if (closes) {
            // Gone: the program, or the drawing (the program still there).
            if (EndsProgram(route)) {
                EXPECT_FALSE(Running());
            } else {
                EXPECT_TRUE(Running());
                EXPECT_EQ(Drawings(), 0u);
            }
            if (answer == Answer::Yes) {
                // The drawing as it was before the state: the three entities and the change.
                const std::vector<int> kinds = EntitiesInFile();
                EXPECT_EQ(kinds.size(), 4u);
                EXPECT_EQ(std::count(kinds.begin(), kinds.end(), ZorvDb::kLine), 2);
                RestoreFile();
            } else {
                EXPECT_EQ(FileBytes(), m_original);
            }
            return;
        }
        // Kept: the program and the drawing as they were. A close that reached the state ended it
        // (a command waiting, a dialog up); the session's question, answered Cancel, leaves it as it
        // was; a route kept from the windows by a modal dialog changed nothing.
        ASSERT_TRUE(Running());
        ASSERT_EQ(Drawings(), 1u);
        EXPECT_EQ(FileBytes(), m_original);
        EXPECT_EQ(afterRoute, before) << "the close made no change to the drawing";
        if (route == Route::Session) {
            EXPECT_EQ(loopAfterRoute, loopBefore) << "the session going on leaves the state as it was";
        } else if (!blocked && m_routeTaken) {
            EXPECT_FALSE(loopAfterRoute) << "the close ended the state";
        }
        EXPECT_FALSE(ModalDialogUp());
        EXPECT_FALSE(Waiting());
        EXPECT_EQ(LiveDrawing()->IsModified() != FALSE, answer != Answer::Unchanged || DrawingNow() != before);
        // The program goes on as before: a line drawn now is drawn.
        const std::size_t left = DrawingNow().entities;
        Type("l\n10,250\n60,250\n");
        Play();
        EXPECT_EQ(DrawingNow().entities, left + 1);
        DropDrawing();
    }

    // The dialogs from templates that run modally during a case (the user answers them).
    zorvtest::DialogWatch* m_watch = nullptr;
    std::string m_path;
    QByteArray m_original;
    bool m_routeTaken = true;
};

} // namespace zorvclose
