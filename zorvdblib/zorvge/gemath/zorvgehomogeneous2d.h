#pragma once
// What 2D points and vectors share as homogeneous triples (x, y, 1): indexed access and the
// product with a 3×3 matrix.
#include "zorvge/gemath/zorvgematrix2d.h"

namespace zorvge_detail {

// Index 0 and 1 give x and y; any other index gives the homogeneous coordinate 1.
inline double HomogeneousAt(double x, double y, unsigned int i)
{
    return i == 0 ? x : (i == 1 ? y : 1.0);
}

// As above, writable. The homogeneous coordinate handed out for other indices is reset before
// every use, so a caller that writes through the reference cannot change what later calls see.
inline double& HomogeneousRef(double& x, double& y, unsigned int i)
{
    thread_local double homogeneousOne = 1.0;
    if (i == 0)
        return x;
    if (i == 1)
        return y;
    homogeneousOne = 1.0;
    return homogeneousOne;
}

// (x, y, 1) multiplied by `m`, the last row ignored.
inline void TransformXY(CZorvGeMatrix2d const& m, double& x, double& y)
{
    const double nx = m(0, 0) * x + m(0, 1) * y + m(0, 2);
    const double ny = m(1, 0) * x + m(1, 1) * y + m(1, 2);
    x = nx;
    y = ny;
}

} // namespace zorvge_detail
