/*
 * Turns the child nodes of a sketch circle or arc command into centre, radius and angles on a
 * CCircleArc. Two readers go through a kernel arc fitted to three points; the others take the
 * centre from the file and read the radius or measure it. Elements are matched by name, so they
 * may come in any order, and whatever depends on several of them is worked out after the loop.
 * UpdateCircleArc later re-evaluates centre and radius, and the CCircleArc methods at the end
 * forward to the free functions.
 */
#include "parametric/circlearcread.h"

#include "ifc/circlearc.h"
#include "shell/parametertable.h"
#include "ifc/parampointread.h"
#include "shell/xmlnodeaccess.h"
#include "msxml/msxml6.h"
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/gemath/zorvgepoint2d.h"
#include "shell/templatefaults.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The coordinates sit one level down, so the point is read from the children of the point element,
// not from the element itself.
void ReadPointChild(const IXMLDOMNodePtr& node, CParamPoint& point)
{
    ReadParamPoint(point, XmlNodeAccess::Children(node));
}

// The three points of the three-point commands, and the kernel arc through them (in order).
CZorvGeCircArc2d ArcThrough(const IXMLDOMNodeListPtr& list, CStringA& name)
{
    // A point whose element does not occur stays at the origin and still takes part in the fit.
    CParamPoint first(0.0, 0.0, 0.0);
    CParamPoint second(0.0, 0.0, 0.0);
    CParamPoint third(0.0, 0.0, 0.0);
    const long n = XmlNodeAccess::Length(list);
    for (long i = 0; i < n; ++i) {
        const IXMLDOMNodePtr node = list->item(i);
        if (XmlNodeAccess::NameIs(node, "result_object_name"))
            name = XmlNodeAccess::Text(node);
        else if (XmlNodeAccess::NameIs(node, "first_point"))
            ReadPointChild(node, first);
        else if (XmlNodeAccess::NameIs(node, "second_point"))
            ReadPointChild(node, second);
        else if (XmlNodeAccess::NameIs(node, "third_point"))
            ReadPointChild(node, third);
    }
    // Only x and y reach the kernel; a z read from the file is dropped here, which is why the
    // resulting curve lies at z 0.
    return CZorvGeCircArc2d(CZorvGePoint2d(first.x, first.y), CZorvGePoint2d(second.x, second.y),
                            CZorvGePoint2d(third.x, third.y));
}

// The points (1,0), (0,1) and (-1,0), for example, give centre (0,0) and radius 1.
void SetCenterFromKernel(CCircleArc& arc, const CZorvGeCircArc2d& kernel)
{
    CParamPoint& centre = arc.GetCenter();
    // GetCenter hands out a reference, so this assignment replaces the arc's own centre as a
    // whole, not just its coordinates.
    centre = CParamPoint(kernel.center().x, kernel.center().y, 0.0);
    arc.SetRadius(kernel.radius());
}

}  // namespace

// Neither the angles nor the arc flag is touched here, so both stay as the curve already had them.
void ReadCircleCenterPoint(CCircleArc& arc, const IXMLDOMNodeListPtr& list)
{
    const long n = XmlNodeAccess::Length(list);
    for (long i = 0; i < n; ++i) {
        const IXMLDOMNodePtr node = list->item(i);
        if (XmlNodeAccess::NameIs(node, "result_object_name")) {
            arc.SetName(XmlNodeAccess::Text(node));
        } else if (XmlNodeAccess::NameIs(node, "center_point")) {
            ReadPointChild(node, arc.GetCenter());
        } else if (XmlNodeAccess::NameIs(node, "radius")) {
            arc.SetRadius(XmlNodeAccess::Number(node));
            CStringA expression;
            // The number read above holds until an update evaluates the expression. Without an
            // attribute an expression set earlier is kept.
            if (XmlNodeAccess::Attribute(node, 0, expression)) {
                arc.SetRadiusExpression(expression);
                CTemplateFaults::NoteExpression(node, expression);
            }
        }
    }
}

void ReadCircle3Points(CCircleArc& arc, const IXMLDOMNodeListPtr& list)
{
    // Starting from the present name keeps it when the list has no name element, because
    // ArcThrough writes the name only when it finds one.
    CStringA name = arc.GetName();
    const CZorvGeCircArc2d kernel = ArcThrough(list, name);
    arc.SetName(name);
    SetCenterFromKernel(arc, kernel);
    // Angles are stored in radians; 0 to 2 pi is the full turn, whatever positions the three
    // points have on it.
    arc.SetAngles(0.0, 2.0 * kPi);
}

void ReadArc3Points(CCircleArc& arc, const IXMLDOMNodeListPtr& list)
{
    // The flag sets the curve apart from the full circle, which is otherwise filled through the
    // same kernel fit.
    arc.SetArc(true);
    CStringA name = arc.GetName();
    const CZorvGeCircArc2d kernel = ArcThrough(list, name);
    arc.SetName(name);
    SetCenterFromKernel(arc, kernel);
    arc.SetAngles(kernel.startAng(), kernel.endAng());
}

void ReadArcCenterEnds(CCircleArc& arc, const IXMLDOMNodeListPtr& list)
{
    arc.SetArc(true);
    CParamPoint start(0.0, 0.0, 0.0);
    CParamPoint end(0.0, 0.0, 0.0);
    // Without a direction element the arc turns counter-clockwise.
    bool counterClockwise = true;
    const long n = XmlNodeAccess::Length(list);
    for (long i = 0; i < n; ++i) {
        const IXMLDOMNodePtr node = list->item(i);
        if (XmlNodeAccess::NameIs(node, "result_object_name"))
            arc.SetName(XmlNodeAccess::Text(node));
        else if (XmlNodeAccess::NameIs(node, "center_point"))
            ReadPointChild(node, arc.GetCenter());
        else if (XmlNodeAccess::NameIs(node, "start_point"))
            ReadPointChild(node, start);
        else if (XmlNodeAccess::NameIs(node, "end_point"))
            ReadPointChild(node, end);
        else if (XmlNodeAccess::NameIs(node, "own_rotation_direction"))
            counterClockwise = XmlNodeAccess::Text(node).CompareNoCase("CCW") == 0;
    }
    // The geometry is derived only now because the centre may follow the end points in the list.
    const CZorvGePoint2d centre(arc.GetCenter().x, arc.GetCenter().y);
    const CZorvGePoint2d startPoint(start.x, start.y);
    const CZorvGePoint2d endPoint(end.x, end.y);
    // The end point gives a direction only. With centre (0,0), start (100,0) and end (0,250) the
    // radius is 100, so the arc stops at (0,100).
    arc.SetRadius(centre.distanceTo(startPoint));
    // There is no stored direction: a clockwise arc is kept as the counter-clockwise one with its
    // ends swapped. Clockwise from 90 to 0 degrees is the same curve as counter-clockwise from 0
    // to 90.
    if (counterClockwise)
        arc.SetAngles(centre.angleTo(startPoint), centre.angleTo(endPoint));
    else
        arc.SetAngles(centre.angleTo(endPoint), centre.angleTo(startPoint));
}

void ReadArcAngles(CCircleArc& arc, const IXMLDOMNodeListPtr& list)
{
    arc.SetArc(true);
    // These start from the arc's current radians, so an angle missing from the list keeps its
    // value and is not converted a second time. An angle of 90 in the file becomes about 1.5708.
    double startAngle = arc.GetStartAngle();
    double endAngle = arc.GetEndAngle();
    const long n = XmlNodeAccess::Length(list);
    for (long i = 0; i < n; ++i) {
        const IXMLDOMNodePtr node = list->item(i);
        if (XmlNodeAccess::NameIs(node, "result_object_name"))
            arc.SetName(XmlNodeAccess::Text(node));
        else if (XmlNodeAccess::NameIs(node, "center_point"))
            ReadPointChild(node, arc.GetCenter());
        else if (XmlNodeAccess::NameIs(node, "radius"))
            arc.SetRadius(XmlNodeAccess::Number(node));
        else if (XmlNodeAccess::NameIs(node, "start_angle"))
            startAngle = XmlNodeAccess::Number(node) * kPi / 180.0;
        else if (XmlNodeAccess::NameIs(node, "end_angle"))
            endAngle = XmlNodeAccess::Number(node) * kPi / 180.0;
    }
    arc.SetAngles(startAngle, endAngle);
}

void UpdateCircleArc(CCircleArc& arc, const CStringA& name, CParameterTable* table)
{
    UpdateParamPoint(name, arc.GetCenter(), table);
    // Evaluating into a local leaves the arc's radius alone when the expression fails. Of the
    // readers here only ReadCircleCenterPoint sets a radius expression.
    double radius = 0.0;
    if (table && !arc.GetRadiusExpression().IsEmpty() && table->EvaluateInto(arc.GetRadiusExpression(), radius))
        arc.SetRadius(radius);
}

void CCircleArc::ReadCenterPoint(const IXMLDOMNodeListPtr& list) { ReadCircleCenterPoint(*this, list); }
// The leading :: is needed: inside the class the plain name would find this one-argument member
// instead of the free function.
void CCircleArc::ReadCircle3Points(const IXMLDOMNodeListPtr& list) { ::ReadCircle3Points(*this, list); }
void CCircleArc::ReadArc3Points(const IXMLDOMNodeListPtr& list) { ::ReadArc3Points(*this, list); }
void CCircleArc::ReadArcCenterEnds(const IXMLDOMNodeListPtr& list) { ::ReadArcCenterEnds(*this, list); }
void CCircleArc::ReadArcAngles(const IXMLDOMNodeListPtr& list) { ::ReadArcAngles(*this, list); }
void CCircleArc::Update(const CStringA& name, CParameterTable* table) { UpdateCircleArc(*this, name, table); }
