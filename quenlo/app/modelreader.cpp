#include "app/modelreader.h"

#include "shell/ifcschemapath.h"

#include <Standard_Failure.hxx>

#include <exception>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <system_error>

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
