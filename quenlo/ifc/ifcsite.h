#pragma once
// CIfcSite: whatever a project aggregates, made from the aggregation relation whose relating
// object it is. Its children are the buildings its related objects aggregate; it holds the
// containment relations of its related objects (the elements contained directly in a
// building among them). A site with a body of its own (its terrain) holds it as one more
// group after those, named as the site, so it is built, shown and listed under the site.
#include "mfc/ctreectrl.h"
#include "ifc/ifcbuilding.h"
#include "ifc/ifcspatialnode.h"

class CIfcSite : public CIfcSpatialNode {
public:
    // `parts`: the objects the relation gives the site (CIfcSpatialIndex::ClaimParts).
    CIfcSite(SdaiModel model, SdaiInstance relation, const std::vector<SdaiInstance>& parts,
             CIfcBodyBuilder* builder = nullptr);
    // The site level of a project that aggregates its buildings directly (no site in the
    // file): no instance, no relation, the label "Site"; AddBuilding gives it its buildings.
    explicit CIfcSite(SdaiModel model);
    // A building made from the aggregation relation whose relating object it is, with the
    // objects the relation gives it.
    void AddBuilding(SdaiInstance aggregation, const std::vector<SdaiInstance>& parts, CIfcBodyBuilder* builder);

    void Build(Handle(AIS_InteractiveContext) context, CParamPoint point, CZorvGeVector3d scale,
               CZorvGeVector3d referenceDirection, CZorvGeVector3d axis, double angle);
    void Display(Handle(AIS_InteractiveContext) context);
    // Every containment below the site: its buildings' and then its own.
    void ForEachContainment(const std::function<void(CIfcRelContainedInSpatialStructure&)>& fn) const;

    const std::vector<std::shared_ptr<CIfcBuilding>>& GetBuildings() const { return m_buildings; }

private:
    void ReadOwnBody(CIfcBodyBuilder* builder);

    std::vector<std::shared_ptr<CIfcBuilding>> m_buildings;
};
