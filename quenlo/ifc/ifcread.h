#pragma once
// IfcRead: small typed readers over the SDAI-style IFC interface, used by the geometry readers.
//
// Every reader gives "nothing" (0, an empty text, an empty list) for an unset attribute, an
// attribute the entity does not have, and instance 0. Texts are copied at once, so they stay
// valid whatever is read afterwards.
#include "ifcengine/ifcengine.h"

#include <string>
#include <vector>

namespace IfcRead {

SdaiInstance Instance(SdaiInstance instance, const char* attribute);
SdaiAggr Aggregate(SdaiInstance instance, const char* attribute);
// 0.0 when unset.
double Real(SdaiInstance instance, const char* attribute);
// False (value untouched) when the attribute gives no number.
bool TryReal(SdaiInstance instance, const char* attribute, double& value);
// The real the attribute gives: false (value untouched) when it is not given (unset, a record
// too short, an attribute the entity does not have); a value that is there but is no number the
// reader can hold (1.E999, a text, a list) is NaN, never 0.
bool GivenReal(SdaiInstance instance, const char* attribute, double& value);
// The raw text as the file writes it (enumerations with their dots); empty when unset.
std::string Text(SdaiInstance instance, const char* attribute);
// False when the attribute gives no text (unset, or a reference).
bool TryText(SdaiInstance instance, const char* attribute, std::string& text);

SdaiInstance Element(SdaiAggr aggregate, SdaiInteger index);
bool TryRealElement(SdaiAggr aggregate, SdaiInteger index, double& value);
bool TryTextElement(SdaiAggr aggregate, SdaiInteger index, std::string& text);
// The members of an aggregate as reals; NaN for a member that is no number the reader can hold
// (a text, a list, one beyond the range of a double), never a 0 in its place.
std::vector<double> Reals(SdaiAggr aggregate);

// The farthest a coordinate, and the longest a length, may reach to place a body: 1e15 model
// units (a billion kilometres in millimetres). No building lies farther out, and there a double
// holds less than an eighth of a unit: a body moved there loses its shape, and one at 1e308
// runs the placement's and the view's arithmetic beyond the largest number.
inline constexpr double kFarthest = 1e15;
// Why a coordinate or a length read from the file cannot place anything ("is no finite number",
// "lies beyond 1e+15"); null when it can.
const char* NumberFault(double value);
// The members of an aggregate as instances (0 for a member that is none), read one after the
// other before anything else is: a list of a hundred thousand points read while each point's
// coordinates are read in between may have to be found again in the file many times.
std::vector<SdaiInstance> Instances(SdaiAggr aggregate);

// The entity name of the instance in capitals; "" for instance 0.
std::string EntityName(SdaiInstance instance);
// Whole texts compared without regard to ASCII case.
bool EqualNoCase(const std::string& a, const std::string& b);
// The instance is of the named entity (whole name, any case; subtypes do not count).
bool IsEntity(SdaiInstance instance, const char* entityName);
// The instance is of the named entity or of one of its subtypes (the schema's inheritance).
bool IsKindOf(SdaiInstance instance, const char* entityName);
// The attribute refers to an instance number that the file does not define.
bool IsUnresolved(SdaiInstance instance, const char* attribute);
// The member of a list refers to an instance number that the file does not define.
bool IsUnresolvedElement(SdaiAggr aggregate, SdaiInteger index);
// What the attribute holds when the file gives it a value that is no reference to an instance
// of `entityName` (or of a subtype), in a few words ("a text", "a number", "an IFCWALL", or
// kRecordTooShort when the record ends before it); empty when it is unset, of that entity, or a
// reference to an instance the file does not define (IsUnresolved tells that).
std::string WrongKind(SdaiInstance instance, const char* attribute, const char* entityName);
inline constexpr const char* kRecordTooShort = "missing";
// "<what> is a text, not <expected>", or "<what> is missing: its record is too short".
std::string WrongKindReason(const std::string& what, const std::string& wrong, const std::string& expected);
// The entity name with its article ("an IFCWALL").
std::string WithArticle(const std::string& entityName);
// Why the attribute is no reference the reader can follow to an instance of `entityName` (or
// of a subtype): it refers to an instance the file does not define ("<what> refers to a missing
// instance") or holds something else ("<what> is an IFCDIRECTION, not <expected>"). Empty when
// it is such a reference, or unset.
std::string ReferenceFault(SdaiInstance instance, const char* attribute, const char* entityName,
                           const std::string& what, const std::string& expected);
// The same for member `index` of a list (a member that is no reference at all is "no reference
// to <expected>"). Empty when the member is such a reference.
std::string ElementFault(SdaiAggr aggregate, SdaiInteger index, const char* entityName, const std::string& what,
                         const std::string& expected);
// The first instance of an entity in the model; 0 when there is none.
SdaiInstance First(SdaiModel model, const char* entityName);

} // namespace IfcRead
