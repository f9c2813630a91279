/*
 * Makes Open CASCADE wires of straight edges from a polyline, by one of two routes chosen by
 * whether it has kernel vertices. The vertex route feeds a CWireChain and leaves the ends as they
 * are; the point route drives the kernel's wire maker itself and leads back to the first point.
 * Kernel exceptions from either end in MakeWire as false, and the caller's wire is assigned as the
 * last step, so a failure leaves it untouched.
 */
#include "ifc/polyline3d.h"

#include "ifc/wirechain.h"
#include "zorvge/gemath/zorvgevector3d.h"

#include <BRepAdaptor_CompCurve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <gp_Pnt.hxx>

#include <algorithm>

CPolyline3D::CPolyline3D() : CSktech2D(kPolyline) {}

CPolyline3D::CPolyline3D(CSketch* owner) : CSktech2D(kPolyline), m_owner(owner) {}

CPolyline3D::~CPolyline3D() = default;

bool CPolyline3D::MakeWire(TopoDS_Wire& wire)
{
    if (m_bulges.size() != m_points.size())
        m_bulges.assign(m_points.size(), 0.0);
    try {
        if (numVerts() > 0)
            return MakeVertexWire(wire);
        return MakePointWire(wire);
    } catch (const Standard_Failure&) {
        return false;
    }
}

bool CPolyline3D::MakeVertexWire(TopoDS_Wire& wire) const
{
    // Two coinciding vertices make no edge; the next step starts from the same place.
    CWireChain chain;
    for (unsigned int i = 0; i < numVerts(); ++i) {
        CZorvGePoint3d p;
        getPointAt(i, p);
        chain.LineTo(gp_Pnt(p.x, p.y, p.z));
    }
    if (!chain.IsDone())
        return false;
    wire = chain.Wire();
    return true;
}

namespace {

// Closer than this two points make no edge (below the modelling precision an edge cannot be made).
const double kJoinDistance = std::max(1e-9, Precision::Confusion());

// The end of the wire made so far: its point at the last parameter.
gp_Pnt WireEnd(BRepBuilderAPI_MakeWire& maker)
{
    // maker.Wire() throws while the maker has no finished wire, so an edge must have gone in
    // before this is called.
    BRepAdaptor_CompCurve curve(maker.Wire(), Standard_True);
    return curve.Value(curve.LastParameter());
}

} // namespace

bool CPolyline3D::MakePointWire(TopoDS_Wire& wire) const
{
    BRepBuilderAPI_MakeWire maker;
    bool any = false;
    for (size_t i = 0; i + 1 < m_points.size(); ++i) {
        const CParamPoint& a = *m_points[i];
        const CParamPoint& b = *m_points[i + 1];
        const gp_Pnt p(a.x, a.y, a.z);
        const gp_Pnt q(b.x, b.y, b.z);
        if (any) {
            // A skipped short step leaves the wire's end behind p. With x = 0, 1, 1.0005, 2 the
            // middle step is dropped, the wire still ends at 1, and an edge from 1 to 1.0005 fills
            // the gap.
            const gp_Pnt e = WireEnd(maker);
            if (e.Distance(p) > kJoinDistance)
                maker.Add(BRepBuilderAPI_MakeEdge(e, p).Edge());
        }
        if (!CZorvGeVector3d(b.x - a.x, b.y - a.y, b.z - a.z).isZeroLength(0.001)) {
            maker.Add(BRepBuilderAPI_MakeEdge(p, q).Edge());
            any = true;
        }
    }
    if (!any)
        return false;
    // At least one edge exists here, so the list is not empty. A last point equal to the first
    // adds no further edge.
    const CParamPoint& first = *m_points.front();
    const gp_Pnt p0(first.x, first.y, first.z);
    const gp_Pnt e = WireEnd(maker);
    if (e.Distance(p0) > kJoinDistance)
        maker.Add(BRepBuilderAPI_MakeEdge(e, p0).Edge());
    if (!maker.IsDone())
        return false;
    wire = maker.Wire();
    return true;
}
