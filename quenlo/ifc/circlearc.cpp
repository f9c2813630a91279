/*
 * Holds a circle or arc as centre, radius and two angles, and builds an OCCT edge and wire from
 * them on demand. m_arc alone decides in MakeWire whether the angles count.
 */
#include "ifc/circlearc.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <cmath>

CCircleArc::CCircleArc(CSketch* owner) : CSktech2D(kCircleArc), m_owner(owner) {}

// The angles are compared exactly: 0 and 0 make the whole circle, 0 and 0.001 a very short arc.
CCircleArc::CCircleArc(CZorvGePoint2d centre, double radius, double startAngle, double endAngle)
    : CSktech2D(kCircleArc), m_center(centre.x, centre.y, 0.0), m_radius(radius), m_startAngle(startAngle),
      m_endAngle(endAngle), m_arc(startAngle != endAngle)
{
}

CCircleArc::~CCircleArc() = default;

// Leaves m_arc as it is, so equal angles set here do not turn an arc into a whole circle as the
// constructor would.
void CCircleArc::SetAngles(double startAngle, double endAngle)
{
    m_startAngle = startAngle;
    m_endAngle = endAngle;
}

CZorvGePoint2d CCircleArc::PointAtAngle(double angle) const
{
    return CZorvGePoint2d(m_center.x + m_radius * std::cos(angle), m_center.y + m_radius * std::sin(angle));
}

bool CCircleArc::MakeWire(TopoDS_Wire& wire) const
{
    // Written as a negation so that a NaN radius is refused too.
    if (!(m_radius > 0.0))
        return false;
    try {
        const gp_Circ circle(gp_Ax2(gp_Pnt(m_center.x, m_center.y, m_center.z), gp_Dir(0.0, 0.0, 1.0)), m_radius);
        TopoDS_Edge edge;
        if (m_arc) {
            // Standard_True keeps the counter-clockwise sense: from 3π/2 to π/2 the arc passes
            // through angle 0.
            GC_MakeArcOfCircle arc(circle, m_startAngle, m_endAngle, Standard_True);
            if (!arc.IsDone())
                return false;
            BRepBuilderAPI_MakeEdge maker(arc.Value());
            if (!maker.IsDone())
                return false;
            edge = maker.Edge();
        } else {
            BRepBuilderAPI_MakeEdge maker(circle);
            if (!maker.IsDone())
                return false;
            edge = maker.Edge();
        }
        BRepBuilderAPI_MakeWire wireMaker(edge);
        if (!wireMaker.IsDone())
            return false;
        // Assigned only after each step has succeeded, which leaves the caller's wire alone on
        // failure.
        wire = wireMaker.Wire();
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}
