#pragma once
// CZorvPolynomial: a polynomial in one real variable, with its arithmetic and a real-root
// toolkit: closed-form roots up to degree 4, bisection, all roots on an interval by recursion
// on the derivative, all real roots through a root bound, root counts by Sturm sequences and
// tests on the signs of the roots' real parts.
//
// Coefficient i belongs to x^i. The empty polynomial has degree -1 and no coefficients.
#include "zorvdb/zorvexport.h"

#include <memory>

class ZORVDB_EXPORT CZorvPolynomial {
public:
    static int DIGITS_ACCURACY;
    static double ZERO_TOLERANCE;
    static double REMAINDER_EPSILON;
    static double STURM_EPSILON;

    // degree < 0 gives the empty polynomial; otherwise degree + 1 coefficients, all 0.
    explicit CZorvPolynomial(int degree = -1);
    CZorvPolynomial(CZorvPolynomial const& src);
    CZorvPolynomial& operator=(CZorvPolynomial const& src);
    ~CZorvPolynomial();

    // Replaces the coefficients by degree + 1 new ones, all 0 (none when negative).
    void SetDegree(int degree);
    int GetDegree() const { return m_degree; }

    // The coefficient of x^i; i must lie in 0..degree.
    double& operator[](int i) const { return m_coeff[i]; }

    // Horner evaluation; 0 for the empty polynomial.
    double operator()(double x) const;

    CZorvPolynomial GetDerivative() const;
    // x^n * P(1/x): the coefficients reversed.
    CZorvPolynomial GetInversion() const;
    // Drops leading coefficients with |c| <= eps and makes the result monic.
    void Compress(double eps);

    CZorvPolynomial operator+(CZorvPolynomial const& p) const;
    CZorvPolynomial operator-(CZorvPolynomial const& p) const;
    CZorvPolynomial operator*(CZorvPolynomial const& p) const;
    CZorvPolynomial operator*(double s) const;
    CZorvPolynomial operator-() const;

    // this = div * quot + rem.
    void Divide(CZorvPolynomial const& div, CZorvPolynomial& quot, CZorvPolynomial& rem) const;

    // A root on [x0, x1] when the ends' values differ in sign (or one is within
    // ZERO_TOLERANCE of 0); false otherwise.
    bool Bisection(double x0, double x1, double& root) const;
    // The distinct roots on [x0, x1] in increasing order; roots must hold degree entries.
    void GetRootsOnInterval(double x0, double x1, int& count, double* roots) const;
    // All real roots; roots must hold degree entries.
    void GetAllRoots(int& count, double* roots) const;
    double GetRootBound() const;

    // False (count 0) when the degree is not 2, 3 or 4 respectively; else the real roots.
    bool RootsDegree2(int& count, double* const roots) const;
    bool RootsDegree3(int& count, double* const roots) const;
    bool RootsDegree4(int& count, double* const roots) const;

    static double SpecialCubeRoot(double a, double b, double c);

    // The number of distinct real roots in (t0, t1] by a Sturm sequence; -DBL_MAX and DBL_MAX
    // stand for the infinities; -1 for the zero constant (every x is a root).
    int GetRootCount(double t0, double t1) const;

    // Whether every root has a negative (positive) real part. A non-zero constant (no roots)
    // passes; the zero and the empty polynomial do not.
    bool AlldoublePartsNegative() const;
    bool AlldoublePartsPositive() const;

protected:
    static bool AlldoublePartsNegative(int degree, double* coeffs);

    static const double ms_fInvLog2;
    static const double ms_fLog10;
    static const double ms_fThird;
    static const double ms_fSqrt3;
    static const double ms_fTwentySeventh;

private:
    int m_degree;
    std::unique_ptr<double[]> m_coeff;
};
