// Writes seed drawings for the drawing-file fuzz target into the folder given as the argument:
// one drawing that holds an entity of each curve-record kind (box, ellipse, spline, cubic
// spline, spiral), and copies of it in which one record is truncated (the file cut inside it)
// or inflated (a count that claims more than the file holds). The drawings in
// tests/fixtures/qdx/curves/*.qdx were made with it.
#include "mfc/afxfile.h"
#include "qdxcurveentities.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdb2lineangulardimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdb3pointangulardimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbaligneddimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbdiametricdimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbhorizontaldimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbleaderdimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbradialdimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbverticaldimension.h"
#include "zorvdb/zorvdbdatabase.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Marker values, unique in the drawing, that locate each record's bytes.
constexpr double kBoxMark = 1234.5;
constexpr double kEllipseMark = 2345.25;
constexpr double kSplineMark = 0.3125;
constexpr double kCSplineMark = 3456.75;
constexpr double kSpiralMark = 4567.125;

// Compares raw bytes at every offset, since a record may start anywhere in the file, and returns
// the first match or npos. Adding the size to the index, not subtracting it from the length, keeps
// the bound right for a buffer shorter than eight bytes.
std::size_t find(std::vector<BYTE> const& bytes, double value)
{
    for (std::size_t i = 0; i + sizeof value <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, &value, sizeof value) == 0)
            return i;
    return std::string::npos;
}

// Succeeds only if all bytes were taken and the close succeeded too, as buffered data may first
// fail to reach the disk there. The close stands left of the && so that it also runs after a short
// write.
bool write(std::string const& path, std::vector<BYTE> const& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    bool const ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// One dimension of each kind.
bool writeDimensions(std::string const& path)
{
    CZorvDbDatabase db;
    CZorvDbDatabase* const previous = _gpDatabase;
    // The global names this local database only while the dimensions are built and added. It is
    // put back before the function returns, or it would point at a destroyed object.
    _gpDatabase = &db;
    CZorvDbObjectId id;
    CZorvDbEntity* const dims[] = {
        new CZorvDbAlignedDimension(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 3), CZorvGePoint2d(4, 6), nullptr, 0.2),
        new CZorvDbHorizontalDimension(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 4), CZorvGePoint2d(3, 8), L"H"),
        new CZorvDbVerticalDimension(CZorvGePoint2d(0, 0), CZorvGePoint2d(4, 10), CZorvGePoint2d(8, 3), nullptr),
        new CZorvDbRadialDimension(CZorvGePoint2d(20, 20), CZorvGePoint2d(30, 20), 15, nullptr),
        new CZorvDbDiametricDimension(CZorvGePoint2d(20, 20), CZorvGePoint2d(20, 30), 0, nullptr),
        new CZorvDb3PointAngularDimension(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(0, 10),
                                          CZorvGePoint2d(5, 0), nullptr),
        new CZorvDb2LineAngularDimension(CZorvGePoint2d(2, 0), CZorvGePoint2d(4, 0), CZorvGePoint2d(0, 2),
                                         CZorvGePoint2d(0, 4), CZorvGePoint2d(6, 0), nullptr),
        new CZorvDbLeaderDimension(3, CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 5), CZorvGePoint2d(0, 0),
                                   L"A\nB%b", 3),
    };
    for (CZorvDbEntity* d : dims)
        db.addEntity(d, id);
    _gpDatabase = previous;
    CMemFile out;
    // A failed save leaves no file behind, because the write is then skipped.
    return db.Save(out) && write(path, out.Data());
}

} // namespace

// Builds and saves the curve drawing in memory, finds each record through its marker, then writes
// damaged copies of those bytes. Returns 2 for a wrong argument count and 1 when a save, a marker
// search or any write fails.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    std::string const dir = argv[1];
    RegisterFuzzCurveEntities();
    CZorvDbDatabase db;
    CZorvDbObjectId id;

    auto* box = new CFuzzBox(&db);
    box->curve.set(CZorvGePoint2d(kBoxMark, 2), 4.0, 2.0, 0.5);
    db.addEntity(box, id);
    auto* ellipse = new CFuzzEllipse(&db);
    ellipse->curve.set(CZorvGePoint2d(kEllipseMark, 1), CZorvGeVector2d(1, 0), CZorvGeVector2d(0, 1), 3.0, 2.0, 0.5,
                       2.5);
    db.addEntity(ellipse, id);
    auto* spline = new CFuzzSpline(&db);
    spline->curve.setFitParam(kSplineMark);
    for (CZorvGePoint2d p : {CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(10, 10)})
        spline->curve.appendCtrlPt(p);
    CZorvGePolyline2d pl;
    spline->curve.getGePolyline(pl);
    db.addEntity(spline, id);
    auto* cspline = new CFuzzCSpline(&db);
    cspline->curve.set({{kCSplineMark, 0}, {5, 5}, {10, 0}, {15, 5}}, {3, 0, 1, 2});
    db.addEntity(cspline, id);
    auto* spiral = new CFuzzSpiral(&db);
    // The marker goes in as 4.567125, which binary cannot hold exactly. The search further down
    // must use the same division so that all eight bytes match.
    spiral->curve.set(4, CZorvGePoint2d(0, 0), kSpiralMark / 1000, 0, 0, 1, 1);
    db.addEntity(spiral, id);

    CMemFile out;
    if (!db.Save(out))
        return 1;
    std::vector<BYTE> const good = out.Data();
    bool ok = write(dir + "/curves-good.qdx", good);
    // The call comes before ok, so this file is written even if the one before failed, and the
    // earlier failure is still kept.
    ok = writeDimensions(dir + "/dimensions-good.qdx") && ok;

    struct Record {
        char const* name;
        std::size_t start;     // first byte of the record
        std::size_t size;      // its length in the good drawing
        std::vector<std::size_t> counts; // offsets of its u32 counts
    };
    std::size_t const boxAt = find(good, kBoxMark);
    std::size_t const ellipseAt = find(good, kEllipseMark);
    std::size_t const splineAt = find(good, kSplineMark);
    std::size_t const csplineAt = find(good, kCSplineMark);
    std::size_t const spiralAt = find(good, kSpiralMark / 1000);
    // A missing marker must stop here: npos used as a record start would put the cuts and patches
    // below outside the buffer. The two good files are already written by then.
    if (boxAt == std::string::npos || ellipseAt == std::string::npos || splineAt == std::string::npos ||
        csplineAt == std::string::npos || spiralAt == std::string::npos)
        return 1;
    // The spiral's record size depends on its number of vertices, so the curve itself is asked for
    // it.
    unsigned int const spiralVerts = [&] {
        CZorvGePolyline2d p;
        spiral->curve.getGePolyline(p);
        return p.numVerts();
    }();
    // Starts are marker positions, except for the cspline: its marker, the first point's x, lies
    // five bytes into the record, after one byte and the four-byte count at offset 1. The sizes
    // and offsets must follow the record layout and the values set above, such as the four cspline
    // points.
    Record const records[] = {
        {"box", boxAt, 44, {}},
        {"ellipse", ellipseAt, 85, {}},
        {"spline", splineAt, zorvGeSplineRecordSize(3, 4), {8, 72}},
        {"cspline", csplineAt - 5, zorvGeCSpline2dRecordSize(4), {1}},
        {"spiral", spiralAt, zorvGeSpiralRecordSize(spiralVerts), {56}},
    };
    for (Record const& r : records) {
        // Keeps everything before the record and the first half of it: 22 of the box's 44 bytes,
        // 42 of the ellipse's 85.
        std::vector<BYTE> cut(good.begin(), good.begin() + r.start + r.size / 2);
        ok = write(dir + "/curves-" + r.name + "-truncated.qdx", cut) && ok;
        for (std::size_t at : r.counts) {
            // Each count is patched in a fresh copy, so a file holds just one wrong count and
            // keeps its full length. The spline has two counts and so gives two files, told apart
            // by the offset in their names.
            std::vector<BYTE> inflated = good;
            // 2147483632 stays positive even when read as a signed 32-bit number.
            std::uint32_t const huge = 0x7FFFFFF0u;
            // Copied bytewise because the count may lie at an unaligned address.
            std::memcpy(inflated.data() + r.start + at, &huge, sizeof huge);
            ok = write(dir + "/curves-" + r.name + "-inflated-" + std::to_string(at) + ".qdx", inflated) && ok;
        }
    }
    return ok ? 0 : 1;
}
