// The 2D vector: angles, the fixed 0.001 equality, direction tests, transforms and record.
#include "zorvge/gemath/zorvgematrix2d.h"
#include "zorvge/gemath/zorvge.h"
#include "zorvge/gemath/zorvgepoint2d.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include "mfc/afxfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {
using ZorvGe::kPi;
}

// Angles count counterclockwise from +x and stay below 2 pi: negative results of atan2 get 2 pi
// added, so (0, -1) gives 3 pi / 2 and not -pi / 2. The zero vector gives 0. Code that compares or
// sorts angles can rely on this half-open range.
TEST(ZorvGeVector2d, AngleLiesInZeroToTwoPi)
{
    struct Case {
        double x, y, angle;
    };
    const Case cases[] = {
        {1, 0, 0},
        {1, -0.0, 0},
        {0, 1, kPi / 2},
        {-1, 0, kPi},
        {0, -1, 3 * kPi / 2},
        {1, -1, 7 * kPi / 4},
        {0, 0, 0},
        // A direction a hair below +x: atan2 plus 2 pi rounds to 2 pi itself, which is
        // reported as 0 so that the result stays below 2 pi.
        {1, -1e-300, 0},
    };
    for (const Case& c : cases) {
        const double a = CZorvGeVector2d(c.x, c.y).angle();
        EXPECT_NEAR(a, c.angle, 1e-15) << c.x << "," << c.y;
        // These limits are checked apart from the value, because the tolerance above would let
        // through a tiny negative angle.
        EXPECT_GE(a, 0.0);
        EXPECT_LT(a, 2 * kPi);
        // atan2 gives -0.0 for a y of -0.0 and a positive x, and -0.0 still passes the >= 0 check.
        // The sign bit shows whether it was turned into plain 0.
        EXPECT_FALSE(std::signbit(a));
    }
}

// The result runs from 0 to pi and does not tell left from right: (0, 1) and (0, -1) are both pi /
// 2 from +x. A zero vector on either side gives 0, since there would be no length to divide by.
TEST(ZorvGeVector2d, AngleToIsUnsignedAndZeroForZeroVectors)
{
    struct Case {
        CZorvGeVector2d a, b;
        double angle;
    };
    const Case cases[] = {
        {{1, 0}, {-1, 0}, kPi},
        {{1, 0}, {0, 1}, kPi / 2},
        {{1, 0}, {0, -1}, kPi / 2},
        {{0, 0}, {1, 2}, 0},
        {{1, 2}, {0, 0}, 0},
        {{2, 2}, {5, 5}, 0},
        // Opposite vectors whose cosine rounds just past -1 still give pi.
        {{0.1, 0.7}, {-0.1 * 3, -0.7 * 3}, kPi},
    };
    // Near pi a rounding error of 1e-16 in the cosine moves the angle by about 1e-8, so the
    // tolerance is wider than in the test of angle().
    for (const Case& c : cases)
        EXPECT_NEAR(c.a.angleTo(c.b), c.angle, 1e-7) << c.a.x << "," << c.a.y;
}

TEST(ZorvGeVector2d, IsEqualToIgnoresTheToleranceArgument)
{
    EXPECT_TRUE(CZorvGeVector2d(1, 0).isEqualTo(CZorvGeVector2d(1.0005, 0), 1e-9));
    // The double nearest to 1.001 lies slightly below it, so the difference comes out just under
    // 0.001 and counts as equal, even with a tolerance argument of 0.
    EXPECT_TRUE(CZorvGeVector2d(1, 0).isEqualTo(CZorvGeVector2d(1.001, 0), 0.0));
    EXPECT_FALSE(CZorvGeVector2d(1, 0).isEqualTo(CZorvGeVector2d(1.002, 0), 10.0));
    EXPECT_TRUE(CZorvGeVector2d(1, 0) == CZorvGeVector2d(1.0009, 0));
    EXPECT_TRUE(CZorvGeVector2d(1, 0) != CZorvGeVector2d(1.0011, 0));
}

// Vectors too short for the given tolerance come back as they are instead of being scaled to
// length 1. Callers that need a unit vector must check the length first.
TEST(ZorvGeVector2d, NormalLeavesShortVectorsUnchanged)
{
    const CZorvGeVector2d tiny(0.0005, 0);
    const CZorvGeVector2d n = tiny.normal(0.001);
    EXPECT_EQ(n.x, 0.0005);
    EXPECT_EQ(n.y, 0.0);
    // Even with a tolerance of 0 the zero vector is returned unchanged; dividing it by its own
    // length would give NaN.
    const CZorvGeVector2d zero = CZorvGeVector2d(0, 0).normal(0.0);
    EXPECT_EQ(zero.x, 0.0);
    EXPECT_FALSE(std::isnan(zero.y));

    CZorvGeVector2d v(3, 4);
    v.normalize(0.001);
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    EXPECT_DOUBLE_EQ(v.y, 0.8);
    EXPECT_TRUE(v.isUnitLength(1e-12));
    EXPECT_TRUE(CZorvGeVector2d(0.0005, 0).isZeroLength(0.001));
    EXPECT_FALSE(CZorvGeVector2d(0.0015, 0).isZeroLength(0.001));
}

TEST(ZorvGeVector2d, DirectionTests)
{
    // Each case has its own tolerance, as the last two differ in nothing else.
    struct Case {
        CZorvGeVector2d a, b;
        double tol;
        bool parallel, codirectional, perpendicular;
    };
    // isParallelTo: same direction and sense; isCodirectionalTo: same direction, opposite sense.
    const Case cases[] = {
        {{1, 0}, {-2, 0}, 1e-9, false, true, false},
        {{1, 0}, {2, 0}, 1e-9, true, false, false},
        {{1, 1}, {1, -1}, 1e-9, false, false, true},
        {{1, 0}, {1, 0.01}, 0.02, true, false, false},
        {{1, 0}, {1, 0.01}, 0.001, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.isParallelTo(c.b, c.tol), c.parallel) << c.b.x << "," << c.b.y;
        EXPECT_EQ(c.a.isCodirectionalTo(c.b, c.tol), c.codirectional) << c.b.x << "," << c.b.y;
        EXPECT_EQ(c.a.isPerpendicularTo(c.b, c.tol), c.perpendicular) << c.b.x << "," << c.b.y;
    }
}

TEST(ZorvGeVector2d, ArithmeticAndComparisons)
{
    CZorvGeVector2d v(1, 2);
    EXPECT_EQ((v * 2).x, 2.0);
    EXPECT_EQ((v / 2).y, 1.0);
    EXPECT_EQ((v + CZorvGeVector2d(1, 1)).y, 3.0);
    EXPECT_EQ((v - CZorvGeVector2d(1, 1)).x, 0.0);
    EXPECT_EQ((-v).x, -1.0);
    // perpVector() is a quarter turn counterclockwise: (x, y) becomes (-y, x), so (1, 2) gives
    // (-2, 1).
    EXPECT_EQ(v.perpVector().x, -2.0);
    EXPECT_EQ(v.perpVector().y, 1.0);
    EXPECT_EQ(v.dotProduct(CZorvGeVector2d(3, 4)), 11.0);
    EXPECT_EQ(v.lengthSqrd(), 5.0);
    // The ordering operators compare lengths, here 5 against 4.9. Vectors of equal length, such as
    // (3, 4) and (5, 0), are neither greater nor less, although they are not equal.
    EXPECT_TRUE(CZorvGeVector2d(3, 4) > CZorvGeVector2d(0, 4.9));
    EXPECT_FALSE(CZorvGeVector2d(3, 4) > CZorvGeVector2d(5, 0));
    EXPECT_FALSE(CZorvGeVector2d(3, 4) < CZorvGeVector2d(5, 0));

    CZorvGeVector2d w;
    w.setToSum(v, CZorvGeVector2d(1, 1)).negate();
    EXPECT_EQ(w.x, -2.0);
    w.setToProduct(v, 3.0);
    EXPECT_EQ(w.y, 6.0);
    // setAngle() takes the angle first and the length second, and replaces both coordinates. The
    // cosine of the rounded pi / 2 is about 6e-17 and not 0, so x needs a small tolerance.
    w.setAngle(kPi / 2, 2.0);
    EXPECT_NEAR(w.x, 0.0, 1e-15);
    EXPECT_DOUBLE_EQ(w.y, 2.0);
    // A single number is taken as an angle and gives a vector of length 1 in that direction.
    const CZorvGeVector2d unit(kPi);
    EXPECT_DOUBLE_EQ(unit.x, -1.0);

    const ZorvXY xy = v;
    EXPECT_EQ(xy.y, 2.0);
    const CZorvGeVector2d fromXY(ZorvXY(7, 8));
    EXPECT_EQ(fromXY.x, 7.0);
}

TEST(ZorvGeVector2d, IndexTwoIsTheHomogeneousOne)
{
    CZorvGeVector2d v(3, 4);
    const CZorvGeVector2d& cv = v;
    EXPECT_EQ(cv[0], 3.0);
    EXPECT_EQ(cv[1], 4.0);
    EXPECT_EQ(cv[2], 1.0);
    v[1] = 5.0;
    EXPECT_EQ(v.y, 5.0);
    // The write compiles, but index 2 reads as 1 again afterwards and the coordinates are not
    // affected.
    v[2] = 0.0;
    EXPECT_EQ(v[2], 1.0);
}

// The vector is treated like a point with a homogeneous 1, so the matrix's last column is added: 1
// + 5 = 6 and 0 + 5 = 5. To turn or scale a pure direction, use a matrix whose translation is
// zero, like the scaling about the origin below.
TEST(ZorvGeVector2d, TranslationMovesVectorsToo)
{
    CZorvGeVector2d v(1, 0);
    v.transformBy(CZorvGeMatrix2d::translation(CZorvGeVector2d(5, 5)));
    EXPECT_EQ(v.x, 6.0);
    EXPECT_EQ(v.y, 5.0);

    CZorvGeVector2d r;
    r.setToProduct(CZorvGeMatrix2d::scaling(2.0, CZorvGePoint2d::kOrigin), CZorvGeVector2d(1, 2));
    EXPECT_EQ(r.x, 2.0);
    EXPECT_EQ(r.y, 4.0);
}

TEST(ZorvGeVector2d, RotateAndMirror)
{
    CZorvGeVector2d v(1, 0);
    v.rotateBy(kPi / 2);
    EXPECT_NEAR(v.x, 0.0, 1e-15);
    EXPECT_NEAR(v.y, 1.0, 1e-15);

    CZorvGeVector2d m(2, 0);
    // The argument is the direction of a mirror line through the origin. Across the diagonal x and
    // y change places, so (2, 0) becomes (0, 2).
    m.mirror(CZorvGeVector2d(1, 1));
    EXPECT_NEAR(m.x, 0.0, 1e-12);
    EXPECT_NEAR(m.y, 2.0, 1e-12);

    CZorvGeVector2d vertical(3, 1);
    // A vertical axis has no finite slope, so it is checked on its own; its length of 5 has no
    // effect.
    vertical.mirror(CZorvGeVector2d(0, 5)); // across the y axis
    EXPECT_NEAR(vertical.x, -3.0, 1e-12);
    EXPECT_NEAR(vertical.y, 1.0, 1e-12);
}

TEST(ZorvGeVector2d, ConvertsToATranslationMatrix)
{
    // The conversion is implicit, so a vector can stand where a matrix is expected.
    const CZorvGeMatrix2d m = CZorvGeVector2d(4, 5);
    for (unsigned i = 0; i < 3; ++i)
        for (unsigned j = 0; j < 3; ++j) {
            // The expected matrix is the identity with the vector's x and y in the first two rows
            // of column 2.
            double expected = i == j ? 1.0 : 0.0;
            if (i == 0 && j == 2)
                expected = 4.0;
            if (i == 1 && j == 2)
                expected = 5.0;
            EXPECT_EQ(m(i, j), expected) << i << j;
        }
}

// The record is two doubles, x then y. It has no trailing word, so it is 4 bytes shorter than the
// 2D point's, and the two cannot be read in place of each other.
TEST(ZorvGeVector2d, RecordIsSixteenBytes)
{
    CMemFile file;
    CZorvGeVector2d(1.5, -2).save(&file);
    ASSERT_EQ(file.Data().size(), 16u);
    double x = 0, y = 0;
    std::memcpy(&x, file.Data().data(), 8);
    std::memcpy(&y, file.Data().data() + 8, 8);
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(y, -2.0);

    file.SeekToBegin();
    CZorvGeVector2d back;
    back.read(&file);
    EXPECT_EQ(back.x, 1.5);
    EXPECT_EQ(back.y, -2.0);
    EXPECT_FALSE(file.HadShortRead());

    // 10 bytes hold x and two bytes of y. The incomplete y is dropped and the earlier 7 stays,
    // while the file remembers that a read fell short.
    CMemFile shortFile(std::vector<BYTE>(file.Data().begin(), file.Data().begin() + 10));
    CZorvGeVector2d partial(7, 7);
    partial.read(&shortFile);
    EXPECT_TRUE(shortFile.HadShortRead());
    EXPECT_EQ(partial.x, 1.5);
    EXPECT_EQ(partial.y, 7.0);
}
