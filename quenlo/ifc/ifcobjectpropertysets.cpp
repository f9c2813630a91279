// CIfcObject: reading the property sets of an element and of its type.
#include "ifc/ifcobject.h"

#include "ifc/ifcproperty.h"
#include "ifc/stepstring.h"

namespace {

// Complex properties nest sets; a file whose complex property contains itself stops here.
constexpr int kMaxComplexDepth = 32;

// The preset 0 is what the caller gets when the engine writes nothing, and IsOf rejects 0, so an
// attribute without an instance needs no test of its own before a type check.
SdaiInstance InstanceAttr(SdaiInstance instance, const char* name)
{
    SdaiInstance value = 0;
    sdaiGetAttrBN(instance, name, sdaiINSTANCE, &value);
    return value;
}

// Starts at null for the same reason as InstanceAttr: when nothing is written, the result is a
// null aggregate and not an indeterminate handle.
SdaiAggr AggregateAttr(SdaiInstance instance, const char* name)
{
    SdaiAggr value = 0;
    sdaiGetAttrBN(instance, name, sdaiAGGR, &value);
    return value;
}

// The index counts from 0, as the loops from 0 to the member count minus one rely on.
SdaiInstance Element(SdaiAggr aggregate, SdaiInteger index)
{
    SdaiInstance value = 0;
    engiGetAggrElement(aggregate, index, sdaiINSTANCE, &value);
    return value;
}

// The instance's entity is the named one (entity 0 never matches).
bool IsOf(SdaiInstance instance, SdaiEntity entity)
{
    // Compares the instance's own entity only, so an instance of a subtype does not match its
    // supertype. The zero test on the instance comes first, so the engine is never asked for the
    // type of instance 0.
    return entity != 0 && instance != 0 && sdaiGetInstanceType(instance) == entity;
}

} // namespace

// Walks the element's relations in list order and puts the sets of the type and of the element
// into the same map, keyed by set name. Sets of equal name are not merged: the one whose relation
// comes later in the list survives whole. Definitions that are not exactly an IfcPropertySet, such
// as element quantities, are passed over.
void CIfcObject::ReadPropertySets(SdaiInstance element)
{
    const SdaiEntity byType = sdaiGetEntity(m_model, "IFCRELDEFINESBYTYPE");
    const SdaiEntity byProperties = sdaiGetEntity(m_model, "IFCRELDEFINESBYPROPERTIES");
    const SdaiEntity propertySet = sdaiGetEntity(m_model, "IFCPROPERTYSET");

    const SdaiAggr relations = AggregateAttr(element, "IsDefinedBy");
    const SdaiInteger n = sdaiGetMemberCount(relations);
    for (SdaiInteger i = 0; i < n; ++i) {
        const SdaiInstance relation = Element(relations, i);
        if (IsOf(relation, byType)) {
            ReadTypePropertySets(InstanceAttr(relation, "RelatingType"));
        } else if (IsOf(relation, byProperties)) {
            const SdaiInstance definition = InstanceAttr(relation, "RelatingPropertyDefinition");
            if (IsOf(definition, propertySet))
                ReadPropertySet(definition);
        }
    }
}

void CIfcObject::ReadTypePropertySets(SdaiInstance typeObject)
{
    const SdaiEntity propertySet = sdaiGetEntity(m_model, "IFCPROPERTYSET");
    const SdaiAggr sets = AggregateAttr(typeObject, "HasPropertySets");
    const SdaiInteger n = sdaiGetMemberCount(sets);
    for (SdaiInteger i = 0; i < n; ++i) {
        const SdaiInstance set = Element(sets, i);
        if (IsOf(set, propertySet))
            ReadPropertySet(set);
    }
}

// Returns an empty set already registered under the name, so the map owns it before any record is
// added. Any pointer a caller still holds to the earlier set of that name, or to one of its
// records, dangles after this call.
CPtrArray* CIfcObject::NewPropertySet(const CStringA& name)
{
    // A later set of the same name replaces the earlier one, which is released here.
    void* old = nullptr;
    if (m_propertySets->Lookup(name, old) && old != nullptr) {
        auto* set = static_cast<CPtrArray*>(old);
        // The array holds untyped pointers and does not delete what they point to, so the records
        // go first, cast back to their real type so that the right destructor runs.
        for (INT_PTR i = 0; i < set->GetSize(); ++i)
            delete static_cast<CIfcProperty*>(set->GetAt(i));
        delete set;
    }
    auto* set = new CPtrArray();
    // After a replacement the map entry still points at the freed array until this line overwrites
    // it.
    m_propertySets->SetAt(name, set);
    return set;
}

// Serves both property sets and complex properties, since both have a Name and HasProperties.
// Nested sets therefore land in the same flat map as ordinary ones, under the complex property's
// name, and follow the same replacement rule.
void CIfcObject::ReadPropertySet(SdaiInstance propertySet)
{
    const SdaiEntity complex = sdaiGetEntity(m_model, "IFCCOMPLEXPROPERTY");
    const SdaiEntity single = sdaiGetEntity(m_model, "IFCPROPERTYSINGLEVALUE");
    const SdaiEntity enumerated = sdaiGetEntity(m_model, "IFCPROPERTYENUMERATEDVALUE");
    const SdaiEntity bounded = sdaiGetEntity(m_model, "IFCPROPERTYBOUNDEDVALUE");
    const SdaiEntity table = sdaiGetEntity(m_model, "IFCPROPERTYTABLEVALUE");
    const SdaiEntity reference = sdaiGetEntity(m_model, "IFCPROPERTYREFERENCEVALUE");
    const SdaiEntity list = sdaiGetEntity(m_model, "IFCPROPERTYLISTVALUE");

    const SdaiAggr properties = AggregateAttr(propertySet, "HasProperties");
    const CStringA name = ReadStepString(propertySet, "Name");
    CPtrArray* set = NewPropertySet(name);

    const SdaiInteger n = sdaiGetMemberCount(properties);
    for (SdaiInteger i = 0; i < n; ++i) {
        const SdaiInstance property = Element(properties, i);
        auto* record = new CIfcProperty(property);
        // The set owns the record before it is filled. A property of none of the kinds tested
        // below keeps its record, but no reader fills it.
        set->Add(record);
        if (IsOf(property, single))
            ReadSingleValue(property, record);
        else if (IsOf(property, enumerated))
            ReadEnumeratedValue(property, record);
        else if (IsOf(property, bounded))
            ReadBoundedValue(property, record);
        else if (IsOf(property, table))
            ReadTableValue(property, record);
        else if (IsOf(property, reference))
            ReadReferenceValue(property, record);
        else if (IsOf(property, list))
            ReadListValue(property, record);
        else if (IsOf(property, complex)) {
            ReadComplexProperty(property, record);
            // The nested set may have replaced this very set (a complex property named like
            // its set): the set must not be used after that.
            void* current = nullptr;
            if (!m_propertySets->Lookup(name, current) || current != set)
                return;
        }
    }
}

// The readers for the separate kinds follow one pattern: ReadCommon, then the kind's name, then
// one text per attribute. The unit is stored as a text beside the value; nothing here converts the
// value by it.
void CIfcObject::ReadSingleValue(SdaiInstance property, CIfcProperty* record)
{
    CIfcProperty::ReadCommon(property, record);
    record->SetText(CIfcProperty::kKind, "IfcPropertySingleValue");
    record->SetText(CIfcProperty::kNominalValue, ReadStepString(property, "NominalValue"));
    record->SetText(CIfcProperty::kUnit, ReadStepString(property, "Unit"));
    record->SetText(CIfcProperty::kDescription, ReadStepString(property, "Description"));
}

void CIfcObject::ReadEnumeratedValue(SdaiInstance property, CIfcProperty* record)
{
    CIfcProperty::ReadCommon(property, record);
    record->SetText(CIfcProperty::kKind, "IfcPropertyEnumeratedValue");
    record->SetText(CIfcProperty::kEnumerationValues, JoinIfcValueList(AggregateAttr(property, "EnumerationValues")));
    record->SetText(CIfcProperty::kEnumerationReference, ReadStepString(property, "EnumerationReference"));
}

void CIfcObject::ReadBoundedValue(SdaiInstance property, CIfcProperty* record)
{
    CIfcProperty::ReadCommon(property, record);
    record->SetText(CIfcProperty::kKind, "IfcPropertyBoundedValue");
    record->SetText(CIfcProperty::kUpperBoundValue, ReadStepString(property, "UpperBoundValue"));
    record->SetText(CIfcProperty::kLowerBoundValue, ReadStepString(property, "LowerBoundValue"));
    record->SetText(CIfcProperty::kUnit, ReadStepString(property, "Unit"));
}

// The two columns are joined into separate texts, so a table row has to be found by position: the
// second defining value belongs to the second defined value.
void CIfcObject::ReadTableValue(SdaiInstance property, CIfcProperty* record)
{
    CIfcProperty::ReadCommon(property, record);
    record->SetText(CIfcProperty::kKind, "IfcPropertyTableValue");
    record->SetText(CIfcProperty::kDefiningValues, JoinIfcValueList(AggregateAttr(property, "DefiningValues")));
    record->SetText(CIfcProperty::kDefinedValues, JoinIfcValueList(AggregateAttr(property, "DefinedValues")));
    record->SetText(CIfcProperty::kExpression, ReadStepString(property, "Expression"));
    record->SetText(CIfcProperty::kDefiningUnit, ReadStepString(property, "DefiningUnit"));
    record->SetText(CIfcProperty::kDefinedUnit, ReadStepString(property, "DefinedUnit"));
}

void CIfcObject::ReadReferenceValue(SdaiInstance property, CIfcProperty* record)
{
    CIfcProperty::ReadCommon(property, record);
    record->SetText(CIfcProperty::kKind, "IfcPropertyReferenceValue");
    record->SetText(CIfcProperty::kUsageName, ReadStepString(property, "UsageName"));
    const SdaiInstance referenced = InstanceAttr(property, "PropertyReference");
    // The referenced object is not read, only named by its STEP line number: local id 42 gives
    // "#42". Without a reference the field is left unset.
    if (referenced != 0) {
        CStringA text;
        text.Format("#%lld", static_cast<long long>(engiGetInstanceLocalId(referenced)));
        record->SetText(CIfcProperty::kPropertyReference, text);
    }
}

void CIfcObject::ReadListValue(SdaiInstance property, CIfcProperty* record)
{
    CIfcProperty::ReadCommon(property, record);
    record->SetText(CIfcProperty::kKind, "IfcPropertyListValue");
    record->SetText(CIfcProperty::kListValues, ReadStepString(property, "ListValues"));
    record->SetText(CIfcProperty::kUnit, ReadStepString(property, "Unit"));
}

void CIfcObject::ReadComplexProperty(SdaiInstance property, CIfcProperty* record)
{
    CIfcProperty::ReadCommon(property, record);
    record->SetText(CIfcProperty::kKind, "IfcComplexProperty");
    record->SetText(CIfcProperty::kUsageName, ReadStepString(property, "UsageName"));
    // The depth is 0 at an outermost complex property, so with a limit of 32 the nested reads run
    // at depths 0 to 31. A complex property met inside the 32nd level keeps its own record and
    // texts, but its contents are not read.
    if (m_complexDepth >= kMaxComplexDepth)
        return;
    ++m_complexDepth;
    // Must stay the last use of the record: if the nested set bears the name of an enclosing set,
    // NewPropertySet deletes that set together with the record passed in here.
    ReadPropertySet(property);
    --m_complexDepth;
}
