// bench_zorvdb [entities] [runs]
// bench_zorvdb --resave <drawing> <copy>   (reads a drawing and saves it again: the bytes a build
//                                          writes, to compare builds)
//
// Saves and reads a drawing of `entities` small test entities (default 100,000) and compares
// each with its floor, the same bytes written with one fwrite (or read with one fread):
// - save: CZorvDbDatabase::Save through a CFile, against one fwrite of the file's bytes;
// - safe save: SaveAs (temporary file, flush to disk, replace, backup), against one fwrite
//   followed by fsync;
// - read: ReadFrom into a fresh database, against one fread.
// Each figure is the median of `runs` runs (save and safe-save runs alternate with runs of their
// floors, after one untimed run of each); the file lives in the temporary folder. Memory per
// entity is the growth of the resident memory while the drawing is built, and while it is read
// into a second database (before anything else was freed), divided by the entities.
#include "mfc/afxfile.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfiler.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class CBenchSegment : public CZorvDbEntity {
public:
    explicit CBenchSegment(CZorvDbDatabase* db = nullptr) : CZorvDbEntity(db) { setClassType(ZorvDb::kLine); }
    CBenchSegment(const CBenchSegment&) = default;
    void save() override
    {
        CZorvDbObject::save();
        CZorvDbEntity::save();
        if (CZorvDbFiler* f = database()->filer())
            for (double v : m_v) f->writeF64(v);
    }
    void read() override
    {
        CZorvDbObject::read();
        CZorvDbEntity::read();
        if (CZorvDbFiler* f = database()->filer())
            for (double& v : m_v) f->readF64(v);
    }
    int isOn(const CZorvGePoint2d&, const double&) const override { return 0; }
    bool checkInsideOrCross(CZorvGePoint2d&, CZorvGePoint2d&) override { return false; }
    bool checkInside(CZorvGePoint2d&, CZorvGePoint2d&) override { return false; }
    bool intersectWith(CZorvDbEntity&, int&, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect, double) const override { return false; }
    bool intersectWith(const CZorvGeEllipArc2d&, int&, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect, double) const override { return false; }
    bool intersectWith(const CZorvGeCircArc2d&, int&, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect, double) const override { return false; }
    bool intersectWith(const CZorvGeLine2d&, int&, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect, double) const override { return false; }

    double m_v[4] = {};
};

CZorvDbEntity* Make(CZorvDbDatabase* db) { return new CBenchSegment(db); }
CZorvDbEntity* Copy(const CZorvDbEntity& e) { return new CBenchSegment(static_cast<const CBenchSegment&>(e)); }

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.empty() ? 0.0 : times[times.size() / 2];
}

template <typename F>
double MedianOf(int runs, F&& f)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        f();
        times.push_back(Seconds(t0, Clock::now()));
    }
    return Median(times);
}

// Runs `a` and `b` one after the other `runs` times (after one untimed run of each, which
// brings the files and the memory they use to their steady state); answers the median of each.
template <typename A, typename B>
std::pair<double, double> MedianOfPairs(int runs, A&& a, B&& b)
{
    a();
    b();
    std::vector<double> first, second;
    for (int i = 0; i < runs; ++i) {
        auto t0 = Clock::now();
        a();
        first.push_back(Seconds(t0, Clock::now()));
        t0 = Clock::now();
        b();
        second.push_back(Seconds(t0, Clock::now()));
    }
    return {Median(first), Median(second)};
}

// Resident memory of the process in bytes.
double Resident()
{
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Page faults of the process so far (on a virtual machine each one may cost tens of
// microseconds: a figure that moves between runs often moves with them).
long Faults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

void Report(const char* what, double seconds, double floor, std::size_t bytes)
{
    const double mb = bytes / 1e6;
    std::printf("%-10s %9.2f ms %9.1f MB/s | floor %8.2f ms %9.1f MB/s | ratio %5.2f\n", what, seconds * 1e3,
                mb / seconds, floor * 1e3, mb / floor, seconds / floor);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--resave") {
        CZorvDbDatabase drawing;
        _gpDatabase = &drawing;
        if (!drawing.ReadFrom(CStringW(argv[2]))) return 2;
        CFile f(argv[3], CFile::modeCreate | CFile::modeWrite);
        return drawing.Save(f) ? 0 : 3;
    }
    const int entities = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    ZorvDbEntityRegistry::Register(ZorvDb::kLine, {&Make, &Copy});
    const std::string dir = (std::filesystem::temp_directory_path() / ("zorvdb_bench_" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/bench.qdx";
    const std::string floorPath = dir + "/floor.bin";

    const double beforeBuild = Resident();
    CZorvDbDatabase db;
    for (int i = 0; i < entities; ++i) {
        auto* e = new CBenchSegment(&db);
        e->m_v[0] = i;
        e->m_v[2] = i + 1.0;
        CZorvDbObjectId id;
        db.addEntity(e, id);
    }

    const double built = Resident() - beforeBuild;
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        if (!db.Save(f)) return 1;
        f.Close();
    }
    double readMemory = 0.0;
    {
        const double before = Resident();
        auto first = std::make_unique<CZorvDbDatabase>();
        if (!first->ReadFrom(CStringW(path.c_str()))) return 1;
        readMemory = Resident() - before;
    }
    std::vector<BYTE> bytes;
    {
        CMemFile mem;
        if (!db.Save(mem)) return 1;
        bytes = mem.Data();
    }
    std::printf("drawing of %d entities: %zu bytes (%.1f per entity), median of %d runs\n", entities, bytes.size(),
                static_cast<double>(bytes.size()) / entities, runs);
    std::printf("memory per entity: %.0f bytes built, %.0f bytes read\n", built / entities, readMemory / entities);

    // Each save run is followed by a run of its floor, so that both see the same load of the
    // machine (a floor measured apart from the save moved by half between runs on a loaded one).
    const auto saveOnce = [&] {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        if (!db.Save(f)) std::exit(1);
        f.Close();
    };
    const auto saveFloorOnce = [&] {
        std::FILE* f = std::fopen(floorPath.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    };
    long saveFaults = Faults();
    const auto [save, saveFloor] = MedianOfPairs(runs, saveOnce, saveFloorOnce);
    saveFaults = Faults() - saveFaults;
    Report("save", save, saveFloor, bytes.size());
    std::printf("page faults per save and floor: %.0f\n", static_cast<double>(saveFaults) / (runs + 1));

    const auto safeOnce = [&] {
        if (!db.SaveAs(CStringW(path.c_str()))) std::exit(1);
    };
    const auto safeFloorOnce = [&] {
        std::FILE* f = std::fopen(floorPath.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fflush(f);
        fsync(fileno(f));
        std::fclose(f);
    };
    const auto [safe, safeFloor] = MedianOfPairs(runs, safeOnce, safeFloorOnce);
    Report("safe save", safe, safeFloor, bytes.size());

    // A fresh database for each run, made before and destroyed after the timed read.
    std::vector<double> reads;
    long readFaults = 0;
    for (int i = 0; i < runs; ++i) {
        auto again = std::make_unique<CZorvDbDatabase>();
        const long faults = Faults();
        const auto t0 = Clock::now();
        if (!again->ReadFrom(CStringW(path.c_str()))) return 1;
        reads.push_back(Seconds(t0, Clock::now()));
        readFaults += Faults() - faults;
    }
    const double read = Median(reads);
    std::vector<BYTE> back(bytes.size());
    const double readFloor = MedianOf(runs, [&] {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (std::fread(back.data(), 1, back.size(), f) != back.size()) std::exit(1);
        std::fclose(f);
    });
    Report("read", read, readFloor, bytes.size());
    std::printf("page faults per read: %.0f\n", static_cast<double>(readFaults) / std::max(runs, 1));
    std::filesystem::remove_all(dir);
    return 0;
}
