#pragma once
// Profiles of extruded area solids, read into the curves of one CIfcCompositeCurve.
//
// Four kinds are read, each in the XY plane of the solid's position:
// - IfcRectangleProfileDef: XDim by YDim, centred on the profile's position (turned by its
//   reference direction, moved to its location);
// - IfcArbitraryClosedProfileDef: its outer curve, an IfcCompositeCurve or an IfcPolyline;
// - IfcIShapeProfileDef: the 13-vertex outline from OverallWidth, OverallDepth, WebThickness
//   and FlangeThickness (sharp corners), placed by the profile's position like a rectangle;
// - IfcCircleProfileDef: the full circle of "Radius" around the position's location.
// Subtypes are read as the entity they derive from (a rounded rectangle as a rectangle, an
// asymmetric I-shape as an I-shape, an Ifc2DCompositeCurve as a composite curve); where a
// subtype's own attributes change the area, they give holes:
// - IfcRectangleHollowProfileDef: the rectangle inset by "WallThickness" (inner corners sharp);
// - IfcCircleHollowProfileDef: the circle of "Radius" less "WallThickness";
// - IfcArbitraryProfileDefWithVoids: each of its "InnerCurves".
#include "ifcengine/ifcengine.h"

#include <memory>
#include <string>
#include <vector>

class CIfcCompositeCurve;
class CIfcUnits;

// Appends the profile's curves. False with a reason when the profile adds nothing (another
// kind, an outer curve of another kind, a polyline without points).
// The holes of a hollow profile or a profile with voids go to `holes` (one container each) when
// it is given; without it they are not read.
bool ReadIfcProfile(SdaiInstance profile, const CIfcUnits& units, CIfcCompositeCurve& curves, std::string& reason,
                    std::vector<std::unique_ptr<CIfcCompositeCurve>>* holes = nullptr);

// Appends an IfcPolyline or IfcCompositeCurve used as a closed outline; false with a reason
// for any other curve.
bool ReadIfcOutline(SdaiInstance curve, const CIfcUnits& units, CIfcCompositeCurve& curves, std::string& reason);

// Why the curve that `attribute` of `owner` names cannot be read, with `what` naming it: not
// given, a reference to a missing instance, or something other than a curve ("outer curve is
// an IFCCARTESIANPOINT, not a curve"). Empty when it names a curve.
std::string IfcCurveDamage(SdaiInstance owner, const char* attribute, const std::string& what);
