#pragma once
// CIfcProject: the relating project of one aggregation relation. Its children are the sites
// its related objects aggregate; it holds the containment relations of its related objects
// (the elements contained directly in a site).
#include "ifc/ifcsite.h"
#include "ifc/ifcspatialnode.h"

class CIfcProject : public CIfcSpatialNode {
public:
    // `parts`: the objects the relation gives the project (CIfcSpatialIndex::ClaimParts).
    CIfcProject(SdaiModel model, SdaiInstance relation, const std::vector<SdaiInstance>& parts,
                CIfcBodyBuilder* builder = nullptr);
    // A project of no relation (it holds the elements no spatial structure places).
    explicit CIfcProject(SdaiModel model);

    void Build(Handle(AIS_InteractiveContext) context, CParamPoint point, CZorvGeVector3d scale,
               CZorvGeVector3d referenceDirection, CZorvGeVector3d axis, double angle);
    void Display(Handle(AIS_InteractiveContext) context);
    // Every containment below the project: its sites' and then its own.
    void ForEachContainment(const std::function<void(CIfcRelContainedInSpatialStructure&)>& fn) const;

    const std::vector<std::shared_ptr<CIfcSite>>& GetSites() const { return m_sites; }

    // The group of elements that no spatial structure places: held after the project's own
    // containments, listed under the project in an item of the group's name. Null when none.
    void SetUnplaced(std::shared_ptr<CIfcRelContainedInSpatialStructure> group);
    const CIfcRelContainedInSpatialStructure* GetUnplaced() const { return m_unplaced; }

private:
    std::vector<std::shared_ptr<CIfcSite>> m_sites;
    const CIfcRelContainedInSpatialStructure* m_unplaced = nullptr;
};
