// Hatch generation: a 1,000 x 1,000 region bounded by one closed polyline, hatched with the
// library's 45 degree pattern at spacing 1 (DIAG45 of data/ZorvLib.hpt). Each case reports the
// time of one generation and the lines generated. The boundary's vertex count grows from 1,000
// to 100,000 while the crossings stay two per line: the time should hardly change. A wavy
// boundary of the same vertex counts has many more crossings per line: there the time follows
// the crossings. The last case cuts every line with the whole polyline, as a plain generation
// without the sorted crossing search would, for comparison. The first case builds the
// boundaries' kind of polyline vertex by vertex. The up-to-date case times what every drawing of
// a hatch whose lines are current costs: the check that its boundaries did not change.
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdblog.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <numbers>

namespace {
void Quiet(const wchar_t*) {}

CZorvDbDatabase& Db()
{
    static CZorvDbDatabase* db = [] {
        ZorvDbSetLogSink(&Quiet);
        CHatchPattern::SetDefaultFile(CStringW(ZORV_SOURCE_DIR "/data/ZorvLib.hpt"));
        auto* d = new CZorvDbDatabase();
        _gpDatabase = d;
        return d;
    }();
    return *db;
}

// The square (0, 0)-(1000, 1000) with `n` vertices spread evenly along its four edges; with
// `waves`, the bottom and top edges become zigzags of that many teeth, 200 units deep.
CZorvDbPolyline* Boundary(int n, int waves)
{
    auto* pl = new CZorvDbPolyline(0, nullptr);
    const int perSide = n / 4;
    for (int side = 0; side < 4; ++side) {
        for (int i = 0; i < perSide; ++i) {
            const double s = 1000.0 * i / perSide;
            double x = 0, y = 0;
            switch (side) {
            case 0: x = s, y = 0; break;
            case 1: x = 1000, y = s; break;
            case 2: x = 1000 - s, y = 1000; break;
            default: x = 0, y = 1000 - s; break;
            }
            if (waves > 0 && (side == 0 || side == 2)) {
                const double phase = std::fmod(s / 1000.0 * waves, 1.0);
                const double depth = 200.0 * (phase < 0.5 ? phase * 2 : 2 - phase * 2);
                y += side == 0 ? depth : -depth;
            }
            pl->AppendVertex(CZorvGePoint2d(x, y));
        }
    }
    pl->SetClosed(true);
    pl->setGripPoints();
    return pl;
}

void Generate(benchmark::State& state, int waves)
{
    Db();
    CZorvDbHatch hatch(CStringW(L"DIAG45"), 1.0, 0.0);
    hatch.AddBoundary(Boundary(static_cast<int>(state.range(0)), waves));
    for (auto _ : state) {
        hatch.SetScale(1.0); // dirty again
        hatch.MakeHatch();
        benchmark::DoNotOptimize(hatch.Lines().data());
    }
    state.counters["lines"] = static_cast<double>(hatch.Lines().size());
    state.counters["vertices"] = static_cast<double>(state.range(0));
}

void BM_HatchSquareBoundary(benchmark::State& state) { Generate(state, 0); }

// A hatch whose lines are up to date asked for them again, as every drawing of it asks: it only
// checks that its boundaries are still what the lines were made from (each boundary's curve record
// and box). The time follows the boundary's vertices; the generation above is the comparison.
void BM_HatchUpToDate(benchmark::State& state)
{
    Db();
    CZorvDbHatch hatch(CStringW(L"DIAG45"), 1.0, 0.0);
    hatch.AddBoundary(Boundary(static_cast<int>(state.range(0)), 0));
    hatch.MakeHatch();
    for (auto _ : state) {
        hatch.MakeHatch();
        benchmark::DoNotOptimize(hatch.Lines().data());
    }
    state.counters["vertices"] = static_cast<double>(state.range(0));
}
void BM_HatchWavyBoundary(benchmark::State& state) { Generate(state, 50); }

// Every parallel line cut with the whole polyline: lines x boundary segments.
void BM_HatchEveryLineWithEverySegment(benchmark::State& state)
{
    Db();
    CZorvDbPolyline* boundary = Boundary(static_cast<int>(state.range(0)), 0);
    const CZorvGeVector2d u(std::cos(std::numbers::pi / 4), std::sin(std::numbers::pi / 4));
    const CZorvGeVector2d step(-u.y, u.x);
    const CZorvGePoint2d centre(500, 500);
    const double half = 500 * std::sqrt(2.0) + 1;
    std::size_t pieces = 0;
    for (auto _ : state) {
        pieces = 0;
        for (int k = -static_cast<int>(half); k <= static_cast<int>(half); ++k) {
            CZorvDbLine line(centre + step * k - u * half, centre + step * k + u * half);
            int count = 0;
            std::vector<CZorvGePoint2d> points;
            line.intersectWith(*boundary, count, points, CZorvGeEntity2d::kOnBoth, 0.001);
            pieces += points.size() / 2;
        }
        benchmark::DoNotOptimize(pieces);
    }
    state.counters["lines"] = static_cast<double>(pieces);
    state.counters["vertices"] = static_cast<double>(state.range(0));
    delete boundary;
}

// A polyline built vertex by vertex, as a host or a reader builds one: `n` vertices appended one
// by one along a zigzag, every fourth segment an arc. The box of the vertices grows with each
// append; the grips are made when first asked for. The time should grow with n, not with its
// square. The second case then asks for the grips once, as a host does that shows them.
void AppendZigzag(CZorvDbPolyline& pl, int n)
{
    for (int i = 0; i < n; ++i) pl.AppendVertex(CZorvGePoint2d(i, (i % 2) * 10.0), i % 4 == 0 ? 0.3 : 0.0);
}

void CountPerVertex(benchmark::State& state, int n)
{
    state.counters["vertices"] = n;
    state.counters["per_vertex"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PolylineAppendVertex(benchmark::State& state)
{
    Db();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CZorvDbPolyline pl(0, nullptr);
        AppendZigzag(pl, n);
        benchmark::DoNotOptimize(pl.NumVerts());
    }
    CountPerVertex(state, n);
}

void BM_PolylineAppendVertexThenGrips(benchmark::State& state)
{
    Db();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CZorvDbPolyline pl(0, nullptr);
        AppendZigzag(pl, n);
        benchmark::DoNotOptimize(pl.gripPoints().data());
    }
    CountPerVertex(state, n);
}
} // namespace

BENCHMARK(BM_PolylineAppendVertex)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolylineAppendVertexThenGrips)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HatchSquareBoundary)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HatchUpToDate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HatchWavyBoundary)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HatchEveryLineWithEverySegment)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
