/*
 * Builds, combines, inverts and tests 3x3 transformations of the plane. The static factories
 * assemble their matrices from three local helpers (diagonal, translation, rotation about the
 * origin), mostly by moving a base point to the origin, acting there and moving back. The setTo
 * members pass a factory's result to preMultBy, which puts it after the transforms already held.
 * inverse copies the entries, has LU_Decompose factor the copy and calls LU_Backsub once per
 * column.
 */
#include "zorvge/gemath/zorvgematrix2d.h"

#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvgepoint2d.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cmath>
#include <numbers>

namespace {

// Allowed difference per entry for == and !=. It applies alike to the linear entries and the
// translation, so offsets of 5.0 and 5.0005 compare equal.
constexpr double kMatrixTolerance = 0.001;

CZorvGeMatrix2d diagonal(double sx, double sy)
{
    CZorvGeMatrix2d m(true);
    m(0, 0) = sx;
    m(1, 1) = sy;
    return m;
}

CZorvGeMatrix2d translationBy(double dx, double dy)
{
    CZorvGeMatrix2d m(true);
    m(0, 2) = dx;
    m(1, 2) = dy;
    return m;
}

// The rotation about the origin.
CZorvGeMatrix2d rotationAboutOrigin(double angle)
{
    // Positive angles turn counter-clockwise: for pi/2 the first column is (0, 1), so (1,0) goes
    // to (0,1), up to rounding.
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    CZorvGeMatrix2d m(true);
    m(0, 0) = c;
    m(0, 1) = -s;
    m(1, 0) = s;
    m(1, 1) = c;
    return m;
}

} // namespace

// constinit makes the compiler set this up before any code runs, so static initialisers in other
// source files can use it; the constructor must stay constexpr for that.
constinit const CZorvGeMatrix2d CZorvGeMatrix2d::kIdentity(true);

CZorvGeMatrix2d& CZorvGeMatrix2d::setToIdentity()
{
    *this = CZorvGeMatrix2d(true);
    return *this;
}

// Makes the axes and the origin the columns, so the matrix takes coordinates in that system to the
// outer one. With origin (5,5), x axis (0,1) and y axis (-1,0), the point (1,0) goes to (5,6). The
// axes are used as given, neither normalised nor checked for independence.
CZorvGeMatrix2d& CZorvGeMatrix2d::setCoordSystem(CZorvGePoint2d const& origin, CZorvGeVector2d const& xAxis,
                                                 CZorvGeVector2d const& yAxis)
{
    m_entry[0][0] = xAxis.x;
    m_entry[1][0] = xAxis.y;
    m_entry[2][0] = 0.0;
    m_entry[0][1] = yAxis.x;
    m_entry[1][1] = yAxis.y;
    m_entry[2][1] = 0.0;
    m_entry[0][2] = origin.x;
    m_entry[1][2] = origin.y;
    m_entry[2][2] = 1.0;
    return *this;
}

void CZorvGeMatrix2d::getCoordSystem(CZorvGePoint2d& origin, CZorvGeVector2d& xAxis, CZorvGeVector2d& yAxis) const
{
    origin.x = m_entry[0][2];
    origin.y = m_entry[1][2];
    xAxis.set(m_entry[0][0], m_entry[1][0]);
    yAxis.set(m_entry[0][1], m_entry[1][1]);
}

// Overwrites the translation entries and keeps the linear part, whereas setToTranslation composes
// a further move onto the matrix.
CZorvGeMatrix2d& CZorvGeMatrix2d::setTranslation(CZorvGeVector2d const& v)
{
    m_entry[0][2] = v.x;
    m_entry[1][2] = v.y;
    return *this;
}

CZorvGeVector2d CZorvGeMatrix2d::translation() const
{
    return CZorvGeVector2d(m_entry[0][2], m_entry[1][2]);
}

CZorvGeMatrix2d CZorvGeMatrix2d::operator*(CZorvGeMatrix2d const& b) const
{
    // The result is gathered in a separate matrix, so b may be this same object.
    CZorvGeMatrix2d r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += m_entry[i][k] * b.m_entry[k][j];
            r.m_entry[i][j] = sum;
        }
    }
    return r;
}

CZorvGeMatrix2d& CZorvGeMatrix2d::operator*=(CZorvGeMatrix2d const& b)
{
    *this = *this * b;
    return *this;
}

// b acts before the transform already held, in preMultBy after it. Let this matrix scale by 2
// about the origin and b move by (3,0): (1,0) goes to (8,0) here and to (5,0) with preMultBy.
CZorvGeMatrix2d& CZorvGeMatrix2d::postMultBy(CZorvGeMatrix2d const& b)
{
    return *this *= b;
}

CZorvGeMatrix2d& CZorvGeMatrix2d::preMultBy(CZorvGeMatrix2d const& b)
{
    *this = b * *this;
    return *this;
}

CZorvGeMatrix2d& CZorvGeMatrix2d::setToProduct(CZorvGeMatrix2d const& b, CZorvGeMatrix2d const& c)
{
    *this = b * c;
    return *this;
}

CZorvGeMatrix2d CZorvGeMatrix2d::transpose() const
{
    CZorvGeMatrix2d r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m_entry[i][j] = m_entry[j][i];
    return r;
}

CZorvGeMatrix2d& CZorvGeMatrix2d::transposeIt()
{
    *this = transpose();
    return *this;
}

// Expansion along the first row. With a last row of 0, 0, 1 it reduces to m00 * m11 - m01 * m10,
// the factor by which areas grow; a negative value means the transform mirrors.
double CZorvGeMatrix2d::det() const
{
    const auto& m = m_entry;
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
        + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// The tolerance is absolute: a uniform scale of 0.01 has determinant 0.0001 and counts as singular
// at 0.001. inverse does not use this test; it gives up only on a zero row or a zero pivot.
bool CZorvGeMatrix2d::isSingular(double const& tol) const
{
    return std::fabs(det()) <= tol;
}

// Factors a in place, column by column: the upper factor ends up on and above the diagonal, the
// multipliers of the lower one below it, with its diagonal of ones implied. indx[j] records the
// row exchanged with row j, which LU_Backsub needs. On false, a is left partly changed.
bool CZorvGeMatrix2d::LU_Decompose(double a[3][3], int indx[3]) const
{
    double rowScale[3];
    for (int i = 0; i < 3; ++i) {
        double big = 0.0;
        for (int j = 0; j < 3; ++j) {
            const double t = std::fabs(a[i][j]);
            if (t > big)
                big = t;
        }
        if (big == 0.0)
            return false;
        // Pivots are weighed relative to the largest entry of their row. In column 0, the 1 of (1,
        // 1000, 0) weighs 0.001 and loses to the 0.5 of (0.5, 0.5, 0), which weighs 1.
        rowScale[i] = 1.0 / big;
    }
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < j; ++i) {
            double sum = a[i][j];
            for (int k = 0; k < i; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
        }
        double big = 0.0;
        int pivot = j;
        for (int i = j; i < 3; ++i) {
            double sum = a[i][j];
            for (int k = 0; k < j; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
            const double merit = rowScale[i] * std::fabs(sum);
            if (merit >= big) {
                big = merit;
                pivot = i;
            }
        }
        if (pivot != j) {
            for (int k = 0; k < 3; ++k) {
                const double t = a[pivot][k];
                a[pivot][k] = a[j][k];
                a[j][k] = t;
            }
            // Row j is finished, so its own scale is not needed again; only the row that moved
            // down must take its scale along.
            rowScale[pivot] = rowScale[j];
        }
        indx[j] = pivot;
        if (a[j][j] == 0.0)
            return false;
        if (j != 2) {
            const double inv = 1.0 / a[j][j];
            for (int i = j + 1; i < 3; ++i)
                a[i][j] *= inv;
        }
    }
    return true;
}

// Solves for one right-hand side, replacing b by the solution. It needs a and indx as a successful
// LU_Decompose left them.
void CZorvGeMatrix2d::LU_Backsub(double a[3][3], int indx[3], double b[3]) const
{
    // Index of the first nonzero value met in b, or -1 so far. Terms before it are zero and are
    // skipped, which suits the unit columns that inverse passes.
    int first = -1;
    for (int i = 0; i < 3; ++i) {
        const int ip = indx[i];
        double sum = b[ip];
        // Replays the row exchanges on b, one per step, while the forward substitution runs.
        b[ip] = b[i];
        if (first >= 0) {
            for (int j = first; j < i; ++j)
                sum -= a[i][j] * b[j];
        } else if (sum != 0.0) {
            first = i;
        }
        b[i] = sum;
    }
    for (int i = 2; i >= 0; --i) {
        double sum = b[i];
        for (int j = i + 1; j < 3; ++j)
            sum -= a[i][j] * b[j];
        // The diagonal entry is not zero here, because LU_Decompose fails on a zero pivot.
        b[i] = sum / a[i][i];
    }
}

CZorvGeMatrix2d CZorvGeMatrix2d::inverse() const
{
    CZorvGeMatrix2d r;
    double w[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            w[i][j] = m_entry[i][j];
    int indx[3] = {0, 1, 2};
    if (!LU_Decompose(w, indx))
        return r;
    // Column j of the inverse is the solution for column j of the identity. One factorisation
    // serves all three.
    for (int j = 0; j < 3; ++j) {
        double col[3] = {0.0, 0.0, 0.0};
        col[j] = 1.0;
        LU_Backsub(w, indx, col);
        for (int i = 0; i < 3; ++i)
            r.m_entry[i][j] = col[i];
    }
    return r;
}

CZorvGeMatrix2d& CZorvGeMatrix2d::invert()
{
    *this = inverse();
    return *this;
}

bool CZorvGeMatrix2d::isEqualTo(CZorvGeMatrix2d const& b, double const& tol) const
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!(std::fabs(m_entry[i][j] - b.m_entry[i][j]) < tol))
                return false;
    return true;
}

bool CZorvGeMatrix2d::operator==(CZorvGeMatrix2d const& b) const
{
    return isEqualTo(b, kMatrixTolerance);
}

bool CZorvGeMatrix2d::operator!=(CZorvGeMatrix2d const& b) const
{
    return !isEqualTo(b, kMatrixTolerance);
}

double CZorvGeMatrix2d::scale() const
{
    const double sx = std::sqrt(m_entry[0][0] * m_entry[0][0] + m_entry[1][0] * m_entry[1][0]);
    const double sy = std::sqrt(m_entry[0][1] * m_entry[0][1] + m_entry[1][1] * m_entry[1][1]);
    return sx > sy ? sx : sy;
}

// Dot product of the two axis columns, not divided by their lengths, so the same skew weighs more
// in a larger matrix.
bool CZorvGeMatrix2d::isScaledOrtho(double const& tol) const
{
    return std::fabs(m_entry[0][0] * m_entry[0][1] + m_entry[1][0] * m_entry[1][1]) <= tol;
}

bool CZorvGeMatrix2d::isUniScaledOrtho(double const& tol) const
{
    if (!isScaledOrtho(tol))
        return false;
    const double sx = std::sqrt(m_entry[0][0] * m_entry[0][0] + m_entry[1][0] * m_entry[1][0]);
    const double sy = std::sqrt(m_entry[0][1] * m_entry[0][1] + m_entry[1][1] * m_entry[1][1]);
    // Only lengths and the right angle are compared, so a mirroring passes as well as a rotation.
    return std::fabs(sx - sy) <= tol;
}

CZorvGeMatrix2d CZorvGeMatrix2d::translation(CZorvGeVector2d const& v)
{
    return translationBy(v.x, v.y);
}

// Read from right to left: a quarter turn about (1,0) takes (2,0) to (1,0), then (0,1), then
// (1,1).
CZorvGeMatrix2d CZorvGeMatrix2d::rotation(double angle, CZorvGePoint2d const& centre)
{
    return translationBy(centre.x, centre.y) * rotationAboutOrigin(angle) * translationBy(-centre.x, -centre.y);
}

CZorvGeMatrix2d CZorvGeMatrix2d::scaling(double s, CZorvGePoint2d const& base)
{
    return scaling(s, s, base);
}

CZorvGeMatrix2d CZorvGeMatrix2d::scaling(double sx, double sy, CZorvGePoint2d const& base)
{
    return translationBy(base.x, base.y) * diagonal(sx, sy) * translationBy(-base.x, -base.y);
}

// Maps q to 2p - q, which is a half turn about p and leaves p in place.
CZorvGeMatrix2d CZorvGeMatrix2d::mirroring(CZorvGePoint2d const& p)
{
    CZorvGeMatrix2d m(true);
    m(0, 0) = -1.0;
    m(1, 1) = -1.0;
    m(0, 2) = 2.0 * p.x;
    m(1, 2) = 2.0 * p.y;
    return m;
}

CZorvGeMatrix2d CZorvGeMatrix2d::mirroring(CZorvGePoint2d const& s, CZorvGePoint2d const& e)
{
    const double dx = e.x - s.x;
    const double dy = e.y - s.y;
    const CZorvGeMatrix2d flip = diagonal(1.0, -1.0);
    if (std::fabs(dx) < 0.001) {
        // A (nearly) vertical axis: reflect across x = e.x.
        const double x0 = e.x;
        const double halfPi = std::numbers::pi / 2.0;
        return translationBy(x0, 0.0) * rotationAboutOrigin(halfPi) * flip * rotationAboutOrigin(-halfPi)
            * translationBy(-x0, 0.0);
    }
    // dx is at least 0.001 in size here, so the slope is defined. b is the height at which the
    // axis crosses x = 0; moving by -b brings the axis through the origin. For the axis (0,1) to
    // (1,2), k and b are both 1 and (0,0) goes to (-1,1).
    const double k = dy / dx;
    const double b = s.y - k * s.x;
    const double theta = std::atan2(dy, dx);
    return translationBy(0.0, b) * rotationAboutOrigin(theta) * flip * rotationAboutOrigin(-theta)
        * translationBy(0.0, -b);
}

CZorvGeMatrix2d CZorvGeMatrix2d::mirroring(CZorvGeLine2d const& axis)
{
    return mirroring(axis.startPoint(), axis.endPoint());
}

CZorvGeMatrix2d CZorvGeMatrix2d::slant(double angle, CZorvGePoint2d const& base, CZorvGeVector2d const& dir)
{
    const double halfPi = std::numbers::pi / 2.0;
    // The tangent grows without bound towards a right angle, so such angles are turned away before
    // it is taken.
    if (angle >= halfPi || angle <= -halfPi)
        return CZorvGeMatrix2d(true);
    CZorvGeMatrix2d shear(true);
    // Adds y * tan(angle) to x in a frame where dir lies along the x axis: at pi/4 with dir (1,0)
    // and the origin as base, (0,1) goes to (1,1).
    shear(0, 1) = std::tan(angle);
    const double theta = dir.angle();
    return translationBy(base.x, base.y) * rotationAboutOrigin(theta) * shear * rotationAboutOrigin(-theta)
        * translationBy(-base.x, -base.y);
}

// Like the members below, it multiplies onto the present contents. Start from the identity: a
// default-constructed matrix is all zeros and stays so under any product.
CZorvGeMatrix2d& CZorvGeMatrix2d::setToTranslation(CZorvGeVector2d const& v)
{
    return preMultBy(translation(v));
}

CZorvGeMatrix2d& CZorvGeMatrix2d::setToRotation(double angle, CZorvGePoint2d const& centre)
{
    return preMultBy(rotation(angle, centre));
}

CZorvGeMatrix2d& CZorvGeMatrix2d::setToScaling(double s, CZorvGePoint2d const& base)
{
    return preMultBy(scaling(s, base));
}

CZorvGeMatrix2d& CZorvGeMatrix2d::setToScaling(double sx, double sy, CZorvGePoint2d const& base)
{
    return preMultBy(scaling(sx, sy, base));
}

CZorvGeMatrix2d& CZorvGeMatrix2d::setToMirroring(CZorvGePoint2d const& p)
{
    return preMultBy(mirroring(p));
}

CZorvGeMatrix2d& CZorvGeMatrix2d::setToMirroring(CZorvGeLine2d const& axis)
{
    return preMultBy(mirroring(axis));
}

CZorvGeMatrix2d& CZorvGeMatrix2d::setToSlant(double angle, CZorvGePoint2d const& base, CZorvGeVector2d const& dir)
{
    return preMultBy(slant(angle, base, dir));
}
