#pragma once
// Joins our message queue to Qt's event loop. While no loop of ours waits, messages are
// retrieved, translated and dispatched from inside Qt's loop (a queued call scheduled whenever
// something arrives). A loop of ours waiting in GetMessageW processes Qt events until our
// queue has a message, or until the next timer is due.
#include "win/zorvinput.h"
#include "win/zorvwindowlistener.h"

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
    std::function<bool(MSG&)> m_preTranslate;
    bool m_drainScheduled = false;
};
