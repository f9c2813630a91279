/*
 * Reads one building from its aggregation relation and passes tree, build and display requests on
 * to what lies below it. All reading happens once, in the constructor, which makes a storey for
 * each part with containment relations. The other methods only walk the resulting lists, the
 * storeys first and then the building's own containments where they take part.
 */
#include "ifc/ifcbuilding.h"

#include "ifc/ifcspatialread.h"
#include "ifc/ifctreeitem.h"
#include "ifc/stepstring.h"

CIfcBuilding::CIfcBuilding(SdaiModel model, SdaiInstance relation, const std::vector<SdaiInstance>& parts,
                           CIfcBodyBuilder* builder)
    : m_model(model), m_relation(relation)
{
    Read(parts, builder);
}

void CIfcBuilding::Read(const std::vector<SdaiInstance>& parts, CIfcBodyBuilder* builder)
{
    // Without a model or relation the building stays empty, and the walks below find nothing to
    // do.
    if (m_relation == 0 || m_model == 0)
        return;
    // This has to come first: the three texts are read from the instance it fetches.
    sdaiGetAttrBN(m_relation, "RelatingObject", sdaiINSTANCE, &m_instance);
    m_name = ReadStepString(m_instance, "Name");
    m_description = ReadStepString(m_instance, "Description");
    m_globalId = ReadStepString(m_instance, "GlobalId");
    // Every containment relation that names a storey counts, not only the first, and so do
    // those of the spaces (and other structures) the storey aggregates: their elements are
    // listed under the storey.
    for (const SdaiInstance storey : parts) {
        // A part with no containment relation, on itself or below, gets no storey.
        const std::vector<SdaiInstance> relations = ContainmentsBelow(storey);
        if (!relations.empty())
            m_storeys.push_back(std::make_shared<CIfcBuildingStorey>(m_model, storey, relations, builder));
    }
}

void CIfcBuilding::FillTree(CTreeCtrl* tree, HTREEITEM item)
{
    for (const auto& storey : m_storeys) {
        const auto& containment = storey->GetContainment();
        // Both the item's text and its subtree come from the containment, so a storey without one
        // gets no item.
        if (!containment)
            continue;
        const HTREEITEM storeyItem = InsertCheckedTreeItem(tree, item, 0, containment->GetName(), 1);
        containment->FillTree(tree, storeyItem);
    }
}

void CIfcBuilding::Build(Handle(AIS_InteractiveContext) context, CParamPoint point, CZorvGeVector3d scale,
                         CZorvGeVector3d referenceDirection, CZorvGeVector3d axis, double angle)
{
    for (const auto& storey : m_storeys)
        storey->Build(context, point, scale, referenceDirection, axis, angle);
    for (const auto& containment : m_containments)
        containment->Build(context, point, scale, referenceDirection, axis, angle);
}

void CIfcBuilding::Display(Handle(AIS_InteractiveContext) context)
{
    ForEachContainment([&](CIfcRelContainedInSpatialStructure& c) { c.Display(context); });
}

void CIfcBuilding::ForEachContainment(const std::function<void(CIfcRelContainedInSpatialStructure&)>& fn) const
{
    // The callback takes a reference, so a storey whose containment is null must be left out.
    for (const auto& storey : m_storeys)
        if (storey->GetContainment())
            fn(*storey->GetContainment());
    for (const auto& containment : m_containments)
        fn(*containment);
}
