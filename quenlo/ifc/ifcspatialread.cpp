#include "ifc/ifcspatialread.h"

#include <unordered_map>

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
