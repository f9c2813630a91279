/*
 * Keeps one reader for the whole process in a slot guarded by a mutex. QerdStartModelReadAhead
 * fills the slot, and either QerdTakeModelReadAhead moves the reader out or QerdDropModelReadAhead
 * destroys it. The query functions look at the slot under the same lock.
 */
#include "app/modelreadahead.h"

#include "app/ifcbrowserdoc.h"
#include "mfcui/ccommandlineinfo.h"
#include "mfcui/cwinapp.h"

#include <mutex>

namespace {

struct ModelReadAhead {
    std::mutex mutex;
    bool taken = false;
    std::unique_ptr<CQerdModelReader> reader;
};

ModelReadAhead& ReadAhead()
{
    // Made on first use, and the language makes that first call safe from several threads.
    static ModelReadAhead readAhead;
    return readAhead;
}

} // namespace

void QerdStartModelReadAhead(const std::vector<std::string>& args)
{
    ModelReadAhead& ahead = ReadAhead();
    std::lock_guard<std::mutex> lock(ahead.mutex);
    // A read started before is given up.
    ahead.reader.reset();
    ahead.taken = false;
    CCommandLineInfo info;
    CWinApp::ParseCommandLine(args, info);
    // With no file to open, or with a template, the slot stays empty.
    if (info.m_nShellCommand != CCommandLineInfo::FileOpen || info.m_strFileName.IsEmpty() ||
        CQerdIfcBrowserDoc::IsTemplateFilePath(info.m_strFileName))
        return;
    ahead.reader = std::make_unique<CQerdModelReader>(info.m_strFileName);
}

std::unique_ptr<CQerdModelReader> QerdTakeModelReadAhead(const CStringA& path)
{
    ModelReadAhead& ahead = ReadAhead();
    std::lock_guard<std::mutex> lock(ahead.mutex);
    // The paths are compared as text, so "a.ifc" and "./a.ifc" do not match.
    if (!ahead.reader || ahead.reader->GetPath() != path)
        return nullptr;
    // Stays true until the next start; dropping a reader does not set it.
    ahead.taken = true;
    return std::move(ahead.reader);
}

bool QerdModelReadAheadRunning(const CStringA& path)
{
    ModelReadAhead& ahead = ReadAhead();
    std::lock_guard<std::mutex> lock(ahead.mutex);
    return ahead.reader && ahead.reader->GetPath() == path && !ahead.reader->IsDone();
}

std::string QerdModelReadAheadProgressText(const CStringA& path)
{
    ModelReadAhead& ahead = ReadAhead();
    std::lock_guard<std::mutex> lock(ahead.mutex);
    if (ahead.reader && ahead.reader->GetPath() == path)
        return ahead.reader->GetProgress().Text();
    return CIfcReadProgress().Text();
}

bool QerdModelReadAheadTaken()
{
    ModelReadAhead& ahead = ReadAhead();
    std::lock_guard<std::mutex> lock(ahead.mutex);
    return ahead.taken;
}

void QerdDropModelReadAhead()
{
    // Declared outside the locked block so that the reader is destroyed after the lock is
    // released. Its destructor waits for the reading thread, and other callers would be held up
    // meanwhile.
    std::unique_ptr<CQerdModelReader> dropped;
    {
        ModelReadAhead& ahead = ReadAhead();
        std::lock_guard<std::mutex> lock(ahead.mutex);
        dropped = std::move(ahead.reader);
    }
}
