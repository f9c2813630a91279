#pragma once
// Small helpers shared by the 2D and 3D curve tests.
#include "mfc/afxfile.h"
#include "zorvge/gemath/zorvgepoint2d.h"
#include "zorvge/gemath/zorvgepoint3d.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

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

#define EXPECT_VECTOR_NEAR(actual, ex, ey, tol)                                                         \
    do {                                                                                                  \
        CZorvGeVector2d const zorvVector_ = (actual);                                                     \
        EXPECT_NEAR(zorvVector_.x, (ex), (tol)) << "x of " #actual;                                       \
        EXPECT_NEAR(zorvVector_.y, (ey), (tol)) << "y of " #actual;                                       \
    } while (0)

namespace zorvtest {

// Little-endian reads of raw record bytes.
template <typename T>
T fieldAt(std::vector<BYTE> const& bytes, std::size_t offset)
{
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// Overwrites a field of a record.
template <typename T>
void putField(std::vector<BYTE>& bytes, std::size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

} // namespace zorvtest
