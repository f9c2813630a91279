/*
 * Reads a site as buildings plus containments, and runs building and display over both. The
 * constructor lets ReadNode fill the two lists and then appends the site's own body, so that body
 * comes last wherever the lists are walked, buildings first.
 */
#include "ifc/ifcsite.h"

#include "ifc/ifcbodybuilder.h"

CIfcSite::CIfcSite(SdaiModel model, SdaiInstance relation, const std::vector<SdaiInstance>& parts,
                   CIfcBodyBuilder* builder)
    : CIfcSpatialNode(model, relation, "Site")
{
    ReadNode(parts, [&](SdaiInstance aggregation, const std::vector<SdaiInstance>& below) {
        m_buildings.push_back(std::make_shared<CIfcBuilding>(m_model, aggregation, below, builder));
    }, builder);
    // Must follow ReadNode, which sets m_instance; while that is 0, ReadOwnBody returns at once.
    ReadOwnBody(builder);
}

void CIfcSite::ReadOwnBody(CIfcBodyBuilder* builder)
{
    // The claim comes last because it has an effect: a site without a body must not be claimed.
    // Without a builder there is no claim to make and the body is read regardless.
    if (m_instance == 0 || !CIfcBodyBuilder::HasBodyRepresentation(m_instance) ||
        (builder != nullptr && !builder->ClaimProduct(m_instance)))
        return;
    auto own = std::make_shared<CIfcRelContainedInSpatialStructure>();
    own->SetModel(m_model);
    own->SetStructure(m_instance);
    own->AddElement(CIfcRelContainedInSpatialStructure::MakeElement(m_instance, m_model, builder));
    AddContainment(std::move(own));
}

// Reads nothing, so m_instance stays 0 and both lists start empty.
CIfcSite::CIfcSite(SdaiModel model) : CIfcSpatialNode(model, 0, "Site") {}

void CIfcSite::AddBuilding(SdaiInstance aggregation, const std::vector<SdaiInstance>& parts, CIfcBodyBuilder* builder)
{
    // Makes no check for repeats: each call adds a building, so the caller has to sort out
    // repeated relations beforehand.
    m_buildings.push_back(std::make_shared<CIfcBuilding>(m_model, aggregation, parts, builder));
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
    // Works on the containments directly, in the order ForEachContainment gives them, with no
    // display step for a building as such.
    ForEachContainment([&](CIfcRelContainedInSpatialStructure& c) { c.Display(context); });
}

void CIfcSite::ForEachContainment(const std::function<void(CIfcRelContainedInSpatialStructure&)>& fn) const
{
    for (const auto& building : m_buildings)
        building->ForEachContainment(fn);
    for (const auto& containment : m_containments)
        fn(*containment);
}
