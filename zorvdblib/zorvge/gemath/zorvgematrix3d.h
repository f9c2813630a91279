#pragma once
// CZorvGeMatrix3d: a bare 4x4 matrix with element access and no algebra.
#include "zorvdb/zorvexport.h"

class ZORVDB_EXPORT CZorvGeMatrix3d {
public:
    // The entries start as zeros.
    constexpr CZorvGeMatrix3d() = default;
    CZorvGeMatrix3d(CZorvGeMatrix3d const& src) = default;
    CZorvGeMatrix3d& operator=(CZorvGeMatrix3d const& src) = default;
    virtual ~CZorvGeMatrix3d();

    // m(i, j), i and j 0..3 (not checked).
    double operator()(unsigned int i, unsigned int j) const { return m_entry[i][j]; }
    double& operator()(unsigned int i, unsigned int j) { return m_entry[i][j]; }

private:
    double m_entry[4][4] = {};
};
