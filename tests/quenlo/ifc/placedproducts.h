#pragma once
// An independent count of what an IFC file places: the products that the file's own relations
// put in the spatial structure and that have a Body or Model representation. It reads the
// relations through their extents only (no inverse attributes, no code of the model):
// - the spatial structure: whatever is reached from a project through IfcRelAggregates, going
//   down only through sites, buildings, storeys and spaces;
// - the products: the elements that IfcRelContainedInSpatialStructure puts in that structure;
//   the doors and windows that fill (IfcRelFillsElement) an opening (IfcRelVoidsElement) of one
//   of them; and the parts (IfcRelAggregates below a product) of a product that has no body of
//   its own, down through parts without a body;
// - the sites of that structure that have a body of their own (their terrain).
// Each product counts once.
#include "ifcengine/ifcengine.h"

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace placedproducts {

inline SdaiInstance Ref(SdaiInstance i, const char* a)
{
    SdaiInstance v = 0;
    sdaiGetAttrBN(i, a, sdaiINSTANCE, &v);
    return v;
}

inline std::vector<SdaiInstance> Refs(SdaiInstance i, const char* a)
{
    SdaiAggr g = 0;
    sdaiGetAttrBN(i, a, sdaiAGGR, &g);
    std::vector<SdaiInstance> out;
    for (SdaiInteger k = 0; k < sdaiGetMemberCount(g); ++k) {
        SdaiInstance v = 0;
        engiGetAggrElement(g, k, sdaiINSTANCE, &v);
        if (v != 0)
            out.push_back(v);
    }
    return out;
}

inline std::vector<SdaiInstance> All(SdaiModel m, const char* entity)
{
    const SdaiAggr g = sdaiGetEntityExtentBN(m, entity);
    std::vector<SdaiInstance> out;
    for (SdaiInteger k = 0; k < sdaiGetMemberCount(g); ++k) {
        SdaiInstance v = 0;
        engiGetAggrElement(g, k, sdaiINSTANCE, &v);
        out.push_back(v);
    }
    return out;
}

inline std::string Upper(const char* s)
{
    std::string out = s != nullptr ? s : "";
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

inline bool HasBody(SdaiInstance product)
{
    for (SdaiInstance representation : Refs(Ref(product, "Representation"), "Representations")) {
        const char* id = nullptr;
        sdaiGetAttrBN(representation, "RepresentationIdentifier", sdaiSTRING, &id);
        const std::string text = Upper(id);
        if (text == "BODY" || text == "MODEL")
            return true;
    }
    return false;
}

struct Count {
    std::set<SdaiInstance> products; // placed products, with or without a body
    int withBody = 0;
};

inline Count CountPlacedProducts(SdaiModel m)
{
    Count count;
    std::unordered_map<SdaiInstance, std::vector<SdaiInstance>> aggregates; // relating -> related
    for (SdaiInstance r : All(m, "IFCRELAGGREGATES")) {
        auto& list = aggregates[Ref(r, "RelatingObject")];
        for (SdaiInstance x : Refs(r, "RelatedObjects"))
            list.push_back(x);
    }
    static const std::set<std::string> kSpatial = {"IFCPROJECT", "IFCSITE", "IFCBUILDING", "IFCBUILDINGSTOREY",
                                                   "IFCSPACE"};
    std::unordered_set<SdaiInstance> structure;
    std::vector<SdaiInstance> pending;
    for (const auto& [relating, related] : aggregates)
        if (Upper(engiGetInstanceClassInfoUC(relating)) == "IFCPROJECT")
            pending.push_back(relating);
    while (!pending.empty()) {
        const SdaiInstance x = pending.back();
        pending.pop_back();
        if (!structure.insert(x).second)
            continue;
        for (SdaiInstance y : aggregates[x])
            if (kSpatial.count(Upper(engiGetInstanceClassInfoUC(y))) != 0)
                pending.push_back(y);
    }
    for (SdaiInstance x : structure)
        if (Upper(engiGetInstanceClassInfoUC(x)) == "IFCSITE" && HasBody(x) && count.products.insert(x).second)
            ++count.withBody;
    std::vector<SdaiInstance> contained;
    for (SdaiInstance k : All(m, "IFCRELCONTAINEDINSPATIALSTRUCTURE"))
        if (structure.count(Ref(k, "RelatingStructure")) != 0)
            for (SdaiInstance e : Refs(k, "RelatedElements"))
                contained.push_back(e);
    std::unordered_map<SdaiInstance, std::vector<SdaiInstance>> openings; // element -> openings
    for (SdaiInstance v : All(m, "IFCRELVOIDSELEMENT"))
        openings[Ref(v, "RelatingBuildingElement")].push_back(Ref(v, "RelatedOpeningElement"));
    std::unordered_map<SdaiInstance, std::vector<SdaiInstance>> fillings; // opening -> fillings
    for (SdaiInstance f : All(m, "IFCRELFILLSELEMENT"))
        fillings[Ref(f, "RelatingOpeningElement")].push_back(Ref(f, "RelatedBuildingElement"));

    std::vector<SdaiInstance> top;
    std::set<SdaiInstance>& products = count.products;
    for (SdaiInstance e : contained)
        if (products.insert(e).second)
            top.push_back(e);
    for (SdaiInstance e : std::vector<SdaiInstance>(top))
        for (SdaiInstance o : openings[e])
            for (SdaiInstance f : fillings[o])
                if (f != 0 && products.insert(f).second)
                    top.push_back(f);
    // Parts stand in for a product without a body of its own.
    std::vector<std::pair<SdaiInstance, int>> wholes;
    for (SdaiInstance e : top)
        wholes.emplace_back(e, 0);
    while (!wholes.empty()) {
        const auto [whole, depth] = wholes.back();
        wholes.pop_back();
        if (HasBody(whole)) {
            ++count.withBody;
            continue;
        }
        if (depth > 8)
            continue;
        for (SdaiInstance part : aggregates[whole])
            if (products.insert(part).second)
                wholes.emplace_back(part, depth + 1);
    }
    return count;
}

} // namespace placedproducts
