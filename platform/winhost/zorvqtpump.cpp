#include "winhost/zorvqtpump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

CZorvQtPump& CZorvQtPump::Install()
{
    thread_local CZorvQtPump pump;
    // A waiter someone installed on purpose (a test's input script) stays in charge.
    if (!ZorvGetQueueWaiter())
        ZorvSetQueueWaiter(&pump);
    ZorvAddWindowListener(&pump);
    return pump;
}

CZorvQtPump::~CZorvQtPump()
{
    if (ZorvGetQueueWaiter() == this)
        ZorvSetQueueWaiter(nullptr);
    ZorvRemoveWindowListener(this);
}

int CZorvQtPump::Drain()
{
    m_drainScheduled = false;
    // A loop of ours waiting for Qt's events (a modal dialog's) takes the messages itself, with
    // its own pre-translation: a drain scheduled before it began must not take them from it.
    // Our timers stay looked after for when that loop is over.
    if (ZorvQueueLoopWaiting()) {
        WakeForTimers();
        return 0;
    }
    int handled = 0;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ++handled;
        if (msg.message == WM_QUIT) {
            // The quit ends the loop of Qt's that runs (the program's main loop). With none
            // running (events processed by hand) it is not left standing either: Qt would end
            // every loop started later at once, a dialog's among them.
            if (QThread::currentThread()->loopLevel() > 0)
                QCoreApplication::exit(static_cast<int>(msg.wParam));
            break;
        }
        if (m_preTranslate && m_preTranslate(msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    WakeForTimers();
    return handled;
}

void CZorvQtPump::WakeForTimers()
{
    const int delay = ZorvWinNextTimerDelay();
    auto* app = QCoreApplication::instance();
    if (delay < 0 || !app)
        return;
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay);
    if (m_timerWakeScheduled && m_timerWake <= due)
        return;
    m_timerWakeScheduled = true;
    m_timerWake = due;
    QTimer::singleShot(delay, app, [this] {
        m_timerWakeScheduled = false;
        Drain();
    });
}

bool CZorvQtPump::Wait(int timeoutMs)
{
    if (!QCoreApplication::instance())
        return false;
    QTimer wake;
    if (timeoutMs >= 0) {
        wake.setSingleShot(true);
        wake.start(timeoutMs);
    }
    // Returns once Qt events were processed; host widgets turn their input into our messages.
    QEventLoop loop;
    loop.processEvents(QEventLoop::WaitForMoreEvents);
    return true;
}

void CZorvQtPump::OnQueueActivated()
{
    if (m_drainScheduled || !QCoreApplication::instance())
        return;
    m_drainScheduled = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [this] { Drain(); });
}
