#pragma once
// Names shared by the geometry kernel: the kinds by which curves are told apart.

namespace ZorvGe {

// Kind of a 2D curve (CZorvGeEntity2d::type()). Value 7 names no class.
enum EntityId : int {
    kCircArc2d = 1,
    kEllipArc2d = 2,
    kLine2d = 3,
    kPolyline2d = 4,
    kSpline = 5,
    kCSpline2d = 6,
    kRect2d = 8,
    kSpiral = 9,
};

// Kind of a 3D curve (CZorvGeEntity3d::type()).
enum Entity3DId : int {
    kLine3d = 1,
    kPolyline3d = 2,
};

} // namespace ZorvGe
