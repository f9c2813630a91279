#pragma once
// CParamPoint: a point whose coordinates may be driven by parameter expressions or taken from a
// named connection point.
//
// An empty expression means the coordinate is a plain number. A non-empty reference
// ("object\connpoint") means the point names another point instead of giving coordinates;
// the coordinates then stay as they were made. Copies carry all seven fields.
#include "mfc/cstring.h"

class CParamPoint {
public:
    CParamPoint() = default;
    CParamPoint(double px, double py, double pz) : x(px), y(py), z(pz) {}

    // True when the point names a connection point instead of giving coordinates.
    bool IsReference() const { return !reference.IsEmpty(); }

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    CStringA exprX;
    CStringA exprY;
    CStringA exprZ;
    CStringA reference;
};
