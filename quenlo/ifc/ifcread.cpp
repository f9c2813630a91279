/*
 * Wraps the C-style attribute and aggregate calls in typed readers and turns unusable values into
 * short texts for messages. The basic readers start from a zero, null or NaN default that remains
 * when the call delivers nothing, and the Try forms report that case instead. The fault functions
 * build on them: they follow a reference, test its entity, and only when that fails ask what the
 * file holds, so a good reference costs few calls.
 */
#include "ifc/ifcread.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

namespace IfcRead {

SdaiInstance Instance(SdaiInstance instance, const char* attribute)
{
    SdaiInstance value = 0;
    sdaiGetAttrBN(instance, attribute, sdaiINSTANCE, &value);
    return value;
}

SdaiAggr Aggregate(SdaiInstance instance, const char* attribute)
{
    SdaiAggr value = 0;
    sdaiGetAttrBN(instance, attribute, sdaiAGGR, &value);
    return value;
}

double Real(SdaiInstance instance, const char* attribute)
{
    double value = 0.0;
    TryReal(instance, attribute, value);
    return value;
}

// Reads into a local first, so the caller's value changes only on success; Real relies on that to
// keep its 0.0.
bool TryReal(SdaiInstance instance, const char* attribute, double& value)
{
    double v = 0.0;
    if (sdaiGetAttrBN(instance, attribute, sdaiREAL, &v) == nullptr)
        return false;
    value = v;
    return true;
}

// Tells a missing value from a bad one, which Real cannot: for an attribute holding a text this
// gives true and NaN, while Real gives 0.0.
bool GivenReal(SdaiInstance instance, const char* attribute, double& value)
{
    if (TryReal(instance, attribute, value))
        return true;
    switch (engiGetAttrValueKind(instance, attribute)) {
    case engiVALUE_NONE:
    case engiVALUE_UNSET:
    case engiVALUE_ABSENT:
        return false;
    default:
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
}

std::string Text(SdaiInstance instance, const char* attribute)
{
    std::string text;
    TryText(instance, attribute, text);
    return text;
}

bool TryText(SdaiInstance instance, const char* attribute, std::string& text)
{
    const char* value = nullptr;
    sdaiGetAttrBN(instance, attribute, sdaiSTRING, &value);
    if (value == nullptr)
        return false;
    text = value;
    return true;
}

SdaiInstance Element(SdaiAggr aggregate, SdaiInteger index)
{
    SdaiInstance value = 0;
    engiGetAggrElement(aggregate, index, sdaiINSTANCE, &value);
    return value;
}

bool TryRealElement(SdaiAggr aggregate, SdaiInteger index, double& value)
{
    double v = 0.0;
    if (engiGetAggrElement(aggregate, index, sdaiREAL, &v) == nullptr)
        return false;
    value = v;
    return true;
}

bool TryTextElement(SdaiAggr aggregate, SdaiInteger index, std::string& text)
{
    const char* value = nullptr;
    engiGetAggrElement(aggregate, index, sdaiSTRING, &value);
    if (value == nullptr)
        return false;
    text = value;
    return true;
}

std::vector<double> Reals(SdaiAggr aggregate)
{
    std::vector<double> values;
    const SdaiInteger n = sdaiGetMemberCount(aggregate);
    for (SdaiInteger i = 0; i < n; ++i) {
        // Set afresh for every member, since a failed read leaves it untouched. Positions are
        // kept: (1., 'a', 3.) gives 1, NaN, 3.
        double v = std::numeric_limits<double>::quiet_NaN();
        TryRealElement(aggregate, i, v);
        values.push_back(v);
    }
    return values;
}

const char* NumberFault(double value)
{
    // Has to come first: a comparison with NaN is false, so the range test alone would let NaN
    // through. Exactly 1e+15 is still accepted.
    if (!std::isfinite(value))
        return "is no finite number";
    if (std::fabs(value) > kFarthest)
        return "lies beyond 1e+15";
    return nullptr;
}

std::vector<SdaiInstance> Instances(SdaiAggr aggregate)
{
    std::vector<SdaiInstance> values;
    const SdaiInteger n = sdaiGetMemberCount(aggregate);
    // A negative count would turn into a huge size when cast, so it is raised to 0 first.
    values.reserve(static_cast<std::size_t>(std::max<SdaiInteger>(n, 0)));
    for (SdaiInteger i = 0; i < n; ++i)
        values.push_back(Element(aggregate, i));
    return values;
}

std::string EntityName(SdaiInstance instance)
{
    const char* name = engiGetInstanceClassInfoUC(instance);
    return name != nullptr ? std::string(name) : std::string();
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter because tolower is undefined for negative char values, which bytes
        // above 127 can be.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool IsEntity(SdaiInstance instance, const char* entityName)
{
    return instance != 0 && EqualNoCase(EntityName(instance), entityName);
}

bool IsKindOf(SdaiInstance instance, const char* entityName)
{
    return instance != 0 && sdaiIsKindOfBN(instance, entityName) != 0;
}

bool IsUnresolved(SdaiInstance instance, const char* attribute)
{
    return instance != 0 && engiIsUnresolvedReference(instance, attribute) != 0;
}

bool IsUnresolvedElement(SdaiAggr aggregate, SdaiInteger index)
{
    return engiIsUnresolvedAggrElement(aggregate, index) != 0;
}

std::string WrongKind(SdaiInstance instance, const char* attribute, const char* entityName)
{
    // Most values are references to what they should be: those are told first.
    if (const SdaiInstance target = Instance(instance, attribute); target != 0) {
        if (IsKindOf(target, entityName))
            return std::string();
        return WithArticle(EntityName(target));
    }
    switch (engiGetAttrValueKind(instance, attribute)) {
    case engiVALUE_NONE:
    case engiVALUE_UNSET:
    case engiVALUE_REFERENCE: // to an instance the file does not define
        return std::string();
    case engiVALUE_ABSENT: return kRecordTooShort;
    case engiVALUE_DERIVED: return "derived (*)";
    case engiVALUE_STRING: return "a text";
    case engiVALUE_ENUM: return "an enumeration";
    case engiVALUE_NUMBER: return "a number";
    case engiVALUE_BINARY: return "a binary value";
    case engiVALUE_LIST: return "a list";
    case engiVALUE_TYPED: return "a typed value";
    default: return "unreadable";
    }
}

std::string WithArticle(const std::string& entityName)
{
    // The empty test is needed: strchr also finds the terminating null, so an empty name would
    // count as starting with a vowel. Only capitals match, which is how EntityName gives the
    // names.
    const bool vowel = !entityName.empty() && std::strchr("AEIOU", entityName[0]) != nullptr;
    return (vowel ? "an " : "a ") + entityName;
}

std::string WrongKindReason(const std::string& what, const std::string& wrong, const std::string& expected)
{
    // The marker "missing" does not fit the general sentence, so it gets one of its own. Otherwise
    // "Axis", "a text" and "a list" give "Axis is a text, not a list".
    if (wrong == kRecordTooShort)
        return what + " is missing: its record is too short";
    return what + " is " + wrong + ", not " + expected;
}

std::string ReferenceFault(SdaiInstance instance, const char* attribute, const char* entityName,
                           const std::string& what, const std::string& expected)
{
    // Most attributes are references to what they should be: told first, with one read.
    if (const SdaiInstance target = Instance(instance, attribute); target != 0 && IsKindOf(target, entityName))
        return std::string();
    // Must precede WrongKind, which returns empty for a reference to an undefined instance; in the
    // other order that fault would be reported as none.
    if (IsUnresolved(instance, attribute))
        return what + " refers to a missing instance";
    const std::string wrong = WrongKind(instance, attribute, entityName);
    return wrong.empty() ? std::string() : WrongKindReason(what, wrong, expected);
}

std::string ElementFault(SdaiAggr aggregate, SdaiInteger index, const char* entityName, const std::string& what,
                         const std::string& expected)
{
    // Unlike ReferenceFault, which accepts an unset attribute, a member that gives no instance is
    // a fault here, so the result is empty only for a reference of the right kind.
    const SdaiInstance member = Element(aggregate, index);
    if (member != 0)
        return IsKindOf(member, entityName) ? std::string() : WrongKindReason(what, WithArticle(EntityName(member)), expected);
    if (IsUnresolvedElement(aggregate, index))
        return what + " refers to a missing instance";
    return what + " is no reference to " + expected;
}

SdaiInstance First(SdaiModel model, const char* entityName)
{
    // Member 0 of the entity's extent; with an empty extent the initial 0 in Element is what comes
    // back.
    return Element(sdaiGetEntityExtentBN(model, entityName), 0);
}

} // namespace IfcRead
