/*
 * Collects the formulas of template values while reading and turns them into numbers when
 * parameters change. An empty expression marks a value without a formula, which both Evaluate
 * overloads leave alone.
 */
#include "parametric/expressionupdate.h"

#include "shell/parametertable.h"
#include "shell/xmlnodeaccess.h"
#include "shell/templatefaults.h"

#include <cmath>
#include <limits>

namespace {

int TruncatedCount(double value)
{
    // Converting NaN or an out-of-range double to int is undefined in C++, so these cases are
    // settled before the cast. In range, 3.9 gives 3 and -3.9 gives -3.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

namespace ExpressionUpdate {

void ReadExpression(const IXMLDOMNodePtr& node, CStringA& expression, bool count)
{
    CStringA value;
    if (XmlNodeAccess::Attribute(node, 0, value)) {
        expression = value;
        CTemplateFaults::NoteExpression(node, value, count);
    }
}

void Evaluate(CParameterTable* table, const CStringA& expression, double& value)
{
    if (table && !expression.IsEmpty())
        table->EvaluateInto(expression, value);
}

void Evaluate(CParameterTable* table, const CStringA& expression, int& count)
{
    // The table delivers doubles, so the result passes through a local and reaches the count only
    // on success.
    double value = 0.0;
    if (table && !expression.IsEmpty() && table->EvaluateInto(expression, value))
        count = TruncatedCount(value);
}

}  // namespace ExpressionUpdate
