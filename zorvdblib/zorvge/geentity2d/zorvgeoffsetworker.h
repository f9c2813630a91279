#pragma once
// The polyline offset's second thread: the offset has halves that do not depend on each other
// (the outlines of the two sides; the near places of an outline while its crossings are split),
// and one of them is handed to a thread of its own while the caller works on the other. Each half
// works out the same numbers wherever it runs, so the result does not depend on it. Not exported.
//
// There is one such thread in the process, started when first needed and kept waiting for the
// next task. Where it is busy with another caller's offset, or cannot be had (it could not be
// started, or the process was forked since), the task runs on the caller's thread at once; where
// the caller is done with its own half before the thread has begun the task, the caller takes
// the task back and runs it itself. The offset is then as it was with one thread.
#include <atomic>
#include <cstddef>
#include <exception>

class ZorvGeOffsetWorker {
public:
    // Where the task may run: on the second thread or else here, or only on the second thread (a
    // task worth doing only beside the caller's work: where that thread cannot be had, or has not
    // begun it by the time the caller waits for it, it is not done at all).
    enum Where { kAnywhere, kBesideOnly };

    // The size of an offset (vertices of the polyline, or of an outline) from which handing work
    // on pays: below, the hand-over costs more than it saves (an offset of 8 vertices took 21
    // instead of 29 microseconds on its own; from 32 vertices on, handing on is faster).
    static constexpr std::size_t kWorthFrom = 32;

    // Hands task() to the second thread, or runs it here where that thread cannot be had or the
    // offset's size is below kWorthFrom. The task must outlive wait().
    template <typename Task>
    ZorvGeOffsetWorker(Task& task, std::size_t size, Where where = kAnywhere)
        : m_call(&callTask<Task>), m_task(&task)
    {
        start(size >= kWorthFrom, where);
    }
    ZorvGeOffsetWorker(ZorvGeOffsetWorker const&) = delete;
    ZorvGeOffsetWorker& operator=(ZorvGeOffsetWorker const&) = delete;
    // Waits for the task; an exception it threw is thrown again here.
    void wait();
    // Waits, and swallows what the task threw (a caller leaving by an exception of its own).
    ~ZorvGeOffsetWorker();

private:
    template <typename Task>
    static void callTask(void* task)
    {
        (*static_cast<Task*>(task))();
    }
    void start(bool handOn, Where where);
    void run();

    void (*m_call)(void*);
    void* m_task;
    Where m_where = kAnywhere;
    bool m_handedOn = false;
    bool m_waited = false;
    std::exception_ptr m_error;
};
