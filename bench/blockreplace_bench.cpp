// bench_blockreplace [runs, default 5]
//
// A block of n hatched squares (each square the boundary of its own hatch) going as a whole, for
// n from 2,500 to 20,000:
// - "replace": the block is replaced in a drawing by a block of the same name
//   (CZorvDbBlockTable::add), which takes the old block's entities out of the drawing;
// - "read": a drawing file that holds two blocks of that name is read (the second replaces the
//   first as it comes).
// Each figure is the median of `runs` runs, in milliseconds, with the time per square beside it:
// while that stays flat as n grows, the time grows in proportion to n.
#include "mfc/afxfile.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdblog.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using BenchClock = std::chrono::steady_clock;

void QuietLog(const wchar_t*) {}

double MedianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

CZorvDbBlockTableRecord* NewBlock(CZorvDbDatabase& db, const wchar_t* name)
{
    auto* block = new CZorvDbBlockTableRecord(&db);
    block->setName(name);
    block->setOwnerId(db.blockTable()->objectId());
    if (!db.blockTable()->add(block)) {
        std::fprintf(stderr, "the block could not be added\n");
        std::exit(1);
    }
    block->initDisplayRec();
    return block;
}

// n unit squares in a row, each hatched with the library's 45 degree pattern.
void FillWithHatchedSquares(CZorvDbDatabase& db, CZorvDbBlockTableRecord* block, int n)
{
    for (int i = 0; i < n; ++i) {
        auto* square = new CZorvDbPolyline(0, nullptr);
        const double x = 2.0 * i;
        square->AppendVertex(CZorvGePoint2d(x, 0));
        square->AppendVertex(CZorvGePoint2d(x + 1, 0));
        square->AppendVertex(CZorvGePoint2d(x + 1, 1));
        square->AppendVertex(CZorvGePoint2d(x, 1));
        square->SetClosed(true);
        CZorvDbObjectId id;
        db.addEntityToBlock(block, square, id);
        auto* hatch = new CZorvDbHatch(CStringW(L"DIAG45"), 1.0, 0.0);
        hatch->setDatabase(&db);
        hatch->AddBoundary(square);
        db.addEntityToBlock(block, hatch, id);
    }
}

double Millis(BenchClock::time_point a, BenchClock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double ReplaceOnce(int n)
{
    CZorvDbDatabase db;
    _gpDatabase = &db;
    FillWithHatchedSquares(db, NewBlock(db, L"tiles"), n);
    const auto start = BenchClock::now();
    NewBlock(db, L"tiles");
    const auto end = BenchClock::now();
    _gpDatabase = nullptr;
    return Millis(start, end);
}

// A drawing whose blocks "tiles" and "tilez" hold n hatched squares each, saved, with the second
// block's name made "tiles" in the bytes (the names have the same length).
std::vector<unsigned char> TwoBlocksOfOneName(int n)
{
    CZorvDbDatabase db;
    _gpDatabase = &db;
    FillWithHatchedSquares(db, NewBlock(db, L"tiles"), n);
    FillWithHatchedSquares(db, NewBlock(db, L"tilez"), n);
    CMemFile out;
    if (!db.Save(out)) {
        std::fprintf(stderr, "the drawing could not be saved\n");
        std::exit(1);
    }
    _gpDatabase = nullptr;
    std::vector<unsigned char> bytes = out.Data();
    const unsigned char tilez[] = {'t', 0, 'i', 0, 'l', 0, 'e', 0, 'z', 0};
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(tilez), std::end(tilez));
    if (at == bytes.end()) {
        std::fprintf(stderr, "the second block's name was not found\n");
        std::exit(1);
    }
    at[8] = 's';
    return bytes;
}

double ReadOnce(const std::vector<unsigned char>& bytes)
{
    CZorvDbDatabase db;
    _gpDatabase = &db;
    CMemFile in(bytes);
    const auto start = BenchClock::now();
    const bool read = db.Read(in);
    const auto end = BenchClock::now();
    _gpDatabase = nullptr;
    if (!read) {
        std::fprintf(stderr, "the drawing could not be read\n");
        std::exit(1);
    }
    return Millis(start, end);
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    ZorvDbSetLogSink(&QuietLog);
    CHatchPattern::SetDefaultFile(CStringW(ZORV_SOURCE_DIR "/data/ZorvLib.hpt"));
    std::printf("%-8s %8s %12s %14s\n", "case", "squares", "median ms", "us per square");
    for (const int n : {2500, 5000, 10000, 20000}) {
        std::vector<double> replace, read;
        const std::vector<unsigned char> file = TwoBlocksOfOneName(n);
        for (int r = 0; r < runs; ++r) {
            replace.push_back(ReplaceOnce(n));
            read.push_back(ReadOnce(file));
        }
        const double rm = MedianOf(replace), dm = MedianOf(read);
        std::printf("%-8s %8d %12.1f %14.2f\n", "replace", n, rm, 1000.0 * rm / n);
        std::printf("%-8s %8d %12.1f %14.2f\n", "read", n, dm, 1000.0 * dm / n);
        std::fflush(stdout);
    }
    return 0;
}
