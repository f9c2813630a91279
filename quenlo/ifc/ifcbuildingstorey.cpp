/*
 * Gathers the elements of all containment relations of one storey in a single containment, to
 * which Build passes its arguments unchanged.
 */
#include "ifc/ifcbuildingstorey.h"

#include "ifc/stepstring.h"

CIfcBuildingStorey::CIfcBuildingStorey(SdaiModel model, const std::vector<SdaiInstance>& relations,
                                       CIfcBodyBuilder* builder)
{
    // Without relations the containment stays null, which Build tests for; front() may not be
    // called on an empty list.
    if (relations.empty())
        return;
    m_relation = relations.front();
    m_name = ReadStepString(m_relation, "Name");
    m_description = ReadStepString(m_relation, "Description");
    m_globalId = ReadStepString(m_relation, "GlobalId");
    m_containment = std::make_shared<CIfcRelContainedInSpatialStructure>();
    m_containment->SetModel(model);
    m_containment->SetRelation(m_relation);
    m_containment->ReadElements(builder);
    // Starts at 1 because the first relation has already been read by ReadElements.
    for (std::size_t i = 1; i < relations.size(); ++i)
        m_containment->AddRelation(relations[i], builder);
}

void CIfcBuildingStorey::Build(Handle(AIS_InteractiveContext) context, CParamPoint point, CZorvGeVector3d scale,
                               CZorvGeVector3d referenceDirection, CZorvGeVector3d axis, double angle)
{
    if (m_containment)
        m_containment->Build(context, point, scale, referenceDirection, axis, angle);
}
