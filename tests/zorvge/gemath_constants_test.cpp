// The kernel's exported constants hold their values when the library has loaded.
#include "zorvge/curves3d/zorvgeline3d.h"
#include "zorvge/curves3d/zorvgeplane.h"
#include "zorvge/gemath/zorvgematrix2d.h"
#include "zorvge/gemath/zorvgepoint2d.h"
#include "zorvge/gemath/zorvgepoint3d.h"
#include "zorvge/gemath/zorvgevector2d.h"
#include "zorvge/gemath/zorvgevector3d.h"

#include <gtest/gtest.h>

#include <cmath>

// Checks the predefined points, vectors, lines and planes by reading them as static members, with
// no setup of their own. Components are compared exactly, because 0, 1 and -1 have exact double
// values. Only results that involve a square root of 3 get a tolerance. The tests share no state
// and can run in any order.
TEST(ZorvGeConstants, TwoDimensional)
{
    EXPECT_EQ(CZorvGePoint2d::kOrigin.x, 0.0);
    EXPECT_EQ(CZorvGePoint2d::kOrigin.y, 0.0);
    EXPECT_EQ(CZorvGePoint2d::kOrigin.extra, 0u);
    EXPECT_EQ(CZorvGeVector2d::kIdentity.length(), 0.0);
    EXPECT_EQ(CZorvGeVector2d::kXAxis.x, 1.0);
    EXPECT_EQ(CZorvGeVector2d::kXAxis.y, 0.0);
    EXPECT_EQ(CZorvGeVector2d::kYAxis.x, 0.0);
    EXPECT_EQ(CZorvGeVector2d::kYAxis.y, 1.0);
    // Both coordinates are exact binary fractions, so 1 * 3.5 + 0 * -2.25 + 0 gives 3.5 with no
    // rounding and an exact comparison is fair.
    CZorvGePoint2d p(3.5, -2.25);
    p.transformBy(CZorvGeMatrix2d::kIdentity);
    EXPECT_EQ(p.x, 3.5);
    EXPECT_EQ(p.y, -2.25);
}

TEST(ZorvGeConstants, ThreeDimensional)
{
    EXPECT_TRUE(CZorvGePoint3d::kOrigin == CZorvGePoint3d(0, 0, 0));
    // The identity vector is the zero vector.
    EXPECT_TRUE(CZorvGeVector3d::kIdentity.isZeroLength(0.0));
    EXPECT_EQ(CZorvGeVector3d::kXAxis.x, 1.0);
    EXPECT_EQ(CZorvGeVector3d::kYAxis.y, 1.0);
    EXPECT_EQ(CZorvGeVector3d::kZAxis.z, 1.0);

    // The axis constants are segments of length 1, so their end points have a 1 in the matching
    // coordinate.
    EXPECT_EQ(CZorvGeLine3d::kXAxis.length(), 1.0);
    EXPECT_EQ(CZorvGeLine3d::kZAxis.length(), 1.0);
    EXPECT_EQ(CZorvGeLine3d::kYAxis.end().y, 1.0);
    EXPECT_EQ(CZorvGeLine3d::kZAxis.end().z, 1.0);
    EXPECT_TRUE(CZorvGeLine3d::kXAxis.isKindOf(ZorvGe::kLine3d));
}

TEST(ZorvGeConstants, Planes)
{
    struct Case {
        CZorvGePlane const* plane;
        double a, b, c;
    };
    // The coefficients are compared as stored, without normalising: the plane with a, b, c = 1, 1,
    // 1 keeps those values although their length is sqrt 3.
    const Case cases[] = {
        {&CZorvGePlane::kXYPlane, 0, 0, 1},  {&CZorvGePlane::kYZPlane, 1, 0, 0},
        {&CZorvGePlane::kZXPlane, 0, 1, 0},  {&CZorvGePlane::kSWPlane, -1, -1, 1},
        {&CZorvGePlane::kSEPlane, 1, -1, 1}, {&CZorvGePlane::kNWPlane, -1, 1, 1},
        {&CZorvGePlane::kNEPlane, 1, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.plane->a, c.a);
        EXPECT_EQ(c.plane->b, c.b);
        EXPECT_EQ(c.plane->c, c.c);
        EXPECT_EQ(c.plane->d, 0.0);
    }
    // getNorm() does scale to unit length: 1 / sqrt 3 is about 0.577 in each component.
    const CZorvGeVector3d n = CZorvGePlane::kNEPlane.getNorm();
    const double third = 1.0 / std::sqrt(3.0);
    EXPECT_NEAR(n.x, third, 1e-15);
    EXPECT_NEAR(n.y, third, 1e-15);
    EXPECT_NEAR(n.z, third, 1e-15);
    // (1 + 1 + 1 + 0) / sqrt 3 = sqrt 3, positive because the point lies on the side the normal
    // points to.
    EXPECT_NEAR(CZorvGePlane::kNEPlane.signedDistanceTo(CZorvGePoint3d(1, 1, 1)), std::sqrt(3.0), 1e-15);
}
