#include "ifc/ifcspatialnode.h"

#include "ifc/ifcspatialread.h"
#include "ifc/stepstring.h"

void CIfcSpatialNode::ReadNode(const std::function<void(SdaiInstance aggregation)>& makeChild,
                               CIfcBodyBuilder* builder)
{
    if (m_relation == 0 || m_model == 0)
        return;
    sdaiGetAttrBN(m_relation, "RelatingObject", sdaiINSTANCE, &m_instance);
    m_name = ReadStepString(m_instance, "Name");
    m_description = ReadStepString(m_instance, "Description");
    for (SdaiInstance aggregation :
         RelationsBelowRelatedObjects(m_model, m_relation, "IFCRELAGGREGATES", "RelatingObject"))
        makeChild(aggregation);
    for (SdaiInstance containment : RelationsBelowRelatedObjects(
             m_model, m_relation, "IFCRELCONTAINEDINSPATIALSTRUCTURE", "RelatingStructure"))
        m_containments.push_back(
            std::make_shared<CIfcRelContainedInSpatialStructure>(containment, m_model, builder));
}
