/*
 * Reads an extrusion from its template element, keeps its depth in step with the parameters and
 * builds the solid from it. Read stores the depth texts and expressions, and Update works from
 * these again, so the file's numbers remain the fallback. Build makes the prism in the sketch's
 * own coordinates and only then moves it to the sketch plane.
 */
#include "parametric/extrude.h"

#include "parametric/bujea.h"
#include "shell/numbertext.h"
#include "shell/parametertable.h"
#include "parametric/sketch.h"
#include "shell/xmlnodeaccess.h"
#include "msxml/msxml6.h"
#include "shell/templatefaults.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <Standard_Failure.hxx>
#include <gp_Vec.hxx>

#include <cmath>

CExtrude::CExtrude(CBuJea* member)
{
    m_kind = kExtrude;
    m_member = member;
}

CExtrude::~CExtrude() = default;

void CExtrude::Read(const IXMLDOMNodeListPtr& list)
{
    const long n = XmlNodeAccess::Length(list);
    for (long i = 0; i < n; ++i) {
        const IXMLDOMNodePtr node = list->item(i);
        if (XmlNodeAccess::NameIs(node, "result_object_name")) {
            m_name = XmlNodeAccess::Text(node);
        } else if (XmlNodeAccess::NameIs(node, "profile_sketch")) {
            m_profileSketch = XmlNodeAccess::Text(node);
        } else if (XmlNodeAccess::NameIs(node, "start_depth")) {
            m_startDepthText = XmlNodeAccess::Text(node);
            if (XmlNodeAccess::Attribute(node, 0, m_startDepthExpression))
                CTemplateFaults::NoteExpression(node, m_startDepthExpression);
        } else if (XmlNodeAccess::NameIs(node, "end_depth")) {
            m_endDepthText = XmlNodeAccess::Text(node);
            if (XmlNodeAccess::Attribute(node, 0, m_endDepthExpression))
                CTemplateFaults::NoteExpression(node, m_endDepthExpression);
        } else if (XmlNodeAccess::NameIs(node, "flip")) {
            const IXMLDOMNodeListPtr children = XmlNodeAccess::Children(node);
            if (XmlNodeAccess::Length(children) == 1 && XmlNodeAccess::Type(children->item(0)) == NODE_TEXT)
                m_flip = XmlNodeAccess::Integer(children->item(0));
        }
    }
    // Taken after the loop, since either depth may come first in the list. Start 100 and end 400
    // give 300.
    m_depth = CNumberText::ToDouble(m_endDepthText.Str()) - CNumberText::ToDouble(m_startDepthText.Str());
}

void CExtrude::Update(CStringA /*name*/, CParameterTable* table)
{
    // Each end is resolved on its own, so the two may be mixed: an end expression giving 500 with
    // a start text of 100 makes a depth of 400.
    const auto value = [table](const CStringA& expression, const CStringA& text) {
        if (table && !expression.IsEmpty())
            return table->Evaluate(expression);
        return CNumberText::ToDouble(text.Str());
    };
    const double depth = value(m_endDepthExpression, m_endDepthText) - value(m_startDepthExpression, m_startDepthText);
    // A depth without a finite value keeps the last one.
    if (std::isfinite(depth))
        m_depth = depth;
}

bool CExtrude::AppendGeometryKey(std::string& key, int previous) const
{
    // Name, depth and flip are the fields of this class that Build works from; a new field that
    // changes the shape belongs in the key too.
    return AppendProfileKey(key, previous, m_profileSketch, m_depth, m_flip);
}

void CExtrude::Build(Handle(AIS_InteractiveContext) context)
{
    RemovePresentation(context);
    const CSketch* sketch = m_member ? m_member->FindSketch(m_profileSketch) : nullptr;
    TopoDS_Wire wire;
    gp_Trsf displacement;
    if (!sketch || !BuildSketchWire(sketch, wire) || !ProfileDisplacement(*sketch, displacement))
        return;
    // Flip reverses the sign, so the prism grows to the other side of the sketch plane with the
    // same length.
    const double d = m_flip != 0 ? -m_depth : m_depth;
    // A depth that is no number (an expression that could not be evaluated) or zero makes no prism.
    if (!std::isfinite(d) || d == 0.0)
        return;
    try {
        BRepBuilderAPI_MakeFace face(wire, Standard_False);
        if (!face.IsDone())
            return;
        // The profile still lies in local coordinates here, so the sketch normal is plain z; the
        // displacement below brings in the real position and direction.
        BRepPrimAPI_MakePrism prism(face.Face(), gp_Vec(0.0, 0.0, d), Standard_False, Standard_True);
        if (!prism.IsDone())
            return;
        BRepBuilderAPI_Transform placed(prism.Shape(), displacement, Standard_False);
        // Assigned only once every step has succeeded, so an early return or a kernel exception
        // leaves the previous shape in place.
        m_shape = placed.Shape();
    } catch (const Standard_Failure&) {
        return;
    }
    FinishBuild(context);
}
