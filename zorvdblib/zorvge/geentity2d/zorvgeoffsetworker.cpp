// The offset's second thread (zorvgeoffsetworker.h).
#include "zorvge/geentity2d/zorvgeoffsetworker.h"

#include <chrono>
#include <pthread.h>
#include <thread>

namespace {

// A task goes from handed on to taken (by the second thread, which then runs it) or taken back
// (by the caller, who got to it first), and from running to done.
enum State : int { kIdle, kHanded, kRunning, kDone };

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

// How long the second thread keeps looking for its next task before it sleeps. Waking a sleeping
// thread can take from a tenth of a millisecond to several (the processor it slept on may have
// been given up), which is as long as the halves of an offset take: offsets that follow one
// another (a preview while the pointer moves) find the thread awake. A caller that finishes its
// own half before the thread has taken the task takes it back.
constexpr auto kLookFor = std::chrono::milliseconds(2);

inline void pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Waits until the state is no longer `from`: looks for a while, then sleeps.
int waitWhile(std::atomic<int>& state, int from, std::chrono::steady_clock::duration lookFor)
{
    auto const until = std::chrono::steady_clock::now() + lookFor;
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
        // Done until the caller has taken the result, idle until the next task comes; a task
        // taken back leaves the state idle again.
        int now = s->state.load(std::memory_order_acquire);
        for (;;) {
            if (now == kHanded && s->state.compare_exchange_strong(now, kRunning, std::memory_order_acquire))
                break;
            now = waitWhile(s->state, now, kLookFor);
        }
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

void ZorvGeOffsetWorker::start(bool handOn, Where where)
{
    m_where = where;
    Second* s = handOn ? second() : nullptr;
    if (s && s->running.load(std::memory_order_relaxed) && !s->taken.exchange(true, std::memory_order_acquire)) {
        s->call = m_call;
        s->task = m_task;
        s->error = nullptr;
        s->state.store(kHanded, std::memory_order_release);
        s->state.notify_one();
        m_handedOn = true;
        return;
    }
    if (where == kBesideOnly)
        return;
    run();
}

void ZorvGeOffsetWorker::run()
{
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
            int now = kHanded;
            if (s->state.compare_exchange_strong(now, kIdle, std::memory_order_acquire)) {
                // Not taken yet: taken back, and run here (a task only worth doing beside this
                // thread's work is not done at all).
                m_handedOn = false;
                s->taken.store(false, std::memory_order_release);
                if (m_where == kAnywhere)
                    run();
            } else {
                while (waitWhile(s->state, kRunning, std::chrono::microseconds(200)) != kDone) {
                }
                m_error = s->error;
                s->error = nullptr;
                s->state.store(kIdle, std::memory_order_relaxed);
                s->taken.store(false, std::memory_order_release);
            }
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
