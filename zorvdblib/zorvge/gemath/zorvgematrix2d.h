#pragma once
// CZorvGeMatrix2d: a 3x3 homogeneous transformation of the plane.
//
// Entries m(i, j) are stored row by row. Points and vectors are columns (x, y, 1): the image
// of p is M * p, so in a product A * B the transform B acts first. The static factories build
// complete matrices about a base point; the setTo... members compose their factory's matrix
// onto this one (A = F * A), so the new transform acts after those already in A.
#include "zorvdb/zorvexport.h"

class CZorvGePoint2d;
class CZorvGeVector2d;
class CZorvGeLine2d;

class ZORVDB_EXPORT CZorvGeMatrix2d {
public:
    static const CZorvGeMatrix2d kIdentity;

    // The identity when true; the zero matrix otherwise (also for the default constructor).
    constexpr explicit CZorvGeMatrix2d(bool identity = false)
    {
        if (identity) {
            m_entry[0][0] = 1.0;
            m_entry[1][1] = 1.0;
            m_entry[2][2] = 1.0;
        }
    }
    constexpr CZorvGeMatrix2d(CZorvGeMatrix2d const& src) = default;
    CZorvGeMatrix2d& operator=(CZorvGeMatrix2d const& src) = default;

    CZorvGeMatrix2d& setToIdentity();

    // m(i, j); i and j must be 0..2 (not checked).
    double operator()(unsigned int i, unsigned int j) const { return m_entry[i][j]; }
    double& operator()(unsigned int i, unsigned int j) { return m_entry[i][j]; }

    CZorvGeMatrix2d& setCoordSystem(CZorvGePoint2d const& origin, CZorvGeVector2d const& xAxis,
                                    CZorvGeVector2d const& yAxis);
    // Writes only x and y of the origin.
    void getCoordSystem(CZorvGePoint2d& origin, CZorvGeVector2d& xAxis, CZorvGeVector2d& yAxis) const;
    CZorvGeMatrix2d& setTranslation(CZorvGeVector2d const& v);
    CZorvGeVector2d translation() const;

    CZorvGeMatrix2d operator*(CZorvGeMatrix2d const& b) const;
    CZorvGeMatrix2d& operator*=(CZorvGeMatrix2d const& b);
    CZorvGeMatrix2d& postMultBy(CZorvGeMatrix2d const& b);
    CZorvGeMatrix2d& preMultBy(CZorvGeMatrix2d const& b);
    CZorvGeMatrix2d& setToProduct(CZorvGeMatrix2d const& b, CZorvGeMatrix2d const& c);

    CZorvGeMatrix2d transpose() const;
    CZorvGeMatrix2d& transposeIt();
    double det() const;
    bool isSingular(double const& tol) const;
    // The zero matrix when the LU decomposition fails (zero row or zero pivot).
    CZorvGeMatrix2d inverse() const;
    CZorvGeMatrix2d& invert();

    // Every |A(i, j) - B(i, j)| < tol (strict).
    bool isEqualTo(CZorvGeMatrix2d const& b, double const& tol) const;
    bool operator==(CZorvGeMatrix2d const& b) const;
    bool operator!=(CZorvGeMatrix2d const& b) const;

    // The larger length of the images of the two unit axes.
    double scale() const;
    bool isScaledOrtho(double const& tol) const;
    bool isUniScaledOrtho(double const& tol) const;

    static CZorvGeMatrix2d translation(CZorvGeVector2d const& v);
    static CZorvGeMatrix2d rotation(double angle, CZorvGePoint2d const& centre);
    static CZorvGeMatrix2d scaling(double s, CZorvGePoint2d const& base);
    static CZorvGeMatrix2d scaling(double sx, double sy, CZorvGePoint2d const& base);
    // Point reflection through p.
    static CZorvGeMatrix2d mirroring(CZorvGePoint2d const& p);
    // Reflection across the infinite line through the axis segment.
    static CZorvGeMatrix2d mirroring(CZorvGeLine2d const& axis);
    // The same reflection for the line through s and e.
    static CZorvGeMatrix2d mirroring(CZorvGePoint2d const& s, CZorvGePoint2d const& e);
    // Shear along dir about base; the identity for |angle| >= pi/2.
    static CZorvGeMatrix2d slant(double angle, CZorvGePoint2d const& base, CZorvGeVector2d const& dir);

    CZorvGeMatrix2d& setToTranslation(CZorvGeVector2d const& v);
    CZorvGeMatrix2d& setToRotation(double angle, CZorvGePoint2d const& centre);
    CZorvGeMatrix2d& setToScaling(double s, CZorvGePoint2d const& base);
    CZorvGeMatrix2d& setToScaling(double sx, double sy, CZorvGePoint2d const& base);
    CZorvGeMatrix2d& setToMirroring(CZorvGePoint2d const& p);
    CZorvGeMatrix2d& setToMirroring(CZorvGeLine2d const& axis);
    CZorvGeMatrix2d& setToSlant(double angle, CZorvGePoint2d const& base, CZorvGeVector2d const& dir);

protected:
    bool LU_Decompose(double a[3][3], int indx[3]) const;
    void LU_Backsub(double a[3][3], int indx[3], double b[3]) const;

private:
    double m_entry[3][3] = {};
};
