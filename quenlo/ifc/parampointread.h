#pragma once
// Reading and re-evaluating the point values of the part and template XML.
//
// A point element either names another point (exactly one child node: its text is the
// reference) or gives x, y and z in its next three child nodes, each optionally preceded by one
// comment; a value node's first attribute, whatever its name, is that coordinate's parameter
// expression. The children's names are not looked at.
#include "ifc/parampoint.h"
#include "mfc/cstring.h"
#include "msxml/xmldomtypes.h"

class CParameterTable;

// Fills `point` from the child nodes of a point element. A list that ends before the third
// value stops there: the coordinates not reached keep their values.
void ReadParamPoint(CParamPoint& point, const IXMLDOMNodeListPtr& list);

// Re-evaluates the coordinates that carry an expression against the table (a point that names
// another point, or a null table, is left as it is). `name` is the parameter that changed; it
// is not needed, every expression is evaluated again.
void UpdateParamPoint(const CStringA& name, CParamPoint& point, CParameterTable* table);

// Three plain values (no expressions) from the next nodes of `list`, each optionally preceded
// by one comment; a list that ends early leaves the remaining values as they are.
void ReadThreeValues(const IXMLDOMNodeListPtr& list, double& x, double& y, double& z);
