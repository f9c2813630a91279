/*
 * Makes wires in the plane z = 0 from circles, arcs and 2D polylines. The circle maker hands its
 * edge to MakeEdgeWire, while the polyline maker sends its vertices through a CWireChain. Kernel
 * exceptions become false, and the output is assigned only once the wire is complete.
 */
#include "ifc/sketchwires.h"

#include "ifc/circlearc.h"
#include "ifc/wirechain.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

bool MakeEdgeWire(BRepBuilderAPI_MakeEdge& edge, TopoDS_Wire& wire)
{
    try {
        if (!edge.IsDone())
            return false;
        BRepBuilderAPI_MakeWire maker(edge.Edge());
        if (!maker.IsDone())
            return false;
        wire = maker.Wire();
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

bool MakeCircleWire(const CCircleArc& arc, TopoDS_Wire& wire)
{
    const double radius = arc.GetRadius();
    // Written as a negated test so that a NaN radius is refused too; radius <= 0.0 would let it
    // through.
    if (!(radius > 0.0))
        return false;
    try {
        const CParamPoint& c = arc.GetCenter();
        const gp_Circ circle(gp_Ax2(gp_Pnt(c.x, c.y, 0.0), gp_Dir(0.0, 0.0, 1.0)), radius);
        const double start = arc.GetStartAngle();
        const double end = arc.GetEndAngle();
        // The angles are compared exactly: 0 and 0 give the whole circle, while 3π/2 to π/2 gives
        // the half turn through angle 0.
        BRepBuilderAPI_MakeEdge edge = start == end ? BRepBuilderAPI_MakeEdge(circle)
                                                    : BRepBuilderAPI_MakeEdge(circle, start, end);
        return MakeEdgeWire(edge, wire);
    } catch (const Standard_Failure&) {
        return false;
    }
}

bool MakePolylineWire2d(const CZorvGePolyline2d& polyline, TopoDS_Wire& wire)
{
    if (polyline.numVerts() < 2)
        return false;
    try {
        CWireChain chain;
        for (unsigned int i = 0; i < polyline.numVerts(); ++i) {
            CZorvGePoint2d p;
            polyline.getPointAt(i, p);
            chain.LineTo(gp_Pnt(p.x, p.y, 0.0));
        }
        // Two or more vertices that all coincide pass the count test above and are refused here.
        if (!chain.IsDone())
            return false;
        wire = chain.Wire();
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}
