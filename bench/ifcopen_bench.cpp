// bench_ifcopen FILE [runs]
//
// Opens one IFC file as the program does: open (index the file), the model walk with every
// body, the presentations, the display triangulation and the display into an Open CASCADE
// context (without a window: what a first frame needs besides drawing). Prints one JSON line:
// the products the file places in its spatial structure that have a Body or Model
// representation (counted from the file's relations, independently of the model code), the
// products shown, the bodies built, the products left out by reason, the median milliseconds
// of each stage over the runs and from the start of the open to the model meshed ("meshed"),
// the peak resident memory of the process when the model was meshed and at the end, the
// resident memory after each stage of the first run, and the viewer redraws one display asked
// for, and how many presentations were drawn as instances of a shared drawing. The display stage needs an X display (run under xvfb-run); without one, or with
// BENCH_NO_DISPLAY set, it is left out. With BENCH_MESH_COUNTS set, how the faces were
// triangulated goes to the error output.
#include "ifc/ifcinteract.h"
#include "ifc/ifcobject.h"
#include "placedproducts.h"
#include "shell/ifcschemapath.h"

#include <AIS_InteractiveContext.hxx>
#include <Aspect_DisplayConnection.hxx>
#include <OpenGl_GraphicDriver.hxx>
#include <V3d_Viewer.hxx>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

std::string Quoted(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (static_cast<unsigned char>(c) < 0x20)
            continue;
        out += c;
    }
    return out + "\"";
}

// Resident and peak resident memory of the process now, in MB.
double ResidentMb(const char* field)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return 0.0;
    char line[256];
    double kb = 0.0;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, field, length) == 0) {
            kb = std::atof(line + length);
            break;
        }
    }
    std::fclose(status);
    return kb / 1024.0;
}

Handle(AIS_InteractiveContext) MakeContext()
{
    if (!std::getenv("DISPLAY") || std::getenv("BENCH_NO_DISPLAY"))
        return Handle(AIS_InteractiveContext)();
    static Handle(OpenGl_GraphicDriver) driver = new OpenGl_GraphicDriver(new Aspect_DisplayConnection());
    Handle(V3d_Viewer) viewer = new V3d_Viewer(driver);
    viewer->SetDefaultLights();
    viewer->SetLightOn();
    Handle(AIS_InteractiveContext) context = new AIS_InteractiveContext(viewer);
    context->SetDisplayMode(AIS_Shaded, Standard_False);
    context->SetDeviationCoefficient(0.0001);
    return context;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [runs]\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    InitIfcSchemaPath(std::filesystem::path(argv[0]).parent_path().string());

    int withBody = 0;
    {
        const SdaiModel m = sdaiOpenModelBN(0, path.c_str(), IfcSchemaPath);
        if (m == 0) {
            std::printf("{\"file\": %s, \"error\": \"cannot be opened\"}\n",
                        Quoted(std::filesystem::path(path).filename().string()).c_str());
            return 1;
        }
        withBody = placedproducts::CountPlacedProducts(m).withBody;
        sdaiCloseModel(m);
    }

    std::map<std::string, std::vector<double>> stages;
    CIfcLoadReport report;
    int redraws = 0;
    int shared = 0;
    std::string rss;
    double peakMeshed = 0.0;
    for (int run = 0; run < runs; ++run) {
        Handle(AIS_InteractiveContext) context = MakeContext();
        const auto noteRss = [&](const char* stage) {
            if (run == 0)
                rss += (rss.empty() ? "" : ", ") + Quoted(stage) + ": " + std::to_string(std::lround(ResidentMb("VmRSS:")));
        };
        noteRss("start");
        const auto start = Clock::now();
        auto model = std::make_unique<CIfcInteract>();
        model->Open(path.c_str());
        noteRss("bodies");
        model->Build(context);
        model->MeshForDisplay();
        stages["meshed"].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        noteRss("meshed");
        peakMeshed = std::max(peakMeshed, ResidentMb("VmHWM:"));
        const int updatesBefore = CIfcObject::ViewerUpdates();
        if (!context.IsNull())
            model->Display(context);
        redraws = CIfcObject::ViewerUpdates() - updatesBefore;
        shared = model->GetSharedShadings();
        stages["total"].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!context.IsNull())
            noteRss("displayed");
        report = model->GetLoadReport();
        if (std::getenv("BENCH_MESH_COUNTS"))
            std::fprintf(stderr, "faces: flat %d, meshed %d, kept %d\n", model->GetMeshCounts().flat,
                         model->GetMeshCounts().meshed, model->GetMeshCounts().kept);
        for (const auto& [stage, ms] : report.stageMs)
            stages[stage].push_back(ms);
        model.reset();
        if (!context.IsNull())
            context->RemoveAll(Standard_False);
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::string leftOut;
    for (const auto& [reason, count] : report.leftOut)
        leftOut += (leftOut.empty() ? "" : ", ") + Quoted(reason) + ": " + std::to_string(count);
    std::string ms;
    for (const char* stage : {"open", "bodies", "presentations", "mesh", "meshed", "display", "total"}) {
        const auto it = stages.find(stage);
        if (it == stages.end())
            continue;
        char value[64];
        std::snprintf(value, sizeof value, "%.1f", Median(it->second));
        ms += (ms.empty() ? "" : ", ") + Quoted(stage) + ": " + value;
    }
    std::printf("{\"file\": %s, \"with_body\": %d, \"shown\": %d, \"bodies\": %d, \"left_out\": {%s}, "
                "\"ms\": {%s}, \"peak_meshed_mb\": %.1f, \"peak_rss_mb\": %.1f, \"rss_mb\": {%s}, "
                "\"redraws\": %d, \"shared_shading\": %d}\n",
                Quoted(std::filesystem::path(path).filename().string()).c_str(), withBody, report.shown,
                report.bodies, leftOut.c_str(), ms.c_str(), peakMeshed, usage.ru_maxrss / 1024.0, rss.c_str(),
                redraws, shared);
    return 0;
}
