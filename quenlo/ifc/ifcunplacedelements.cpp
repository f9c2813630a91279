#include "ifc/ifcunplacedelements.h"

#include "ifc/ifcbodybuilder.h"
#include "ifc/ifcloadreport.h"
#include "ifc/ifcread.h"
#include "ifc/ifcrelcontainedinspatialstructure.h"
#include "ifc/stepstring.h"

namespace {

// The element is a part of another element (IfcRelAggregates), which shows it when it shows:
// the relation lists it among its related objects (a reference to it nested deeper in that list,
// which the whole cannot read, makes it no part).
bool IsPartOfAnElement(SdaiInstance element)
{
    const SdaiAggr wholes = IfcRead::Aggregate(element, "Decomposes");
    for (SdaiInteger i = 0, n = sdaiGetMemberCount(wholes); i < n; ++i) {
        const SdaiInstance relation = IfcRead::Element(wholes, i);
        if (!IfcRead::IsKindOf(relation, "IfcRelAggregates") ||
            !IfcRead::IsKindOf(IfcRead::Instance(relation, "RelatingObject"), "IfcElement"))
            continue;
        const SdaiAggr parts = IfcRead::Aggregate(relation, "RelatedObjects");
        for (SdaiInteger k = 0, m = sdaiGetMemberCount(parts); k < m; ++k)
            if (IfcRead::Element(parts, k) == element)
                return true;
    }
    return false;
}

// The file gives the attribute a value: an instance, one it does not hold, or one of the wrong type.
bool IsSetOrMissing(SdaiInstance element, const char* attribute, const char* entityName)
{
    return IfcRead::Instance(element, attribute) != 0 || IfcRead::IsUnresolved(element, attribute) ||
           !IfcRead::WrongKind(element, attribute, entityName).empty();
}

} // namespace

std::shared_ptr<CIfcRelContainedInSpatialStructure> ReadUnplacedElements(SdaiModel model, CIfcBodyBuilder& builder,
                                                                         CIfcLoadReport& report)
{
    std::shared_ptr<CIfcRelContainedInSpatialStructure> group;
    const SdaiAggr elements = sdaiGetEntityExtentBN(model, "IFCELEMENT");
    for (SdaiInteger i = 0, n = sdaiGetMemberCount(elements); i < n; ++i) {
        const SdaiInstance element = IfcRead::Element(elements, i);
        if (element == 0 || builder.IsClaimed(element) || IfcRead::IsKindOf(element, "IfcFeatureElement") ||
            IsPartOfAnElement(element))
            continue;
        const bool decomposed = sdaiGetMemberCount(IfcRead::Aggregate(element, "IsDecomposedBy")) > 0;
        if (!IsSetOrMissing(element, "ObjectPlacement", "IfcObjectPlacement") ||
            (!IsSetOrMissing(element, "Representation", "IfcProductRepresentation") && !decomposed))
            continue;
        if (IfcRead::IsUnresolved(element, "ObjectPlacement") || IfcRead::IsUnresolved(element, "Representation")) {
            ++report.withBody;
            report.LeaveOut(static_cast<long>(engiGetInstanceLocalId(element)), ProductLabel(element),
                            "not in a spatial structure, and its placement or body is missing from the file");
            continue;
        }
        if (!builder.ClaimProduct(element))
            continue;
        if (!group) {
            group = std::make_shared<CIfcRelContainedInSpatialStructure>();
            group->SetModel(model);
            group->SetName(kUnplacedGroupName);
        }
        group->AddElement(CIfcRelContainedInSpatialStructure::MakeElement(element, model, &builder));
    }
    return group;
}
