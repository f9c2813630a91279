/*
 * Reads a rotation, brings its targets up to date with the parameters, builds and turns them, and
 * shows them. The four target pointers are tested one by one, so a null target is skipped. Update
 * refreshes angles and targets, but the turn itself is made in Apply, so changed angles need a new
 * Apply before Display shows them.
 */
#include "parametric/rotate.h"

#include "parametric/bujea.h"
#include "parametric/expressionupdate.h"
#include "ifc/ifcinteract.h"
#include "parametric/modifyarray.h"
#include "shell/parametertable.h"
#include "ifc/parampointread.h"
#include "parametric/template.h"
#include "shell/xmlnodeaccess.h"
#include "msxml/msxml6.h"
#include "zorvge/gemath/zorvgevector3d.h"

using ExpressionUpdate::ReadExpression;

void CRotate::Read(const IXMLDOMNodeListPtr& list)
{
    // Which angle a following "angle" sets: 0 none, 1 X, 2 Y, 3 Z.
    int axis = 0;
    const long n = XmlNodeAccess::Length(list);
    for (long i = 0; i < n; ++i) {
        const IXMLDOMNodePtr node = list->item(i);
        // Text and comment nodes between the elements are passed over.
        if (!XmlNodeAccess::IsElement(node))
            continue;
        if (XmlNodeAccess::NameIs(node, "result_object_name")) {
            m_name = XmlNodeAccess::Text(node);
        } else if (XmlNodeAccess::NameIs(node, "selected_object")) {
            m_selectedName = XmlNodeAccess::Text(node);
        } else if (XmlNodeAccess::NameIs(node, "axis_direction")) {
            double x = 0.0, y = 0.0, z = 0.0;
            ReadThreeValues(XmlNodeAccess::Children(node), x, y, z);
            // The test allows a tolerance of 0.001 for rounded values in the XML. A direction such
            // as (0, 0, -1) matches none of the three and leaves the axis chosen before.
            const CZorvGeVector3d v(x, y, z);
            if (v.isEqualTo(CZorvGeVector3d(1.0, 0.0, 0.0), 0.001))
                axis = 1;
            else if (v.isEqualTo(CZorvGeVector3d(0.0, 1.0, 0.0), 0.001))
                axis = 2;
            else if (v.isEqualTo(CZorvGeVector3d(0.0, 0.0, 1.0), 0.001))
                axis = 3;
        } else if (XmlNodeAccess::NameIs(node, "angle")) {
            // The angle goes to the axis chosen by an earlier sibling: (0, 1, 0) followed by 30
            // sets the Y angle to 30. With no axis chosen yet the number is dropped. No expression
            // is read here, unlike for "X", "Y" and "Z".
            const double angle = XmlNodeAccess::Number(node);
            if (axis == 1)
                m_angleX = angle;
            else if (axis == 2)
                m_angleY = angle;
            else if (axis == 3)
                m_angleZ = angle;
        } else if (XmlNodeAccess::NameIs(node, "X")) {
            // This sets the same field as an "angle" after an X direction, so whichever element
            // comes later in the document wins.
            m_angleX = XmlNodeAccess::Number(node);
            ReadExpression(node, m_exprX);
        } else if (XmlNodeAccess::NameIs(node, "Y")) {
            m_angleY = XmlNodeAccess::Number(node);
            ReadExpression(node, m_exprY);
        } else if (XmlNodeAccess::NameIs(node, "Z")) {
            m_angleZ = XmlNodeAccess::Number(node);
            ReadExpression(node, m_exprZ);
        }
    }
}

void CRotate::Apply(Handle(AIS_InteractiveContext) context)
{
    // Building has to come before turning, because the turn is applied to the shape the build has
    // just made. The same order holds for each target below.
    if (m_member) {
        m_member->Build(context);
        RotateShapeXYZ(m_member, m_centre, m_angleX, m_angleY, m_angleZ);
    }
    if (m_ifcModel) {
        m_ifcModel->Build(context);
        RotateObjectXYZ(m_ifcModel, m_centre, m_angleX, m_angleY, m_angleZ);
    }
    if (m_template) {
        m_template->Build(context);
        m_template->Rotate(m_centre, m_angleX, m_angleY, m_angleZ);
    }
    if (m_array) {
        m_array->Build(context);
        // The copies turn about the insertion point of the member they were made from; an
        // array without a member turns about the rotation's centre.
        const CBuJea* source = m_array->SourceMember();
        // The point is copied, so the pivot stays fixed while the copies are turned. The other
        // targets are given the rotation's own centre.
        const CParamPoint pivot = source ? source->GetInsertPoint() : m_centre;
        m_array->Rotate(pivot, m_angleX, m_angleY, m_angleZ);
    }
}

void CRotate::Display(Handle(AIS_InteractiveContext) context)
{
    if (m_member)
        m_member->Display(context);
    // The context is tested here for the IFC model alone; the other targets are handed a null
    // context as it is.
    if (m_ifcModel && !context.IsNull())
        m_ifcModel->Display(context, false);
    if (m_template)
        m_template->Display(context);
    if (m_array)
        m_array->Display(context);
}

void CRotate::Update(CStringA name, CParameterTable* table)
{
    // The rotation's own angles are evaluated first, then the targets get the same name and table
    // for their own expressions.
    ExpressionUpdate::Evaluate(table, m_exprX, m_angleX);
    ExpressionUpdate::Evaluate(table, m_exprY, m_angleY);
    ExpressionUpdate::Evaluate(table, m_exprZ, m_angleZ);
    ExpressionUpdate::PassOn(name, table, m_member, m_ifcModel, m_template, m_array);
}
