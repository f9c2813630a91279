#include "ifc/ifcparallelbodies.h"

#include "ifc/ifcbodybuilder.h"
#include "ifc/ifcobject.h"
#include "ifc/ifcreadprogress.h"

#include <OSD_ThreadPool.hxx>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

int IfcPoolThreads()
{
    // The processors this process may run on (the pool counts every processor of the machine,
    // also those a CPU affinity mask leaves out).
    const int poolThreads = OSD_ThreadPool::DefaultPool()->NbDefaultThreadsToLaunch();
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return std::max(1, std::min(poolThreads, CPU_COUNT(&set)));
#endif
    return std::max(1, poolThreads);
}

void BuildQueuedBodies(CIfcBodyBuilder& builder, bool inParallel)
{
    const std::vector<CIfcObject*> elements = builder.GetQueuedBodies();
    builder.ClearQueuedBodies();
    if (elements.empty())
        return;
    CIfcReadProgress* progress = builder.GetProgress();
    std::atomic<int> built{0};

    // One worker builder per thread, so that each builds one element at a time with its own
    // colour and failure; the first exception is thrown again once every body is built.
    std::vector<std::unique_ptr<CIfcBodyBuilder>> workers;
    std::mutex mutex;
    std::exception_ptr failure;
    const int n = static_cast<int>(elements.size());
    const auto one = [&](CIfcBodyBuilder& worker, int i) {
        // A read that is to stop builds no more bodies.
        if (progress != nullptr && progress->IsCancelled())
            return;
        try {
            elements[static_cast<std::size_t>(i)]->BuildQueued(worker);
            if (progress != nullptr)
                progress->SetFraction(static_cast<double>(++built) / n);
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex);
            if (!failure)
                failure = std::current_exception();
        }
    };
    if (!inParallel) {
        workers.push_back(builder.MakeWorker());
        for (int i = 0; i < n; ++i)
            one(*workers.front(), i);
    } else {
        // Open CASCADE's own thread pool rather than the task scheduler its algorithms use:
        // measured, the display meshing that follows ran markedly slower after the scheduler
        // had run this phase. The workers' cuts run without a parallel mode of their own.
        const Handle(OSD_ThreadPool)& pool = OSD_ThreadPool::DefaultPool();
        OSD_ThreadPool::Launcher launcher(*pool, std::min(n, IfcPoolThreads()));
        for (int t = launcher.LowerThreadIndex(); t <= launcher.UpperThreadIndex(); ++t)
            workers.push_back(builder.MakeWorker());
        launcher.Perform(0, n, [&](int thread, int i) {
            one(*workers[static_cast<std::size_t>(thread - launcher.LowerThreadIndex())], i);
        });
    }
    for (const auto& worker : workers)
        builder.MergeWorker(*worker);
    if (failure)
        std::rethrow_exception(failure);
}
