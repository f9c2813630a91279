#include "ifc/ifcsite.h"

CIfcSite::CIfcSite(SdaiModel model, SdaiInstance relation, CIfcBodyBuilder* builder)
    : CIfcSpatialNode(model, relation, "Site")
{
    ReadNode([&](SdaiInstance aggregation) {
        m_buildings.push_back(std::make_shared<CIfcBuilding>(m_model, aggregation, builder));
    }, builder);
}

void CIfcSite::Build(Handle(AIS_InteractiveContext) context, CParamPoint point, CZorvGeVector3d scale,
                     CZorvGeVector3d referenceDirection, CZorvGeVector3d axis, double angle)
{
    for (const auto& building : m_buildings)
        building->Build(context, point, scale, referenceDirection, axis, angle);
    for (const auto& containment : m_containments)
        containment->Build(context, point, scale, referenceDirection, axis, angle);
}

void CIfcSite::Display(Handle(AIS_InteractiveContext) context)
{
    ForEachContainment([&](CIfcRelContainedInSpatialStructure& c) { c.Display(context); });
}

void CIfcSite::ForEachContainment(const std::function<void(CIfcRelContainedInSpatialStructure&)>& fn) const
{
    for (const auto& building : m_buildings)
        building->ForEachContainment(fn);
    for (const auto& containment : m_containments)
        fn(*containment);
}
