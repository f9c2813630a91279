/*
 * Stores a polynomial as a degree and an owned coefficient array, and builds arithmetic and
 * real-root searches on them. General root finding descends through the derivatives to degree 1
 * and climbs back, using the roots of each derivative as split points for bisection; a root bound
 * supplies the interval when the caller gives none. Degrees 2 to 4 also have closed formulas, the
 * quartic going through a resolvent cubic. Root counts rest on repeated division, and the tests on
 * real parts on a separate degree reduction. The shared static tolerances are absolute, so results
 * depend on the scale of the coefficients.
 */
#include "zorvge/geentity/zorvpolynomial/zorvpolynomial.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

// Single-precision roundings, stored as doubles.
int CZorvPolynomial::DIGITS_ACCURACY = 6;
// Applies to polynomial values in bisection, to discriminants in the closed formulas and to the
// gap between neighbouring roots, so a change affects which roots are merged as well as which are
// found.
double CZorvPolynomial::ZERO_TOLERANCE = 9.999999974752427e-07;
double CZorvPolynomial::REMAINDER_EPSILON = 9.999999974752427e-07;
double CZorvPolynomial::STURM_EPSILON = 9.999999747378752e-05;
// 1 / ln 2, which together with ln 10 below turns a natural logarithm and a number of decimal
// digits into a count of halvings.
const double CZorvPolynomial::ms_fInvLog2 = 1.4426950216293335;
const double CZorvPolynomial::ms_fLog10 = 2.3025851249694824;
const double CZorvPolynomial::ms_fThird = 0.3333333432674408;
const double CZorvPolynomial::ms_fSqrt3 = 1.7320507764816284;
const double CZorvPolynomial::ms_fTwentySeventh = 0.03703703731298447;

namespace {

// The number of halvings of a bisection; never negative, and bounded so that an infinite or
// NaN interval cannot turn into an endless or undefined count.
int bisectionSteps(double width, int digits, double log10, double invLog2)
{
    // This is log2(width * 10^digits) rounded up: width 1 with 6 digits gives 13.816 * 1.4427 =
    // 19.93, so 20 halvings.
    const double k = std::ceil((std::log(width) + digits * log10) * invLog2);
    // The negated test also catches the NaN of a negative width; a width of 0 gives minus infinity
    // and ends here too.
    if (!(k > 0.0))
        return 0;
    return k > 4096.0 ? 4096 : static_cast<int>(k);
}

// The real cube root x^third with the sign of x.
double signedCubeRoot(double x, double third)
{
    // std::pow gives NaN for a negative base with a fractional exponent, so the power is taken of
    // -x and negated: -8 gives about -2.
    return x >= 0.0 ? std::pow(x, third) : -std::pow(-x, third);
}

} // namespace

CZorvPolynomial::CZorvPolynomial(int degree) : m_degree(-1)
{
    SetDegree(degree);
}

// The unique_ptr member rules out a default copy, so an empty object is built first and the
// assignment then copies the coefficients into an array of its own.
CZorvPolynomial::CZorvPolynomial(CZorvPolynomial const& src) : m_degree(-1)
{
    *this = src;
}

CZorvPolynomial& CZorvPolynomial::operator=(CZorvPolynomial const& src)
{
    // SetDegree replaces the array with zeros, so without this test a self-assignment would wipe
    // the coefficients.
    if (this == &src)
        return *this;
    SetDegree(src.m_degree);
    for (int i = 0; i <= m_degree; ++i)
        m_coeff[i] = src.m_coeff[i];
    return *this;
}

CZorvPolynomial::~CZorvPolynomial() = default;

void CZorvPolynomial::SetDegree(int degree)
{
    if (degree < 0) {
        m_degree = -1;
        m_coeff.reset();
        return;
    }
    m_degree = degree;
    // make_unique zero-initialises the array; operator* relies on that when it accumulates its
    // products.
    m_coeff = std::make_unique<double[]>(static_cast<std::size_t>(degree) + 1);
}

double CZorvPolynomial::operator()(double x) const
{
    if (m_degree < 0)
        return 0.0;
    double result = m_coeff[m_degree];
    for (int i = m_degree - 1; i >= 0; --i)
        result = result * x + m_coeff[i];
    return result;
}

CZorvPolynomial CZorvPolynomial::GetDerivative() const
{
    // The derivative of a constant is the empty polynomial, not a zero constant of degree 0.
    if (m_degree < 1)
        return CZorvPolynomial();
    CZorvPolynomial d(m_degree - 1);
    for (int i = 0; i < m_degree; ++i)
        d.m_coeff[i] = (i + 1) * m_coeff[i + 1];
    return d;
}

CZorvPolynomial CZorvPolynomial::GetInversion() const
{
    // The degree is kept, so a zero constant term turns into a zero leading coefficient.
    CZorvPolynomial inv(m_degree);
    for (int i = 0; i <= m_degree; ++i)
        inv.m_coeff[i] = m_coeff[m_degree - i];
    return inv;
}

void CZorvPolynomial::Compress(double eps)
{
    int degree = m_degree;
    // Only the run of small coefficients at the top goes; a small one below a larger one stays.
    // With eps 0.01, 0.001x^2 + 2x + 4 becomes x + 2 after the division below.
    while (degree >= 0 && std::fabs(m_coeff[degree]) <= eps)
        --degree;
    if (degree < 0) {
        SetDegree(-1);
        return;
    }
    // SetDegree would clear the coefficients, so the ones to keep pass through a temporary.
    if (degree != m_degree) {
        CZorvPolynomial shorter(degree);
        for (int i = 0; i <= degree; ++i)
            shorter.m_coeff[i] = m_coeff[i];
        *this = shorter;
    }
    const double leading = m_coeff[m_degree];
    for (int i = 0; i <= m_degree; ++i)
        m_coeff[i] /= leading;
}

CZorvPolynomial CZorvPolynomial::operator+(CZorvPolynomial const& p) const
{
    // The result has the larger degree even when the leading terms cancel, so its top coefficient
    // can be 0.
    const int degree = std::max(m_degree, p.m_degree);
    CZorvPolynomial sum(degree);
    for (int i = 0; i <= degree; ++i) {
        double v = 0.0;
        if (i <= m_degree)
            v += m_coeff[i];
        if (i <= p.m_degree)
            v += p.m_coeff[i];
        sum.m_coeff[i] = v;
    }
    return sum;
}

CZorvPolynomial CZorvPolynomial::operator-(CZorvPolynomial const& p) const
{
    const int degree = std::max(m_degree, p.m_degree);
    CZorvPolynomial diff(degree);
    for (int i = 0; i <= degree; ++i) {
        double v = 0.0;
        if (i <= m_degree)
            v += m_coeff[i];
        if (i <= p.m_degree)
            v -= p.m_coeff[i];
        diff.m_coeff[i] = v;
    }
    return diff;
}

CZorvPolynomial CZorvPolynomial::operator*(CZorvPolynomial const& p) const
{
    // Without this test the degree -1 of an empty factor would enter the sum of degrees below.
    if (m_degree < 0 || p.m_degree < 0)
        return CZorvPolynomial();
    CZorvPolynomial prod(m_degree + p.m_degree);
    for (int i = 0; i <= m_degree; ++i)
        for (int j = 0; j <= p.m_degree; ++j)
            prod.m_coeff[i + j] += m_coeff[i] * p.m_coeff[j];
    return prod;
}

CZorvPolynomial CZorvPolynomial::operator*(double s) const
{
    CZorvPolynomial prod(m_degree);
    for (int i = 0; i <= m_degree; ++i)
        prod.m_coeff[i] = m_coeff[i] * s;
    return prod;
}

CZorvPolynomial CZorvPolynomial::operator-() const
{
    return *this * -1.0;
}

void CZorvPolynomial::Divide(CZorvPolynomial const& div, CZorvPolynomial& quot, CZorvPolynomial& rem) const
{
    // Work on copies: quot or rem may be this polynomial or the divisor.
    const CZorvPolynomial divisor(div);
    CZorvPolynomial w(*this);
    const int n = m_degree;
    const int m = divisor.m_degree;
    // A divisor of higher degree, or an empty one, gives quotient 0 and leaves this polynomial as
    // the remainder.
    if (n < m || m < 0) {
        quot.SetDegree(0);
        quot.m_coeff[0] = 0.0;
        rem = w;
        return;
    }
    CZorvPolynomial q(n - m);
    const double inv = 1.0 / divisor.m_coeff[m];
    for (int k = n - m; k >= 0; --k) {
        // The new quotient term cancels w[m + k], which is not read again, so only the m slots
        // below it are updated. (x^2 - 1) / (x - 1) gives x + 1 this way, with remainder 0.
        q.m_coeff[k] = inv * w.m_coeff[m + k];
        for (int i = m + k - 1; i >= k; --i)
            w.m_coeff[i] -= q.m_coeff[k] * divisor.m_coeff[i - k];
    }
    // The remainder starts at degree m - 1 and sheds tiny leading terms, but not below degree 0;
    // only a constant divisor leaves it empty. Its degree is thus lower than the divisor's, which
    // is what ends the loop in GetRootCount.
    int r = m - 1;
    while (r >= 1 && std::fabs(w.m_coeff[r]) < REMAINDER_EPSILON)
        --r;
    if (r == 0 && std::fabs(w.m_coeff[0]) < REMAINDER_EPSILON)
        w.m_coeff[0] = 0.0;
    CZorvPolynomial remainder(r);
    for (int i = 0; i <= r; ++i)
        remainder.m_coeff[i] = w.m_coeff[i];
    quot = q;
    rem = remainder;
}

bool CZorvPolynomial::Bisection(double x0, double x1, double& root) const
{
    double f0 = (*this)(x0);
    // The ends are tested before the signs because a root that only touches 0 there shows no sign
    // change; GetRootsOnInterval finds double roots this way.
    if (std::fabs(f0) <= ZERO_TOLERANCE) {
        root = x0;
        return true;
    }
    const double f1 = (*this)(x1);
    if (std::fabs(f1) <= ZERO_TOLERANCE) {
        root = x1;
        return true;
    }
    if (f0 * f1 > 0.0)
        return false;

    // The root is always the last midpoint, also when no halving is made.
    root = (x0 + x1) / 2.0;
    // The count is fixed in advance, so the loop ends even if no value comes within
    // ZERO_TOLERANCE; the last midpoint is then the answer.
    const int steps = bisectionSteps(x1 - x0, DIGITS_ACCURACY, ms_fLog10, ms_fInvLog2);
    for (int i = 0; i < steps; ++i) {
        root = (x0 + x1) / 2.0;
        const double f = (*this)(root);
        if (std::fabs(f) <= ZERO_TOLERANCE)
            break;
        // The half that keeps the sign change is kept: x0 moves while the midpoint has the sign of
        // f0, otherwise x1 does. The value at x1 is not needed, as its sign stays opposite to f0.
        if (f * f0 >= 0.0) {
            x0 = root;
            f0 = f;
        } else {
            x1 = root;
        }
    }
    return true;
}

// Between neighbouring critical points the polynomial is monotonic, so each piece holds at most
// one root for Bisection to find. The recursion on the derivative delivers those points in
// increasing order and ends at degree 1.
void CZorvPolynomial::GetRootsOnInterval(double x0, double x1, int& count, double* roots) const
{
    count = 0;
    if (m_degree < 1)
        return;
    if (m_degree == 1) {
        double root = 0.0;
        if (Bisection(x0, x1, root)) {
            roots[0] = root;
            count = 1;
        }
        return;
    }

    // The caller's array first receives the derivative's roots, at most degree - 1 of them; they
    // are copied out because the results overwrite it.
    int critical = 0;
    GetDerivative().GetRootsOnInterval(x0, x1, critical, roots);
    const std::vector<double> ends(roots, roots + critical);

    std::vector<double> found;
    found.reserve(static_cast<std::size_t>(critical) + 1);
    double root = 0.0;
    if (critical > 0) {
        if (Bisection(x0, ends[0], root))
            found.push_back(root);
        for (int i = 0; i + 1 < critical; ++i)
            if (Bisection(ends[i], ends[i + 1], root))
                found.push_back(root);
        if (Bisection(ends[critical - 1], x1, root))
            found.push_back(root);
    } else if (Bisection(x0, x1, root)) {
        found.push_back(root);
    }

    // A double root is reported by both pieces that meet at it and must be kept once: x^2 on [-1,
    // 1] splits at 0, both halves return 0, and count becomes 1.
    for (std::size_t i = 0; i < found.size(); ++i)
        if (i == 0 || std::fabs(found[i] - found[i - 1]) > ZERO_TOLERANCE)
            roots[count++] = found[i];
}

// The result is 1 + max|c_i| / base, with base the larger magnitude of the two end coefficients,
// which must not both be 0. If the leading one is at least as large, this bounds the polynomial's
// own roots, otherwise those of its inversion. GetAllRoots makes the same choice.
double CZorvPolynomial::GetRootBound() const
{
    if (m_degree < 0)
        return 0.0;
    const double a0 = std::fabs(m_coeff[0]);
    const double an = std::fabs(m_coeff[m_degree]);
    const double base = a0 <= an ? an : a0;
    double bound = a0 <= an ? a0 : an;
    for (int i = 0; i < m_degree; ++i)
        bound = std::max(bound, std::fabs(m_coeff[i]) + base);
    return bound / base;
}

void CZorvPolynomial::GetAllRoots(int& count, double* roots) const
{
    count = 0;
    if (m_degree < 1)
        return;
    const double a0 = std::fabs(m_coeff[0]);
    const double an = std::fabs(m_coeff[m_degree]);
    const double bound = GetRootBound();
    if (a0 <= an) {
        GetRootsOnInterval(-bound, bound, count, roots);
        return;
    }
    // The roots of x^n * P(1/x) are the reciprocals of P's roots.
    std::vector<double> inverted(static_cast<std::size_t>(m_degree));
    int invertedCount = 0;
    GetInversion().GetRootsOnInterval(-bound, bound, invertedCount, inverted.data());
    // Walking backwards gives increasing reciprocals within each sign, but positive roots come
    // before negative ones. For x^2 - 2x - 8 the inverted roots -0.5 and 0.25 yield 4, then -2.
    for (int i = invertedCount - 1; i >= 0; --i) {
        // Values next to 0 are skipped, since their reciprocals would be huge or infinite.
        if (std::fabs(inverted[i]) >= 9.99999993922529e-09)
            roots[count++] = 1.0 / inverted[i];
    }
}

bool CZorvPolynomial::RootsDegree2(int& count, double* const roots) const
{
    count = 0;
    if (m_degree != 2)
        return false;
    double c0 = m_coeff[0];
    double c1 = m_coeff[1];
    const double c2 = m_coeff[2];
    // The formulas below expect a monic polynomial, so the leading coefficient must not be 0.
    if (c2 != 1.0) {
        c0 /= c2;
        c1 /= c2;
    }
    // Snapping to 0 keeps rounding from losing or splitting a double root, which is written once.
    // For x^2 - 3x + 2 the discriminant is 1 and the roots are 1 and 2.
    double disc = c1 * c1 - 4.0 * c0;
    if (std::fabs(disc) <= ZERO_TOLERANCE)
        disc = 0.0;
    if (disc >= 0.0) {
        const double s = std::sqrt(disc);
        roots[count++] = (-c1 - s) / 2.0;
        if (s != 0.0)
            roots[count++] = (-c1 + s) / 2.0;
    }
    // True says only that the degree fitted; count can still be 0.
    return true;
}

bool CZorvPolynomial::RootsDegree3(int& count, double* const roots) const
{
    count = 0;
    if (m_degree != 3)
        return false;
    double c0 = m_coeff[0];
    double c1 = m_coeff[1];
    double c2 = m_coeff[2];
    const double c3 = m_coeff[3];
    if (c3 != 1.0) {
        c0 /= c3;
        c1 /= c3;
        c2 /= c3;
    }
    // Substituting x = y - offset removes the square term and leaves y^3 + a y + b = 0. The sign
    // of disc then selects one real root, a repeated root or three distinct ones.
    const double offset = ms_fThird * c2;
    const double a = (3.0 * c1 - c2 * c2) * ms_fThird;
    const double b = (2.0 * c2 * c2 * c2 - 9.0 * c1 * c2 + 27.0 * c0) * ms_fTwentySeventh;
    const double h = b / 2.0;
    double disc = b * b / 4.0 + a * a * a * ms_fTwentySeventh;
    if (std::fabs(disc) <= ZERO_TOLERANCE)
        disc = 0.0;

    if (disc > 0.0) {
        const double s = std::sqrt(disc);
        roots[count++] = signedCubeRoot(-h + s, ms_fThird) + signedCubeRoot(-h - s, ms_fThird) - offset;
    } else if (disc == 0.0) {
        // Here s is the cube root of -h. The repeated root is written twice, so count is 3: x^3 -
        // 3x + 2 has h = 1 and s = -1, giving -2, 1, 1.
        const double s = h >= 0.0 ? -std::pow(h, ms_fThird) : std::pow(-h, ms_fThird);
        roots[count++] = 2.0 * s - offset;
        roots[count++] = -s - offset;
        roots[count++] = -s - offset;
    } else {
        // A negative disc forces a < 0, so the square root is real. For x^3 - 6x^2 + 11x - 6, a =
        // -1, b = 0 and theta is 30 degrees, which gives about 3, 1, 2 in that order.
        const double d = std::sqrt(-ms_fThird * a);
        const double theta = std::atan2(std::sqrt(-disc), -h) * ms_fThird;
        const double c = std::cos(theta);
        const double s = std::sin(theta);
        roots[count++] = 2.0 * d * c - offset;
        roots[count++] = -d * (c + ms_fSqrt3 * s) - offset;
        roots[count++] = -d * (c - ms_fSqrt3 * s) - offset;
    }
    return true;
}

bool CZorvPolynomial::RootsDegree4(int& count, double* const roots) const
{
    count = 0;
    if (m_degree != 4)
        return false;
    double c0 = m_coeff[0];
    double c1 = m_coeff[1];
    double c2 = m_coeff[2];
    double c3 = m_coeff[3];
    const double c4 = m_coeff[4];
    if (c4 != 1.0) {
        c0 /= c4;
        c1 /= c4;
        c2 /= c4;
        c3 /= c4;
    }

    // The resolvent cubic y^3 - c2 y^2 + (c3 c1 - 4 c0) y + (-c3^2 c0 + 4 c2 c0 - c1^2).
    CZorvPolynomial resolvent(3);
    resolvent[0] = -c3 * c3 * c0 + 4.0 * c2 * c0 - c1 * c1;
    resolvent[1] = c3 * c1 - 4.0 * c0;
    resolvent[2] = -c2;
    resolvent[3] = 1.0;
    double cubicRoots[3] = {0.0, 0.0, 0.0};
    int cubicCount = 0;
    resolvent.RootsDegree3(cubicCount, cubicRoots);
    // RootsDegree3 writes at least one root for a cubic, so the first entry is always set.
    const double y = cubicRoots[0];

    const double shift = -c3 / 4.0;
    double r2 = c3 * c3 / 4.0 - c2 + y;
    if (std::fabs(r2) <= ZERO_TOLERANCE)
        r2 = 0.0;

    // The quartic splits into two quadratics centred on shift + r/2 and shift - r/2, with d2 and
    // e2 as their discriminants; a negative one adds no roots. For x^4 - 5x^2 + 4, y = 4 and r =
    // 3, so d2 = e2 = 1 and the roots are 2, 1, -1, -2.
    if (r2 > 0.0) {
        const double r = std::sqrt(r2);
        const double t1 = 0.75 * c3 * c3 - r2 - 2.0 * c2;
        const double t2 = (4.0 * c3 * c2 - 8.0 * c1 - c3 * c3 * c3) / (4.0 * r);
        double d2 = t1 + t2;
        double e2 = t1 - t2;
        if (std::fabs(d2) <= ZERO_TOLERANCE)
            d2 = 0.0;
        if (std::fabs(e2) <= ZERO_TOLERANCE)
            e2 = 0.0;
        if (d2 >= 0.0) {
            const double d = std::sqrt(d2);
            roots[count++] = shift + (r + d) / 2.0;
            if (d != 0.0)
                roots[count++] = shift + (r - d) / 2.0;
        }
        if (e2 >= 0.0) {
            const double e = std::sqrt(e2);
            roots[count++] = shift - (r - e) / 2.0;
            if (e != 0.0)
                roots[count++] = shift - (r + e) / 2.0;
        }
    } else if (r2 == 0.0) {
        // The formula for t2 above divides by r, so with r at 0 the term is derived from y
        // instead.
        double t2 = y * y - 4.0 * c0;
        if (t2 >= -ZERO_TOLERANCE) {
            t2 = 2.0 * std::sqrt(std::max(t2, 0.0));
            const double t1 = 0.75 * c3 * c3 - 2.0 * c2;
            if (t1 + t2 >= ZERO_TOLERANCE) {
                const double d = std::sqrt(t1 + t2);
                roots[count++] = shift + d / 2.0;
                if (d != 0.0)
                    roots[count++] = shift - d / 2.0;
            }
            if (t1 - t2 >= ZERO_TOLERANCE) {
                const double e = std::sqrt(t1 - t2);
                roots[count++] = shift + e / 2.0;
                if (e != 0.0)
                    roots[count++] = shift - e / 2.0;
            }
        }
    }
    return true;
}

// Solves a x^3 + b x = c for its one real root, given b / a > 0. With x = t sinh(p) the equation
// becomes sinh(3p) = u, and v is e^p. For a = 1, b = 3, c = 4: t = 2, u = 2, v = 1.618, and the
// result is about 1.
double CZorvPolynomial::SpecialCubeRoot(double a, double b, double c)
{
    const double t = std::sqrt(4.0 * ms_fThird * b / a);
    const double u = 4.0 * c / (a * t * t * t);
    const double v = std::pow(std::sqrt(u * u + 1.0) + u, ms_fThird);
    return 0.5 * t * (v - 1.0 / v);
}

namespace {

// Sign changes along a Sturm sequence of values; values below epsilon count as 0.
int signChanges(std::vector<double> const& values, double epsilon)
{
    int changes = 0;
    for (std::size_t i = 0; i + 1 < values.size(); ++i) {
        const double v0 = std::fabs(values[i]) < epsilon ? 0.0 : values[i];
        const double v1 = std::fabs(values[i + 1]) < epsilon ? 0.0 : values[i + 1];
        const double product = v0 * v1;
        // A zero counts as a change towards the value after it, so +, 0, - gives one change, not
        // two or none. For the sequence x, 1 at t = 0 the values 0, 1 also give one, as they do
        // just left of the root.
        if (product < 0.0 || (product >= 0.0 && v0 == 0.0))
            ++changes;
    }
    return changes;
}

} // namespace

int CZorvPolynomial::GetRootCount(double t0, double t1) const
{
    if (m_degree < 0)
        return 0;
    if (m_degree == 0)
        return m_coeff[0] == 0.0 ? -1 : 0;

    std::vector<CZorvPolynomial> sturm;
    sturm.push_back(*this);
    sturm.push_back(GetDerivative());
    // Each step appends the negated remainder of the last two entries; without the negation the
    // sign changes would not count roots. The loop stops at a constant, which is 0 when the
    // polynomial has a repeated root.
    while (sturm.back().GetDegree() >= 1) {
        CZorvPolynomial quot;
        CZorvPolynomial rem;
        sturm[sturm.size() - 2].Divide(sturm.back(), quot, rem);
        sturm.push_back(-rem);
    }

    // At the infinities only the sign of the leading term matters, negated at minus infinity for
    // odd degrees; evaluating at DBL_MAX itself would overflow.
    auto valuesAt = [&sturm](double t) {
        std::vector<double> values;
        values.reserve(sturm.size());
        for (CZorvPolynomial const& s : sturm) {
            const int degree = s.GetDegree();
            if (degree < 0) {
                values.push_back(0.0);
            } else if (t == -DBL_MAX) {
                values.push_back(degree % 2 != 0 ? -s[degree] : s[degree]);
            } else if (t == DBL_MAX) {
                values.push_back(s[degree]);
            } else {
                values.push_back(s(t));
            }
        }
        return values;
    };

    const int changes = signChanges(valuesAt(t0), STURM_EPSILON) - signChanges(valuesAt(t1), STURM_EPSILON);
    // Reversed bounds or values near the tolerance can make the difference negative, which is
    // reported as 0.
    return changes < 0 ? 0 : changes;
}

// Needs degree >= 1 and overwrites coeffs, so callers pass a copy. The leading 1 is implied and
// not read.
bool CZorvPolynomial::AlldoublePartsNegative(int degree, double* coeffs)
{
    // Each pass replaces the monic polynomial of degree d by one of degree d - 1 whose roots
    // all have negative real parts exactly when those of the first do.
    int d = degree;
    std::vector<double> t;
    while (true) {
        // This coefficient is minus the sum of the roots, so it must be positive if all real parts
        // are negative. At degree 1 it decides alone.
        if (coeffs[d - 1] <= 0.0)
            return false;
        if (d == 1)
            return true;
        t.assign(static_cast<std::size_t>(d), 0.0);
        const double lead = coeffs[d - 1];
        t[0] = 2.0 * coeffs[0] * lead;
        for (int i = 1; i <= d - 2; ++i) {
            double v = lead * coeffs[i];
            if ((d - i) % 2 == 0)
                v -= coeffs[i - 1];
            t[i] = 2.0 * v;
        }
        t[d - 1] = 2.0 * lead * lead;
        int k = d - 1;
        while (k > 0 && t[k] == 0.0)
            --k;
        if (k < 1)
            return false;
        // Dividing by the top term makes the polynomial monic again for the next pass. For x^2 +
        // 3x + 2, t is 12, 18, which leaves x + 0.667 and the answer true.
        for (int i = 0; i < k; ++i)
            coeffs[i] = t[i] / t[k];
        d = k;
    }
}

bool CZorvPolynomial::AlldoublePartsNegative() const
{
    if (m_degree < 1)
        return m_degree == 0 && m_coeff[0] != 0.0;
    // The reduction destroys its input and expects a monic polynomial, so it gets a scaled copy.
    std::vector<double> monic(m_coeff.get(), m_coeff.get() + m_degree + 1);
    const double leading = monic[m_degree];
    for (double& c : monic)
        c /= leading;
    return AlldoublePartsNegative(m_degree, monic.data());
}

bool CZorvPolynomial::AlldoublePartsPositive() const
{
    if (m_degree < 1)
        return m_degree == 0 && m_coeff[0] != 0.0;
    std::vector<double> monic(m_coeff.get(), m_coeff.get() + m_degree + 1);
    const double leading = monic[m_degree];
    for (double& c : monic)
        c /= leading;
    // The roots of P(-x) are the negated roots of P.
    for (int i = m_degree - 1; i >= 0; i -= 2)
        monic[i] = -monic[i];
    // The flips start just below the leading term and go down in twos, so the polynomial stays
    // monic: x^2 - 3x + 2 becomes x^2 + 3x + 2 and passes.
    return AlldoublePartsNegative(m_degree, monic.data());
}
