/*
 * Fills points from XML value nodes and later refreshes them from a parameter table. Reading
 * stores a coordinate's number beside its expression, and updating overwrites that number from the
 * stored expression. A point read as a reference skips both steps.
 */
#include "ifc/parampointread.h"

#include "shell/parametertable.h"
#include "shell/templatefaults.h"
#include "shell/xmlnodeaccess.h"
#include "msxml/msxml6.h"

void ReadParamPoint(CParamPoint& point, const IXMLDOMNodeListPtr& list)
{
    if (!list)
        return;
    // The count alone decides the form: a list holding just an x value would be stored as
    // reference text, with x untouched.
    if (XmlNodeAccess::Length(list) == 1) {
        point.reference = XmlNodeAccess::Text(list->item(0));
        return;
    }
    double* const values[3] = {&point.x, &point.y, &point.z};
    CStringA* const expressions[3] = {&point.exprX, &point.exprY, &point.exprZ};
    for (int i = 0; i < 3; ++i) {
        const IXMLDOMNodePtr node = XmlNodeAccess::NextValueNode(list);
        if (!node)
            return;
        *values[i] = XmlNodeAccess::Number(node);
        CStringA expression;
        // Without an attribute the expression already in the point stays, so a reused point can
        // keep an old one.
        if (XmlNodeAccess::Attribute(node, 0, expression)) {
            *expressions[i] = expression;
            CTemplateFaults::NoteExpression(node, expression);
        }
    }
}

void UpdateParamPoint(const CStringA& /*name*/, CParamPoint& point, CParameterTable* table)
{
    if (!table || point.IsReference())
        return;
    if (!point.exprX.IsEmpty())
        table->EvaluateInto(point.exprX, point.x);
    if (!point.exprY.IsEmpty())
        table->EvaluateInto(point.exprY, point.y);
    if (!point.exprZ.IsEmpty())
        table->EvaluateInto(point.exprZ, point.z);
}

void ReadThreeValues(const IXMLDOMNodeListPtr& list, double& x, double& y, double& z)
{
    double* const values[3] = {&x, &y, &z};
    for (double* value : values) {
        const IXMLDOMNodePtr node = XmlNodeAccess::NextValueNode(list);
        if (!node)
            return;
        *value = XmlNodeAccess::Number(node);
    }
}
