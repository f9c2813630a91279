#pragma once
// A watchdog for the tests of reads that must never wait on a pipe (FIFO). Should the code under
// test open one of the pipes and wait for a writer, the watchdog, once its time is up, opens each
// pipe for writing and closes it again (the waiting open returns and the read ends), so that the
// test ends and fails on Fired() and its timing instead of hanging the run. While the code does
// not wait, the watchdog only waits to be told the test is done: it takes no time of its own.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zorvtest {

class PipeWatchdog {
public:
    PipeWatchdog(std::vector<std::string> pipes, std::chrono::milliseconds limit)
        : m_pipes(std::move(pipes)), m_thread([this, limit] { run(limit); })
    {
    }
    ~PipeWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    PipeWatchdog(const PipeWatchdog&) = delete;
    PipeWatchdog& operator=(const PipeWatchdog&) = delete;

    // Whether the time ran out (something waited on a pipe).
    bool Fired() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_fired;
    }

private:
    void run(std::chrono::milliseconds limit)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, limit, [this] { return m_done; })) return;
        m_fired = true;
        // Until the test is done: every waiting open of a pipe gets a writer that goes away.
        while (!m_done) {
            for (const std::string& pipe : m_pipes) {
                const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
            }
            m_wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_done; });
        }
    }

    std::vector<std::string> m_pipes;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    bool m_fired = false;
    std::thread m_thread;
};

} // namespace zorvtest
