#pragma once
// The readers of the five circle and arc commands of a sketch, and the re-evaluation of a
// sketch circle after a parameter change. Each reader takes the child nodes of its command's
// element (names without regard to case, the last of several wins) and fills the curve.
#include "mfc/cstring.h"
#include "msxml/xmldomtypes.h"

class CCircleArc;
class CParameterTable;

// "SKETCH_Create_2D_Circle_CenterPoint": "center_point" and "radius" (whose first attribute is
// the radius expression). The whole circle.
void ReadCircleCenterPoint(CCircleArc& arc, const IXMLDOMNodeListPtr& list);
// "SKETCH_Create_2D_Circle_3Points": the whole circle through three points, at z 0.
void ReadCircle3Points(CCircleArc& arc, const IXMLDOMNodeListPtr& list);
// "SKETCH_Create_2D_Arc_3Points": the arc through three points, at z 0; it runs counter-
// clockwise through the second point.
void ReadArc3Points(CCircleArc& arc, const IXMLDOMNodeListPtr& list);
// "SKETCH_Create_2D_Arc_CenterEnds": radius = distance from the centre to the start point;
// "own_rotation_direction" "CCW" (any case) turns counter-clockwise, anything else clockwise.
void ReadArcCenterEnds(CCircleArc& arc, const IXMLDOMNodeListPtr& list);
// "SKETCH_Create_2D_Arc_Angles": centre, radius (no expression), start and end angle in degrees.
void ReadArcAngles(CCircleArc& arc, const IXMLDOMNodeListPtr& list);
// The centre follows its expressions, the radius its expression when it has one; the angles
// stay as read.
void UpdateCircleArc(CCircleArc& arc, const CStringA& name, CParameterTable* table);
