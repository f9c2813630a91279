// bench_nestedblocks [runs] [--write FOLDER]
//
// Drawings of blocks nested in blocks (each block inserting the next fan-out times, one insert of
// the first in model space; and a chain of 200 blocks, each inserting the next once), as a user
// opens them: read from a file into a fresh database, then the first rebuild of the model-space
// insert's copies (what the first drawing of the window does), for the drawings that read.
// Each drawing runs in a process of its own; each figure is the median of `runs` runs, and the
// memory is the growth of the process's peak resident memory over the last run.
// With --write the drawings are written into FOLDER as .qdx files instead (to open them in
// ZorvDraw).
#include "../tests/zorvdb/nestedblockdrawing.h"

#include "mfc/afxfile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Shape {
    const char* name;
    int levels, fanout;
    bool linePerBlock;
};

// 5 levels of 22 counts 982,080 copies, just below the limit a drawing may make and still read:
// about the most a drawing read costs.
const Shape kShapes[] = {{"5 levels x 8", 5, 8, false}, {"6 levels x 8", 6, 8, false}, {"5 levels x 22", 5, 22, false},
                         {"7 levels x 8", 7, 8, false}, {"8 levels x 8", 8, 8, false}, {"chain of 200", 200, 1, true}};

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

long PeakKiB()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

std::string FileName(const Shape& s)
{
    std::string name = s.fanout == 1 ? "chain-" + std::to_string(s.levels)
                                     : "nested-" + std::to_string(s.levels) + "x" + std::to_string(s.fanout);
    return name + ".qdx";
}

bool Write(const Shape& s, const std::string& path)
{
    auto db = nestedblocks::Drawing(s.levels, s.fanout, s.linePerBlock);
    CZorvDbDatabase* previous = _gpDatabase;
    _gpDatabase = db.get();
    CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    const bool ok = db->Save(f);
    f.Close();
    _gpDatabase = previous;
    return ok;
}

// One drawing, in this process: the figures on one line.
void Measure(const Shape& s, const std::string& folder, int runs)
{
    const std::string path = folder + "/" + FileName(s);
    if (!Write(s, path)) std::exit(1);
    const auto bytes = std::filesystem::file_size(path);
    std::vector<double> reads, shows;
    bool read = false;
    std::uint64_t copies = 0;
    std::wstring why;
    const long before = PeakKiB();
    for (int i = 0; i < runs; ++i) {
        auto db = std::make_unique<CZorvDbDatabase>();
        _gpDatabase = db.get();
        auto t0 = Clock::now();
        read = db->ReadFrom(CStringW(path.c_str()));
        reads.push_back(Seconds(t0, Clock::now()));
        if (!read) {
            why = db->LastFileError();
            continue;
        }
        t0 = Clock::now();
        for (const CZorvDbObjectId& id : db->blockTable()->currentSpace()->entities())
            static_cast<CZorvDbEntity*>(id.getPObject())->setGripPoints();
        shows.push_back(Seconds(t0, Clock::now()));
        const CZorvDbBlockTableRecord* largest = nullptr;
        CZorvDbBlockInsert::CountDrawingCopies(*db, CZorvDbDatabase::kMaxInsertCopies, copies, largest);
        if (i + 1 < runs) {
            _gpDatabase = nullptr;
            db.reset();
        } else {
            // The last run's drawing stays, so that the peak memory is that of a drawing shown.
            std::printf("%-14s %7llu bytes | read %8.2f ms | first show %8.2f ms | %8llu copies | peak +%6.1f MB\n",
                        s.name, static_cast<unsigned long long>(bytes), Median(reads) * 1e3, Median(shows) * 1e3,
                        static_cast<unsigned long long>(copies), (PeakKiB() - before) / 1024.0);
            std::fflush(stdout);
            std::_Exit(0);
        }
    }
    std::printf("%-14s %7llu bytes | read %8.2f ms | refused: %s | peak +%6.1f MB\n", s.name,
                static_cast<unsigned long long>(bytes), Median(reads) * 1e3,
                std::string(CStringA(CStringW(why.c_str())).GetString()).c_str(), (PeakKiB() - before) / 1024.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    std::string writeTo;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--write") == 0 && i + 1 < argc) writeTo = argv[++i];
        else runs = std::max(1, std::atoi(argv[i]));
    }
    if (!writeTo.empty()) {
        std::filesystem::create_directories(writeTo);
        for (const Shape& s : kShapes) {
            if (!Write(s, writeTo + "/" + FileName(s))) return 1;
            std::printf("%s/%s\n", writeTo.c_str(), FileName(s).c_str());
        }
        return 0;
    }
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("nestedblocks_bench_" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(folder);
    std::printf("nested blocks: median of %d runs, each drawing in a process of its own\n", runs);
    std::fflush(stdout);
    for (const Shape& s : kShapes) {
        const pid_t child = fork();
        if (child == 0) {
            Measure(s, folder, runs);
            std::_Exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::printf("%-14s failed\n", s.name);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
