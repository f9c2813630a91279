/*
 * Builds the top level of the spatial tree from the parts a project aggregates, then hands build,
 * display and enumeration down to it. Construction fills the list of sites. Each later pass goes
 * through the sites first and then the containments held at project level, so the order is the
 * same throughout.
 */
#include "ifc/ifcproject.h"

#include "ifc/ifcread.h"

CIfcProject::CIfcProject(SdaiModel model, SdaiInstance relation, const std::vector<SdaiInstance>& parts,
                         CIfcBodyBuilder* builder)
    : CIfcSpatialNode(model, relation, "Project")
{
    // A building the project aggregates directly is read as a building, below a site level of
    // its own (one for all such buildings of the project).
    std::shared_ptr<CIfcSite> siteLevel;
    ReadNode(parts, [&](SdaiInstance aggregation, const std::vector<SdaiInstance>& below) {
        if (IfcRead::IsKindOf(IfcRead::Instance(aggregation, "RelatingObject"), "IfcBuilding")) {
            // Created at the first such building, so a project without one gets no extra site. For
            // aggregations of a site S and then of buildings B1 and B2, m_sites ends as S and one
            // level holding B1 and B2.
            if (!siteLevel) {
                siteLevel = std::make_shared<CIfcSite>(m_model);
                m_sites.push_back(siteLevel);
            }
            siteLevel->AddBuilding(aggregation, below, builder);
            return;
        }
        m_sites.push_back(std::make_shared<CIfcSite>(m_model, aggregation, below, builder));
    }, builder);
}

CIfcProject::CIfcProject(SdaiModel model) : CIfcSpatialNode(model, 0, "Project") {}

void CIfcProject::SetUnplaced(std::shared_ptr<CIfcRelContainedInSpatialStructure> group)
{
    // Read before the move below, which leaves the parameter empty; the member only observes the
    // group and does not own it.
    m_unplaced = group.get();
    if (group)
        AddContainment(std::move(group));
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
