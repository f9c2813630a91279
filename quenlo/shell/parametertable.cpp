/*
 * Keeps template parameters in named groups, puts their texts into expressions and calculates the
 * results. ReadAttributes fills the map of groups; Substitute replaces names pass by pass until
 * the text is plain, and ExpressionEvaluator then works it out. Evaluate lets a failed
 * substitution show a box and log, while EvaluateQuietly hands back a Fault that the checks turn
 * into words. An edit is stored as pending by SetValue, which runs CheckRanges, and is then
 * settled by CommitValues or DiscardValues. m_quiet and m_grewTooLong carry state between these
 * calls.
 */
#include "shell/parametertable.h"

#include "shell/expressionevaluator.h"
#include "shell/numbertext.h"
#include "shell/parameter.h"
#include "shell/parametercycle.h"
#include "shell/xmlnodeaccess.h"
#include "msxml/msxml6.h"
#include "shell/messagebox.h"
#include "shell/zorvlogwriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <string>

namespace {

// Counted from depth 0, passes 1 to 10 run; a text still not plain after the tenth is refused.
constexpr int kMaxPasses = 10;
// Substitution makes no text longer than this (a mebibyte; what templates write stays far below).
constexpr std::size_t kMaxSubstitutedLength = std::size_t{1} << 20;
// Messages show at most this much of an expression.
constexpr std::size_t kShownExpressionLength = 200;

}  // namespace

CParameterTable::CParameterTable() : m_mapGroups(10) {}

// The maps hold untyped pointers and free nothing they point to, so the table deletes the
// parameters of a group first and then the group itself.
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

// Visits the parameters group by group, in the maps' own order, which is therefore also the order
// of substitution. A callback that returns false ends the whole walk, not just the current group.
// The callback gets a parameter it may change even though this method is const, because the maps
// store plain pointers.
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

namespace {

// The value text of a parameter element. An XML entity reference in it is never read (the
// entity might name another file or an address): it stays as written ("&ext;"), so that the
// value is refused with that reason, where leaving it out gave another value ("&ext;+1" was 1).
CString ParameterValueText(const IXMLDOMNodePtr& element)
{
    bool entity = false;
    IXMLDOMNodeListPtr children = element->childNodes();
    while (IXMLDOMNodePtr child = children->nextNode())
        entity = entity || child->nodeType() == NODE_ENTITY_REFERENCE;
    if (!entity)
        return XmlNodeAccess::Text(element);
    std::string written;
    // The first walk has moved the list's cursor to its end, so the children are asked for again.
    children = element->childNodes();
    while (IXMLDOMNodePtr child = children->nextNode()) {
        if (child->nodeType() == NODE_ENTITY_REFERENCE)
            written += "&" + child->nodeName() + ";";
        else
            written += child->text();
    }
    return CString(written.c_str());
}

} // namespace

void CParameterTable::ReadAttributes(const IXMLDOMNodePtr& node)
{
    if (!node)
        return;
    CString groupName;
    if (!XmlNodeAccess::Attribute(node, 0, groupName))
        return;  // no group name: nothing to enter it under
    // The first group of a given name wins: a later one with the same name is skipped with its
    // parameters.
    void* existing = nullptr;
    if (m_mapGroups.Lookup(groupName, existing))
        return;
    auto* group = new CMapStringToPtr(10);
    // The group is entered before it is filled, so the destructor can free it and the parameters
    // entered so far if reading stops with an exception.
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
        // A missing attribute counts as 0.0. With both missing the range is 0~0, which means no
        // range; with a lower end of 5 alone it is 5~0, which no value meets. m_bUpperGiven keeps
        // a missing upper end apart from one written as 0.
        param->Set(name, ParameterValueText(child), hasLower ? CNumberText::ToDouble(lower.Str()) : 0.0,
                   hasUpper ? CNumberText::ToDouble(upper.Str()) : 0.0);
        param->m_bUpperGiven = hasUpper;
        // Within a group the last element of a name wins, and the one it replaces must be deleted
        // here because the map would just drop the pointer.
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

// The finite test comes after the factor is applied, so a product that overflows is refused too.
// On failure the target keeps its earlier value.
bool CParameterTable::EvaluateInto(const CString& expression, double& target, double factor)
{
    const double value = Evaluate(expression) * factor;
    if (!std::isfinite(value))
        return false;
    target = value;
    return true;
}

// Rewrites the expression in place. With W = L*2 and L = 12, "W+1" becomes "(L*2)+1" and then
// "(12*2)+1", in one pass if W is visited before L and in two otherwise. After a cycle or too much
// growth the text is put back as written; when the passes run out it holds what the last one left.
bool CParameterTable::Substitute(CString& expression, int depth)
{
    m_grewTooLong = false;
    const CString written(expression);
    bool cycleChecked = false;
    // Passes run in a loop rather than by recursion; the count and the outcome are the same.
    for (;;) {
        ++depth;
        if (depth > kMaxPasses)
            return SubstitutionFailed(expression, false);
        // A text that one pass does not finish is looked at as written: parameters that refer
        // to each other would make every further pass put their names back (and may multiply
        // its length each time), so it is refused now.
        if (depth > 1 && !cycleChecked) {
            cycleChecked = true;
            if (SubstitutionNeverEnds(SubstitutedParameters(), written.Str())) {
                expression = written;
                return SubstitutionFailed(expression, false);
            }
        }
        bool tooLong = false;
        ForEachParameter([&expression, &tooLong](const CParameter& param) {
            // Beyond this test the name is not empty and occurs at least once, so the counting
            // loop below moves forward and the division by the count has no zero divisor.
            if (param.m_strName.IsEmpty() || expression.Find(param.m_strName) < 0)
                return true;
            const CString value = param.GetValueText();
            CString replacement;
            // Parentheses keep a value that holds names together: with W = L+1, "W*2" becomes
            // "(L+1)*2" and not "L+1*2".
            if (CParameter::IsNumericText(value))
                replacement = value;
            else
                replacement.Format("(%s)", value.GetString());
            // The length the text would have, worked out before it is made.
            const std::string text = expression.Str();
            const std::string name = param.m_strName.Str();
            // Counts occurrences that do not overlap, going on after the whole name, as the
            // replacement does: "AA" counts once in "AAA".
            std::size_t count = 0;
            for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + name.size()))
                ++count;
            const std::size_t added = static_cast<std::size_t>(replacement.GetLength());
            // Compares the growth per occurrence with the room left per occurrence; dividing
            // avoids a product that could overflow. With a text of 1000000 bytes and 10000
            // occurrences the room is 48576 / 10000 = 4, so a replacement 4 bytes longer than the
            // name fits and one 5 bytes longer is refused. A replacement no longer than the name
            // needs no test.
            if (added > name.size() && (text.size() >= kMaxSubstitutedLength ||
                                        (added - name.size()) > (kMaxSubstitutedLength - text.size()) / count)) {
                tooLong = true;
                return false;
            }
            expression.Replace(param.m_strName, replacement);
            return true;
        });
        if (tooLong) {
            // A cycle can reach the limit within the first pass, before the check above has run.
            // It is then reported as a cycle, since the length is a mere result of it.
            const bool cycle = SubstitutionNeverEnds(SubstitutedParameters(), written.Str());
            expression = written;
            return SubstitutionFailed(expression, !cycle);
        }
        // Tested after a pass, so a text that was plain from the start goes through one pass
        // unchanged. An empty text is not plain and fails once the passes run out.
        if (IsPlainExpression(expression))
            return true;
    }
}

// Returns false in each case, so that Substitute can return its result directly. The reason is
// stored before the quiet test because UnresolvedReason reads it after a quiet run.
bool CParameterTable::SubstitutionFailed(const CString& expression, bool tooLong)
{
    m_grewTooLong = tooLong;
    if (m_quiet)
        return false;
    if (tooLong) {
        const std::string text = "[" + ShownExpression(expression) + "] : " + TooLongReason();
        ShowMessageBox(text, std::string(), MB_OK);
        ZorvLogWriter::GetInstance()->Write("%s", text.c_str());
    } else {
        ShowMessageBox(ShownExpression(expression), std::string(), MB_OK);
        ZorvLogWriter::GetInstance()->Write("[%s] : Recursive caculate error", ShownExpression(expression).c_str());
    }
    return false;
}

// Builds the value texts by the same rule as Substitute. The two must stay in step, or the cycle
// search would look at texts that substitution does not put in.
std::vector<SubstitutedParameter> CParameterTable::SubstitutedParameters() const
{
    std::vector<SubstitutedParameter> parameters;
    ForEachParameter([&parameters](const CParameter& param) {
        const CString value = param.GetValueText();
        SubstitutedParameter p;
        p.name = param.m_strName.Str();
        if (CParameter::IsNumericText(value))
            p.value = value.Str();
        else
            p.value = "(" + std::string(value.Str()) + ")";
        parameters.push_back(std::move(p));
        return true;
    });
    return parameters;
}

std::string CParameterTable::TooDeepReason()
{
    return "nests its parentheses deeper than " + std::to_string(ExpressionEvaluator::kMaxNesting) +
           ", which expressions do not take";
}

std::string CParameterTable::TooLongReason()
{
    return "putting its parameters in makes it longer than " + std::to_string(kMaxSubstitutedLength) +
           " characters";
}

std::string CParameterTable::ShownExpression(const CString& expression)
{
    const std::string text = expression.Str();
    if (text.size() <= kShownExpressionLength)
        return text;
    // Cut between characters, not inside one.
    std::size_t cut = kShownExpressionLength;
    // Bytes of the form 10xxxxxx continue a UTF-8 character. If a three-byte character starts at
    // byte 199, byte 200 continues it, so the cut moves back to 199 and the whole character is
    // left out.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut) + "… (" + std::to_string(text.size()) + " characters)";
}

bool CParameterTable::IsPlainExpression(const CString& text)
{
    if (text.IsEmpty())
        return false;
    // Blanks at the ends are forgiven, while one inside the text fails the character test at the
    // end.
    std::string s = CString(text).Trim().Str();
    // Longer names go first, so that "atan", "asin", "sinh" and "log10" are removed whole
    // before "tan", "sin" and "log" could take a piece of them.
    static const std::array<const char*, 15> names = [] {
        std::array<const char*, 15> n = {"sin",  "cos",  "tan", "asin",  "acos", "atan",  "sinh", "cosh",
                                         "tanh", "ceil", "abs", "floor", "log",  "log10", "sqrt"};
        std::stable_sort(n.begin(), n.end(), [](const char* a, const char* b) { return std::strlen(a) > std::strlen(b); });
        return n;
    }();
    // Each name is removed left to right in one pass (the search goes on after a removal, so
    // what the removal joins before it is not looked at again).
    for (const char* name : names) {
        // "sin(30)+atan(1)" is left as "(30)+(1)" and passes. "ssinin" loses its middle and
        // becomes "sin", which is not searched again for that name, so its letters make the text
        // fail.
        const std::size_t len = std::strlen(name);
        std::string kept;
        std::size_t from = 0;
        for (std::size_t at = s.find(name); at != std::string::npos; at = s.find(name, from)) {
            kept.append(s, from, at - from);
            from = at + len;
        }
        if (from == 0)
            continue;
        kept.append(s, from, std::string::npos);
        s = std::move(kept);
    }
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || std::strchr(".*/+-()^%", c) != nullptr;
    });
}

// Evaluates without boxes or log entries and tells the outcome through the fault. The value is
// meant for use when the fault is kNone.
double CParameterTable::EvaluateQuietly(const CString& expression, Fault& fault)
{
    // The earlier setting is put back instead of false, because CheckAtLoad may have switched the
    // table to quiet for good.
    const bool wasQuiet = m_quiet;
    m_quiet = true;
    CString text(expression);
    const bool resolved = Substitute(text, 0);
    m_quiet = wasQuiet;
    // Set before the early return, so a failed substitution leaves with the right fault.
    fault = Fault::kUnresolved;
    if (!resolved)
        return std::numeric_limits<double>::quiet_NaN();
    ExpressionEvaluator evaluator;
    evaluator.ClearVariables();
    evaluator.SetVariable('P', 3.141592653589793);
    evaluator.SetVariable('E', 2.7182818284);
    const double value = evaluator.Evaluate(text.Str());
    // The specific causes are asked for first: nesting too deep gives NaN, and so does a division
    // by zero, so testing for a finite value first would hide them both behind kNotFinite.
    if (evaluator.TooDeep())
        fault = Fault::kTooDeep;
    else if (evaluator.DividedByZero())
        fault = Fault::kDivisionByZero;
    else if (!std::isfinite(value))
        fault = Fault::kNotFinite;
    else
        fault = Fault::kNone;
    return value;
}

std::string CParameterTable::FaultMessage(const CParameter& param, const CString& text, Fault fault)
{
    std::string why;
    switch (fault) {
    case Fault::kNone: return std::string();
    case Fault::kUnresolved: why = "cannot be calculated: " + UnresolvedReason(&param, text); break;
    case Fault::kDivisionByZero: why = "divides by zero"; break;
    case Fault::kNotFinite: why = "has no finite value"; break;
    case Fault::kTooDeep: why = TooDeepReason(); break;
    }
    return "[" + std::string(param.m_strName.Str()) + " = " + ShownExpression(text) + "] " + why;
}

// The pointers lead into the table and hold no ownership; they are good until the parameter is
// deleted. The result follows the order of the walk, not the order in the text.
std::vector<const CParameter*> CParameterTable::ReferencesOf(const CString& text) const
{
    std::vector<const CParameter*> found;
    ForEachParameter([&](const CParameter& param) {
        if (!param.m_strName.IsEmpty() && text.Find(param.m_strName) >= 0)
            found.push_back(&param);
        return true;
    });
    return found;
}

// Finds the cause by testing one after another and returns the first that fits, so the order
// decides the wording. With a parameter the cycle search starts at that parameter; with null it
// starts at the names found in the text.
std::string CParameterTable::UnresolvedReason(const CParameter* param, const CString& text)
{
    // Parameters that refer to each other, reached from the expression: the first cycle found
    // (names are found in value texts as substitution finds them, as plain substrings).
    std::vector<const CParameter*> path;
    // The path holds the parameters still being followed, and meeting one of them again is a
    // cycle. Those in this list were followed to their end without one, so a parameter shared by
    // several others is not followed again.
    std::vector<const CParameter*> done;
    std::vector<const CParameter*> cycle;
    const auto onPath = [&](const CParameter* p) { return std::find(path.begin(), path.end(), p); };
    std::function<bool(const CParameter*)> visit = [&](const CParameter* p) {
        if (const auto at = onPath(p); at != path.end()) {
            // With A = B+1 and B = A*2, starting at A, the path is A, B when A turns up again. The
            // cycle is copied from A's place and A is added at the end, which gives "A → B → A".
            // Anything on the path before that place merely leads to the cycle and is left out.
            cycle.assign(at, path.end());
            cycle.push_back(p);
            return true;
        }
        if (std::find(done.begin(), done.end(), p) != done.end())
            return false;
        path.push_back(p);
        for (const CParameter* next : ReferencesOf(p->GetValueText()))
            if (visit(next))
                return true;
        path.pop_back();
        done.push_back(p);
        return false;
    };
    bool found = false;
    if (param)
        found = visit(param);
    else
        for (const CParameter* p : ReferencesOf(text))
            if ((found = visit(p)))
                break;
    if (found) {
        std::string chain;
        for (const CParameter* p : cycle)
            chain += (chain.empty() ? "" : " → ") + std::string(p->m_strName.Str());
        // A parameter that leads into a cycle without being part of it gets the other wording: for
        // W = A in the example above, the message names A and B as referring to each other.
        if (param && std::find(cycle.begin(), cycle.end(), param) != cycle.end())
            return "it refers to itself (" + chain + ")";
        return "the parameters " + chain + " refer to each other";
    }

    // Otherwise something is left that substitution cannot replace.
    if (CString(text).Trim().IsEmpty())
        return "it is empty";
    // An XML entity reference kept as written (see ReadAttributes): never read, so that a
    // template cannot make the program open another file or address.
    const std::string written = text.Str();
    if (const std::size_t amp = written.find('&'); amp != std::string::npos) {
        const std::size_t semicolon = written.find(';', amp);
        if (semicolon != std::string::npos)
            return "it holds the XML entity reference " + written.substr(amp, semicolon + 1 - amp) +
                   ", which is not read";
    }
    // Substitution is run again to see what it leaves, quietly because the caller is already
    // making the message. Substitute clears m_grewTooLong at its start, so the flag read below
    // belongs to this run.
    CString substituted(text);
    const bool wasQuiet = m_quiet;
    m_quiet = true;
    Substitute(substituted, 0);
    m_quiet = wasQuiet;
    if (m_grewTooLong)
        return TooLongReason();
    std::string rest = CString(substituted).Trim().Str();
    // A number written with an exponent ("1e999"): digits (with a point), 'e' or 'E', a sign
    // perhaps, digits.
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // Starts at the first digit of a run; the digits after it belong to a number already
        // looked at.
        if (!digit(rest[i]) || (i > 0 && digit(rest[i - 1])))
            continue;
        // Takes in a leading point, so that ".5e3" is quoted whole.
        std::size_t start = i > 0 && rest[i - 1] == '.' ? i - 1 : i;
        std::size_t j = i;
        while (j < rest.size() && (digit(rest[j]) || rest[j] == '.'))
            ++j;
        // For "1e999" j stops at the 'e', k runs from 2 to 5 and the whole text is quoted. A
        // letter with no digits after it, as in "2e", is left to the later tests.
        if (j < rest.size() && (rest[j] == 'e' || rest[j] == 'E')) {
            std::size_t k = j + 1;
            if (k < rest.size() && (rest[k] == '+' || rest[k] == '-'))
                ++k;
            const std::size_t digits = k;
            while (k < rest.size() && digit(rest[k]))
                ++k;
            if (k > digits)
                return rest.substr(start, k - start) +
                       " is a number written with an exponent, which expressions do not take";
        }
        // The loop's own step then passes the character at j, which is not a digit, so no number
        // is skipped.
        i = j;
    }
    static const char* const functions[] = {"sin",  "cos",  "tan", "asin",  "acos", "atan",  "sinh", "cosh",
                                            "tanh", "ceil", "abs", "floor", "log",  "log10", "sqrt"};
    // Names are letters, digits and '_' after a first character that is no digit; letters
    // beyond ASCII (a Korean name) are taken whole, byte for byte.
    const auto inName = [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        return u >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    };
    for (std::size_t i = 0; i < rest.size();) {
        if (!inName(rest[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < rest.size() && inName(rest[end]))
            ++end;
        const std::string word = rest.substr(i, end - i);
        // A word that starts with a digit is passed over here. Function names must match the whole
        // word: "sin" is accepted, while "sinx" is reported as no parameter.
        const bool number = word[0] >= '0' && word[0] <= '9';
        if (!number && std::find(std::begin(functions), std::end(functions), word) == std::end(functions))
            return word + " is no parameter";
        i = end;
    }
    // The ends were trimmed, so a blank found here stands inside the text, as in "2 3".
    if (rest.find_first_of(" \t\r\n") != std::string::npos)
        return "it holds a blank, which expressions do not take";
    for (const char c : rest)
        if (!((c >= '0' && c <= '9') || std::strchr(".*/+-()^%", c) != nullptr ||
              (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'))
            return std::string("the character \"") + c + "\" is not taken in expressions";
    return "it refers to itself or to a name that is no parameter";
}

// Stops at the first parameter that fails and writes the reason to the log alone, with no box.
// Pending edits are checked in place of the expressions they would replace, and so are their
// effects on parameters that refer to them.
bool CParameterTable::CheckRanges()
{
    bool valid = true;
    ForEachParameter([this, &valid](CParameter& param) {
        // A fault the file brought was reported when it was read; it refuses only its own edits.
        if (param.m_nFaultAtLoad && param.m_strEditValue.IsEmpty())
            return true;
        Fault fault = Fault::kNone;
        const CString text = param.GetValueText();
        const double value = EvaluateQuietly(text, fault);
        if (fault != Fault::kNone) {
            ZorvLogWriter::GetInstance()->Write("%s", FaultMessage(param, text, fault).c_str());
            valid = false;
            return false;
        }
        if (param.m_dLower == 0.0 && param.m_dUpper == 0.0)
            return true;
        // Both ends belong to the range.
        if (param.m_dLower <= value && value <= param.m_dUpper)
            return true;
        ZorvLogWriter::GetInstance()->Write("[%s = %.f] this valid data range is %.f~%.f", param.m_strName.GetString(),
                                            value, param.m_dLower, param.m_dUpper);
        valid = false;
        return false;
    });
    return valid;
}

// Goes through the whole table where CheckRanges stops at the first failure, and gathers at most
// one message for each parameter.
std::vector<std::string> CParameterTable::CheckAtLoad()
{
    std::vector<std::string> messages;
    ForEachParameter([this, &messages](CParameter& param) {
        const CString text = param.GetValueText();
        std::string message;
        Fault fault = Fault::kNone;
        const double value = EvaluateQuietly(text, fault);
        const bool hasRange = !(param.m_dLower == 0.0 && param.m_dUpper == 0.0);
        // A value is compared with its range just when it could be calculated; otherwise the fault
        // is what gets reported.
        const bool outside = fault == Fault::kNone && hasRange && !(param.m_dLower <= value && value <= param.m_dUpper);
        // The name and the value: "[W = 12]" for a plain number, "[W = L*2 = 24]" for an expression.
        CString named;
        if (CNumberText::IsNumber(CString(text).Trim().Str()))
            named.Format("[%s = %s]", param.m_strName.GetString(), ShownExpression(CString(text).Trim()).c_str());
        else
            named.Format("[%s = %s = %g]", param.m_strName.GetString(), ShownExpression(text).c_str(), value);
        CString m;
        // Problems of the range itself come before faults of the value. With a lower end of 5 and
        // no upper end, 5 > 0 and no value fits. With -5 alone the range is -5~0, so a value of 3
        // is reported and -2 is not.
        if (!param.m_bUpperGiven && param.m_dLower != 0.0 && (param.m_dLower > param.m_dUpper || outside)) {
            // Only the first attribute was given: the upper end counts as 0.
            if (param.m_dLower > param.m_dUpper)
                m.Format("[%s] the valid data range has no upper end: only its lower end %g is given, so no value is "
                         "valid", param.m_strName.GetString(), param.m_dLower);
            else
                m.Format("%s the valid data range has no upper end: only its lower end %g is given, so it is %g~0",
                         named.GetString(), param.m_dLower, param.m_dLower);
        } else if (param.m_dLower > param.m_dUpper) {
            m.Format("[%s] the valid data range %g~%g is empty: its lower end is above its upper end",
                     param.m_strName.GetString(), param.m_dLower, param.m_dUpper);
        } else if (fault != Fault::kNone) {
            m = FaultMessage(param, text, fault).c_str();
        } else if (outside) {
            m.Format("%s this valid data range is %g~%g", named.GetString(), param.m_dLower, param.m_dUpper);
        }
        message = m.Str();
        // A parameter already marked is not reported again, so a second call brings up just those
        // not marked before.
        if (message.empty() || param.m_nFaultAtLoad)
            return true;
        param.m_nFaultAtLoad = 1;
        if (fault == Fault::kUnresolved)
            m_quiet = true;  // reported here: later evaluations need no box of their own
        ZorvLogWriter::GetInstance()->Write("%s", message.c_str());
        messages.push_back(std::move(message));
        return true;
    });
    return messages;
}

// Returns the reason without naming the expression, or an empty text when there is nothing to
// report. With `count` set a value below zero is refused as well: 0 passes, and -3 gives "is below
// zero (-3)".
std::string CParameterTable::ExpressionFault(const CString& expression, bool count)
{
    Fault fault = Fault::kNone;
    const double value = EvaluateQuietly(expression, fault);
    if (fault == Fault::kNone) {
        if (!count || value >= 0.0)
            return std::string();
        CString text;
        text.Format("is below zero (%g)", value);
        return text.Str();
    }
    // If a parameter the expression uses has a fault of its own, the result is empty, because that
    // parameter is the cause. Looking at direct references is enough: evaluating them takes in
    // whatever they refer to in turn.
    for (const CParameter* param : ReferencesOf(expression)) {
        Fault own = Fault::kNone;
        EvaluateQuietly(param->GetValueText(), own);
        if (own != Fault::kNone)
            return std::string();
    }
    switch (fault) {
    case Fault::kUnresolved: return "cannot be calculated: " + UnresolvedReason(nullptr, expression);
    case Fault::kDivisionByZero: return "divides by zero";
    case Fault::kTooDeep: return TooDeepReason();
    default: return "has no finite value";
    }
}

// Returns the first parameter of that name in the order of the walk, whatever its group, or null.
// Substitution meets the same one first.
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

// An unknown name stores nothing, but the check still runs on the table as it stands. An empty
// text withdraws the pending edit. When the result is false the edit stays pending until it is
// replaced, discarded or committed.
bool CParameterTable::SetValue(const CString& name, const CString& text)
{
    if (CParameter* param = FindParameter(name))
        param->SetEditValue(text);
    return CheckRanges();
}

void CParameterTable::CommitValues()
{
    ForEachParameter([this](CParameter& param) {
        // Pending texts are read before expressions, so it makes no difference whether a parameter
        // this one refers to was already committed during the walk.
        const double value = Evaluate(param.GetValueText());
        // A parameter without a finite value keeps its last one.
        if (std::isfinite(value))
            param.m_dValue = value;
        if (!param.m_strEditValue.IsEmpty()) {
            param.m_nFaultAtLoad = 0;  // given a value that passed the checks
            param.m_strExpression = param.m_strEditValue;
            param.m_strEditValue.Empty();
        }
        return true;
    });
}

// Drops the pending edits; the expressions and the values of the last commit stay as they are.
void CParameterTable::DiscardValues()
{
    ForEachParameter([](CParameter& param) {
        param.m_strEditValue.Empty();
        return true;
    });
}
