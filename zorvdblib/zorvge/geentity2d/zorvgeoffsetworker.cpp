// The offset's second thread (zorvgeoffsetworker.h).
#include "zorvge/geentity2d/zorvgeoffsetworker.h"

#include <chrono>
#include <pthread.h>
#include <thread>

namespace {

enum State : int { kIdle, kTask, kDone };

// The thread and the one task it holds at a time.
struct Second {
    // Claimed by the caller whose task the thread holds.
    std::atomic<bool> taken{false};
    std::atomic<int> state{kIdle};
    // False where the thread could not be started, and in a forked child (which has no copy of it).
    std::atomic<bool> running{false};
    void (*call)(void*) = nullptr;
    void* task = nullptr;
    std::exception_ptr error;
};

// How long a side waiting for the other keeps looking before it sleeps: the halves of an offset
// take from a tenth of a millisecond on, and waking a sleeping thread costs a good part of that.
constexpr auto kLookFor = std::chrono::microseconds(500);

inline void pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Waits until the state is no longer `from`: looks for a while, then sleeps.
int waitWhile(std::atomic<int>& state, int from)
{
    auto const until = std::chrono::steady_clock::now() + kLookFor;
    for (unsigned i = 1;; ++i) {
        int const now = state.load(std::memory_order_acquire);
        if (now != from)
            return now;
        if (i % 64 != 0) {
            pause();
        } else if (std::chrono::steady_clock::now() > until) {
            state.wait(from, std::memory_order_acquire);
        }
    }
}

void serve(Second* s)
{
    for (;;) {
        // Done until the caller has taken the result, idle until the next task comes.
        for (int now = s->state.load(std::memory_order_acquire); now != kTask;)
            now = waitWhile(s->state, now);
        try {
            s->call(s->task);
        } catch (...) {
            s->error = std::current_exception();
        }
        s->state.store(kDone, std::memory_order_release);
        s->state.notify_one();
    }
}

Second* second()
{
    // Made once and kept for the life of the process: the thread never ends, and so never
    // outlives what it uses.
    static Second* const s = [] {
        auto* made = new Second;
        try {
            std::thread(serve, made).detach();
            made->running.store(true);
            pthread_atfork(nullptr, nullptr, [] { second()->running.store(false); });
        } catch (...) {
            made->running.store(false);
        }
        return made;
    }();
    return s;
}

} // namespace

void ZorvGeOffsetWorker::start(Where where)
{
    Second* s = second();
    if (s->running.load(std::memory_order_relaxed) && !s->taken.exchange(true, std::memory_order_acquire)) {
        s->call = m_call;
        s->task = m_task;
        s->error = nullptr;
        s->state.store(kTask, std::memory_order_release);
        s->state.notify_one();
        m_handedOn = true;
        return;
    }
    if (where == kBesideOnly)
        return;
    try {
        m_call(m_task);
    } catch (...) {
        m_error = std::current_exception();
    }
}

void ZorvGeOffsetWorker::wait()
{
    if (!m_waited) {
        m_waited = true;
        if (m_handedOn) {
            Second* s = second();
            while (waitWhile(s->state, kTask) != kDone) {
            }
            m_error = s->error;
            s->error = nullptr;
            s->state.store(kIdle, std::memory_order_relaxed);
            s->taken.store(false, std::memory_order_release);
        }
    }
    if (m_error) {
        std::exception_ptr const error = m_error;
        m_error = nullptr;
        std::rethrow_exception(error);
    }
}

ZorvGeOffsetWorker::~ZorvGeOffsetWorker()
{
    try {
        wait();
    } catch (...) {
    }
}
