#pragma once
// ZorvDraw driven as a user drives it: Qt key events into the command window's edit and Qt
// mouse events on the widget that shows the drawing's view, nothing called on the command
// handler. The user's actions are steps played from Qt's event loop, each once the input of the
// one before has been taken, so a step can act while a command's input loop waits (a click at a
// prompt, a look at the view during a drag). The drawing shows world (0, 0) to (400, 300).
#include "../zorvdraw/zorvdrawhostfixture.h"

#include "mfcui/zorvmodal.h"
#include "win/zorvinput.h"
#include "winhost/zorvembeddedwidget.h"
#include "winhost/zorvhostwidget.h"
#include "winhost/zorvqtpump.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/zorvdbdatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTimer>
#include <QtTest/QTest>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class ZorvDrawUserTest : public ZorvDrawHostFixture {
protected:
    using Step = std::function<void()>;

    void SetUp() override { StartDrawing({}); }

    // `windowSize`: the main window's (a smaller one draws faster).
    void StartDrawing(std::vector<std::string> commandLine, QSize windowSize = QSize(1200, 850))
    {
        Start(std::move(commandLine));
        if (HasFatalFailure()) return;
        // Messages reach the windows as the program's own loop hands them on (pre-translation
        // included), while no input loop of a command waits.
        CWinApp* app = m_app.get();
        CZorvQtPump::Install().SetPreTranslate([app](MSG& msg) { return app->PreTranslateMessage(&msg) != FALSE; });
        if (QMainWindow* window = frame->QtWindow()) {
            window->resize(windowSize);
            window->show();
        }
        QApplication::processEvents();
        ASSERT_NE(ViewWidget(), nullptr);
        ASSERT_TRUE(ViewWidget()->isVisible());
        ASSERT_GT(ViewWidget()->width(), 200);
        ZoomTo(0, 0, 400, 300);
    }
    void TearDown() override
    {
        CZorvQtPump::Install().SetPreTranslate(nullptr);
        ZorvDrawHostFixture::TearDown();
    }
    void ZoomTo(double x0, double y0, double x1, double y1)
    {
        CZorvDbDisplayTableRecord* rec = view->Record();
        rec->ZoomWindow(view->DisplayDC(), CRect(static_cast<int>(x0 * 100), static_cast<int>(y0 * 100),
                                                 static_cast<int>(x1 * 100), static_cast<int>(y1 * 100)));
        view->Redraw();
    }

    // The widgets the user touches.
    QWidget* EditWidget() const { return ZorvEmbeddedWidgetOf(frame->CommandEdit()->m_hWnd); }
    QWidget* HistoryWidget() const { return ZorvEmbeddedWidgetOf(frame->HistoryWindow()->m_hWnd); }
    QWidget* ViewWidget() const
    {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* host = dynamic_cast<CZorvHostWidget*>(w); host && host->Window() == view->m_hWnd) return host;
        return nullptr;
    }
    // The view's pixel of a world point.
    QPoint At(double x, double y) const
    {
        const CPoint p = view->Record()->GetDecivePoint(CZorvGePoint2d(x, y));
        return QPoint(p.x, p.y);
    }

    // Steps of the user's hands.
    void Do(Step step) { m_steps.push_back(std::move(step)); }
    // Keys typed into the command edit: letters, digits and signs as characters, "\n" as Enter,
    // "\x1b" as Esc.
    void Type(const std::string& text)
    {
        Do([this, text] {
            for (char c : text) {
                if (c == '\n') QTest::keyClick(EditWidget(), Qt::Key_Return);
                else if (c == '\x1b') QTest::keyClick(EditWidget(), Qt::Key_Escape);
                else if (c == ' ') QTest::keyClick(EditWidget(), Qt::Key_Space, Qt::NoModifier);
                else QTest::keyClick(EditWidget(), c);
            }
        });
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Do([this, key, modifiers] { QTest::keyClick(EditWidget(), key, modifiers); });
    }
    // A key pressed over the drawing (shortcuts go to the view).
    void ViewKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Do([this, key, modifiers] { QTest::keyClick(ViewWidget(), key, modifiers); });
    }
    void MoveTo(double x, double y) { Do([this, x, y] { Mouse(QEvent::MouseMove, At(x, y), Qt::NoButton); }); }
    void Click(double x, double y, Qt::MouseButton button = Qt::LeftButton)
    {
        MoveTo(x, y);
        Do([this, x, y, button] {
            QTest::mousePress(ViewWidget(), button, Qt::NoModifier, At(x, y));
            QTest::mouseRelease(ViewWidget(), button, Qt::NoModifier, At(x, y));
        });
    }
    void Press(double x, double y) { Do([this, x, y] { QTest::mousePress(ViewWidget(), Qt::LeftButton, Qt::NoModifier, At(x, y)); }); }
    void DragTo(double x, double y) { Do([this, x, y] { Mouse(QEvent::MouseMove, At(x, y), Qt::LeftButton); }); }
    void Release(double x, double y)
    {
        Do([this, x, y] { QTest::mouseRelease(ViewWidget(), Qt::LeftButton, Qt::NoModifier, At(x, y)); });
    }
    void Mouse(QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
    {
        QWidget* w = ViewWidget();
        QMouseEvent e(type, pos, w->mapToGlobal(pos), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    // The handler whose command the steps must not leave waiting (a test whose drawings come and
    // go answers the live one).
    virtual CZorvCommandHandler* WaitingHandler() const { return handler; }

    // Plays the steps. Fails the test when the steps end inside a command's input loop (the loop
    // is then cancelled with Esc) or take longer than a few seconds; ends the run when a step is
    // stuck in a loop that plays no further steps.
    void Play()
    {
        // Events are processed here rather than in a nested event loop of Qt's: once the program
        // was told to quit (a closed main window), such loops no longer run.
        bool finished = false;
        QTimer tick;
        tick.setInterval(0);
        QElapsedTimer clock;
        clock.start();
        int busyTicks = 0;
        bool timedOut = false;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (clock.elapsed() > 20000) {
                if (!timedOut) ADD_FAILURE() << "the user's steps took too long";
                timedOut = true;
                m_steps.clear();
            }
            // The input of the step before is taken first (a busy queue is waited for a while).
            if (ZorvQueueHasMessages() && ++busyTicks < 500) return;
            busyTicks = 0;
            if (!m_steps.empty()) {
                Step step = std::move(m_steps.front());
                m_steps.pop_front();
                step();
                return;
            }
            if (CZorvCommandHandler* h = WaitingHandler(); h && h->IsInputActive()) {
                if (!timedOut) ADD_FAILURE() << "the steps ended while a command waits for input";
                timedOut = true;
                ZorvInjectKey(h->GetDispWindow()->m_hWnd, VK_ESCAPE, true);
                ZorvInjectKey(h->GetDispWindow()->m_hWnd, VK_ESCAPE, false);
                return;
            }
            finished = true;
        });
        tick.start();
        QTimer stuck;
        stuck.setSingleShot(true);
        QObject::connect(&stuck, &QTimer::timeout, [] {
            std::fprintf(stderr, "the user's steps are stuck in a loop that does not end\n");
            std::abort();
        });
        stuck.start(60000);
        while (!finished) QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        tick.stop();
        QApplication::processEvents();
    }

    std::wstring Edit() const { return EditText(); }
    // The live (not erased) entities of the drawing.
    std::vector<CZorvDbEntity*> Entities(CZorvDbDatabase* db = nullptr) const
    {
        if (!db) db = view->Database();
        std::vector<CZorvDbEntity*> out;
        CZorvDbBlockTableRecord* space = db->blockTable()->currentSpace();
        if (!space) return out;
        for (const CZorvDbObjectId& id : space->entities())
            if (auto* e = dynamic_cast<CZorvDbEntity*>(id.getPObject()); e && !e->isErased()) out.push_back(e);
        return out;
    }
    std::vector<CZorvDbEntity*> EntitiesOf(int classType) const
    {
        std::vector<CZorvDbEntity*> out;
        for (CZorvDbEntity* e : Entities())
            if (e->classType() == classType) out.push_back(e);
        return out;
    }
    // A grab of the view as the user sees it.
    QImage Grab() const { return ViewWidget()->grab().toImage(); }

    std::deque<Step> m_steps;
};
