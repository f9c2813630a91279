/*
 * Holds the shared part of reading a property, the bounds-checked access to its texts, and the
 * joining of a value list into one quoted line for display.
 */
#include "ifc/ifcproperty.h"

#include "ifc/stepstring.h"

#include <string>

namespace {
constexpr std::size_t kJoinLimit = 1000;
}

void CIfcProperty::ReadCommon(SdaiInstance instance, CIfcProperty* record)
{
    if (record == nullptr)
        return;
    record->SetText(kKind, "IfcProperty");
    record->SetText(kName, ReadStepString(instance, "Name"));
    record->SetText(kDescription, ReadStepString(instance, "Description"));
}

// An index outside 0 to 16 yields a shared empty text, static so that the returned reference stays
// valid after the call.
const CStringA& CIfcProperty::GetText(int index) const
{
    static const CStringA empty;
    if (index < 0 || index >= kTextCount)
        return empty;
    return m_texts[static_cast<std::size_t>(index)];
}

void CIfcProperty::SetText(int index, const CStringA& text)
{
    if (index < 0 || index >= kTextCount)
        return;
    m_texts[static_cast<std::size_t>(index)] = text;
}

CStringA JoinIfcValueList(SdaiAggr aggregate)
{
    std::string out;
    const SdaiInteger n = sdaiGetMemberCount(aggregate);
    for (SdaiInteger i = 0; i < n; ++i) {
        const char* value = nullptr;
        engiGetAggrElement(aggregate, i, sdaiSTRING, &value);
        if (i > 0)
            out += ", ";
        out += '"';
        if (value != nullptr)
            out += DecodeStepString(std::string_view(value));
        out += '"';
        // The size counts quotes and separators too and is checked after each whole member, so
        // exactly 1000 bytes pass uncut and a longer text ends at 1003 with the dots.
        if (out.size() > kJoinLimit) {
            out.resize(kJoinLimit);
            out += "...";
            break;
        }
    }
    return CStringA(out.c_str());
}
