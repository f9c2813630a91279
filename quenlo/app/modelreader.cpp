#include "app/modelreader.h"

#include "shell/ifcschemapath.h"

#include <Standard_Failure.hxx>

#include <cerrno>
#include <exception>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif
#include <system_error>

namespace {

// How much less of the processors the read takes than the window's own thread when both want
// them (a nice value, added to the program's).
constexpr int kReadNiceness = 5;

// The calling thread yields the processors to the program's other threads when they want them.
// The threads it starts (the building pool's, on the first read) inherit that.
void YieldToTheWindow()
{
#ifdef __linux__
    // On Linux the niceness belongs to each thread.
    const pid_t self = gettid();
    errno = 0;
    const int now = getpriority(PRIO_PROCESS, static_cast<id_t>(self));
    if (errno == 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(self), now + kReadNiceness);
#endif
}

} // namespace

CQerdModelReader::CQerdModelReader(const CStringA& path) : m_path(path)
{
    // The schema's path is set here, before the reader runs, never while it reads.
    if (IfcSchemaPath == nullptr)
        InitIfcSchemaPath();
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // No thread to spare: nothing read, the caller reads the file itself.
        m_done = true;
    }
}

CQerdModelReader::~CQerdModelReader()
{
    m_progress.Cancel();
    if (m_thread.joinable())
        m_thread.join();
    // What the reading freed (the building threads' scratch, left in their own pools) goes back
    // to the system before the model is shown, instead of staying in the program's memory.
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void CQerdModelReader::Run()
{
    // The window's start, its document and view, and the drawing come first: the model is
    // wanted only once they are ready, and the window stays quick while a large file is read.
    YieldToTheWindow();
    std::unique_ptr<CIfcInteract> model;
    std::string failure;
    try {
        model = std::make_unique<CIfcInteract>();
        if (model->Read(m_path, &m_progress)) {
            model->MeshForDisplay(&m_progress);
            // Everything shown is built: the file's text is only looked at again now and then.
            engiDropFilePages(model->GetModel());
        } else
            model.reset();
    } catch (const Standard_Failure& error) {
        model.reset();
        const char* message = error.GetMessageString();
        failure = message != nullptr && *message != '\0' ? message : error.DynamicType()->Name();
    } catch (const std::exception& error) {
        model.reset();
        failure = error.what();
    }
    // Only this thread writes the model and the failure until it is done.
    m_model = std::move(model);
    m_failure = std::move(failure);
    m_done.store(true, std::memory_order_release);
    std::function<void()> notify;
    {
        std::lock_guard<std::mutex> lock(m_notifyMutex);
        m_ended = true;
        notify = std::move(m_notify);
    }
    if (notify)
        notify();
}

void CQerdModelReader::NotifyWhenDone(std::function<void()> done)
{
    {
        std::lock_guard<std::mutex> lock(m_notifyMutex);
        if (!m_ended && m_thread.joinable()) {
            m_notify = std::move(done);
            return;
        }
    }
    done();
}

std::unique_ptr<CIfcInteract> CQerdModelReader::Take()
{
    if (m_thread.joinable())
        m_thread.join();
    return std::move(m_model);
}
