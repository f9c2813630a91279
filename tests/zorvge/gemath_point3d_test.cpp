// The 3D point and vector: FLT_EPSILON equality, plane relations, rotations and records.
#include "zorvge/curves3d/zorvgeplane.h"
#include "zorvge/gemath/zorvge.h"
#include "zorvge/gemath/zorvgematrix3d.h"
#include "zorvge/gemath/zorvgepoint2d.h"
#include "zorvge/gemath/zorvgepoint3d.h"
#include "zorvge/gemath/zorvgevector2d.h"
#include "zorvge/gemath/zorvgevector3d.h"

#include "mfc/afxfile.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

using ZorvGe::kPi;

// Works for points and vectors alike, as it needs nothing but members x, y and z. Tests pass a
// tolerance of 0 where small whole numbers and binary fractions make the result exact, and keep
// the default where a rotation, a square root or a normalised plane normal brings rounding.
template <typename T>
void expectXyzNear(T const& v, double x, double y, double z, double tol = 1e-12)
{
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

// A plane tilted by 45 degrees about the x axis: its normal is (0, -1, 1) / sqrt 2.
const CZorvGePlane kTilted(0.0, -1.0, 1.0, 0.0);

} // namespace

TEST(ZorvGePoint3d, EqualityUsesFltEpsilonStrictlyOnBothSides)
{
    struct Case {
        double dz;
        bool equal;
        bool unequal;
    };
    // FLT_EPSILON is about 1.19e-7, so 1e-7 and 2e-7 lie just below and just above it. At the
    // value itself both operators are false, so != cannot be replaced by a negated ==.
    const Case cases[] = {
        {0.0, true, false},
        {1e-7, true, false},
        {static_cast<double>(FLT_EPSILON), false, false},
        {2e-7, false, true},
    };
    for (const Case& c : cases) {
        // A point at the origin makes the distance exactly dz, which the boundary case depends on.
        const CZorvGePoint3d p(0, 0, 0);
        const CZorvGePoint3d q(0, 0, c.dz);
        EXPECT_EQ(p == q, c.equal) << c.dz;
        EXPECT_EQ(p != q, c.unequal) << c.dz;
    }
    // The named comparisons include their bound: a distance of 1 passes with a tolerance of 1 and
    // fails with 0.999.
    EXPECT_TRUE(CZorvGePoint3d(1, 1, 1).isEqualTo(CZorvGePoint3d(1, 1, 2), 1.0));
    EXPECT_TRUE(CZorvGePoint3d(1, 1, 1).isOn(CZorvGePoint3d(1, 1, 1), 0.0));
    EXPECT_FALSE(CZorvGePoint3d(1, 1, 1).isOn(CZorvGePoint3d(1, 1, 2), 0.999));
}

TEST(ZorvGePoint3d, ArithmeticAndAccess)
{
    CZorvGePoint3d p(1, 2, 3);
    EXPECT_EQ(p[0], 1.0);
    EXPECT_EQ(p[2], 3.0);
    p[1] = 5.0;
    EXPECT_EQ(p.y, 5.0);
    p.set(1, 2, 3);
    expectXyzNear(p * 2, 2, 4, 6, 0);
    expectXyzNear(p / 2, 0.5, 1, 1.5, 0);
    expectXyzNear(p + CZorvGeVector3d(1, 1, 1), 2, 3, 4, 0);
    expectXyzNear(p - CZorvGeVector3d(1, 1, 1), 0, 1, 2, 0);
    expectXyzNear(p - CZorvGePoint3d(1, 1, 1), 0, 1, 2, 0);
    expectXyzNear(p.asVector(), 1, 2, 3, 0);
    CZorvGePoint3d q;
    // The sum is (1, 2, 4) and the translation makes it (2, 2, 4). The steps below take it through
    // (4, 4, 8) and (1, 1, 2) to (0, 0, 1), so a compound operator that failed to store its result
    // would show at the end.
    q.setToSum(p, CZorvGeVector3d(0, 0, 1)).translateBy(CZorvGeVector3d(1, 0, 0));
    expectXyzNear(q, 2, 2, 4, 0);
    q *= 2;
    q /= 4;
    q -= CZorvGeVector3d(1, 1, 1);
    expectXyzNear(q, 0, 0, 1, 0);
    EXPECT_DOUBLE_EQ(CZorvGePoint3d(1, 2, 2).distanceTo(CZorvGePoint3d::kOrigin), 3.0);
}

TEST(ZorvGePoint3d, RotateScaleMirrorProject)
{
    CZorvGePoint3d p(2, 0, 0);
    // The axis passes through (1, 0, 0), not the origin. The offset (1, 0, 0) turns half a circle
    // to (-1, 0, 0), which puts the point at the origin.
    p.rotateBy(kPi, CZorvGeVector3d::kZAxis, CZorvGePoint3d(1, 0, 0));
    expectXyzNear(p, 0, 0, 0);

    CZorvGePoint3d s(3, 3, 3);
    s.scaleBy(2, CZorvGePoint3d(1, 1, 1));
    expectXyzNear(s, 5, 5, 5, 0);
    CZorvGePoint3d t(3, 3, 3);
    // The factors apply per axis to the offset of 2 from the base: 1 + 1 * 2, 1 + 2 * 2 and 1 + 3
    // * 2.
    t.scaleBy(1, 2, 3, CZorvGePoint3d(1, 1, 1));
    expectXyzNear(t, 3, 5, 7, 0);

    CZorvGePoint3d m(1, 2, 3);
    // The plane is z = 0, so just the sign of z changes.
    m.mirror(CZorvGePlane(0, 0, 1, 0));
    expectXyzNear(m, 1, 2, -3);

    // The coefficients mean z - 2 = 0, so the point drops along the normal from z = 5 to z = 2.
    expectXyzNear(CZorvGePoint3d(1, 2, 5).orthoProject(CZorvGePlane(0, 0, 1, -2)), 1, 2, 2);
}

TEST(ZorvGePoint3d, LiftAndConvertInATiltedPlane)
{
    // Lifting keeps the 2D coordinates and rises by their length times the plane's slope.
    CZorvGePoint3d lifted;
    // The 2D length of (3, 4) is 5 and a plane at 45 degrees has slope 1, so z = 5 * 1. Vectors
    // follow the same rule.
    lifted.set(kTilted, CZorvGePoint2d(3, 4));
    expectXyzNear(lifted, 3, 4, 5);
    expectXyzNear(CZorvGeVector3d(kTilted, CZorvGeVector2d(3, 4)), 3, 4, 5);
    CZorvGeVector3d flat;
    // The slope of the xy plane is 0, so z comes out as 0.
    flat.set(CZorvGePlane::kXYPlane, CZorvGeVector2d(3, 4));
    expectXyzNear(flat, 3, 4, 0);

    // The level x direction keeps its coordinate, 1. The second coordinate is measured along the
    // slope: going up 1 in y and 1 in z is a distance of sqrt 2.
    const CZorvGePoint2d uv = CZorvGePoint3d(1, 1, 1).convert2d(kTilted);
    EXPECT_NEAR(uv.x, 1.0, 1e-12);
    EXPECT_NEAR(uv.y, std::sqrt(2.0), 1e-12);
    EXPECT_EQ(uv.extra, 0u);
}

TEST(ZorvGeVector3d, ProductsAndLengths)
{
    const CZorvGeVector3d x = CZorvGeVector3d::kXAxis;
    const CZorvGeVector3d y = CZorvGeVector3d::kYAxis;
    // x cross y is +z, so the product is right-handed; swapping the operands would give -z.
    expectXyzNear(x.crossProduct(y), 0, 0, 1, 0);
    EXPECT_TRUE(x.crossProduct(y) == CZorvGeVector3d::kZAxis);
    EXPECT_EQ(CZorvGeVector3d(1, 2, 3).dotProduct(CZorvGeVector3d(4, 5, 6)), 32.0);
    EXPECT_EQ(CZorvGeVector3d(1, 2, 2).length(), 3.0);
    EXPECT_EQ(CZorvGeVector3d(1, 2, 2).lengthSqrd(), 9.0);

    CZorvGeVector3d v(1, 2, 3);
    expectXyzNear(-v, -1, -2, -3, 0);
    expectXyzNear(v * 2, 2, 4, 6, 0);
    expectXyzNear(v / 2, 0.5, 1, 1.5, 0);
    expectXyzNear(v + v, 2, 4, 6, 0);
    expectXyzNear(v - v, 0, 0, 0, 0);
    CZorvGeVector3d w;
    // Each call returns the vector it changed, so negate() works on the stored sum (2, 4, 6).
    w.setToSum(v, v).negate();
    expectXyzNear(w, -2, -4, -6, 0);
    w.setToProduct(v, 3);
    expectXyzNear(w, 3, 6, 9, 0);
    // From (3, 6, 9), adding v gives (4, 8, 12). The subtraction then brings it to exactly zero,
    // and the doubling and halving leave it there.
    w += v;
    w -= CZorvGeVector3d(4, 8, 12);
    w *= 2;
    w /= 2;
    expectXyzNear(w, 0, 0, 0, 0);
    v[2] = 7.0;
    EXPECT_EQ(v[2], 7.0);
}

TEST(ZorvGeVector3d, NormalsAndDirectionTests)
{
    // The length 0.0005 is below the tolerance 0.001, so normal() returns the vector unscaled.
    // Callers cannot assume a unit result for very short input.
    const CZorvGeVector3d tiny(0.0005, 0, 0);
    expectXyzNear(tiny.normal(0.001), 0.0005, 0, 0, 0);
    // The length is 5, so the result is (0, 3 / 5, 4 / 5).
    CZorvGeVector3d v(0, 3, 4);
    v.normalize(0.001);
    expectXyzNear(v, 0, 0.6, 0.8);
    EXPECT_TRUE(v.isUnitLength(1e-12));
    EXPECT_TRUE(CZorvGeVector3d::kIdentity.isZeroLength(0.0));

    struct Case {
        CZorvGeVector3d a, b;
        bool parallel, codirectional, perpendicular;
    };
    // isParallelTo() holds for the same direction and sense, and isCodirectionalTo() for the
    // opposite sense. Length plays no part, as the factor 3 shows. The last pair is perpendicular
    // because 1 * 1 + 1 * -1 + 0 * 5 = 0.
    const Case cases[] = {
        {{1, 0, 0}, {3, 0, 0}, true, false, false},
        {{1, 0, 0}, {-3, 0, 0}, false, true, false},
        {{1, 1, 0}, {1, -1, 5}, false, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.isParallelTo(c.b, 1e-9), c.parallel);
        EXPECT_EQ(c.a.isCodirectionalTo(c.b, 1e-9), c.codirectional);
        EXPECT_EQ(c.a.isPerpendicularTo(c.b, 1e-9), c.perpendicular);
    }
}

// The limit in use is a fixed 0.001 whatever is passed: a difference of 0.0004 is equal even with
// 1e-9, and 0.002 is different even with 10. Code that needs another tolerance has to compare for
// itself.
TEST(ZorvGeVector3d, IsEqualToIgnoresTheToleranceArgument)
{
    EXPECT_TRUE(CZorvGeVector3d(1, 0, 0).isEqualTo(CZorvGeVector3d(1.0004, 0, 0), 1e-9));
    EXPECT_FALSE(CZorvGeVector3d(1, 0, 0).isEqualTo(CZorvGeVector3d(1.002, 0, 0), 10.0));
    EXPECT_TRUE(CZorvGeVector3d(1, 0, 0) == CZorvGeVector3d(1.0009, 0, 0));
    EXPECT_TRUE(CZorvGeVector3d(1, 0, 0) != CZorvGeVector3d(1.0011, 0, 0));
    EXPECT_FALSE(CZorvGeVector3d(1, 0, 0) != CZorvGeVector3d(1.0009, 0, 0));
}

// The angle has no sign and does not depend on the lengths. A zero vector has no direction, and
// the angle to it is defined as 0.
TEST(ZorvGeVector3d, AngleTo)
{
    struct Case {
        CZorvGeVector3d a, b;
        double angle;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 0}, 0},
        {{1, 0, 0}, {-3, 0, 0}, kPi},
        {{1, 0, 0}, {0, 2, 0}, kPi / 2},
        {{1, 1, 0}, {1, 0, 0}, kPi / 4},
        // Opposite vectors whose cosine rounds just past -1 still give pi.
        {{0.1, 0.9, 0.1}, {-0.1 * 0.3, -0.9 * 0.3, -0.1 * 0.3}, kPi},
    };
    // The arc cosine is very steep near 1 and -1: a rounding error of 1e-16 in the cosine can move
    // the angle by about 1e-8. Hence 1e-7 and not the usual 1e-12.
    for (const Case& c : cases)
        EXPECT_NEAR(c.a.angleTo(c.b), c.angle, 1e-7);
}

TEST(ZorvGeVector3d, RotateProjectMirror)
{
    CZorvGeVector3d v(1, 0, 0);
    v.rotateBy(kPi / 2, CZorvGeVector3d::kZAxis);
    expectXyzNear(v, 0, 1, 0);

    // Projection takes away the part along the normal, here z, and keeps the rest.
    expectXyzNear(CZorvGeVector3d(1, 2, 3).orthoProject(CZorvGeVector3d::kZAxis), 1, 2, 0, 0);

    // This vector has a positive component along the normal (0, 0, 1), and that component changes
    // sign.
    CZorvGeVector3d up(1, 2, 3);
    up.mirror(CZorvGePlane(0, 0, 1, 0));
    expectXyzNear(up, 1, 2, -3);
    // A vector pointing against the normal comes out unchanged.
    CZorvGeVector3d down(1, 2, -3);
    down.mirror(CZorvGePlane(0, 0, 1, 0));
    expectXyzNear(down, 1, 2, -3);
}

TEST(ZorvGeVector3d, Convert2dInATiltedPlane)
{
    // (0, 1, 1) runs straight up the slope, so its whole length, sqrt 2, appears in the second
    // coordinate.
    const CZorvGeVector2d alongSlope = CZorvGeVector3d(0, 1, 1).convert2d(kTilted);
    EXPECT_NEAR(alongSlope.x, 0.0, 1e-7);
    EXPECT_NEAR(alongSlope.y, std::sqrt(2.0), 1e-12);
    // A level vector lies along the plane's own x direction and has no part up the slope.
    const CZorvGeVector2d level = CZorvGeVector3d(1, 0, 0).convert2d(kTilted);
    EXPECT_NEAR(level.x, 1.0, 1e-12);
    EXPECT_NEAR(level.y, 0.0, 1e-12);
    EXPECT_FALSE(std::isnan(level.x));
}

TEST(ZorvGeVector3d, LargestElementComparesZWithY)
{
    EXPECT_EQ(CZorvGeVector3d(5, 1, 2).largestElement(), 2u);
    EXPECT_EQ(CZorvGeVector3d(1, 5, 2).largestElement(), 1u);
    EXPECT_EQ(CZorvGeVector3d(5, 1, 0).largestElement(), 0u);
    // When the components are equal, the lowest index is given.
    EXPECT_EQ(CZorvGeVector3d(1, 1, 1).largestElement(), 0u);
}

TEST(ZorvGeMatrix3d, ElementAccess)
{
    CZorvGeMatrix3d m;
    // A matrix made without arguments is all zero, not the identity, so even the last diagonal
    // element is 0.
    EXPECT_EQ(m(3, 3), 0.0);
    m(2, 3) = 4.5;
    const CZorvGeMatrix3d copy = m;
    EXPECT_EQ(copy(2, 3), 4.5);
    CZorvGeMatrix3d assigned;
    assigned = m;
    EXPECT_EQ(assigned(2, 3), 4.5);
}

// Each record is three doubles with no header or separator, so two records follow each other
// directly and must be read back in the order they were saved.
TEST(ZorvGePoint3d, RecordsAreTwentyFourBytes)
{
    CMemFile file;
    CZorvGePoint3d(1, 2, 3).save(&file);
    CZorvGeVector3d(-4, 5.5, 6).save(&file);
    ASSERT_EQ(file.Data().size(), 48u);
    double fields[6];
    std::memcpy(fields, file.Data().data(), 48);
    EXPECT_EQ(fields[0], 1.0);
    EXPECT_EQ(fields[2], 3.0);
    // The vector begins at byte 24, straight after the point, so its x is the fourth double.
    EXPECT_EQ(fields[3], -4.0);
    EXPECT_EQ(fields[4], 5.5);

    file.SeekToBegin();
    CZorvGePoint3d p;
    CZorvGeVector3d v;
    p.read(&file);
    v.read(&file);
    EXPECT_FALSE(file.HadShortRead());
    expectXyzNear(p, 1, 2, 3, 0);
    expectXyzNear(v, -4, 5.5, 6, 0);

    // 20 bytes hold x, y and half of z. The half field is not used, so z keeps its earlier 9.
    CMemFile shortFile(std::vector<BYTE>(file.Data().begin(), file.Data().begin() + 20));
    CZorvGePoint3d partial(9, 9, 9);
    partial.read(&shortFile);
    EXPECT_TRUE(shortFile.HadShortRead());
    expectXyzNear(partial, 1, 2, 9, 0);
    // At most 4 bytes remain after the first read, too few for one double, so the vector is not
    // changed at all.
    CZorvGeVector3d untouched(9, 9, 9);
    untouched.read(&shortFile);
    expectXyzNear(untouched, 9, 9, 9, 0);
}
