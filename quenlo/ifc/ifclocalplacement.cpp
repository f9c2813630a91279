/*
 * Climbs from an element's placement through its parents, then moves shapes by the combined
 * result. Read stores one record per level until the root or the first fault, whose reason it
 * keeps; Apply composes whatever was stored. Apply does not consult that reason, so a caller has
 * to ask GetUnresolved before relying on the result.
 */
#include "ifc/ifclocalplacement.h"

#include "ifc/ifcread.h"

#include <BRepBuilderAPI_Transform.hxx>

#include <unordered_set>

void CIfcLocalPlacement::Read(SdaiInstance placement)
{
    m_instance = placement;
    m_chain.clear();
    m_loop = false;
    m_unresolved.clear();
    if (placement == 0)
        return;
    std::unordered_set<SdaiInstance> visited;
    SdaiInstance level = placement;
    while (level != 0) {
        // Entered before the parent is looked at, so a placement relative to itself counts as a
        // ring too.
        visited.insert(level);
        if (!IfcRead::IsKindOf(level, "IfcLocalPlacement")) {
            m_unresolved = "placement " + IfcRead::EntityName(level) + " not read";
            return;
        }
        if (IfcRead::IsUnresolved(level, "RelativePlacement") || IfcRead::IsUnresolved(level, "PlacementRelTo")) {
            m_unresolved = "placement refers to a missing instance";
            return;
        }
        std::string fault = IfcRead::ReferenceFault(level, "RelativePlacement", "IfcPlacement", "relative placement",
                                                    "an axis placement");
        if (fault.empty())
            fault = IfcRead::ReferenceFault(level, "PlacementRelTo", "IfcObjectPlacement", "the placement it is relative to",
                                            "a placement");
        auto record = std::make_shared<CIfcAxis2Placement3D>();
        record->Read(IfcRead::Instance(level, "RelativePlacement"));
        if (fault.empty())
            fault = record->GetFault();
        if (!fault.empty()) {
            m_unresolved = "placement: " + fault;
            return;
        }
        m_chain.push_back(std::move(record));
        const SdaiInstance parent = IfcRead::Instance(level, "PlacementRelTo");
        // With A relative to B and B to A, the chain ends as A, B.
        if (parent != 0 && visited.count(parent) != 0) {
            m_loop = true;
            m_unresolved = "placement chain returns to itself";
            break;
        }
        level = parent;
    }
}

TopoDS_Shape CIfcLocalPlacement::Apply(TopoDS_Shape shape) const
{
    if (shape.IsNull() || m_chain.empty())
        return shape;
    // The levels composed into one displacement: the root's applied last.
    gp_Trsf total;
    // Multiplying on the left makes later levels act later: chain A, B gives B * A, so a point
    // goes through A first.
    for (const auto& record : m_chain)
        total = record->GetTrsf() * total;
    // No copy is asked for: a rigid move changes only the location, and the geometry stays shared.
    BRepBuilderAPI_Transform transform(shape, total, Standard_False);
    return transform.Shape();
}
