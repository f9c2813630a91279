// The plane: construction, normal, signed distance, the two-plane query and its record.
#include "zorvge/curves3d/zorvgeline3d.h"
#include "zorvge/curves3d/zorvgeplane.h"

#include "mfc/afxfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

void expectPlane(CZorvGePlane const& p, double a, double b, double c, double d)
{
    EXPECT_NEAR(p.a, a, 1e-12);
    EXPECT_NEAR(p.b, b, 1e-12);
    EXPECT_NEAR(p.c, c, 1e-12);
    EXPECT_NEAR(p.d, d, 1e-12);
}

} // namespace

TEST(ZorvGePlane, Construction)
{
    expectPlane(CZorvGePlane(), 0, 0, 1, 0);
    expectPlane(CZorvGePlane(1, 2, 3, 4), 1, 2, 3, 4);
    // The normal is kept as passed, not normalised.
    expectPlane(CZorvGePlane(CZorvGePoint3d(0, 0, 2), CZorvGeVector3d(0, 0, 3)), 0, 0, 3, -6);
    // The normal is the cross product of the vectors in the order given, x by y giving +z, and d =
    // -1 puts the plane through (0, 0, 1).
    expectPlane(CZorvGePlane(CZorvGePoint3d(0, 0, 1), CZorvGeVector3d(1, 0, 0), CZorvGeVector3d(0, 1, 0)), 0, 0, 1,
                -1);
    // The middle point is the corner: (1, 0, 0) and (0, 1, 0) are taken from it, and their cross
    // product is +z. Using the first point as corner would flip the normal.
    expectPlane(CZorvGePlane(CZorvGePoint3d(1, 0, 0), CZorvGePoint3d::kOrigin, CZorvGePoint3d(0, 1, 0)), 0, 0, 1,
                0);
    CZorvGePlane p;
    p.set(CZorvGePoint3d(0, 1, 0), CZorvGePoint3d(0, 0, 0), CZorvGePoint3d(0, 0, 1));
    expectPlane(p, 1, 0, 0, 0);
    p.set(2, 0, 0, -4);
    expectPlane(p, 2, 0, 0, -4);
}

TEST(ZorvGePlane, NormAndSignedDistance)
{
    // The plane equation is divided by the normal's length: (2 * 5 - 4) / 2 = 3. The sign tells
    // the side, positive where the normal points.
    EXPECT_DOUBLE_EQ(CZorvGePlane(0, 0, 2, -4).signedDistanceTo(CZorvGePoint3d(0, 0, 5)), 3.0);
    EXPECT_DOUBLE_EQ(CZorvGePlane(0, 0, 2, -4).signedDistanceTo(CZorvGePoint3d(0, 0, 0)), -2.0);
    const CZorvGeVector3d n = CZorvGePlane(0, 3, 4, 0).getNorm();
    EXPECT_DOUBLE_EQ(n.y, 0.6);
    EXPECT_DOUBLE_EQ(n.z, 0.8);
}

TEST(ZorvGePlane, TwoPlaneQueryAlwaysFails)
{
    const CZorvGePlane pairs[][2] = {
        {CZorvGePlane::kXYPlane, CZorvGePlane::kYZPlane},
        {CZorvGePlane::kNEPlane, CZorvGePlane::kSWPlane},
        {CZorvGePlane::kXYPlane, CZorvGePlane::kXYPlane},
    };
    for (const auto& pair : pairs) {
        CZorvGeLine3d out;
        // The XY and YZ planes do share a line, yet the result is false, so it says nothing about
        // whether two planes meet.
        EXPECT_FALSE(pair[0].intersectWith(pair[1], out, 1e-9));
    }
    // It still fills two far points of the common line through the origin, here along (1, 0, -1).
    CZorvGeLine3d out;
    // The direction comes from the cross product of the normals, (2, 0, -2).
    CZorvGePlane(1, 1, 1, 0).intersectWith(CZorvGePlane(1, -1, 1, 0), out, 1e-9);
    // The coordinate is at the limit of float, so it is compared as a float, within a few units in
    // the last place.
    EXPECT_FLOAT_EQ(static_cast<float>(out.end().x), 3.4028234663852886e38f);
    EXPECT_EQ(out.end().y, 0.0);
    EXPECT_FLOAT_EQ(static_cast<float>(out.end().z), -3.4028234663852886e38f);
}

TEST(ZorvGePlane, RecordIsThirtyTwoBytes)
{
    CMemFile file;
    CZorvGePlane(1, -2, 3, -4).save(&file);
    ASSERT_EQ(file.Data().size(), 32u);
    double fields[4];
    std::memcpy(fields, file.Data().data(), 32);
    EXPECT_EQ(fields[1], -2.0);
    EXPECT_EQ(fields[3], -4.0);

    file.SeekToBegin();
    CZorvGePlane back;
    back.read(&file);
    EXPECT_FALSE(file.HadShortRead());
    expectPlane(back, 1, -2, 3, -4);

    // 17 bytes are two doubles and one byte of the third. a and b are replaced, while c and d keep
    // their nines.
    CMemFile shortFile(std::vector<BYTE>(file.Data().begin(), file.Data().begin() + 17));
    CZorvGePlane partial(9, 9, 9, 9);
    partial.read(&shortFile);
    EXPECT_TRUE(shortFile.HadShortRead());
    expectPlane(partial, 1, -2, 9, 9);
}
