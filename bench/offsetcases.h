#pragma once
// The polyline offset's cases, shared by the offset benchmark, the offset dump and the test that
// compares offsets with a committed reference:
// - the shared offset shapes (offset/*.csv in the shared data): closed polylines written as
//   "x,y,bulge" lines, comment and header lines skipped, each with the distance it is made for and
//   a point inside and one outside;
// - the cases of the offset fixtures (tests/fixtures/offset/*.csv);
// - generated polylines (fixed seeds: lines and arcs, open and closed, distances 0.1 to 5, and a
//   tenth as many with numbers out at the ends of the double range).
#include "mfc/afxfile.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// The polyline of the points and bulges; closed sets the flag alone (setClosed would reshape the
// closing arc), through the record: the last vertex's bulge is that of the closing segment.
inline CZorvGePolyline2d zorvBenchPolyline(std::vector<CZorvGePoint2d> const& pts, std::vector<double> const& bulges,
                                           bool closed)
{
    CZorvGePolyline2d pl;
    pl.set(pts, bulges);
    if (closed && !pts.empty()) {
        CMemFile record;
        pl.save(&record);
        std::vector<BYTE> bytes = record.Data();
        bytes[4] = 1;
        CMemFile in(bytes);
        pl.read(&in);
    }
    return pl;
}

// Reads the closed polyline of a shape file; false when the file cannot be read or holds none.
inline bool zorvBenchReadShape(std::string const& path, CZorvGePolyline2d& out)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::vector<CZorvGePoint2d> pts;
    std::vector<double> bulges;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line[0] == 'x')
            continue;
        std::replace(line.begin(), line.end(), ',', ' ');
        std::istringstream f(line);
        double x, y, b;
        if (f >> x >> y >> b) {
            pts.emplace_back(x, y);
            bulges.push_back(b);
        }
    }
    out = zorvBenchPolyline(pts, bulges, true);
    return !pts.empty() && out.isClosed();
}

// The shapes (each at 1,000 and 10,000 vertices: "<name>-<n>.csv"), their distances and sides.
struct ZorvBenchOffsetShape {
    char const* name;
    double dist;
    CZorvGePoint2d inside, outside;
};
inline std::vector<ZorvBenchOffsetShape> const& zorvBenchOffsetShapes()
{
    static std::vector<ZorvBenchOffsetShape> const shapes = {{"flower", 2.28, {0, 0}, {0, 200}},
                                                             {"flower-gentle", 2.28, {0, 0}, {0, 200}},
                                                             {"beads", 2.0, {5, 0}, {5, 50}}};
    return shapes;
}

// One offset of a case: the polyline offset by the distance towards the side point, one side or
// both.
struct ZorvBenchOffsetCase {
    std::string name;
    CZorvGePolyline2d src;
    CZorvGePoint2d side;
    double dist = 0.0;
    bool both = false;
};
using ZorvBenchOffsetVisit = std::function<void(ZorvBenchOffsetCase const&)>;

// Each shared shape at 1,000 and 10,000 vertices, inward then outward ("<name>-<n>"); a missing
// file is reported to missing.
inline void zorvBenchSharedShapeCases(std::string const& sharedData, ZorvBenchOffsetVisit const& visit,
                                      std::function<void(std::string const&)> const& missing)
{
    for (ZorvBenchOffsetShape const& s : zorvBenchOffsetShapes())
        for (int n : {1000, 10000}) {
            std::string const name = std::string(s.name) + "-" + std::to_string(n);
            CZorvGePolyline2d src;
            if (!zorvBenchReadShape(sharedData + "/offset/" + name + ".csv", src)) {
                missing(name);
                continue;
            }
            visit({name, src, s.inside, s.dist, false});
            visit({name, src, s.outside, s.dist, false});
        }
}

// One case of an offset fixture file: the side point, the distance, whether both sides are asked
// for, and the closed polyline's points and bulges.
struct ZorvBenchFixtureCase {
    CZorvGePoint2d side;
    double dist = 0.0;
    bool both = false;
    std::vector<CZorvGePoint2d> pts;
    std::vector<double> bulges;
};

// Reads an offset fixture file: "case,side x,side y,distance,both" lines, each followed by the
// closed polyline's "x,y,bulge" lines (comment lines skipped); false when the file cannot be read.
inline bool zorvBenchReadFixture(std::string const& path, std::vector<ZorvBenchFixtureCase>& cases)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::replace(line.begin(), line.end(), ',', ' ');
        std::istringstream f(line);
        if (line.rfind("case", 0) == 0) {
            std::string tag;
            int both = 0;
            cases.emplace_back();
            f >> tag >> cases.back().side.x >> cases.back().side.y >> cases.back().dist >> both;
            cases.back().both = both != 0;
        } else if (!cases.empty()) {
            double x = 0, y = 0, b = 0;
            f >> x >> y >> b;
            cases.back().pts.emplace_back(x, y);
            cases.back().bulges.push_back(b);
        }
    }
    return true;
}

// The fixture cases of a fixture file ("<file>-<k>"), each as given and with both sides.
inline bool zorvBenchFixtureCases(std::string const& path, ZorvBenchOffsetVisit const& visit)
{
    std::string const file = std::filesystem::path(path).stem().string();
    std::vector<ZorvBenchFixtureCase> cases;
    if (!zorvBenchReadFixture(path, cases))
        return false;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        ZorvBenchFixtureCase const& c = cases[k];
        std::string const name = file + "-" + std::to_string(k);
        CZorvGePolyline2d const src = zorvBenchPolyline(c.pts, c.bulges, true);
        visit({name, src, c.side, c.dist, c.both});
        visit({name + "-both", src, c.side, c.dist, true});
    }
    return true;
}

// One generated polyline: scattered points, stars, spirals, walks and wavy loops, with lines and
// arcs (now and then of more than half a turn), open or closed.
inline CZorvGePolyline2d zorvBenchGenerate(std::mt19937& rng, int kind)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double const pi = std::numbers::pi;
    std::vector<CZorvGePoint2d> pts;
    std::vector<double> bulges;
    auto bulge = [&](double lineShare, double spread) {
        if (unit(rng) < lineShare)
            return 0.0;
        double b = (unit(rng) * 2.0 - 1.0) * spread;
        if (unit(rng) < 0.05)
            b *= 4.0; // more than half a turn
        return b;
    };
    bool closed = unit(rng) < 0.5;
    switch (kind) {
    case 0: { // scattered points
        int const n = 2 + static_cast<int>(unit(rng) * 12);
        for (int i = 0; i < n; ++i) {
            pts.emplace_back(unit(rng) * 40, unit(rng) * 40);
            bulges.push_back(bulge(0.5, 1.0));
        }
        break;
    }
    case 1: { // star
        int const spikes = 3 + static_cast<int>(unit(rng) * 8);
        double const inner = 3 + unit(rng) * 8, outer = inner + 2 + unit(rng) * 15;
        for (int i = 0; i < 2 * spikes; ++i) {
            double const a = pi * i / spikes;
            double const r = i % 2 ? inner : outer;
            pts.emplace_back(r * std::cos(a), r * std::sin(a));
            bulges.push_back(bulge(0.6, 0.3));
        }
        closed = unit(rng) < 0.8;
        break;
    }
    case 2: { // spiral
        int const n = 8 + static_cast<int>(unit(rng) * 40);
        double const step = 0.2 + unit(rng) * 0.6, growth = 0.5 + unit(rng) * 2;
        double const b = (unit(rng) - 0.5) * 0.4;
        for (int i = 0; i < n; ++i) {
            double const a = step * i;
            pts.emplace_back((2 + growth * a) * std::cos(a), (2 + growth * a) * std::sin(a));
            bulges.push_back(unit(rng) < 0.2 ? 0.0 : b);
        }
        closed = unit(rng) < 0.2;
        break;
    }
    case 3: { // a random walk
        int const n = 5 + static_cast<int>(unit(rng) * 150);
        double const step = 0.05 + unit(rng) * 3.0;
        double heading = unit(rng) * 2.0 * pi, x = 0.0, y = 0.0;
        for (int i = 0; i < n; ++i) {
            pts.emplace_back(x, y);
            bulges.push_back(bulge(0.4, 0.6));
            heading += (unit(rng) - 0.5) * 2.0;
            double const len = step * (0.2 + unit(rng));
            x += len * std::cos(heading);
            y += len * std::sin(heading);
        }
        break;
    }
    default: { // a wavy loop of many short segments
        int const n = 20 + static_cast<int>(unit(rng) * 400);
        double const radius = 5 + unit(rng) * 30, wave = unit(rng) * 0.3;
        int const lobes = 2 + static_cast<int>(unit(rng) * 12);
        double const b1 = (unit(rng) - 0.5) * 0.3, b2 = (unit(rng) - 0.5) * 0.3;
        for (int i = 0; i < n; ++i) {
            double const t = 2.0 * pi * i / n;
            double const r = radius * (1.0 + wave * std::sin(lobes * t));
            pts.emplace_back(r * std::cos(t), r * std::sin(t));
            bulges.push_back(i % 2 == 0 ? b1 : b2);
        }
        closed = unit(rng) < 0.8;
        break;
    }
    }
    return zorvBenchPolyline(pts, bulges, closed);
}

inline void zorvBenchGeneratedCases(int count, ZorvBenchOffsetVisit const& visit)
{
    std::mt19937 rng(20240611u);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int k = 0; k < count; ++k) {
        int const kind = k % 5;
        CZorvGePolyline2d const src = zorvBenchGenerate(rng, kind);
        // The side point near the polyline's extent, now and then far away.
        double const far = unit(rng) < 0.1 ? 500.0 : 60.0;
        CZorvGePoint2d const side(unit(rng) * far - far / 4.0, unit(rng) * far - far / 4.0);
        double const dist = 0.1 + unit(rng) * 4.9;
        bool const both = unit(rng) < 0.25;
        std::string const name = "generated-" + std::to_string(k) + "-kind-" + std::to_string(kind);
        visit({name, src, side, dist, both});
    }
}

// Polylines with numbers out at the ends of the double range, as the fuzzing makes them: lengths
// that overflow, arcs too large to square, coordinates next to nothing.
inline void zorvBenchExtremeCases(int count, ZorvBenchOffsetVisit const& visit)
{
    visit({"far-arc", zorvBenchPolyline({{0, -1.5}, {10, -1.5}, {-1e270, 0}}, {0, 0, 20}, true), {5, 3}, 1.0, false});
    visit({"far-six",
           zorvBenchPolyline({{-1.5, 4.7e-62}, {8589934615.99, 4.7e-62}, {-1.5, -1.5}, {-1.06e270, 4.7e-62}, {0, 0},
                              {-3.1e231, 2.8e-135}},
                             {0, -1, 0, 0, 0, 0}, true),
           {5, 3}, 1.0, false});
    std::mt19937 rng(977u);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int k = 0; k < count; ++k) {
        CZorvGePolyline2d const base = zorvBenchGenerate(rng, k % 5);
        std::vector<CZorvGePoint2d> pts;
        std::vector<double> bulges;
        // The whole polyline scaled, or a few of its vertices thrown far out.
        double const scale = std::pow(10.0, std::floor(unit(rng) * 600.0) - 300.0);
        bool const throwOut = unit(rng) < 0.5;
        for (unsigned int i = 0; i < base.numVerts(); ++i) {
            CZorvGePoint2d q;
            base.getPointAt(i, q);
            if (!throwOut)
                q = CZorvGePoint2d(q.x * scale, q.y * scale);
            else if (unit(rng) < 0.2)
                q = CZorvGePoint2d(q.x * scale, q.y);
            pts.push_back(q);
            double b = base.getBulgeAt(i);
            if (unit(rng) < 0.05)
                b = (unit(rng) - 0.5) * 60.0;
            bulges.push_back(b);
        }
        CZorvGePolyline2d const src = zorvBenchPolyline(pts, bulges, base.isClosed());
        double const dist = throwOut ? 0.1 + unit(rng) * 4.9 : (0.1 + unit(rng) * 4.9) * scale;
        CZorvGePoint2d const side(unit(rng) * 60 - 15, unit(rng) * 60 - 15);
        std::string const name = "extreme-" + std::to_string(k);
        visit({name, src, side, dist, unit(rng) < 0.25});
    }
}


// Every case: the shared shapes (those missing reported to missing), the fixtures' cases (the
// fixture files in name order), count generated polylines and a tenth as many extreme ones.
inline void zorvBenchOffsetCases(std::string const& sharedData, std::string const& fixturesDir, int count,
                                 ZorvBenchOffsetVisit const& visit,
                                 std::function<void(std::string const&)> const& missing)
{
    zorvBenchSharedShapeCases(sharedData, visit, missing);
    std::vector<std::filesystem::path> fixtures;
    for (auto const& e : std::filesystem::directory_iterator(fixturesDir))
        if (e.path().extension() == ".csv")
            fixtures.push_back(e.path());
    std::sort(fixtures.begin(), fixtures.end());
    for (auto const& f : fixtures)
        if (!zorvBenchFixtureCases(f.string(), visit))
            missing(f.string());
    zorvBenchGeneratedCases(count, visit);
    zorvBenchExtremeCases(count / 10, visit);
}
