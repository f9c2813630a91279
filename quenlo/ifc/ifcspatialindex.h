#pragma once
// CIfcSpatialIndex: the relations the spatial structure of one model is read from, found in one
// pass over each relation entity: the aggregation relations (IfcRelAggregates) by their
// relating object, the containment relations (IfcRelContainedInSpatialStructure) by their
// relating structure, each group in file order. Every node of the structure asks for the
// relations below its related objects; a pass over the whole extent for each node made the
// reading of a file of many relations take time in the square of their number.
//
// It also keeps which parts each whole has been given: a relation that names again the parts
// an earlier one gave the same whole (a file that repeats a relation, or one relation of each
// export pass) makes no second child. Made one child per relation, a building that aggregates
// its storey through the relation written twice was listed twice, the second time with a second
// storey item holding none of the storey's elements (each element is placed once); a file of a
// million such repeats listed a million building and storey items.
#include "ifcengine/ifcengine.h"

#include <cstddef>
#include <functional>
#include <span>
#include <unordered_set>
#include <utility>
#include <vector>

class CIfcSpatialIndex {
public:
    explicit CIfcSpatialIndex(SdaiModel model) : m_model(model) {}
    CIfcSpatialIndex(const CIfcSpatialIndex&) = delete;
    CIfcSpatialIndex& operator=(const CIfcSpatialIndex&) = delete;

    // The aggregation relations whose "RelatingObject" is `object`, in file order.
    std::span<const SdaiInstance> AggregationsOf(SdaiInstance object);
    // The containment relations whose "RelatingStructure" is `structure`, in file order.
    std::span<const SdaiInstance> ContainmentsOf(SdaiInstance structure);

    // The objects the aggregation relates ("RelatedObjects", in order) that no relation claimed
    // before under the same relating object; each is claimed now. `named` tells whether the
    // relation names any object the file holds: a relation that names objects and gets none is
    // a repeat and makes no child (one that names none makes its child, empty, as before).
    std::vector<SdaiInstance> ClaimParts(SdaiInstance aggregation, bool* named = nullptr);

private:
    // Relations of one entity sorted by the instance that one of their attributes names (ties
    // in file order): the relations below one target lie side by side.
    struct Groups {
        bool built = false;
        std::vector<SdaiInstance> targets;
        std::vector<SdaiInstance> relations;
    };
    struct PairHash {
        std::size_t operator()(const std::pair<SdaiInstance, SdaiInstance>& p) const
        {
            return std::hash<SdaiInstance>()(p.first) * 0x9E3779B97F4A7C15ull ^ std::hash<SdaiInstance>()(p.second);
        }
    };
    void Build(Groups& groups, const char* entity, const char* attribute) const;
    static std::span<const SdaiInstance> Find(const Groups& groups, SdaiInstance target);

    SdaiModel m_model = 0;
    Groups m_aggregations;
    Groups m_containments;
    // The (whole, part) pairs claimed.
    std::unordered_set<std::pair<SdaiInstance, SdaiInstance>, PairHash> m_claimed;
};
