/*
 * Sorts the candidates into groups by shape, orientation and look, then gives each group of two or
 * more one drawing that its members share, each with its own placement. The groups live only for
 * the call; the drawings live on through the handles passed to ShareShading.
 */
#include "ifc/ifcsharedshading.h"

#include <Graphic3d_MaterialAspect.hxx>
#include <TopoDS_TShape.hxx>

#include <map>
#include <tuple>

namespace ifcsharedshading {

namespace {

// What makes two placed shapes one drawing: the shape, its orientation and the look.
using Key = std::tuple<const TopoDS_TShape*, int, double, double, double, int, double>;

struct Group {
    TopoDS_Shape core;
    std::vector<std::pair<Handle(CIfcElementShape), gp_Trsf>> members;
    // Points into the caller's vector, which stays unchanged during the call, so no copy of the
    // look is needed.
    const Candidate* look = nullptr;
};

} // namespace

int Share(const std::vector<Candidate>& candidates, const std::function<void(const Handle(AIS_Shape)&)>& prepare)
{
    std::map<Key, Group> groups;
    for (const Candidate& candidate : candidates) {
        const Handle(CIfcElementShape)& presentation = candidate.presentation;
        // A presentation already made keeps what it has.
        if (presentation.IsNull() || !presentation->Presentations().IsEmpty())
            continue;
        TopoDS_Shape core;
        gp_Trsf placement;
        if (!CIfcElementShape::PlacedCore(presentation->Shape(), core, placement))
            continue;
        const CIfcElementShape::Look& look = candidate.look;
        const Quantity_Color& c = look.colour;
        // The shape is compared by address, not by geometry: two equal chairs modelled separately
        // fall into two groups. The group's core keeps its shape alive, so an address in the map
        // can't be reused. Colours and transparency must match exactly.
        const Key key(core.TShape().get(), static_cast<int>(core.Orientation()), c.Red(), c.Green(), c.Blue(),
                      static_cast<int>(look.material), look.transparency);
        Group& group = groups[key];
        if (group.look == nullptr) {
            group.core = core;
            group.look = &candidate;
        }
        group.members.emplace_back(presentation, placement);
    }
    int shared = 0;
    for (auto& [key, group] : groups) {
        if (group.members.size() < 2)
            continue;
        Handle(CIfcSharedDrawing) shading = new CIfcSharedDrawing(group.core);
        // An empty std::function throws when called, hence the test. The look is set after this
        // call, so its colour and material override any that prepare sets.
        if (prepare)
            prepare(shading);
        const CIfcElementShape::Look& look = group.look->look;
        shading->SetColor(look.colour);
        shading->SetMaterial(Graphic3d_MaterialAspect(look.material));
        if (look.transparency != 0.0)
            shading->SetTransparency(look.transparency);
        for (const auto& [presentation, placement] : group.members)
            presentation->ShareShading(shading, placement, look);
        // Counts presentations, not drawings: groups of 3, 2 and 1 members return 5.
        shared += static_cast<int>(group.members.size());

    }
    return shared;
}

} // namespace ifcsharedshading
