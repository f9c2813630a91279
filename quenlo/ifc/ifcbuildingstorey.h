#pragma once
// CIfcBuildingStorey: a storey of a building, made from the containment relations that name
// it as their structure. Its texts are those of the first relation; its elements are those of
// every relation that names it, gathered in one containment.
#include "ifcengine/ifcengine.h"
#include "mfc/cstring.h"
#include "ifc/ifcrelcontainedinspatialstructure.h"

#include <memory>
#include <vector>

class CIfcBodyBuilder;

class CIfcBuildingStorey {
public:
    // `relations`: the containment relations of the storey, in file order (at least one).
    CIfcBuildingStorey(SdaiModel model, const std::vector<SdaiInstance>& relations, CIfcBodyBuilder* builder = nullptr);
    CIfcBuildingStorey(const CIfcBuildingStorey&) = delete;
    CIfcBuildingStorey& operator=(const CIfcBuildingStorey&) = delete;

    void Build(Handle(AIS_InteractiveContext) context, CParamPoint point, CZorvGeVector3d scale,
               CZorvGeVector3d referenceDirection, CZorvGeVector3d axis, double angle);

    SdaiInstance GetRelation() const { return m_relation; }
    const CStringA& GetName() const { return m_name; }
    const CStringA& GetDescription() const { return m_description; }
    const CStringA& GetGlobalId() const { return m_globalId; }
    const std::shared_ptr<CIfcRelContainedInSpatialStructure>& GetContainment() const { return m_containment; }

private:
    SdaiInstance m_relation = 0;
    CStringA m_name;
    CStringA m_description;
    CStringA m_globalId;
    std::shared_ptr<CIfcRelContainedInSpatialStructure> m_containment;
};
