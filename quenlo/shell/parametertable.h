#pragma once
// The parameters of a template file and its part files, by group and name. It evaluates any
// dimension expression against them (parameter names replaced by their values, then the
// expression evaluator), checks the valid ranges, and carries a property-grid edit through
// validation to commit or discard.
//
// Groups and parameters are kept in maps that iterate in insertion order (the order of the
// file), so substitution, range checks and SetValue's search follow the file's order.
// The table owns its groups and parameters.
#include "mfc/cmapstringtoptr.h"
#include "mfc/cstring.h"
#include "msxml/xmldomtypes.h"

#include <string>
#include <vector>

class CParameter;
struct SubstitutedParameter;

class CParameterTable {
public:
    CParameterTable();
    CParameterTable(const CParameterTable&) = delete;
    CParameterTable& operator=(const CParameterTable&) = delete;
    virtual ~CParameterTable();

    // Reads one "ATTRIBUTE" element: its first attribute names the group; each child element
    // is a parameter (element name, element text, first and second attribute as lower and upper
    // bound, 0.0 when absent). Comments and text among the children are not parameters.
    // A group that already exists, or an element without a first attribute, leaves the table
    // as it is. A later child of the same name replaces the earlier one.
    void ReadAttributes(const IXMLDOMNodePtr& node);

    // The value of an expression; a quiet NaN when substitution does not finish.
    double Evaluate(const CString& expression);
    // Stores the value of `expression` times `factor` in `target` when it is finite; otherwise
    // `target` keeps its last value (a shape stays where it was). True when stored.
    bool EvaluateInto(const CString& expression, double& target, double factor = 1.0);
    // Replaces parameter names in `expression` by their value texts (in parentheses unless the
    // text is numeric), pass after pass until the text is plain; after the tenth pass a message
    // box shows the expression, the log gets "[<expression>] : Recursive caculate error" and
    // the result is false. Parameters that refer to each other so that no number of passes
    // could finish are found when the first pass does not finish: the same message then, with
    // the expression as it was given. A text that would grow beyond a mebibyte is refused with
    // "[<expression>] : putting its parameters in makes it longer than 1048576 characters" in
    // the box and the log. Messages show at most 200 characters of an expression (ShownExpression).
    bool Substitute(CString& expression, int depth);
    // An expression as messages show it: at most its first 200 characters, with its length
    // when it is longer.
    static std::string ShownExpression(const CString& expression);
    // Whether nothing is left to substitute: not empty, and after trimming and removing the
    // lower-case function names only digits and . * / + - ( ) ^ % remain.
    static bool IsPlainExpression(const CString& text);

    // True when every parameter evaluates to a finite value inside its range. The first one
    // that does not is logged: "[<name> = <value>] this valid data range is <lower>~<upper>",
    // or a message naming the parameter, its expression and why it has no value (see
    // CheckAtLoad). A parameter already reported by CheckAtLoad refuses nothing until it is
    // itself given a new value.
    bool CheckRanges();
    // Checks every parameter as the file gave it: a range whose lower end is above its upper
    // end, an expression that does not resolve (a parameter cycle, an unknown name, a text that
    // would grow too long), one that divides by zero, has no finite value or nests its
    // parentheses too deep, and a value outside its range. Each fault is
    // logged once and returned (one message per parameter, naming it and its expression); the
    // parameters at fault are marked. Once a cycle was reported here, Evaluate shows no box of
    // its own for an expression that does not resolve.
    std::vector<std::string> CheckAtLoad();
    // Why the expression of a template element gives no value to use: it does not resolve,
    // divides by zero, has no finite value or nests its parentheses too deep, or (for a count)
    // is below zero. Empty when it
    // gives a value, and when the fault lies in a parameter it uses (that parameter is reported
    // by CheckAtLoad). No box is shown.
    std::string ExpressionFault(const CString& expression, bool count = false);
    // Stores `text` as the pending value of the first parameter of that name, then checks
    // the whole table.
    bool SetValue(const CString& name, const CString& text);
    void CommitValues();
    void DiscardValues();

    // The first parameter of that name in any group; null when there is none.
    CParameter* FindParameter(const CString& name) const;
    // Group name -> CMapStringToPtr* (parameter name -> CParameter*).
    const CMapStringToPtr& GetGroups() const { return m_mapGroups; }
    int GetGroupCount() const { return static_cast<int>(m_mapGroups.GetCount()); }

private:
    enum class Fault { kNone, kUnresolved, kDivisionByZero, kNotFinite, kTooDeep };
    // Evaluates without a message box; `fault` says why there is no finite value.
    double EvaluateQuietly(const CString& expression, Fault& fault);
    // The message for a parameter without a finite value; empty for Fault::kNone.
    std::string FaultMessage(const CParameter& param, const CString& text, Fault fault);
    // Why `text` (the value text of `param`, or null for another expression) does not resolve:
    // the parameters that refer to each other, a name that is no parameter, a number written with
    // an exponent, a blank or a character that expressions do not take.
    std::string UnresolvedReason(const CParameter* param, const CString& text);
    // The parameters whose names occur in `text`, in the table's order.
    std::vector<const CParameter*> ReferencesOf(const CString& text) const;

    template <class F>
    void ForEachParameter(F&& f) const;
    // Ends a substitution that failed: the box and the log line (unless quiet); false.
    bool SubstitutionFailed(const CString& expression, bool tooLong);
    // Every parameter's name and the text substitution puts in its place, in the table's order.
    std::vector<SubstitutedParameter> SubstitutedParameters() const;
    static std::string TooLongReason();
    static std::string TooDeepReason();

    bool m_quiet = false;
    bool m_grewTooLong = false;  // the last substitution failed for the length it would reach

    CMapStringToPtr m_mapGroups;
};
