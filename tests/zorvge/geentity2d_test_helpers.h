/*
 * Gives the curve tests three kinds of tool: checks that compare points and vectors by coordinate,
 * short builders for lines, arcs and polylines, and access to the raw bytes of a saved curve. A
 * record test saves a curve into a memory file through recordOf, then picks fields out of the
 * bytes by offset or overwrites them to make a corrupt record. Such a record goes back through a
 * new memory file into a curve's read. The byte helpers do no bounds checks, so the caller must
 * keep offset plus field size within the record.
 */
#pragma once
// Small helpers shared by the 2D and 3D curve tests.
#include "mfc/afxfile.h"
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"
#include "zorvge/gemath/zorvgepoint2d.h"
#include "zorvge/gemath/zorvgepoint3d.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

// The argument is copied once, so an expression with side effects runs a single time. The do-while
// makes the macro one statement, usable in an if without braces. A tolerance of 0 asks for exact
// equality.
#define EXPECT_POINT_NEAR(actual, ex, ey, tol)                                                          \
    do {                                                                                                  \
        CZorvGePoint2d const zorvPoint_ = (actual);                                                       \
        EXPECT_NEAR(zorvPoint_.x, (ex), (tol)) << "x of " #actual;                                        \
        EXPECT_NEAR(zorvPoint_.y, (ey), (tol)) << "y of " #actual;                                        \
    } while (0)

#define EXPECT_POINT3_NEAR(actual, ex, ey, ez, tol)                                                     \
    do {                                                                                                  \
        CZorvGePoint3d const zorvPoint_ = (actual);                                                       \
        EXPECT_NEAR(zorvPoint_.x, (ex), (tol)) << "x of " #actual;                                        \
        EXPECT_NEAR(zorvPoint_.y, (ey), (tol)) << "y of " #actual;                                        \
        EXPECT_NEAR(zorvPoint_.z, (ez), (tol)) << "z of " #actual;                                        \
    } while (0)

// A macro and not a function, so that a failure is reported at the line of the test and names the
// expression.
#define EXPECT_VECTOR_NEAR(actual, ex, ey, tol)                                                         \
    do {                                                                                                  \
        CZorvGeVector2d const zorvVector_ = (actual);                                                     \
        EXPECT_NEAR(zorvVector_.x, (ex), (tol)) << "x of " #actual;                                       \
        EXPECT_NEAR(zorvVector_.y, (ey), (tol)) << "y of " #actual;                                       \
    } while (0)

namespace zorvtest {

// The line from (x1, y1) to (x2, y2).
inline CZorvGeLine2d seg(double x1, double y1, double x2, double y2)
{
    return CZorvGeLine2d(CZorvGePoint2d(x1, y1), CZorvGePoint2d(x2, y2));
}

// The counter-clockwise arc of radius r about c from angle start to end.
inline CZorvGeCircArc2d arcOf(double r, double start, double end, CZorvGePoint2d c = CZorvGePoint2d(0, 0))
{
    return CZorvGeCircArc2d(c, r, start, end, CZorvGeVector2d::kXAxis, false);
}

// A polyline vertex as the tests write it: its point and bulge.
struct V {
    // The bulge defaults to a straight segment, so a plain corner can be written as {x, y}.
    double x, y, bulge = 0.0;
};

inline CZorvGePolyline2d poly(std::initializer_list<V> vertices, bool closedFlag = false)
{
    CZorvGePolyline2d pl;
    for (V const& v : vertices)
        pl.appendVertex(CZorvGePoint2d(v.x, v.y), v.bulge, -1.0, -1.0);
    if (closedFlag)
        pl.setClosed(true);
    return pl;
}

// The bytes a curve saves.
inline std::vector<BYTE> recordOf(CZorvGeEntity2d const& curve)
{
    // The bytes are returned by value, so they outlive the file they were saved to.
    CMemFile file;
    curve.save(&file);
    return file.Data();
}

// Little-endian reads of raw record bytes.
template <typename T>
T fieldAt(std::vector<BYTE> const& bytes, std::size_t offset)
{
    // Fields can start at odd offsets, such as 5 in a polyline record, so the bytes are copied and
    // not read through a cast pointer.
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// Overwrites a field of a record.
template <typename T>
void putField(std::vector<BYTE>& bytes, std::size_t offset, T value)
{
    // The type sets how many bytes are overwritten, so callers name it explicitly; the length of
    // the record does not change.
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

} // namespace zorvtest
