#pragma once
// Wire makers for the curves of IFC profiles.
#include <TopoDS_Wire.hxx>

class BRepBuilderAPI_MakeEdge;

class CCircleArc;
class CZorvGePolyline2d;

// The wire of one edge for a circle or arc in the XY plane (z = 0) around the arc's centre:
// the whole circle when the start angle equals the end angle, else the arc counter-clockwise
// from the start angle to the end angle. False (wire untouched) when the circle cannot be
// made (a radius that is not positive).
bool MakeCircleWire(const CCircleArc& arc, TopoDS_Wire& wire);

// The wire of the one edge that `edge` made. False (wire untouched) when the edge or the wire
// could not be made.
bool MakeEdgeWire(BRepBuilderAPI_MakeEdge& edge, TopoDS_Wire& wire);

// One straight edge from each vertex (x, y, 0) of the polyline to the next, in order, with no
// closing edge; bulges and widths are not drawn, and a step between two coinciding vertices
// adds nothing. False (wire untouched) when no edge results.
bool MakePolylineWire2d(const CZorvGePolyline2d& polyline, TopoDS_Wire& wire);

// The older name of MakePolylineWire2d.
inline bool MakePolyline2dWire(const CZorvGePolyline2d& polyline, TopoDS_Wire& wire)
{
    return MakePolylineWire2d(polyline, wire);
}
