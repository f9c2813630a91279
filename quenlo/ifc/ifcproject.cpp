#include "ifc/ifcproject.h"

CIfcProject::CIfcProject(SdaiModel model, SdaiInstance relation, CIfcBodyBuilder* builder)
    : CIfcSpatialNode(model, relation, "Project")
{
    ReadNode([&](SdaiInstance aggregation) {
        m_sites.push_back(std::make_shared<CIfcSite>(m_model, aggregation, builder));
    }, builder);
}

void CIfcProject::Build(Handle(AIS_InteractiveContext) context, CParamPoint point, CZorvGeVector3d scale,
                        CZorvGeVector3d referenceDirection, CZorvGeVector3d axis, double angle)
{
    for (const auto& site : m_sites)
        site->Build(context, point, scale, referenceDirection, axis, angle);
    for (const auto& containment : m_containments)
        containment->Build(context, point, scale, referenceDirection, axis, angle);
}

void CIfcProject::Display(Handle(AIS_InteractiveContext) context)
{
    ForEachContainment([&](CIfcRelContainedInSpatialStructure& c) { c.Display(context); });
}

void CIfcProject::ForEachContainment(const std::function<void(CIfcRelContainedInSpatialStructure&)>& fn) const
{
    for (const auto& site : m_sites)
        site->ForEachContainment(fn);
    for (const auto& containment : m_containments)
        fn(*containment);
}
