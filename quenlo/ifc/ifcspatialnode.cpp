/*
 * Fills a node from its aggregation relation: the texts come from the relating object, the
 * children and containments from two walks over the given parts. Children are made through the
 * callback, which lets the derived class choose their type, and all of them exist before the
 * node's own containments are read.
 */
#include "ifc/ifcspatialnode.h"

#include "ifc/ifcbodybuilder.h"
#include "ifc/ifcspatialindex.h"
#include "ifc/stepstring.h"

#include <memory>

void CIfcSpatialNode::ReadNode(
    const std::vector<SdaiInstance>& parts,
    const std::function<void(SdaiInstance aggregation, const std::vector<SdaiInstance>& parts)>& makeChild,
    CIfcBodyBuilder* builder)
{
    if (m_relation == 0 || m_model == 0)
        return;
    sdaiGetAttrBN(m_relation, "RelatingObject", sdaiINSTANCE, &m_instance);
    m_name = ReadStepString(m_instance, "Name");
    m_description = ReadStepString(m_instance, "Description");
    // Declared outside the branch so that it outlives both loops. Its claims end with this call,
    // so without a builder repeats are noticed only within one node.
    std::unique_ptr<CIfcSpatialIndex> own;
    CIfcSpatialIndex* index = builder != nullptr ? &builder->GetSpatialIndex(m_model) : nullptr;
    if (index == nullptr) {
        own = std::make_unique<CIfcSpatialIndex>(m_model);
        index = own.get();
    }
    for (SdaiInstance part : parts) {
        for (SdaiInstance aggregation : index->AggregationsOf(part)) {
            bool named = false;
            const std::vector<SdaiInstance> below = index->ClaimParts(aggregation, &named);
            // If one relation gives storeys 5 and 6 and a second names 6 and 7, the second makes a
            // child with 7 alone; a third naming 5 and 6 is skipped.
            if (named && below.empty())
                continue;
            makeChild(aggregation, below);
        }
    }
    for (SdaiInstance part : parts) {
        for (SdaiInstance relation : index->ContainmentsOf(part)) {
            auto containment = std::make_shared<CIfcRelContainedInSpatialStructure>(relation, m_model, builder);
            if (containment->GetElementCount() > 0)
                m_containments.push_back(std::move(containment));
        }
    }
}
