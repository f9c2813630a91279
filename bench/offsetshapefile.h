#pragma once
// The shared offset shapes (offset/*.csv in the shared data): closed polylines written as
// "x,y,bulge" lines, comment and header lines skipped, each with the distance it is made for and
// a point inside and one outside. Read by the offset benchmark and the offset dump alike.
#include "mfc/afxfile.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <algorithm>
#include <fstream>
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
