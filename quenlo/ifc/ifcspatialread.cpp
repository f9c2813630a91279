#include "ifc/ifcspatialread.h"

#include "ifc/ifcread.h"

#include <unordered_map>
#include <unordered_set>

std::vector<std::vector<SdaiInstance>> RelationsPerRelatedObject(SdaiModel model, SdaiInstance aggregation,
                                                                 const char* relationEntity,
                                                                 const char* relatingAttribute)
{
    std::vector<std::vector<SdaiInstance>> out;
    if (model == 0 || aggregation == 0)
        return out;
    // One pass over the extent: relating object -> its relations in file order.
    std::unordered_map<SdaiInstance, std::vector<SdaiInstance>> byRelating;
    const SdaiAggr extent = sdaiGetEntityExtentBN(model, relationEntity);
    const SdaiInteger m = sdaiGetMemberCount(extent);
    for (SdaiInteger j = 0; j < m; ++j) {
        SdaiInstance relation = 0;
        engiGetAggrElement(extent, j, sdaiINSTANCE, &relation);
        SdaiInstance relating = 0;
        sdaiGetAttrBN(relation, relatingAttribute, sdaiINSTANCE, &relating);
        if (relating != 0)
            byRelating[relating].push_back(relation);
    }
    SdaiAggr related = 0;
    sdaiGetAttrBN(aggregation, "RelatedObjects", sdaiAGGR, &related);
    const SdaiInteger n = sdaiGetMemberCount(related);
    for (SdaiInteger i = 0; i < n; ++i) {
        SdaiInstance object = 0;
        engiGetAggrElement(related, i, sdaiINSTANCE, &object);
        const auto it = byRelating.find(object);
        if (object != 0 && it != byRelating.end())
            out.push_back(it->second);
    }
    return out;
}

std::vector<SdaiInstance> RelationsBelowRelatedObjects(SdaiModel model, SdaiInstance aggregation,
                                                       const char* relationEntity, const char* relatingAttribute)
{
    std::vector<SdaiInstance> out;
    for (const auto& group : RelationsPerRelatedObject(model, aggregation, relationEntity, relatingAttribute))
        out.insert(out.end(), group.begin(), group.end());
    return out;
}

namespace {

void CollectContainments(SdaiInstance structure, int depth, std::unordered_set<SdaiInstance>& visited,
                         std::vector<SdaiInstance>& out)
{
    if (structure == 0 || depth > 16 || !visited.insert(structure).second)
        return;
    const SdaiAggr own = IfcRead::Aggregate(structure, "ContainsElements");
    for (SdaiInteger i = 0, n = sdaiGetMemberCount(own); i < n; ++i)
        out.push_back(IfcRead::Element(own, i));
    const SdaiAggr decompositions = IfcRead::Aggregate(structure, "IsDecomposedBy");
    for (SdaiInteger i = 0, n = sdaiGetMemberCount(decompositions); i < n; ++i) {
        const SdaiInstance relation = IfcRead::Element(decompositions, i);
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
