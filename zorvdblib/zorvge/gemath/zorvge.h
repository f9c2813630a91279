#pragma once
// Names shared by the geometry kernel: the kinds by which curves are told apart, and the angles
// in radians that its users turn by.

#include <numbers>

namespace ZorvGe {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kHalfPi = std::numbers::pi / 2.0;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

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
