#pragma once
// CQerdModelReader: reads one IFC file on a thread of its own, its bodies built and
// triangulated for display, while the window that asked for it goes on. Nothing is shown or
// logged on that thread; the window asks how far it has got (GetProgress), whether it is done,
// and then takes the model. A reader that is dropped before it is done stops at the next
// element or stage. The read runs at a lower priority than the window's thread (the building
// threads it starts inherit it): the window is made and drawn first when both want the
// processors, and the read takes the rest.
#include "ifc/ifcinteract.h"
#include "ifc/ifcreadprogress.h"
#include "mfc/cstring.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class CQerdModelReader {
public:
    // Starts reading `path`. When no thread can be made, the reader is done at once and has
    // no model (the caller reads the file itself).
    explicit CQerdModelReader(const CStringA& path);
    // Stops the read and waits for its thread.
    ~CQerdModelReader();
    CQerdModelReader(const CQerdModelReader&) = delete;
    CQerdModelReader& operator=(const CQerdModelReader&) = delete;

    const CStringA& GetPath() const { return m_path; }
    const CIfcReadProgress& GetProgress() const { return m_progress; }
    bool IsDone() const { return m_done.load(std::memory_order_acquire); }
    // Waits for the read and hands the model over: null when the file could not be read (or
    // the model was taken before). After a failure GetFailure tells what went wrong.
    std::unique_ptr<CIfcInteract> Take();
    // `done` is called once the read is done: on the reader's thread when it ends later, at once
    // when it has ended. Set once, before the reader is taken.
    void NotifyWhenDone(std::function<void()> done);
    // Empty when the file just could not be opened; else what the read threw.
    const std::string& GetFailure() const { return m_failure; }

private:
    void Run();

    CStringA m_path;
    CIfcReadProgress m_progress;
    std::atomic<bool> m_done{false};
    std::unique_ptr<CIfcInteract> m_model; // written by the thread until it is done
    std::string m_failure;
    std::mutex m_notifyMutex;
    std::function<void()> m_notify; // guarded by m_notifyMutex
    bool m_ended = false;           // guarded by m_notifyMutex
    std::thread m_thread;
};
