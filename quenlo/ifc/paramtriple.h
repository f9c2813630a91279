#pragma once
// CParamTriple: three numbers, each optionally driven by a parameter expression (rotation
// angles in degrees or scale factors of a template). An empty expression means a plain number.
#include "mfc/cstring.h"

class CParamTriple {
public:
    CParamTriple() = default;
    CParamTriple(double px, double py, double pz) : x(px), y(py), z(pz) {}

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    CStringA exprX;
    CStringA exprY;
    CStringA exprZ;
};
