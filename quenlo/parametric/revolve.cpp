/*
 * Turns a sketch profile into a solid of revolution about the Z axis. Read takes the sketch's name
 * and the angles from XML, Update refreshes the angles that have expressions, and Build looks the
 * sketch up in the member by name and makes the shape. The angles are held in radians throughout,
 * so Update has to run before Build for new parameter values to count.
 */
#include "parametric/revolve.h"

#include "parametric/bujea.h"
#include "shell/parametertable.h"
#include "parametric/sketch.h"
#include "shell/xmlnodeaccess.h"
#include "msxml/msxml6.h"
#include "shell/templatefaults.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <gp_Ax1.hxx>

#include <cmath>
#include <numbers>

CRevolve::CRevolve(CBuJea* member)
{
    m_kind = kRevolve;
    m_member = member;
}

CRevolve::~CRevolve() = default;

void CRevolve::Read(const IXMLDOMNodeListPtr& list)
{
    const long n = XmlNodeAccess::Length(list);
    for (long i = 0; i < n; ++i) {
        const IXMLDOMNodePtr node = list->item(i);
        if (XmlNodeAccess::NameIs(node, "result_object_name")) {
            m_name = XmlNodeAccess::Text(node);
        } else if (XmlNodeAccess::NameIs(node, "profile_sketch")) {
            m_profileSketch = XmlNodeAccess::Text(node);
        } else if (XmlNodeAccess::NameIs(node, "flip")) {
            // The value is taken only from an element whose single child is a text node; an empty
            // or nested "flip" keeps the earlier value.
            const IXMLDOMNodeListPtr children = XmlNodeAccess::Children(node);
            if (XmlNodeAccess::Length(children) == 1 && XmlNodeAccess::Type(children->item(0)) == NODE_TEXT)
                m_flip = XmlNodeAccess::Integer(children->item(0));
        } else if (XmlNodeAccess::NameIs(node, "start_condition")) {
            m_startCondition = XmlNodeAccess::Text(node);
        } else if (XmlNodeAccess::NameIs(node, "end_condition")) {
            m_endCondition = XmlNodeAccess::Text(node);
        } else if (XmlNodeAccess::NameIs(node, "start_angle")) {
            m_startAngle = XmlNodeAccess::Number(node);
            // The number is kept beside the expression, so it serves until Update evaluates the
            // expression.
            if (XmlNodeAccess::Attribute(node, 0, m_startAngleExpression))
                CTemplateFaults::NoteExpression(node, m_startAngleExpression);
        } else if (XmlNodeAccess::NameIs(node, "end_angle")) {
            m_endAngle = XmlNodeAccess::Number(node);
            if (XmlNodeAccess::Attribute(node, 0, m_endAngleExpression))
                CTemplateFaults::NoteExpression(node, m_endAngleExpression);
        }
    }
}

void CRevolve::Update(CStringA /*name*/, CParameterTable* table)
{
    if (!table)
        return;
    // The last argument scales the result from degrees to radians: an expression worth 90 is
    // stored as about 1.5708. An angle without an expression keeps the number read.
    if (!m_startAngleExpression.IsEmpty())
        table->EvaluateInto(m_startAngleExpression, m_startAngle, std::numbers::pi / 180.0);
    if (!m_endAngleExpression.IsEmpty())
        table->EvaluateInto(m_endAngleExpression, m_endAngle, std::numbers::pi / 180.0);
}

bool CRevolve::AppendGeometryKey(std::string& key, int previous) const
{
    // The key is given the values Build works from: the profile and both angles. Flip and the two
    // conditions stay out because Build does not use them.
    return AppendProfileKey(key, previous, m_profileSketch, m_startAngle, m_endAngle);
}

void CRevolve::Build(Handle(AIS_InteractiveContext) context)
{
    RemovePresentation(context);
    const CSketch* sketch = m_member ? m_member->FindSketch(m_profileSketch) : nullptr;
    TopoDS_Wire wire;
    gp_Trsf displacement;
    if (!sketch || !BuildSketchWire(sketch, wire) || !ProfileDisplacement(*sketch, displacement))
        return;
    // Angles of 0.5 and 2.0 give a turn of 1.5 radians. The finite test stops a not-a-number or
    // infinite expression result before it reaches Open CASCADE.
    const double angle = m_endAngle - m_startAngle;
    if (!std::isfinite(angle) || angle == 0.0)
        return;
    try {
        // Moved returns a relocated shape and leaves `wire` itself in place; the cast turns the
        // general shape back into a wire.
        const TopoDS_Wire placed = TopoDS::Wire(wire.Moved(TopLoc_Location(displacement)));
        BRepBuilderAPI_MakeFace face(placed, Standard_False);
        if (!face.IsDone())
            return;
        // The final false asks for no copy, so the solid may share the face's geometry.
        BRepPrimAPI_MakeRevol revol(face.Face(), gp_Ax1(gp_Pnt(0.0, 0.0, 0.0), gp_Dir(0.0, 0.0, 1.0)), angle,
                                    Standard_False);
        if (!revol.IsDone())
            return;
        // The shape is assigned after every check has passed, so a failure above does not
        // overwrite it with a partial result.
        m_shape = revol.Shape();
    } catch (const Standard_Failure&) {
        return;
    }
    FinishBuild(context);
}
