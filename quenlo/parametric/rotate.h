#pragma once
// CRotate: a template's "ROTATE" element. It names one earlier object of the template (a member,
// an IFC model, a sub-template or an array) and turns it about axes parallel to X, then Y, then
// Z by angles in degrees, each optionally driven by a parameter expression.
//
// The rotation does not own its target: the template that read it keeps the target (taken out
// of its maps, so that only the rotation builds and shows it) and frees it with the rotation.
// Every build applies the turn afresh to freshly built targets, so turns do not accumulate.
#include "ifc/parampoint.h"
#include "mfc/cstring.h"
#include "msxml/xmldomtypes.h"

#include <AIS_InteractiveContext.hxx>

class CBuJea;
class CIfcInteract;
class CModifyArray;
class CParameterTable;
class CTemplate;

class CRotate {
public:
    CRotate() = default;
    CRotate(const CRotate&) = delete;
    CRotate& operator=(const CRotate&) = delete;

    // Reads the children of the "ROTATE" element: "result_object_name", "selected_object",
    // "axis_direction" (three values; selects the axis of a following "angle" when it is one
    // of the coordinate axes), "angle", and "X", "Y", "Z" (angle with its expression).
    void Read(const IXMLDOMNodeListPtr& list);
    // Builds every target and turns it: member, IFC model, template, array, in this order.
    // An array's copies turn about the insertion point of the member they were made from
    // (about the centre when the array copies no member).
    void Apply(Handle(AIS_InteractiveContext) context);
    // Displays every target, in the same order.
    void Display(Handle(AIS_InteractiveContext) context);
    // Re-evaluates the angles that carry an expression, then passes the update on to the targets.
    void Update(CStringA name, CParameterTable* table);

    CStringA m_name;
    CStringA m_selectedName;
    // The point handed to the turning operations; no element sets it.
    CParamPoint m_centre{0.0, 0.0, 0.0};
    double m_angleX = 0.0;
    double m_angleY = 0.0;
    double m_angleZ = 0.0;
    CStringA m_exprX;
    CStringA m_exprY;
    CStringA m_exprZ;
    CBuJea* m_member = nullptr;
    CIfcInteract* m_ifcModel = nullptr;
    CTemplate* m_template = nullptr;
    CModifyArray* m_array = nullptr;
};
