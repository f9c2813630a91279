#pragma once
// CCircleArc: the sketch curve for circles and circular arcs.
//
// The curve lies in the sketch's XY plane at the height of its centre's z. Angles are radians,
// counted counter-clockwise from +X; an arc runs counter-clockwise from its start angle to its
// end angle. The geometry lives in the fields of this class: the kernel arc part stays as its
// default constructor made it (it makes the object recognisable as a circular arc by
// isKindOf(ZorvGe::kCircArc2d)).
//
// Two ways to make one: the sketch constructor (the modelling commands then read the fields),
// and the IFC constructor from centre, radius and two angles, where equal angles stand for the
// whole circle.
#include "ifc/parampoint.h"
#include "ifc/sktech2d.h"
#include "msxml/xmldomtypes.h"
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/gemath/zorvgepoint2d.h"

#include <TopoDS_Wire.hxx>

class CParameterTable;
class CSketch;

class CCircleArc : public CSktech2D, public CZorvGeCircArc2d {
public:
    // A sketch circle of the given sketch (may be null): kind 4, centre (0, 0, 0), not an arc.
    explicit CCircleArc(CSketch* owner = nullptr);
    // A circle or arc of an IFC profile: centre (centre.x, centre.y, 0), the radius and the two
    // angles (radians). Equal angles give the whole circle, different ones the arc.
    CCircleArc(CZorvGePoint2d centre, double radius, double startAngle, double endAngle);
    ~CCircleArc() override;

    const CParamPoint& GetCenter() const { return m_center; }
    CParamPoint& GetCenter() { return m_center; }
    double GetRadius() const { return m_radius; }
    void SetRadius(double radius) { m_radius = radius; }
    const CStringA& GetRadiusExpression() const { return m_radiusExpression; }
    void SetRadiusExpression(const CStringA& expression) { m_radiusExpression = expression; }
    CSketch* GetOwner() const { return m_owner; }
    double GetStartAngle() const { return m_startAngle; }
    double GetEndAngle() const { return m_endAngle; }
    void SetAngles(double startAngle, double endAngle);
    // False: the whole circle (the angles are not used); true: the arc between the angles.
    bool IsArc() const { return m_arc; }
    void SetArc(bool arc) { m_arc = arc; }

    // The point at the given angle on the circle, in the plane.
    CZorvGePoint2d PointAtAngle(double angle) const;
    CZorvGePoint2d StartPoint2d() const { return PointAtAngle(m_startAngle); }
    CZorvGePoint2d EndPoint2d() const { return PointAtAngle(m_endAngle); }

    // The wire of one edge at the centre's height: the arc from the start angle to the end
    // angle when this is an arc, else the whole circle. False (wire untouched) when the circle
    // cannot be made (a radius that is not positive).
    bool MakeWire(TopoDS_Wire& wire) const;

private:
    CParamPoint m_center;
    double m_radius = 0.0;
    CStringA m_radiusExpression;
    CSketch* m_owner = nullptr;
    double m_startAngle = 0.0;
    double m_endAngle = 0.0;
    bool m_arc = false;

public:
    // The readers of the five circle and arc commands (circlearcread.h), each given the child
    // nodes of its command's element, and the re-evaluation after a parameter change.
    void ReadCenterPoint(const IXMLDOMNodeListPtr& list);
    void ReadCircle3Points(const IXMLDOMNodeListPtr& list);
    void ReadArc3Points(const IXMLDOMNodeListPtr& list);
    void ReadArcCenterEnds(const IXMLDOMNodeListPtr& list);
    void ReadArcAngles(const IXMLDOMNodeListPtr& list);
    void Update(const CStringA& name, CParameterTable* table);
};
