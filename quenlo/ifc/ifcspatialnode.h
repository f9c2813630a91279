#pragma once
// CIfcSpatialNode: what a project and a site share. Both stand for the relating object of one
// aggregation relation; their children are made from the aggregations of the related
// objects, and they hold the containment relations whose structure is one of the related
// objects. The related objects are those the relation gives its relating object for the first
// time (CIfcSpatialIndex::ClaimParts): a relation repeated in the file adds nothing.
#include "ifcengine/ifcengine.h"
#include "mfc/cstring.h"
#include "ifc/ifcrelcontainedinspatialstructure.h"

#include <functional>
#include <memory>
#include <vector>

class CIfcBodyBuilder;

class CIfcSpatialNode {
public:
    CIfcSpatialNode(const CIfcSpatialNode&) = delete;
    CIfcSpatialNode& operator=(const CIfcSpatialNode&) = delete;
    virtual ~CIfcSpatialNode() = default;

    SdaiModel GetModel() const { return m_model; }
    SdaiInstance GetInstance() const { return m_instance; }
    SdaiInstance GetRelation() const { return m_relation; }
    const CStringA& GetLabel() const { return m_label; }
    const CStringA& GetName() const { return m_name; }
    const CStringA& GetDescription() const { return m_description; }
    const std::vector<std::shared_ptr<CIfcRelContainedInSpatialStructure>>& GetContainments() const
    {
        return m_containments;
    }

    // Holds one more group of elements (built, shown and listed after those read).
    void AddContainment(std::shared_ptr<CIfcRelContainedInSpatialStructure> containment)
    {
        m_containments.push_back(std::move(containment));
    }

protected:
    CIfcSpatialNode(SdaiModel model, SdaiInstance relation, const char* label)
        : m_model(model), m_relation(relation), m_label(label)
    {
    }
    // Reads the texts, calls `makeChild` with every aggregation below one of `parts` (the
    // related objects the node was given) and the parts that aggregation gives for the first
    // time, and makes the containment relations below them. An aggregation that gives only
    // parts an earlier one gave makes no child; a containment relation that gives no element
    // not placed before is not kept (it would be built, shown and listed as nothing).
    void ReadNode(const std::vector<SdaiInstance>& parts,
                  const std::function<void(SdaiInstance aggregation, const std::vector<SdaiInstance>& parts)>& makeChild,
                  CIfcBodyBuilder* builder);

    SdaiModel m_model = 0;
    SdaiInstance m_instance = 0;
    SdaiInstance m_relation = 0;
    CStringA m_label;
    CStringA m_name;
    CStringA m_description;
    std::vector<std::shared_ptr<CIfcRelContainedInSpatialStructure>> m_containments;
};
