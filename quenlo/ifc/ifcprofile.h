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
// Entity names are compared whole, so subtypes of these entities are not read.
#include "ifcengine/ifcengine.h"

#include <string>

class CIfcCompositeCurve;
class CIfcUnits;

// Appends the profile's curves. False with a reason when the profile adds nothing (another
// kind, an outer curve of another kind, a polyline without points).
bool ReadIfcProfile(SdaiInstance profile, const CIfcUnits& units, CIfcCompositeCurve& curves, std::string& reason);

// Appends an IfcPolyline or IfcCompositeCurve used as a closed outline; false with a reason
// for any other curve.
bool ReadIfcOutline(SdaiInstance curve, const CIfcUnits& units, CIfcCompositeCurve& curves, std::string& reason);
