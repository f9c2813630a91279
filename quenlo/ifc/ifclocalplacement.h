#pragma once
// CIfcLocalPlacement: the chain of relative placements from an element's "ObjectPlacement"
// up through "PlacementRelTo" to the root.
//
// Apply moves a shape through every level, the element's own placement first and the root's
// last, so that the element's body lands in model coordinates. A chain that returns to a
// placement already visited stops there, and has no place (GetUnresolved): the levels it ran
// through say nothing of where the ring stands.
#include "ifc/ifcaxis2placement3d.h"

#include <TopoDS_Shape.hxx>

#include <memory>
#include <string>
#include <vector>

class CIfcLocalPlacement {
public:
    CIfcLocalPlacement() = default;

    // Fills the chain from the placement (an IfcLocalPlacement); instance 0 gives an empty chain.
    void Read(SdaiInstance placement);
    // The shape moved through the chain; raises an Open CASCADE failure for a placement whose
    // directions make no coordinate system (see CIfcAxis2Placement3D::GetAx3).
    TopoDS_Shape Apply(TopoDS_Shape shape) const;

    SdaiInstance GetInstance() const { return m_instance; }
    const std::vector<std::shared_ptr<CIfcAxis2Placement3D>>& GetChain() const { return m_chain; }
    // True when the chain returned to a placement it had already visited.
    bool HadLoop() const { return m_loop; }
    // Why the chain gives no place (a reference to an instance the file does not define, a
    // placement of another kind than a local placement, a level that gives no coordinate
    // system, a ring); empty when it gives one.
    const std::string& GetUnresolved() const { return m_unresolved; }

private:
    SdaiInstance m_instance = 0;
    std::vector<std::shared_ptr<CIfcAxis2Placement3D>> m_chain;
    bool m_loop = false;
    std::string m_unresolved;
};
