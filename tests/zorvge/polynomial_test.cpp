// Polynomials: arithmetic, division, closed-form roots, bisection, root searches, Sturm
// counts and the tests on the signs of the roots' real parts.
#include "zorvge/geentity/zorvpolynomial/zorvpolynomial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

namespace {

// Coefficients from x^0 upwards.
CZorvPolynomial poly(std::initializer_list<double> coefficients)
{
    // The degree is one less than the number of coefficients, so {1, 2, 3} gives degree 2; the
    // loop below then fills exactly the indices 0 to the degree.
    CZorvPolynomial p(static_cast<int>(coefficients.size()) - 1);
    int i = 0;
    for (double c : coefficients)
        p[i++] = c;
    return p;
}

// The empty polynomial has degree -1, so the loop does not run and the result is an empty vector.
// That keeps it distinct from the constant zero, which gives {0}.
std::vector<double> coefficients(CZorvPolynomial const& p)
{
    std::vector<double> c;
    for (int i = 0; i <= p.GetDegree(); ++i)
        c.push_back(p[i]);
    return c;
}

// Works on a copy, so the caller's array keeps the order the solver wrote. The count must not be
// negative: the callers start it at -1, so the solver has to set it before this is called.
std::vector<double> sorted(double const* roots, int count)
{
    std::vector<double> r(roots, roots + count);
    std::sort(r.begin(), r.end());
    return r;
}

void expectRoots(std::vector<double> const& actual, std::vector<double> const& expected, double tol)
{
    // A failed ASSERT returns from this helper only, which keeps the loop from reading past the
    // shorter vector; the calling test carries on with its next case.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tol) << "root " << i;
}

} // namespace

TEST(ZorvPolynomial, ConstructionCopyAndAssignment)
{
    const CZorvPolynomial empty;
    EXPECT_EQ(empty.GetDegree(), -1);
    EXPECT_EQ(CZorvPolynomial(-5).GetDegree(), -1);
    EXPECT_EQ(empty(3.0), 0.0);

    const CZorvPolynomial zero(2);
    EXPECT_EQ(coefficients(zero), (std::vector<double>{0, 0, 0}));

    CZorvPolynomial p = poly({1, 2, 3});
    const CZorvPolynomial copy(p);
    // Changing the source after the copy shows that the two do not share coefficients.
    p[0] = 9;
    EXPECT_EQ(copy[0], 1.0);

    CZorvPolynomial assigned = poly({4});
    assigned = p;
    EXPECT_EQ(coefficients(assigned), (std::vector<double>{9, 2, 3}));
    // Self-assignment must keep the coefficients; an operator that released its storage before
    // copying would lose them here.
    assigned = assigned;
    EXPECT_EQ(coefficients(assigned), (std::vector<double>{9, 2, 3}));
    assigned = empty;
    EXPECT_EQ(assigned.GetDegree(), -1);

    // Growing from degree 2 to 4 checks the degree alone; the values of the added coefficients are
    // not pinned down here.
    p.SetDegree(4);
    EXPECT_EQ(p.GetDegree(), 4);
    p.SetDegree(-1);
    EXPECT_EQ(p.GetDegree(), -1);
}

TEST(ZorvPolynomial, EvaluationDerivativeAndInversion)
{
    // At x = 2 this is 3 * 8 - 2 * 2 + 1 = 21. The zero x^2 term checks that gaps keep their place
    // in the derivative and in the inversion.
    const CZorvPolynomial p = poly({1, -2, 0, 3}); // 3x^3 - 2x + 1
    EXPECT_EQ(p(2.0), 21.0);
    EXPECT_EQ(p(0.0), 1.0);
    EXPECT_EQ(coefficients(p.GetDerivative()), (std::vector<double>{-2, 0, 9}));
    // Inversion reverses the coefficients, which is x^3 * p(1/x); non-zero roots turn into their
    // reciprocals.
    EXPECT_EQ(coefficients(p.GetInversion()), (std::vector<double>{3, 0, -2, 1}));
    // The derivative of a constant is the empty polynomial of degree -1, not a constant zero of
    // degree 0.
    EXPECT_EQ(poly({5}).GetDerivative().GetDegree(), -1);
    EXPECT_EQ(CZorvPolynomial().GetDerivative().GetDegree(), -1);
}

TEST(ZorvPolynomial, CompressDropsTinyLeadingTermsAndMakesMonic)
{
    // The leading 1e-12 is under the tolerance and goes, then the rest is divided by the new
    // leading 2: {0, 4, 2} becomes {0, 2, 1}. The zero constant term stays, since only leading
    // terms are dropped.
    CZorvPolynomial p = poly({0, 4, 2, 1e-12});
    p.Compress(1e-9);
    EXPECT_EQ(coefficients(p), (std::vector<double>{0, 2, 1}));

    // With every coefficient under the tolerance nothing is left to divide by, and the result is
    // the empty polynomial.
    CZorvPolynomial tiny = poly({1e-12, 1e-13});
    tiny.Compress(1e-9);
    EXPECT_EQ(tiny.GetDegree(), -1);

    CZorvPolynomial constant = poly({4});
    constant.Compress(1e-9);
    EXPECT_EQ(coefficients(constant), (std::vector<double>{1}));
}

TEST(ZorvPolynomial, Arithmetic)
{
    const CZorvPolynomial a = poly({1, 2, 3});
    const CZorvPolynomial b = poly({4, 5});
    EXPECT_EQ(coefficients(a + b), (std::vector<double>{5, 7, 3}));
    EXPECT_EQ(coefficients(b + a), (std::vector<double>{5, 7, 3}));
    EXPECT_EQ(coefficients(a - b), (std::vector<double>{-3, -3, 3}));
    // The shorter operand counts as padded with zeros, on either side: 4 - 1, 5 - 2 and 0 - 3 give
    // {3, 3, -3}.
    EXPECT_EQ(coefficients(b - a), (std::vector<double>{3, 3, -3}));
    // The result is not compressed.
    EXPECT_EQ((a - a).GetDegree(), 2);
    // By powers: 1 * 4 = 4, 1 * 5 + 2 * 4 = 13, 2 * 5 + 3 * 4 = 22 and 3 * 5 = 15.
    EXPECT_EQ(coefficients(a * b), (std::vector<double>{4, 13, 22, 15}));
    EXPECT_EQ(coefficients(a * 2.0), (std::vector<double>{2, 4, 6}));
    EXPECT_EQ(coefficients(-a), (std::vector<double>{-1, -2, -3}));
    EXPECT_EQ((a * CZorvPolynomial()).GetDegree(), -1);
}

TEST(ZorvPolynomial, Divide)
{
    // Both outputs are reused by the divisions below, so each call has to replace the degree as
    // well as the values left by the one before.
    CZorvPolynomial quot, rem;
    poly({-1, 0, 0, 1}).Divide(poly({-1, 1}), quot, rem);
    EXPECT_EQ(coefficients(quot), (std::vector<double>{1, 1, 1}));
    // An exact division by a linear divisor leaves a remainder of degree 0 holding zero, unlike
    // the empty remainder after division by a constant.
    EXPECT_EQ(coefficients(rem), (std::vector<double>{0}));

    // x^3 + 2x + 5 = (x^2 + 1)(x) + (x + 5)
    poly({5, 2, 0, 1}).Divide(poly({1, 0, 1}), quot, rem);
    EXPECT_EQ(coefficients(quot), (std::vector<double>{0, 1}));
    EXPECT_EQ(coefficients(rem), (std::vector<double>{5, 1}));

    // A divisor of higher degree: quotient 0, remainder the dividend.
    poly({1, 2}).Divide(poly({1, 2, 3}), quot, rem);
    EXPECT_EQ(coefficients(quot), (std::vector<double>{0}));
    EXPECT_EQ(coefficients(rem), (std::vector<double>{1, 2}));

    // By a constant the remainder is empty.
    poly({2, 4}).Divide(poly({2}), quot, rem);
    EXPECT_EQ(coefficients(quot), (std::vector<double>{1, 2}));
    EXPECT_EQ(rem.GetDegree(), -1);

    // By the empty polynomial nothing is divided.
    poly({2, 4}).Divide(CZorvPolynomial(), quot, rem);
    EXPECT_EQ(coefficients(quot), (std::vector<double>{0}));
    EXPECT_EQ(coefficients(rem), (std::vector<double>{2, 4}));

    // The quotient may be the dividend itself.
    CZorvPolynomial p = poly({-1, 0, 0, 1});
    // Divide has to be done with the dividend's coefficients, or hold a copy, before it writes the
    // quotient over them.
    p.Divide(poly({-1, 1}), p, rem);
    EXPECT_EQ(coefficients(p), (std::vector<double>{1, 1, 1}));
}

TEST(ZorvPolynomial, Bisection)
{
    const CZorvPolynomial p = poly({-2, 0, 1});
    double root = 0;
    EXPECT_TRUE(p.Bisection(0, 2, root));
    EXPECT_NEAR(root, std::sqrt(2.0), 2e-6);

    // The 7 is a marker. At 2 and 3 the polynomial is 2 and 7, with no change of sign, so the call
    // must fail and leave the output untouched.
    root = 7;
    EXPECT_FALSE(p.Bisection(2, 3, root));
    EXPECT_EQ(root, 7.0);

    // A root lying exactly on either end is returned exactly, hence the comparisons without a
    // tolerance here and for the upper end below.
    EXPECT_TRUE(poly({-1, 1}).Bisection(1, 5, root));
    EXPECT_EQ(root, 1.0);
    EXPECT_TRUE(poly({-5, 1}).Bisection(1, 5, root));
    EXPECT_EQ(root, 5.0);

    // A reversed interval makes no halvings; the root is still defined.
    root = 7;
    EXPECT_TRUE(p.Bisection(2, 0, root));
    // The signs at the ends differ (2 at x = 2, -2 at x = 0), so the call succeeds, and the value
    // is the plain midpoint (2 + 0) / 2 = 1, not a root.
    EXPECT_EQ(root, 1.0);
}

TEST(ZorvPolynomial, RootsOnAnInterval)
{
    const CZorvPolynomial cubic = poly({-6, 11, -6, 1}); // (x - 1)(x - 2)(x - 3)
    struct Case {
        double x0, x1;
        std::vector<double> roots;
    };
    const Case cases[] = {
        {0, 4, {1, 2, 3}},
        {1.5, 4, {2, 3}},
        {3.5, 10, {}},
        {-10, 1.5, {1}},
    };
    for (const Case& c : cases) {
        double roots[3] = {};
        // Starting at -1 makes a call that never sets the count fail, even in the case that
        // expects no roots.
        int count = -1;
        cubic.GetRootsOnInterval(c.x0, c.x1, count, roots);
        expectRoots(sorted(roots, count), c.roots, 1e-5);
    }

    // A double root is found once.
    double roots[2] = {};
    int count = -1;
    // x^2 is 1 at both ends and never changes sign, so comparing the signs at the ends cannot
    // reveal this root.
    poly({0, 0, 1}).GetRootsOnInterval(-1, 1, count, roots);
    expectRoots(sorted(roots, count), {0}, 1e-9);
    poly({1, 0, 1}).GetRootsOnInterval(-5, 5, count, roots);
    EXPECT_EQ(count, 0);
    poly({3}).GetRootsOnInterval(-5, 5, count, roots);
    EXPECT_EQ(count, 0);
}

TEST(ZorvPolynomial, AllRootsThroughTheRootBound)
{
    EXPECT_EQ(poly({-1, 0, 1}).GetRootBound(), 2.0);
    EXPECT_EQ(poly({-1000, 0, 1}).GetRootBound(), 2.0);

    struct Case {
        CZorvPolynomial p;
        std::vector<double> roots;
        // The tolerance is absolute, so the case with roots near 31.6 gets a wider one than the
        // case with roots near 0.03.
        double tol;
    };
    // About 31.62. The first two cases have reciprocal roots, 1/r inside the bound of 2 and r
    // beyond it, and both pairs must be found.
    const double r = std::sqrt(1000.0);
    const Case cases[] = {
        {poly({-1, 0, 1000}), {-1 / r, 1 / r}, 1e-6},
        {poly({-1000, 0, 1}), {-r, r}, 1e-3},
        {poly({-6, 11, -6, 1}), {1, 2, 3}, 1e-5},
        {poly({1, 0, 1}), {}, 0},
    };
    for (const Case& c : cases) {
        // GetAllRoots is given no capacity, so the caller must provide room for as many roots as
        // the degree.
        std::vector<double> roots(static_cast<std::size_t>(c.p.GetDegree()));
        int count = -1;
        c.p.GetAllRoots(count, roots.data());
        expectRoots(sorted(roots.data(), count), c.roots, c.tol);
    }
}

TEST(ZorvPolynomial, ClosedFormQuadratic)
{
    struct Case {
        CZorvPolynomial p;
        std::vector<double> roots; // in the order given
    };
    const Case cases[] = {
        {poly({-1, 0, 1}), {-1, 1}},
        {poly({0, 0, 1}), {0}},
        {poly({1, 0, 1}), {}},
        {poly({-6, 2, 2}), {(-1 - std::sqrt(13.0)) / 2, (-1 + std::sqrt(13.0)) / 2}},
    };
    for (const Case& c : cases) {
        double roots[2] = {};
        int count = -1;
        // True means the degree was accepted, not that roots exist: x^2 + 1 returns true with a
        // count of 0.
        EXPECT_TRUE(c.p.RootsDegree2(count, roots));
        expectRoots(std::vector<double>(roots, roots + count), c.roots, 1e-12);
    }
}

TEST(ZorvPolynomial, ClosedFormCubic)
{
    struct Case {
        CZorvPolynomial p;
        std::vector<double> roots; // in the order given
    };
    // Unlike the quadratic, repeated roots are listed as often as they occur, so x^3 gives three
    // zeros. The last case is twice the first and must give the same roots in the same order.
    const Case cases[] = {
        {poly({-6, 11, -6, 1}), {3, 1, 2}},
        {poly({-8, 0, 0, 1}), {2}},
        {poly({0, 0, 0, 1}), {0, 0, 0}},
        {poly({2, -3, 0, 1}), {-2, 1, 1}}, // (x - 1)^2 (x + 2)
        {poly({-12, 22, -12, 2}), {3, 1, 2}},
    };
    for (const Case& c : cases) {
        double roots[3] = {};
        int count = -1;
        EXPECT_TRUE(c.p.RootsDegree3(count, roots));
        expectRoots(std::vector<double>(roots, roots + count), c.roots, 1e-5);
    }
}

TEST(ZorvPolynomial, ClosedFormQuartic)
{
    struct Case {
        CZorvPolynomial p;
        std::vector<double> roots; // sorted
    };
    const Case cases[] = {
        {poly({24, -50, 35, -10, 1}), {1, 2, 3, 4}},
        {poly({4, 0, -5, 0, 1}), {-2, -1, 1, 2}},
        {poly({2, -3, 3, -3, 1}), {1, 2}}, // (x^2 + 1)(x - 1)(x - 2)
        {poly({1, 0, 0, 0, 1}), {}},
        {poly({48, -100, 70, -20, 2}), {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        double roots[4] = {};
        int count = -1;
        EXPECT_TRUE(c.p.RootsDegree4(count, roots));
        // Sorting a copy leaves the array in the solver's own order, which the check of
        // neighbouring pairs below depends on.
        expectRoots(sorted(roots, count), c.roots, 1e-4);
        // The roots of a pair never repeat one another.
        for (int i = 0; i + 1 < count; i += 2)
            EXPECT_NE(roots[i], roots[i + 1]);
    }
}

TEST(ZorvPolynomial, ClosedFormsRefuseOtherDegrees)
{
    double roots[4] = {};
    int count = -1;
    EXPECT_FALSE(poly({1, 1, 1, 1}).RootsDegree2(count, roots));
    EXPECT_EQ(count, 0);
    // Reset so that the 0 from the call before cannot satisfy the next check.
    count = -1;
    EXPECT_FALSE(poly({1, 1}).RootsDegree3(count, roots));
    EXPECT_EQ(count, 0);
    count = -1;
    EXPECT_FALSE(CZorvPolynomial().RootsDegree4(count, roots));
    EXPECT_EQ(count, 0);
}

TEST(ZorvPolynomial, SpecialCubeRootSolvesTheDepressedCubic)
{
    // The real root of a x^3 + b x = c.
    EXPECT_NEAR(CZorvPolynomial::SpecialCubeRoot(1, 3, 14), 2.0, 1e-6);
    // 2 * (-8) + 1 * (-2) = -18, so a negative right-hand side has to give a negative root.
    EXPECT_NEAR(CZorvPolynomial::SpecialCubeRoot(2, 1, -18), -2.0, 1e-6);
}

TEST(ZorvPolynomial, RootCountBySturmSequences)
{
    struct Case {
        CZorvPolynomial p;
        double t0, t1;
        int count;
    };
    // x^3 - x has roots -1, 0 and 1: from 0.5 to 2 only 1 counts, from -2 to 0.5 both -1 and 0.
    // The constant zero, which vanishes everywhere, is reported as -1, while the empty polynomial
    // gives 0.
    const Case cases[] = {
        {poly({0, -1, 0, 1}), -DBL_MAX, DBL_MAX, 3},
        {poly({1, 0, 1}), -DBL_MAX, DBL_MAX, 0},
        {poly({0, -1, 0, 1}), 0.5, 2, 1},
        {poly({0, -1, 0, 1}), -2, 0.5, 2},
        {poly({-6, 11, -6, 1}), 0, 10, 3},
        {poly({-6, 11, -6, 1}), 2.5, 10, 1},
        {poly({-1, 1}), -DBL_MAX, DBL_MAX, 1},
        {poly({0}), -1, 1, -1},
        {poly({5}), -1, 1, 0},
        {CZorvPolynomial(), -1, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.p.GetRootCount(c.t0, c.t1), c.count) << c.t0 << " " << c.t1;
}

TEST(ZorvPolynomial, SignsOfTheRootsRealParts)
{
    struct Case {
        CZorvPolynomial p;
        bool negative, positive;
    };
    // Both flags are false for mixed signs and for roots on the imaginary axis. A non-zero
    // constant has no roots, so both hold vacuously. In x^3 + x^2 + x + 10 the real root lies
    // between -3 and -2 and the roots sum to -1, so the pair has a positive real part although
    // every coefficient is positive.
    const Case cases[] = {
        {poly({2, 3, 1}), true, false},         // -1, -2
        {poly({-2, 1, 1}), false, false},       // 1, -2
        {poly({2, -3, 1}), false, true},        // 1, 2
        {poly({6, 11, 6, 1}), true, false},     // -1, -2, -3
        {poly({10, 1, 1, 1}), false, false},    // a pair in the right half-plane
        {poly({1, 0, 1}), false, false},        // +-i
        {poly({4, 6, 2}), true, false},         // not monic: -1, -2
        {poly({3}), true, true},                // no roots
        {poly({0}), false, false},
        {CZorvPolynomial(), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.p.AlldoublePartsNegative(), c.negative) << c.p.GetDegree() << " " << c.p(1.0);
        EXPECT_EQ(c.p.AlldoublePartsPositive(), c.positive) << c.p.GetDegree() << " " << c.p(1.0);
    }
}

TEST(ZorvPolynomial, ConstantsAreSinglePrecisionRoundings)
{
    EXPECT_EQ(CZorvPolynomial::DIGITS_ACCURACY, 6);
    // Exact equality: the float 1e-6f widened to double is not the double 1e-6, so writing the
    // constant without the f suffix would fail here.
    EXPECT_EQ(CZorvPolynomial::ZERO_TOLERANCE, static_cast<double>(1e-6f));
    EXPECT_EQ(CZorvPolynomial::REMAINDER_EPSILON, static_cast<double>(1e-6f));
    EXPECT_EQ(CZorvPolynomial::STURM_EPSILON, static_cast<double>(1e-4f));
}

TEST(ZorvPolynomial, DegenerateInputsStayWithinTheRootArray)
{
    // Zero leading coefficients, all-zero and non-finite coefficients give IEEE results, but
    // every search ends and writes no more roots than the degree.
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    const CZorvPolynomial cases[] = {
        poly({1, 2, 0}), poly({0, 0, 0}), poly({nan, 1, 1}), poly({1, inf, 1}), poly({0, 0, 0, 0, 0}),
        poly({1e300, -1e-300, 1e300}),
    };
    for (const CZorvPolynomial& p : cases) {
        // The degree is the stored one: {1, 2, 0} counts as degree 2 despite its zero leading
        // coefficient, and the root array is sized from that.
        const int degree = p.GetDegree();
        std::vector<double> roots(static_cast<std::size_t>(degree));
        int count = -1;
        p.GetAllRoots(count, roots.data());
        EXPECT_GE(count, 0);
        EXPECT_LE(count, degree);
        // The midpoint of -inf and inf is NaN, so the search must end without relying on the
        // interval getting narrower.
        p.GetRootsOnInterval(-inf, inf, count, roots.data());
        EXPECT_LE(count, degree);
        double root = 0;
        // The results of this call and the two after it are ignored; what is tested is that they
        // return at all.
        p.Bisection(-inf, inf, root);
        p.GetRootCount(-DBL_MAX, DBL_MAX);
        p.AlldoublePartsNegative();
    }
}
