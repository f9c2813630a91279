#pragma once
// Joins our message queue to Qt's event loop. While no loop of ours waits, messages are
// retrieved, translated and dispatched from inside Qt's loop (a queued call scheduled whenever
// something arrives, and a Qt timer for when the next of our timers is due, so that WM_TIMER
// comes while nothing else happens). A loop of ours waiting in GetMessageW processes Qt events
// until our queue has a message, or until the next timer is due.
#include "win/zorvinput.h"
#include "win/zorvwindowlistener.h"

#include <chrono>
#include <functional>

class CZorvQtPump : public CZorvQueueWaiter, public CZorvWindowListener {
public:
    // The pump of this thread, installed as the queue's waiter (unless another waiter is
    // installed, such as a test's input script) and as a window listener.
    static CZorvQtPump& Install();
    ~CZorvQtPump() override;

    // Called for each message the pump retrieves before it is translated and dispatched;
    // returning true means the message was handled (the framework's pre-translation and
    // accelerators go here).
    void SetPreTranslate(std::function<bool(MSG&)> hook) { m_preTranslate = std::move(hook); }

    // Retrieves and dispatches everything waiting. Returns the number of messages handled.
    int Drain();

    bool Wait(int timeoutMs) override;
    void OnQueueActivated() override;

private:
    CZorvQtPump() = default;
    // Schedules a drain for when the next of our timers is due (none is due: nothing).
    void WakeForTimers();
    std::function<bool(MSG&)> m_preTranslate;
    bool m_drainScheduled = false;
    // The time of the earliest drain scheduled for a timer, while one is.
    bool m_timerWakeScheduled = false;
    std::chrono::steady_clock::time_point m_timerWake;
};
