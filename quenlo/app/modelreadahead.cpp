#include "app/modelreadahead.h"

#include "app/ifcbrowserdoc.h"
#include "mfcui/ccommandlineinfo.h"
#include "mfcui/cwinapp.h"
#include "shell/ifcschemapath.h"

#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

struct ModelReadAhead {
    std::mutex mutex;
    bool taken = false;
    std::atomic<bool> done{false};
    CStringA path;
    std::thread reader;
    std::unique_ptr<CIfcInteract> model;
};

ModelReadAhead& ReadAhead()
{
    static ModelReadAhead readAhead;
    return readAhead;
}

// Waits for the reader and drops what it read (the caller holds the mutex).
void Drop(ModelReadAhead& ahead)
{
    if (ahead.reader.joinable())
        ahead.reader.join();
    ahead.path = CStringA();
    ahead.model.reset();
}

} // namespace

void QerdStartModelReadAhead(const std::vector<std::string>& args)
{
    ModelReadAhead& ahead = ReadAhead();
    std::lock_guard<std::mutex> lock(ahead.mutex);
    // A read started before is given up.
    Drop(ahead);
    ahead.taken = false;
    ahead.done = false;
    CCommandLineInfo info;
    CWinApp::ParseCommandLine(args, info);
    if (info.m_nShellCommand != CCommandLineInfo::FileOpen || info.m_strFileName.IsEmpty() ||
        CQerdIfcBrowserDoc::IsTemplateFilePath(info.m_strFileName))
        return;
    // The schema's path is set here, before the reader runs, never while it reads.
    if (IfcSchemaPath == nullptr)
        InitIfcSchemaPath();
    ahead.path = info.m_strFileName;
    try {
        ahead.reader = std::thread([&ahead, path = ahead.path] {
            std::unique_ptr<CIfcInteract> model;
            try {
                model = std::make_unique<CIfcInteract>();
                if (model->Read(path))
                    model->MeshForDisplay();
                else
                    model.reset();
            } catch (...) {
                // The document reads the file again and reports what goes wrong.
                model.reset();
            }
            // Only this thread writes the model until it is joined.
            ahead.model = std::move(model);
            ahead.done = true;
        });
    } catch (const std::system_error&) {
        // No thread to spare: the document reads the file when it opens it.
        ahead.path = CStringA();
    }
}

std::unique_ptr<CIfcInteract> QerdTakeModelReadAhead(const CStringA& path)
{
    ModelReadAhead& ahead = ReadAhead();
    std::lock_guard<std::mutex> lock(ahead.mutex);
    if (ahead.path.IsEmpty() || ahead.path != path)
        return nullptr;
    if (ahead.reader.joinable())
        ahead.reader.join();
    ahead.path = CStringA();
    ahead.taken = ahead.model != nullptr;
    return std::move(ahead.model);
}

bool QerdModelReadAheadRunning(const CStringA& path)
{
    ModelReadAhead& ahead = ReadAhead();
    std::lock_guard<std::mutex> lock(ahead.mutex);
    return !ahead.path.IsEmpty() && ahead.path == path && !ahead.done;
}

bool QerdModelReadAheadTaken()
{
    ModelReadAhead& ahead = ReadAhead();
    std::lock_guard<std::mutex> lock(ahead.mutex);
    return ahead.taken;
}

void QerdDropModelReadAhead()
{
    ModelReadAhead& ahead = ReadAhead();
    std::lock_guard<std::mutex> lock(ahead.mutex);
    Drop(ahead);
}
