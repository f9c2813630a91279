#include "shell/parametertable.h"

#include "shell/expressionevaluator.h"
#include "shell/numbertext.h"
#include "shell/parameter.h"
#include "shell/xmlnodeaccess.h"
#include "msxml/msxml6.h"
#include "shell/messagebox.h"
#include "shell/zorvlogwriter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr int kMaxPasses = 10;

}  // namespace

CParameterTable::CParameterTable() : m_mapGroups(10) {}

CParameterTable::~CParameterTable()
{
    POSITION pos = m_mapGroups.GetStartPosition();
    while (pos) {
        CString groupName;
        void* group = nullptr;
        m_mapGroups.GetNextAssoc(pos, groupName, group);
        auto* params = static_cast<CMapStringToPtr*>(group);
        POSITION p = params->GetStartPosition();
        while (p) {
            CString name;
            void* param = nullptr;
            params->GetNextAssoc(p, name, param);
            delete static_cast<CParameter*>(param);
        }
        delete params;
    }
    m_mapGroups.RemoveAll();
}

template <class F>
void CParameterTable::ForEachParameter(F&& f) const
{
    POSITION pos = m_mapGroups.GetStartPosition();
    while (pos) {
        CString groupName;
        void* group = nullptr;
        m_mapGroups.GetNextAssoc(pos, groupName, group);
        const auto* params = static_cast<const CMapStringToPtr*>(group);
        POSITION p = params->GetStartPosition();
        while (p) {
            CString name;
            void* param = nullptr;
            params->GetNextAssoc(p, name, param);
            if (!f(*static_cast<CParameter*>(param)))
                return;
        }
    }
}

void CParameterTable::ReadAttributes(const IXMLDOMNodePtr& node)
{
    if (!node)
        return;
    CString groupName;
    if (!XmlNodeAccess::Attribute(node, 0, groupName))
        return;  // no group name: nothing to enter it under
    void* existing = nullptr;
    if (m_mapGroups.Lookup(groupName, existing))
        return;
    auto* group = new CMapStringToPtr(10);
    m_mapGroups.SetAt(groupName, group);
    IXMLDOMNodeListPtr children = node->childNodes();
    while (IXMLDOMNodePtr child = children->nextNode()) {
        // Only elements are parameters; a comment or stray text among them is not.
        if (child->nodeType() != NODE_ELEMENT)
            continue;
        CString lower;
        CString upper;
        const bool hasLower = XmlNodeAccess::Attribute(child, 0, lower);
        const bool hasUpper = XmlNodeAccess::Attribute(child, 1, upper);
        auto* param = new CParameter;
        const CString name = XmlNodeAccess::Name(child);
        param->Set(name, XmlNodeAccess::Text(child), hasLower ? CNumberText::ToDouble(lower.Str()) : 0.0,
                   hasUpper ? CNumberText::ToDouble(upper.Str()) : 0.0);
        void* replaced = nullptr;
        if (group->Lookup(name, replaced))
            delete static_cast<CParameter*>(replaced);
        group->SetAt(name, param);
    }
}

double CParameterTable::Evaluate(const CString& expression)
{
    CString text(expression);
    if (!Substitute(text, 0))
        return std::numeric_limits<double>::quiet_NaN();
    ExpressionEvaluator evaluator;
    evaluator.ClearVariables();
    evaluator.SetVariable('P', 3.141592653589793);
    evaluator.SetVariable('E', 2.7182818284);
    return evaluator.Evaluate(text.Str());
}

bool CParameterTable::Substitute(CString& expression, int depth)
{
    // Passes run in a loop rather than by recursion; the count and the outcome are the same.
    for (;;) {
        ++depth;
        if (depth > kMaxPasses) {
            ShowMessageBox(expression.Str(), std::string(), MB_OK);
            ZorvLogWriter::GetInstance()->Write("[%s] : Recursive caculate error", expression.GetString());
            return false;
        }
        ForEachParameter([&expression](const CParameter& param) {
            if (param.m_strName.IsEmpty() || expression.Find(param.m_strName) < 0)
                return true;
            const CString value = param.GetValueText();
            CString replacement;
            if (CParameter::IsNumericText(value))
                replacement = value;
            else
                replacement.Format("(%s)", value.GetString());
            expression.Replace(param.m_strName, replacement);
            return true;
        });
        if (IsPlainExpression(expression))
            return true;
    }
}

bool CParameterTable::IsPlainExpression(const CString& text)
{
    if (text.IsEmpty())
        return false;
    std::string s = CString(text).Trim().Str();
    // Longer names go first, so that "atan", "asin", "sinh" and "log10" are removed whole
    // before "tan", "sin" and "log" could take a piece of them.
    static const std::array<const char*, 15> names = [] {
        std::array<const char*, 15> n = {"sin",  "cos",  "tan", "asin",  "acos", "atan",  "sinh", "cosh",
                                         "tanh", "ceil", "abs", "floor", "log",  "log10", "sqrt"};
        std::stable_sort(n.begin(), n.end(), [](const char* a, const char* b) { return std::strlen(a) > std::strlen(b); });
        return n;
    }();
    for (const char* name : names) {
        const std::size_t len = std::strlen(name);
        for (std::size_t at = s.find(name); at != std::string::npos; at = s.find(name, at))
            s.erase(at, len);
    }
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || std::strchr(".*/+-()^%", c) != nullptr;
    });
}

bool CParameterTable::CheckRanges()
{
    bool valid = true;
    ForEachParameter([this, &valid](CParameter& param) {
        const double value = Evaluate(param.GetValueText());
        if (param.m_dLower == 0.0 && param.m_dUpper == 0.0)
            return true;
        if (param.m_dLower <= value && value <= param.m_dUpper)
            return true;  // a NaN fails both comparisons
        ZorvLogWriter::GetInstance()->Write("[%s = %.f] this valid data range is %.f~%.f", param.m_strName.GetString(),
                                            value, param.m_dLower, param.m_dUpper);
        valid = false;
        return false;
    });
    return valid;
}

CParameter* CParameterTable::FindParameter(const CString& name) const
{
    CParameter* found = nullptr;
    ForEachParameter([&](CParameter& param) {
        if (param.m_strName != name)
            return true;
        found = &param;
        return false;
    });
    return found;
}

bool CParameterTable::SetValue(const CString& name, const CString& text)
{
    if (CParameter* param = FindParameter(name))
        param->SetEditValue(text);
    return CheckRanges();
}

void CParameterTable::CommitValues()
{
    ForEachParameter([this](CParameter& param) {
        param.m_dValue = Evaluate(param.GetValueText());
        if (!param.m_strEditValue.IsEmpty()) {
            param.m_strExpression = param.m_strEditValue;
            param.m_strEditValue.Empty();
        }
        return true;
    });
}

void CParameterTable::DiscardValues()
{
    ForEachParameter([](CParameter& param) {
        param.m_strEditValue.Empty();
        return true;
    });
}
