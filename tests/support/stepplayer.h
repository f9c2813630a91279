#pragma once
// Steps that drive a program as a user does, played one at a time from Qt's loop: each once the
// messages of the one before are taken, so that a step may open a dialog whose own loop runs
// while the next steps are played (they then play from inside that loop).
#include "win/zorvinput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace zorvtest {

class StepPlayer {
public:
    // `giveUp` ends what a failed step left open (dialogs waiting for the user).
    explicit StepPlayer(std::function<void()> giveUp = nullptr) : m_giveUp(std::move(giveUp)) {}

    void Do(std::function<void()> step) { m_steps.push_back(std::move(step)); }
    // A step that waits until `ready` holds: it puts itself back in front until then, and fails
    // the test (dropping the steps left and giving up) after `timeoutMs` in vain.
    void WaitFor(std::function<bool()> ready, std::string what, int timeoutMs = 20000)
    {
        auto wait = std::make_shared<Waiting>(Waiting{this, std::move(ready), std::move(what), timeoutMs, {}});
        m_steps.push_back([wait] { Waiting::Attempt(wait); });
    }
    // Plays the steps given so far and those they add, until none is left (or `timeoutMs` has
    // passed: the steps left are dropped and the test fails).
    void Play(int timeoutMs = 20000)
    {
        QTimer tick;
        tick.setInterval(0);
        QElapsedTimer clock;
        clock.start();
        bool finished = false;
        int busy = 0;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (clock.elapsed() > timeoutMs) {
                ADD_FAILURE() << "the steps took too long";
                m_steps.clear();
                if (m_giveUp)
                    m_giveUp();
            }
            if (ZorvQueueHasMessages() && ++busy < 500)
                return;
            busy = 0;
            if (m_steps.empty()) {
                finished = true;
                return;
            }
            std::function<void()> step = std::move(m_steps.front());
            m_steps.pop_front();
            step();
        });
        tick.start();
        while (!finished)
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        tick.stop();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    struct Waiting {
        StepPlayer* player;
        std::function<bool()> ready;
        std::string what;
        int timeoutMs;
        QElapsedTimer clock;
        static void Attempt(const std::shared_ptr<Waiting>& w)
        {
            if (!w->clock.isValid())
                w->clock.start();
            if (w->ready())
                return;
            StepPlayer& player = *w->player;
            if (w->clock.elapsed() > w->timeoutMs) {
                ADD_FAILURE() << "waited in vain for " << w->what;
                player.m_steps.clear();
                if (player.m_giveUp)
                    player.m_giveUp();
                return;
            }
            player.m_steps.push_front([w] { Attempt(w); });
        }
    };

    std::deque<std::function<void()>> m_steps;
    std::function<void()> m_giveUp;
};

} // namespace zorvtest
