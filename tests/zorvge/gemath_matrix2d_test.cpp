// The 2D matrix: construction, factories, composition, algebra and the LU inverse.
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvge.h"
#include "zorvge/gemath/zorvgematrix2d.h"
#include "zorvge/gemath/zorvgepoint2d.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using ZorvGe::kPi;

// Builds a matrix from rows in reading order, so r[i][j] lands in element (i, j). The parameter is
// a reference to a 3 by 3 array, which lets the tests pass a braced list and fixes its size at
// compile time.
CZorvGeMatrix2d fromRows(double const (&r)[3][3])
{
    CZorvGeMatrix2d m;
    for (unsigned i = 0; i < 3; ++i)
        for (unsigned j = 0; j < 3; ++j)
            m(i, j) = r[i][j];
    return m;
}

// Takes the point by value because transformBy() changes the point it is called on; the caller's
// point stays as it was.
CZorvGePoint2d apply(CZorvGeMatrix2d const& m, CZorvGePoint2d p)
{
    return p.transformBy(m);
}

// A tolerance of 0 asks for exact equality, since EXPECT_NEAR accepts a difference equal to its
// bound.
void expectNear(CZorvGePoint2d const& p, double x, double y, double tol = 1e-12)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}

} // namespace

TEST(ZorvGeMatrix2d, ConstructionAndIdentity)
{
    const CZorvGeMatrix2d zero;
    const CZorvGeMatrix2d identity(true);
    for (unsigned i = 0; i < 3; ++i)
        for (unsigned j = 0; j < 3; ++j) {
            EXPECT_EQ(zero(i, j), 0.0);
            EXPECT_EQ(identity(i, j), i == j ? 1.0 : 0.0);
            EXPECT_EQ(CZorvGeMatrix2d::kIdentity(i, j), i == j ? 1.0 : 0.0);
        }
    // Starting from the zero matrix shows that setToIdentity() writes the diagonal itself.
    CZorvGeMatrix2d m = zero;
    m.setToIdentity();
    // isEqualTo() wants a difference strictly below the tolerance, so a tolerance of 0 would
    // reject even equal matrices. That is why a tiny positive value is passed here and in the
    // tests below.
    EXPECT_TRUE(m.isEqualTo(identity, 1e-15));
    expectNear(apply(CZorvGeMatrix2d::kIdentity, CZorvGePoint2d(3.25, -7)), 3.25, -7, 0.0);
}

TEST(ZorvGeMatrix2d, CoordSystemAndTranslation)
{
    CZorvGeMatrix2d m;
    // The axes become columns 0 and 1 and the origin becomes column 2. The x axis (0, 1) therefore
    // gives m(0, 0) = 0 and m(1, 0) = 1.
    m.setCoordSystem(CZorvGePoint2d(4, 5), CZorvGeVector2d(0, 1), CZorvGeVector2d(-1, 0));
    EXPECT_EQ(m(0, 0), 0.0);
    EXPECT_EQ(m(1, 0), 1.0);
    EXPECT_EQ(m(0, 1), -1.0);
    EXPECT_EQ(m(2, 2), 1.0);
    CZorvGePoint2d origin(0, 0);
    // A nonzero word set beforehand shows that getCoordSystem() fills in the coordinates of the
    // origin and leaves `extra` alone.
    origin.extra = 5;
    CZorvGeVector2d xAxis, yAxis;
    m.getCoordSystem(origin, xAxis, yAxis);
    EXPECT_EQ(origin.x, 4.0);
    EXPECT_EQ(origin.y, 5.0);
    EXPECT_EQ(origin.extra, 5u);
    EXPECT_EQ(xAxis.y, 1.0);
    EXPECT_EQ(yAxis.x, -1.0);

    // Begins as the identity so that the check on t(1, 1) can show the diagonal surviving
    // setTranslation().
    CZorvGeMatrix2d t(true);
    t.setTranslation(CZorvGeVector2d(4, 5));
    EXPECT_EQ(t(1, 1), 1.0);
    EXPECT_EQ(t.translation().x, 4.0);
    EXPECT_EQ(t.translation().y, 5.0);
}

TEST(ZorvGeMatrix2d, Factories)
{
    // The offset from the centre, (1, 0), turns counterclockwise to (0, 1), and adding the centre
    // back gives (1, 1).
    expectNear(apply(CZorvGeMatrix2d::rotation(kPi / 2, CZorvGePoint2d(1, 0)), CZorvGePoint2d(2, 0)), 1, 1);
    expectNear(apply(CZorvGeMatrix2d::scaling(3, CZorvGePoint2d(1, 1)), CZorvGePoint2d(2, 2)), 4, 4);
    // Each axis has its own factor: x is 1 + 3 * (2 - 1) = 4 and y is 1 + 0.5 * (3 - 1) = 2.
    expectNear(apply(CZorvGeMatrix2d::scaling(3, 0.5, CZorvGePoint2d(1, 1)), CZorvGePoint2d(2, 3)), 4, 2);
    // Mirroring in a point sends p to 2 * centre - p, here (2 - 0, 4 - 0).
    expectNear(apply(CZorvGeMatrix2d::mirroring(CZorvGePoint2d(1, 2)), CZorvGePoint2d(0, 0)), 2, 4);
    expectNear(apply(CZorvGeMatrix2d::translation(CZorvGeVector2d(-1, 1)), CZorvGePoint2d(0, 0)), -1, 1);
}

TEST(ZorvGeMatrix2d, MirroringAcrossALine)
{
    // The axis runs through s and e, p is the point to reflect, and x and y are the expected
    // image.
    struct Case {
        CZorvGePoint2d s, e, p;
        double x, y;
    };
    const Case cases[] = {
        {{0, 2}, {5, 2}, {1, 0}, 1, 4},
        // Nearly vertical (dx below 0.001): reflected across x = e.x.
        {{3, 0}, {3.0005, 7}, {0, 0}, 6.001, 0},
        {{0, 0}, {1, 1}, {1, 0}, 0, 1},
        {{0, 1}, {1, 2}, {0, 0}, -1, 1},
        // A zero-length axis takes the vertical branch.
        {{2, 2}, {2, 2}, {0, 5}, 4, 5},
    };
    for (const Case& c : cases) {
        const CZorvGeMatrix2d m = CZorvGeMatrix2d::mirroring(CZorvGeLine2d(c.s, c.e));
        expectNear(apply(m, c.p), c.x, c.y, 1e-9);
        // Composing onto the identity must give the same matrix as the factory, so both routes are
        // checked for the horizontal, sloping and vertical cases.
        CZorvGeMatrix2d composed(true);
        composed.setToMirroring(CZorvGeLine2d(c.s, c.e));
        EXPECT_TRUE(composed.isEqualTo(m, 1e-15));
    }
}

// The shift along dir is the tangent of the angle times the signed distance from the line through
// base, positive on the left of dir. For base (0, 1) and dir (0, 1), the point (2, 0) lies 2 to
// the right, so at 45 degrees it moves by -2 along y.
TEST(ZorvGeMatrix2d, Slant)
{
    expectNear(apply(CZorvGeMatrix2d::slant(kPi / 4, CZorvGePoint2d(0, 0), CZorvGeVector2d(1, 0)),
                     CZorvGePoint2d(0, 1)),
               1, 1);
    // The tangent has no finite value at a right angle, so for either sign the result is the
    // identity and the base plays no part.
    EXPECT_TRUE(CZorvGeMatrix2d::slant(kPi / 2, CZorvGePoint2d(3, 3), CZorvGeVector2d(1, 0))
                    .isEqualTo(CZorvGeMatrix2d::kIdentity, 1e-15));
    EXPECT_TRUE(CZorvGeMatrix2d::slant(-kPi / 2, CZorvGePoint2d(3, 3), CZorvGeVector2d(1, 0))
                    .isEqualTo(CZorvGeMatrix2d::kIdentity, 1e-15));
    // Points slide along dir in proportion to their distance from the line through base.
    expectNear(apply(CZorvGeMatrix2d::slant(kPi / 4, CZorvGePoint2d(0, 1), CZorvGeVector2d(0, 1)),
                     CZorvGePoint2d(2, 0)),
               2, -2, 1e-12);
    // A zero direction counts as angle 0.
    expectNear(apply(CZorvGeMatrix2d::slant(kPi / 4, CZorvGePoint2d(0, 0), CZorvGeVector2d(0, 0)),
                     CZorvGePoint2d(0, 1)),
               1, 1);
}

// Each setTo call multiplies its new matrix in from the left, so calls in a chain act on a point
// in the order they are written. Here (1, 1) is first scaled to (2, 2) and then moved to (3, 2);
// the reverse order would give (4, 2).
TEST(ZorvGeMatrix2d, ComposingMembersActAfterWhatIsThere)
{
    CZorvGeMatrix2d m(true);
    m.setToScaling(2, CZorvGePoint2d::kOrigin).setToTranslation(CZorvGeVector2d(1, 0));
    expectNear(apply(m, CZorvGePoint2d(1, 1)), 3, 2);

    // The origin moves to (1, 0) and then turns to (0, 1). Rotating first would leave it at (1,
    // 0).
    CZorvGeMatrix2d r(true);
    r.setToTranslation(CZorvGeVector2d(1, 0)).setToRotation(kPi / 2, CZorvGePoint2d::kOrigin);
    expectNear(apply(r, CZorvGePoint2d(0, 0)), 0, 1);

    // Scaling and mirroring about the same origin commute, so this pair checks the values and not
    // the order: (1, 1) becomes (2, 3), then (-2, -3).
    CZorvGeMatrix2d s(true);
    s.setToScaling(2, 3, CZorvGePoint2d::kOrigin).setToMirroring(CZorvGePoint2d::kOrigin);
    expectNear(apply(s, CZorvGePoint2d(1, 1)), -2, -3);

    CZorvGeMatrix2d k(true);
    k.setToSlant(kPi / 4, CZorvGePoint2d::kOrigin, CZorvGeVector2d(1, 0));
    expectNear(apply(k, CZorvGePoint2d(0, 2)), 2, 2);
}

TEST(ZorvGeMatrix2d, ProductsAndTranspose)
{
    // b exchanges the first two columns when it stands on the right and the first two rows when it
    // stands on the left. The products a * b and b * a therefore differ, and a mix-up of the two
    // sides shows.
    const CZorvGeMatrix2d a = fromRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 10}});
    const CZorvGeMatrix2d b = fromRows({{0, 1, 0}, {1, 0, 0}, {0, 0, 1}});
    const CZorvGeMatrix2d ab = a * b;
    EXPECT_EQ(ab(0, 0), 2.0);
    EXPECT_EQ(ab(0, 1), 1.0);
    EXPECT_EQ(ab(2, 2), 10.0);

    CZorvGeMatrix2d post = a;
    post.postMultBy(b);
    EXPECT_TRUE(post.isEqualTo(ab, 1e-15));
    CZorvGeMatrix2d times = a;
    times *= b;
    EXPECT_TRUE(times.isEqualTo(ab, 1e-15));
    CZorvGeMatrix2d pre = a;
    pre.preMultBy(b);
    EXPECT_TRUE(pre.isEqualTo(b * a, 1e-15));
    CZorvGeMatrix2d prod;
    // setToProduct() keeps its argument order, giving b * a, and does not use the earlier contents
    // of prod.
    prod.setToProduct(b, a);
    EXPECT_TRUE(prod.isEqualTo(b * a, 1e-15));

    const CZorvGeMatrix2d t = a.transpose();
    EXPECT_EQ(t(0, 1), 4.0);
    EXPECT_EQ(t(2, 0), 3.0);
    CZorvGeMatrix2d tt = a;
    tt.transposeIt();
    // The entries are whole numbers, so any two different ones are at least 1 apart and a
    // tolerance of 0.5 still catches a misplaced element.
    EXPECT_TRUE(tt.isEqualTo(t, 0.5));
}

TEST(ZorvGeMatrix2d, DeterminantAndSingularity)
{
    EXPECT_EQ(fromRows({{2, 0, 0}, {0, 3, 0}, {0, 0, 4}}).det(), 24.0);
    EXPECT_TRUE(fromRows({{1, 2, 3}, {1, 2, 3}, {0, 0, 1}}).isSingular(1e-9));
    EXPECT_FALSE(fromRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}).isSingular(1e-9));
    // Expanding along the first row gives 1 * (50 - 48) - 2 * (40 - 42) + 3 * (32 - 35) = 2 + 4 -
    // 9 = -3.
    EXPECT_DOUBLE_EQ(fromRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}).det(), -3.0);
}

TEST(ZorvGeMatrix2d, InverseByLUDecomposition)
{
    const CZorvGeMatrix2d rot = CZorvGeMatrix2d::rotation(0.7, CZorvGePoint2d(3, -2));
    EXPECT_TRUE((rot.inverse() * rot).isEqualTo(CZorvGeMatrix2d::kIdentity, 1e-12));

    // A matrix that needs row exchanges.
    const CZorvGeMatrix2d a = fromRows({{0, 2, 1}, {1, 0, 0}, {3, 1, 1}});
    // The determinant is -1, so an inverse exists although element (0, 0) is zero and cannot serve
    // as the first pivot. It is checked here on the right of a, and below on the left.
    EXPECT_TRUE((a * a.inverse()).isEqualTo(CZorvGeMatrix2d::kIdentity, 1e-12));
    CZorvGeMatrix2d inv = a;
    inv.invert();
    EXPECT_TRUE((inv * a).isEqualTo(CZorvGeMatrix2d::kIdentity, 1e-12));

    // A zero row or a zero pivot gives the zero matrix.
    const CZorvGeMatrix2d zero;
    // The tolerance of 1e-300 in effect demands exact zeros. Callers get no exception or flag
    // here, just the zero matrix.
    EXPECT_TRUE(fromRows({{0, 0, 0}, {1, 2, 3}, {4, 5, 6}}).inverse().isEqualTo(zero, 1e-300));
    EXPECT_TRUE(fromRows({{1, 2, 3}, {2, 4, 6}, {0, 0, 1}}).inverse().isEqualTo(zero, 1e-300));
    // Row 1 is twice row 0, so elimination leaves a zero pivot. invert() then overwrites the
    // matrix with zeros, and the input values are lost.
    CZorvGeMatrix2d singular = fromRows({{1, 2, 3}, {2, 4, 6}, {0, 0, 1}});
    singular.invert();
    EXPECT_TRUE(singular.isEqualTo(zero, 1e-300));
}

TEST(ZorvGeMatrix2d, IsEqualToIsStrict)
{
    const CZorvGeMatrix2d a(true);
    CZorvGeMatrix2d b(true);
    // 0.5 and 0.25 are exact in binary, so the first comparison really falls on the boundary.
    b(1, 2) = 0.5;
    EXPECT_FALSE(a.isEqualTo(b, 0.5));
    b(1, 2) = 0.25;
    EXPECT_TRUE(a.isEqualTo(b, 0.5));
    // The operators use a fixed tolerance of 0.001, also strict: 0.0009 is equal and 0.001 is
    // different.
    b(1, 2) = 0.0009;
    EXPECT_TRUE(a == b);
    b(1, 2) = 0.001;
    EXPECT_TRUE(a != b);
}

TEST(ZorvGeMatrix2d, ScaleAndOrthogonality)
{
    // Scaling acts first, so the columns of the product have lengths 2 and 3 and stay
    // perpendicular. scale() gives the larger one, and the unequal lengths make the uniform test
    // fail.
    const CZorvGeMatrix2d m = CZorvGeMatrix2d::rotation(0.3, CZorvGePoint2d(1, 1)) * CZorvGeMatrix2d::scaling(2, 3, CZorvGePoint2d(0, 0));
    EXPECT_NEAR(m.scale(), 3.0, 1e-12);
    EXPECT_TRUE(m.isScaledOrtho(1e-12));
    EXPECT_FALSE(m.isUniScaledOrtho(1e-12));
    EXPECT_TRUE(CZorvGeMatrix2d::scaling(2, CZorvGePoint2d(5, 5)).isUniScaledOrtho(1e-12));
    // The second column becomes (tan 0.5, 1), about (0.546, 1), which is no longer perpendicular
    // to (1, 0).
    const CZorvGeMatrix2d shear = CZorvGeMatrix2d::slant(0.5, CZorvGePoint2d(0, 0), CZorvGeVector2d(1, 0));
    EXPECT_FALSE(shear.isScaledOrtho(1e-6));
}
