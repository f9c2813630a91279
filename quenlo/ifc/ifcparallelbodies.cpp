#include "ifc/ifcparallelbodies.h"

#include "ifc/ifcbodybuilder.h"
#include "ifc/ifcobject.h"

#include <OSD_ThreadPool.hxx>

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace {

// The processors this process may run on (the pool counts every processor of the machine,
// also those a CPU affinity mask leaves out).
int UsableProcessors(int poolThreads)
{
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return std::min(poolThreads, CPU_COUNT(&set));
#endif
    return poolThreads;
}

} // namespace

void BuildQueuedBodies(CIfcBodyBuilder& builder, bool inParallel)
{
    const std::vector<CIfcObject*> elements = builder.GetQueuedBodies();
    builder.ClearQueuedBodies();
    if (elements.empty())
        return;

    // Workers are handed out to the tasks running at one time and taken back afterwards, so
    // that each builds one element at a time with its own colour and failure.
    std::mutex mutex;
    std::vector<std::unique_ptr<CIfcBodyBuilder>> workers;
    std::vector<CIfcBodyBuilder*> idle;
    std::exception_ptr failure;
    const auto take = [&]() -> CIfcBodyBuilder* {
        std::lock_guard<std::mutex> lock(mutex);
        if (idle.empty()) {
            workers.push_back(builder.MakeWorker());
            return workers.back().get();
        }
        CIfcBodyBuilder* worker = idle.back();
        idle.pop_back();
        return worker;
    };
    const auto give = [&](CIfcBodyBuilder* worker, std::exception_ptr thrown) {
        std::lock_guard<std::mutex> lock(mutex);
        idle.push_back(worker);
        if (thrown && !failure)
            failure = thrown;
    };
    const auto one = [&](int i) {
        CIfcBodyBuilder* worker = take();
        std::exception_ptr thrown;
        try {
            elements[static_cast<std::size_t>(i)]->BuildBody(*worker);
        } catch (...) {
            thrown = std::current_exception();
        }
        give(worker, thrown);
    };
    const int n = static_cast<int>(elements.size());
    if (!inParallel) {
        for (int i = 0; i < n; ++i)
            one(i);
    } else {
        // Open CASCADE's own thread pool rather than the task scheduler its algorithms use:
        // measured, the display meshing that follows ran markedly slower after the scheduler
        // had run this phase. The workers' cuts run without a parallel mode of their own.
        const Handle(OSD_ThreadPool)& pool = OSD_ThreadPool::DefaultPool();
        OSD_ThreadPool::Launcher launcher(*pool, std::min(n, UsableProcessors(pool->NbDefaultThreadsToLaunch())));
        launcher.Perform(0, n, [&](int /*thread*/, int i) { one(i); });
    }
    for (const auto& worker : workers)
        builder.MergeWorker(*worker);
    if (failure)
        std::rethrow_exception(failure);
}
