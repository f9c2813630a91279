#pragma once
// CIfcBuilding: a building below a site, made from the aggregation relation whose relating
// object it is. Its storeys are its related objects (those the relation gives it for the first
// time) that some containment relation names as their structure.
#include "ifcengine/ifcengine.h"
#include "mfc/ctreectrl.h"
#include "mfc/cstring.h"
#include "ifc/ifcbuildingstorey.h"
#include "ifc/ifcrelcontainedinspatialstructure.h"

#include <functional>
#include <memory>
#include <vector>

class CIfcBodyBuilder;

class CIfcBuilding {
public:
    // `parts`: the objects the relation gives the building (CIfcSpatialIndex::ClaimParts).
    CIfcBuilding(SdaiModel model, SdaiInstance relation, const std::vector<SdaiInstance>& parts,
                 CIfcBodyBuilder* builder = nullptr);
    CIfcBuilding(const CIfcBuilding&) = delete;
    CIfcBuilding& operator=(const CIfcBuilding&) = delete;

    // The Name, else the GlobalId.
    CStringA GetLabel() const { return m_name.IsEmpty() ? m_globalId : m_name; }
    // One checked item per storey under `item`, with the storey's categories and elements.
    void FillTree(CTreeCtrl* tree, HTREEITEM item);
    void Build(Handle(AIS_InteractiveContext) context, CParamPoint point, CZorvGeVector3d scale,
               CZorvGeVector3d referenceDirection, CZorvGeVector3d axis, double angle);
    void Display(Handle(AIS_InteractiveContext) context);
    // Every containment below the building: the storeys' and then its own.
    void ForEachContainment(const std::function<void(CIfcRelContainedInSpatialStructure&)>& fn) const;

    SdaiModel GetModel() const { return m_model; }
    SdaiInstance GetInstance() const { return m_instance; }
    SdaiInstance GetRelation() const { return m_relation; }
    const CStringA& GetName() const { return m_name; }
    const CStringA& GetDescription() const { return m_description; }
    const CStringA& GetGlobalId() const { return m_globalId; }
    const std::vector<std::shared_ptr<CIfcBuildingStorey>>& GetStoreys() const { return m_storeys; }

private:
    void Read(const std::vector<SdaiInstance>& parts, CIfcBodyBuilder* builder);

    SdaiModel m_model = 0;
    SdaiInstance m_instance = 0;
    SdaiInstance m_relation = 0;
    CStringA m_name;
    CStringA m_description;
    CStringA m_label = "Building";
    CStringA m_globalId;
    std::vector<std::shared_ptr<CIfcBuildingStorey>> m_storeys;
    // No reader fills it; build and display walk it all the same.
    std::vector<std::shared_ptr<CIfcRelContainedInSpatialStructure>> m_containments;
};
