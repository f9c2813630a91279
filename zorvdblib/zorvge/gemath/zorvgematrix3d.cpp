/*
 * Emits the virtual destructor of the 4x4 matrix class in this one translation unit.
 */
#include "zorvge/gemath/zorvgematrix3d.h"

CZorvGeMatrix3d::~CZorvGeMatrix3d() = default;
