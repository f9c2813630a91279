// bench_nestedblocks [runs] [--write FOLDER] [--only TEXT]
//
// Drawings of blocks nested in blocks (each block inserting the next fan-out times, one insert of
// the first in model space; and a chain of 200 blocks, each inserting the next once), the last
// block holding a line, a long polyline, a hatch or a long text, as a user opens them: read from
// a file into a fresh database, then the first rebuild of the model-space insert's copies, then
// one drawing of the whole through the display record onto an 840 x 594 view (what the first
// showing of the window does), for the drawings that read. Each drawing runs in a process of its
// own; each figure is the median of `runs` runs, and the memory is the growth of the process's
// peak resident memory over the last run. With --write the drawings are written into FOLDER as
// .qdx files instead (to open them in ZorvDraw). With --only, only the drawings whose name holds
// TEXT.
#include "../tests/zorvdb/nestedblockdrawing.h"

#include "mfc/afxfile.h"
#include "mfcui/cview.h"
#include "mfcwnd/dc.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatchpattern.h"
#include "zorvdb/dbobject/dbentity/zorvdbinsertcopies.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/dbobject/zorvdbtextstyletable.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class CBenchView : public CView {
public:
    void OnDraw(CDC*) override {}
};

using nestedblocks::Content;

struct Shape {
    const char* name;
    const char* file;
    std::function<std::unique_ptr<CZorvDbDatabase>()> make;
};

std::function<std::unique_ptr<CZorvDbDatabase>()> Nested(int levels, int fanout, bool linePerBlock, Content last = {},
                                                         int shown = 1)
{
    return [=] { return nestedblocks::Drawing(levels, fanout, linePerBlock, L"L", last, shown); };
}

// The nested drawings around the limit: 5 and 6 levels of 8 read, 7 levels of 8 (the 42 KB
// drawing) and more are refused, as are 5 levels of 22; 2 levels of 45 holding a polyline of
// 20,000 vertices and 4 levels of 10 holding one of 300 read, 4 and 5 levels of 10 holding the
// long one (the 917 KB drawing) are refused by what the drawing holds itself, and read when only
// the last block is shown; a hatch of about 4,000 lines in 2 levels of 110 or one of 700 in 4
// levels of 10, and a text of 250 characters in 3 levels of 30 or 4 of 10, are refused. The flat
// drawings (5,000 to 100,000 inserts of a labelled box, one insert of a block holding a polyline
// of 2,000,001 vertices) always read, in time in proportion to their bytes; the last drawing
// holds blocks in a ring and inserts of a block it does not hold.
const Shape kShapes[] = {
    {"5 levels x 8", "nested-5x8", Nested(5, 8, false)},
    {"6 levels x 8", "nested-6x8", Nested(6, 8, false)},
    {"5 levels x 22", "nested-5x22", Nested(5, 22, false)},
    {"7 levels x 8", "nested-7x8", Nested(7, 8, false)},
    {"8 levels x 8", "nested-8x8", Nested(8, 8, false)},
    {"chain of 200", "chain-200", Nested(200, 1, true)},
    {"2 x 45 pline 20k", "pline20k-2x45", Nested(2, 45, false, {Content::kPolyline, 20000})},
    {"4 x 10 pline 20k", "pline20k-4x10", Nested(4, 10, false, {Content::kPolyline, 20000})},
    {"5 x 10 pline 20k", "pline20k-5x10", Nested(5, 10, false, {Content::kPolyline, 20000})},
    {"5 x 10 pline 20k, L5 shown", "pline20k-5x10-L5", Nested(5, 10, false, {Content::kPolyline, 20000}, 5)},
    {"2 x 110 hatch 4k", "hatch4k-2x110", Nested(2, 110, false, {Content::kHatch, 4000})},
    {"4 x 10 hatch 700", "hatch700-4x10", Nested(4, 10, false, {Content::kHatch, 700})},
    {"3 x 30 text 250", "text250-3x30", Nested(3, 30, false, {Content::kText, 250})},
    {"4 x 10 text 250", "text250-4x10", Nested(4, 10, false, {Content::kText, 250})},
    {"5,000 boxes", "flat-5k", [] { return nestedblocks::FlatDrawing(5000); }},
    {"10,000 boxes", "flat-10k", [] { return nestedblocks::FlatDrawing(10000); }},
    {"20,000 boxes", "flat-20k", [] { return nestedblocks::FlatDrawing(20000); }},
    {"25,000 boxes", "flat-25k", [] { return nestedblocks::FlatDrawing(25000); }},
    {"100,000 boxes", "flat-100k", [] { return nestedblocks::FlatDrawing(100000); }},
    {"pline 2,000,001", "big-pline", [] { return nestedblocks::BigBlockDrawing(2000001); }},
    {"4 x 10 pline 300", "pline300-4x10", Nested(4, 10, false, {Content::kPolyline, 300})},
    {"rings, missing", "rings-missing", [] { return nestedblocks::RingsAndMissingDrawing(); }},
};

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

std::string FileName(const Shape& s) { return std::string(s.file) + ".qdx"; }

bool Write(const Shape& s, const std::string& path)
{
    auto db = s.make();
    CZorvDbDatabase* previous = _gpDatabase;
    _gpDatabase = db.get();
    CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    const bool ok = db->Save(f);
    f.Close();
    _gpDatabase = previous;
    return ok;
}

// One drawing of the whole drawing through the display record onto a view, fitted to the
// extents of the model-space inserts; seconds.
double DrawOnce(CZorvDbDatabase& db)
{
    auto* view = new CBenchView;
    if (!view->Create(nullptr, L"bench", WS_VISIBLE, CRect(0, 0, 840, 594), nullptr, 0)) std::exit(1);
    double seconds = 0.0;
    {
        CClientDC dc(view);
        CZorvDbDisplayTableRecord* rec = db.displayTable()->getCurrentRecord();
        rec->setView(view, &dc);
        CZorvGePoint2d low(0, 0), high(1, 1);
        for (const CZorvDbObjectId& id : db.blockTable()->currentSpace()->entities()) {
            const CZorvDbRect r = static_cast<CZorvDbEntity*>(id.getPObject())->GetOutRect();
            high.set(std::max(high.x, r.right), std::max(high.y, r.bottom));
        }
        rec->SetCurDispWin(low, high);
        rec->MakeUpDisplayWindow(&dc);
        const auto t0 = Clock::now();
        rec->Draw(&dc);
        seconds = Seconds(t0, Clock::now());
        rec->setView(nullptr, nullptr);
    }
    db.setBuffDC(nullptr);
    view->DestroyWindow();
    return seconds;
}

// One drawing, in this process: the figures on one line.
void Measure(const Shape& s, const std::string& folder, int runs)
{
    const std::string path = folder + "/" + FileName(s);
    if (!Write(s, path)) std::exit(1);
    const auto bytes = std::filesystem::file_size(path);
    std::vector<double> reads, shows, draws;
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
        draws.push_back(DrawOnce(*db));
        copies = db->insertCopies().Drawing().nested;
        if (i + 1 < runs) {
            _gpDatabase = nullptr;
            db.reset();
        } else {
            // The last run's drawing stays, so that the peak memory is that of a drawing shown.
            std::printf("%-16s %7llu bytes | read %8.2f ms | first show %8.2f ms | draw %9.2f ms | %8llu nested | peak "
                        "+%6.1f MB\n",
                        s.name, static_cast<unsigned long long>(bytes), Median(reads) * 1e3, Median(shows) * 1e3,
                        Median(draws) * 1e3, static_cast<unsigned long long>(copies), (PeakKiB() - before) / 1024.0);
            std::fflush(stdout);
            std::_Exit(0);
        }
    }
    std::printf("%-16s %7llu bytes | read %8.2f ms | refused: %s | peak +%6.1f MB\n", s.name,
                static_cast<unsigned long long>(bytes), Median(reads) * 1e3,
                std::string(CStringA(CStringW(why.c_str())).GetString()).c_str(), (PeakKiB() - before) / 1024.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // The fonts and patterns of the source tree (the benchmark does not run beside them).
    ZorvDbSetVectorFontPath(ZORV_SOURCE_DIR L"/data/font");
    CHatchPattern::SetDefaultFile(CStringW(ZORV_SOURCE_DIR L"/data/ZorvLib.hpt"));
    int runs = 5;
    std::string writeTo, only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--write") == 0 && i + 1 < argc) writeTo = argv[++i];
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) only = argv[++i];
        else runs = std::max(1, std::atoi(argv[i]));
    }
    const auto chosen = [&](const Shape& s) { return std::string(s.name).find(only) != std::string::npos; };
    if (!writeTo.empty()) {
        std::filesystem::create_directories(writeTo);
        for (const Shape& s : kShapes) {
            if (!chosen(s)) continue;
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
        if (!chosen(s)) continue;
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
