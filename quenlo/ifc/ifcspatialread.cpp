/*
 * Walks down a spatial structure depth first and gathers containment relations into one list. A
 * structure's own relations go in before its parts are entered, so each branch is finished before
 * the next begins.
 */
#include "ifc/ifcspatialread.h"

#include "ifc/ifcread.h"

#include <unordered_set>

namespace {

void CollectContainments(SdaiInstance structure, int depth, std::unordered_set<SdaiInstance>& visited,
                         std::vector<SdaiInstance>& out)
{
    // The visited set ends cycles and keeps a structure reached by two routes from being listed
    // twice. Depth starts at 0, so levels 0 to 16 are read and deeper ones are left out.
    if (structure == 0 || depth > 16 || !visited.insert(structure).second)
        return;
    const SdaiAggr own = IfcRead::Aggregate(structure, "ContainsElements");
    for (SdaiInteger i = 0, n = sdaiGetMemberCount(own); i < n; ++i)
        out.push_back(IfcRead::Element(own, i));
    const SdaiAggr decompositions = IfcRead::Aggregate(structure, "IsDecomposedBy");
    for (SdaiInteger i = 0, n = sdaiGetMemberCount(decompositions); i < n; ++i) {
        const SdaiInstance relation = IfcRead::Element(decompositions, i);
        // IsDecomposedBy can also hold other kinds of decomposition, such as nesting, which are
        // passed over.
        if (!IfcRead::IsKindOf(relation, "IfcRelAggregates"))
            continue;
        const SdaiAggr parts = IfcRead::Aggregate(relation, "RelatedObjects");
        for (SdaiInteger k = 0, m = sdaiGetMemberCount(parts); k < m; ++k) {
            const SdaiInstance part = IfcRead::Element(parts, k);
            if (IfcRead::IsKindOf(part, "IfcSpatialStructureElement"))
                CollectContainments(part, depth + 1, visited, out);
        }
    }
}

} // namespace

std::vector<SdaiInstance> ContainmentsBelow(SdaiInstance structure)
{
    std::vector<SdaiInstance> out;
    std::unordered_set<SdaiInstance> visited;
    CollectContainments(structure, 0, visited, out);
    return out;
}
