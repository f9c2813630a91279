/*
 * Reads the elements that containment relations give a spatial structure and keeps them in one
 * list per category, from which the tree, the build and the display are fed. An element's entity
 * name picks its category, which decides the colour and transparency at creation and the list at
 * insertion. A builder, when given, has to grant each listed product before it is taken. The tree
 * and presentation passes follow a walk order that differs from the storage order.
 */
#include "ifc/ifcrelcontainedinspatialstructure.h"

#include "ifc/ifcbodybuilder.h"
#include "ifc/ifcobject.h"
#include "ifc/ifctreeitem.h"
#include "ifc/stepstring.h"

#include <strings.h>

namespace {

// Indexed by Category, so the rows must stay in the order of the enum. The row without an entity
// must be last: CategoryOf stops before it and so never compares against null.
const std::array<CIfcRelContainedInSpatialStructure::CategoryInfo,
                 CIfcRelContainedInSpatialStructure::kCategoryCount>
    kCategories = {{
        {"IFCFOOTING", "Footings", 120, 120, 120, 0.0},
        {"IFCWALLSTANDARDCASE", "WallStandardcases", 170, 170, 170, 0.0},
        {"IFCWALL", "Walls", 170, 170, 170, 0.0},
        {"IFCCOLUMN", "Cloumns", 92, 30, 22, 0.0},
        {"IFCBEAM", "Beams", 92, 30, 22, 0.0},
        {"IFCWINDOW", "Windows", 80, 241, 230, 0.6},
        {"IFCDOOR", "Doors", 128, 128, 192, 0.0},
        {"IFCSLAB", "Slabs", 0, 130, 33, 0.0},
        {"IFCBUILDINGELEMENTPROXY", "BuildingElementProxies", 100, 50, 0, 0.0},
        {nullptr, "Others", 150, 100, 0, 0.0},
    }};

using Rel = CIfcRelContainedInSpatialStructure;
// Must name each category exactly once: one left out would vanish from the tree, the build and the
// display, and one named twice would have its elements handled twice.
const std::array<int, Rel::kCategoryCount> kWalkOrder = {
    Rel::kFootings, Rel::kColumns, Rel::kBeams, Rel::kWallStandardCases, Rel::kWalls,
    Rel::kWindows,  Rel::kDoors,   Rel::kSlabs, Rel::kBuildingElementProxies, Rel::kOthers,
};

SdaiInstance InstanceAttrOf(SdaiInstance instance, const char* name)
{
    SdaiInstance value = 0;
    sdaiGetAttrBN(instance, name, sdaiINSTANCE, &value);
    return value;
}

} // namespace

const Rel::CategoryInfo& Rel::GetCategoryInfo(int category)
{
    // An unknown index falls back to Others, so the table access below stays in range.
    if (category < 0 || category >= kCategoryCount)
        category = kOthers;
    return kCategories[static_cast<std::size_t>(category)];
}

const std::array<int, Rel::kCategoryCount>& Rel::WalkOrder() { return kWalkOrder; }

// Compares whole names and ignores the schema's inheritance: IFCSLABSTANDARDCASE matches no row
// and lands in Others, as does a null name.
int Rel::CategoryOf(const char* entityName)
{
    if (entityName != nullptr)
        for (int c = 0; c < kOthers; ++c)
            if (strcasecmp(entityName, kCategories[static_cast<std::size_t>(c)].entity) == 0)
                return c;
    return kOthers;
}

Quantity_Color Rel::DefaultColour(int category)
{
    const CategoryInfo& info = GetCategoryInfo(category);
    // The table holds 0 to 255 while Quantity_Color takes 0 to 1: 128 becomes about 0.502.
    return Quantity_Color(info.red / 255.0, info.green / 255.0, info.blue / 255.0, Quantity_TOC_RGB);
}

std::shared_ptr<CIfcObject> Rel::MakeElement(SdaiInstance element, SdaiModel model, CIfcBodyBuilder* builder)
{
    const int category = CategoryOf(engiGetInstanceClassInfoUC(element));
    return std::make_shared<CIfcObject>(element, model, DefaultColour(category),
                                        GetCategoryInfo(category).transparency, builder);
}

Rel::CIfcRelContainedInSpatialStructure() = default;

Rel::CIfcRelContainedInSpatialStructure(SdaiInstance relation, SdaiModel model, CIfcBodyBuilder* builder)
    : m_model(model), m_relation(relation)
{
    ReadElements(builder);
}

Rel::~CIfcRelContainedInSpatialStructure() = default;

// Works on the relation held in m_relation, which must be set first; with 0 nothing is read and
// the texts stay as they were.
void Rel::ReadElements(CIfcBodyBuilder* builder)
{
    if (m_relation == 0)
        return;
    m_structure = InstanceAttrOf(m_relation, "RelatingStructure");
    m_name = ReadStepString(m_structure, "Name");
    m_description = ReadStepString(m_structure, "Description");
    ReadRelatedElements(m_relation, builder);
}

void Rel::AddRelation(SdaiInstance relation, CIfcBodyBuilder* builder)
{
    if (relation == 0)
        return;
    // The first relation also supplies the structure, Name and Description; later ones add only
    // their elements, so the first one's texts stay.
    if (m_relation == 0) {
        m_relation = relation;
        ReadElements(builder);
        return;
    }
    ReadRelatedElements(relation, builder);
}

void Rel::ReadRelatedElements(SdaiInstance relation, CIfcBodyBuilder* builder)
{
    // Recorded before the elements are looked at, so GetRelations also lists a relation from which
    // no element was taken.
    m_relations.push_back(relation);
    SdaiAggr elements = 0;
    sdaiGetAttrBN(relation, "RelatedElements", sdaiAGGR, &elements);
    const SdaiInteger n = sdaiGetMemberCount(elements);
    for (SdaiInteger i = 0; i < n; ++i) {
        SdaiInstance element = 0;
        engiGetAggrElement(elements, i, sdaiINSTANCE, &element);
        // Every product is placed once: an element that an earlier relation listed is skipped.
        if (element == 0 || (builder != nullptr && !builder->ClaimProduct(element)))
            continue;
        AddElement(MakeElement(element, m_model, builder));
    }
}

void Rel::SetStructure(SdaiInstance structure)
{
    m_structure = structure;
    m_name = ReadStepString(structure, "Name");
    m_description = ReadStepString(structure, "Description");
}

void Rel::AddElement(std::shared_ptr<CIfcObject> element)
{
    if (!element)
        return;
    // Derived again from the instance, because elements also arrive here from other callers
    // without a category. It is the same lookup as in MakeElement, so colour and list agree.
    const int category = CategoryOf(engiGetInstanceClassInfoUC(element->GetInstance()));
    m_elements[static_cast<std::size_t>(category)].push_back(std::move(element));
}

const std::vector<std::shared_ptr<CIfcObject>>& Rel::GetElements(int category) const
{
    // Static because a reference is returned; for a valid category the caller gets the live list,
    // not a copy.
    static const std::vector<std::shared_ptr<CIfcObject>> none;
    if (category < 0 || category >= kCategoryCount)
        return none;
    return m_elements[static_cast<std::size_t>(category)];
}

int Rel::GetElementCount() const
{
    std::size_t n = 0;
    for (const auto& list : m_elements)
        n += list.size();
    return static_cast<int>(n);
}

// Copies the shared pointers, so a pass over the result keeps its elements alive even if the lists
// change meanwhile.
std::vector<std::shared_ptr<CIfcObject>> Rel::GetAllElements() const
{
    std::vector<std::shared_ptr<CIfcObject>> all;
    for (int category : kWalkOrder)
        for (const auto& element : m_elements[static_cast<std::size_t>(category)])
            all.push_back(element);
    return all;
}

void Rel::FillTree(CTreeCtrl* tree, HTREEITEM parent)
{
    for (int category : kWalkOrder) {
        const auto& list = m_elements[static_cast<std::size_t>(category)];
        if (list.empty())
            continue;
        const HTREEITEM item = InsertCheckedTreeItem(tree, parent, 0, GetCategoryInfo(category).label, 1);
        // Each item carries a raw pointer that does not keep its element alive, so the elements
        // must outlive the tree items.
        for (const auto& element : list)
            InsertCheckedTreeItem(tree, item, reinterpret_cast<DWORD_PTR>(element.get()), element->GetLabel(), 0);
    }
}

void Rel::Build(Handle(AIS_InteractiveContext) context, CParamPoint point, CZorvGeVector3d scale,
                CZorvGeVector3d referenceDirection, CZorvGeVector3d axis, double angle)
{
    for (const auto& element : GetAllElements())
        element->MakePresentation(context, point, scale, referenceDirection, axis, angle);
}

// Meant for one call per array position; the presentations add up until ClearArrayCopies is
// called.
void Rel::BuildArrayCopy(CParamPoint point, CZorvGeVector3d scale, CZorvGeVector3d axis, double angle)
{
    for (const auto& element : GetAllElements())
        element->AddArrayPresentation(point, scale, axis, angle);
}

void Rel::ClearArrayCopies()
{
    for (const auto& element : GetAllElements())
        element->ClearArrayPresentations();
}

void Rel::Display(Handle(AIS_InteractiveContext) context)
{
    for (const auto& element : GetAllElements())
        element->Display(context, false);
}
