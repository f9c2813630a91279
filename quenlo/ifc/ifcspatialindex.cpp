/*
 * Finds the relations that name an object by sorting the extent of a relation entity once and
 * searching it by bisection after that. The first lookup of each kind builds its group and later
 * ones only search, so the spans returned stay valid as long as the index does. ClaimParts depends
 * on call order instead: it returns only what earlier calls have not handed out.
 */
#include "ifc/ifcspatialindex.h"

#include <algorithm>
#include <numeric>

void CIfcSpatialIndex::Build(Groups& groups, const char* entity, const char* attribute) const
{
    // Set whatever the extent holds, so a model without such relations is not read again at each
    // lookup.
    groups.built = true;
    const SdaiAggr extent = sdaiGetEntityExtentBN(m_model, entity);
    const SdaiInteger n = sdaiGetMemberCount(extent);
    std::vector<std::pair<SdaiInstance, SdaiInstance>> pairs; // (target, relation), file order
    // A negative count would turn into a huge size without the lower bound of 0.
    pairs.reserve(static_cast<std::size_t>(std::max<SdaiInteger>(n, 0)));
    for (SdaiInteger i = 0; i < n; ++i) {
        SdaiInstance relation = 0;
        engiGetAggrElement(extent, i, sdaiINSTANCE, &relation);
        SdaiInstance target = 0;
        sdaiGetAttrBN(relation, attribute, sdaiINSTANCE, &target);
        // Dropping zeros on either side keeps 0 out of the targets.
        if (relation != 0 && target != 0)
            pairs.emplace_back(target, relation);
    }
    // Only the targets are compared, and the stable sort keeps ties in file order: (7,21), (3,22),
    // (7,23) become (3,22), (7,21), (7,23).
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    groups.targets.reserve(pairs.size());
    groups.relations.reserve(pairs.size());
    for (const auto& [target, relation] : pairs) {
        groups.targets.push_back(target);
        groups.relations.push_back(relation);
    }
}

std::span<const SdaiInstance> CIfcSpatialIndex::Find(const Groups& groups, SdaiInstance target)
{
    // The two vectors run in parallel, so a range of targets is also the range of relations. With
    // targets 3, 7, 7, a search for 7 gives positions 1 to 3, hence subspan(1, 2); an absent
    // target gives an empty span.
    const auto [lo, hi] = std::equal_range(groups.targets.begin(), groups.targets.end(), target);
    const auto first = static_cast<std::size_t>(lo - groups.targets.begin());
    return std::span<const SdaiInstance>(groups.relations).subspan(first, static_cast<std::size_t>(hi - lo));
}

std::span<const SdaiInstance> CIfcSpatialIndex::AggregationsOf(SdaiInstance object)
{
    if (!m_aggregations.built)
        Build(m_aggregations, "IFCRELAGGREGATES", "RelatingObject");
    return object == 0 ? std::span<const SdaiInstance>() : Find(m_aggregations, object);
}

std::span<const SdaiInstance> CIfcSpatialIndex::ContainmentsOf(SdaiInstance structure)
{
    if (!m_containments.built)
        Build(m_containments, "IFCRELCONTAINEDINSPATIALSTRUCTURE", "RelatingStructure");
    return structure == 0 ? std::span<const SdaiInstance>() : Find(m_containments, structure);
}

std::vector<SdaiInstance> CIfcSpatialIndex::ClaimParts(SdaiInstance aggregation, bool* named)
{
    std::vector<SdaiInstance> parts;
    SdaiInstance whole = 0;
    sdaiGetAttrBN(aggregation, "RelatingObject", sdaiINSTANCE, &whole);
    SdaiAggr related = 0;
    sdaiGetAttrBN(aggregation, "RelatedObjects", sdaiAGGR, &related);
    const SdaiInteger n = sdaiGetMemberCount(related);
    bool any = false;
    for (SdaiInteger i = 0; i < n; ++i) {
        SdaiInstance part = 0;
        engiGetAggrElement(related, i, sdaiINSTANCE, &part);
        if (part == 0)
            continue;
        // Set before the claim is tried, so a repeated relation reports named as true with an
        // empty list.
        any = true;
        // The pair includes the whole, so a part can still be claimed under another one. A part
        // listed twice in one relation is returned once.
        if (m_claimed.emplace(whole, part).second)
            parts.push_back(part);
    }
    if (named != nullptr)
        *named = any;
    return parts;
}
