#pragma once
// The steps a rotation and an array share when the parameters change: each value that carries
// an expression is evaluated afresh, then the update is passed on to the objects they hold.
#include "mfc/cstring.h"
#include "msxml/xmldomtypes.h"

class CParameterTable;

namespace ExpressionUpdate {

// The expression of a value element: its first attribute; `expression` stays as it was without one.
// It is checked once the template is read (CTemplateFaults); a count must not be below zero.
void ReadExpression(const IXMLDOMNodePtr& node, CStringA& expression, bool count = false);

// `value` from a non-empty `expression`; a value that does not evaluate stays as it was, and
// nothing happens without a table.
void Evaluate(CParameterTable* table, const CStringA& expression, double& value);

// A count from a non-empty `expression`, truncated toward zero (not a number gives 0, values
// beyond the range of int stop at its ends); a count that does not evaluate stays as it was.
void Evaluate(CParameterTable* table, const CStringA& expression, int& count);

// Passes the update on to each target that is set, in the order given.
template <class... Targets>
void PassOn(const CStringA& name, CParameterTable* table, Targets*... targets)
{
    ((targets ? targets->Update(name, table) : void()), ...);
}

}  // namespace ExpressionUpdate
