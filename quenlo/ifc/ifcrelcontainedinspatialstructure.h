#pragma once
// CIfcRelContainedInSpatialStructure: the elements one spatial structure (a storey, a site, a
// building) contains, sorted into ten categories by their entity.
//
// Each category gives its elements a default colour (kept unless the body has a surface
// colour of its own) and a transparency (always kept). The tree, build and display walk the
// categories in one fixed order: footings, columns, beams, standard-case walls, walls,
// windows, doors, slabs, building element proxies, others.
//
// A structure named by several containment relations gathers the elements of all of them
// (AddRelation).
#include "ifcengine/ifcengine.h"
#include "mfc/ctreectrl.h"
#include "mfc/cstring.h"
#include "ifc/parampoint.h"
#include "zorvge/gemath/zorvgevector3d.h"

#include <AIS_InteractiveContext.hxx>
#include <Quantity_Color.hxx>

#include <array>
#include <memory>
#include <vector>

class CIfcBodyBuilder;
class CIfcObject;

class CIfcRelContainedInSpatialStructure {
public:
    // The categories in storage order.
    enum Category : int {
        kFootings = 0,
        kWallStandardCases,
        kWalls,
        kColumns,
        kBeams,
        kWindows,
        kDoors,
        kSlabs,
        kBuildingElementProxies,
        kOthers,
        kCategoryCount,
    };
    struct CategoryInfo {
        const char* entity; // entity name; null for "Others"
        const char* label;  // tree text
        int red, green, blue;
        double transparency;
    };
    static const CategoryInfo& GetCategoryInfo(int category);
    // The categories in the order of the tree, the build and the display.
    static const std::array<int, kCategoryCount>& WalkOrder();
    // The category of an entity name (whole name, any case).
    static int CategoryOf(const char* entityName);
    static Quantity_Color DefaultColour(int category);
    // A new element of the model read with `builder`, with its category's colour and transparency.
    static std::shared_ptr<CIfcObject> MakeElement(SdaiInstance element, SdaiModel model, CIfcBodyBuilder* builder);

    CIfcRelContainedInSpatialStructure();
    // Sets relation and model and reads the elements.
    CIfcRelContainedInSpatialStructure(SdaiInstance relation, SdaiModel model, CIfcBodyBuilder* builder = nullptr);
    CIfcRelContainedInSpatialStructure(const CIfcRelContainedInSpatialStructure&) = delete;
    CIfcRelContainedInSpatialStructure& operator=(const CIfcRelContainedInSpatialStructure&) = delete;
    ~CIfcRelContainedInSpatialStructure();

    // Reads the structure's Name and Description and the elements of the relation.
    void ReadElements(CIfcBodyBuilder* builder = nullptr);
    // Adds the elements of a further relation that names the same structure.
    void AddRelation(SdaiInstance relation, CIfcBodyBuilder* builder = nullptr);

    // One item per non-empty category under `parent`, one per element under it (element
    // items carry the CIfcObject); every item is checked.
    void FillTree(CTreeCtrl* tree, HTREEITEM parent);
    void Build(Handle(AIS_InteractiveContext) context, CParamPoint point, CZorvGeVector3d scale,
               CZorvGeVector3d referenceDirection, CZorvGeVector3d axis, double angle);
    // One more presentation of every element for one position of an array.
    void BuildArrayCopy(CParamPoint point, CZorvGeVector3d scale, CZorvGeVector3d axis, double angle);
    void ClearArrayCopies();
    void Display(Handle(AIS_InteractiveContext) context);

    // Takes the structure and its Name and Description from `structure` (a storey whose first
    // relation names a space below it).
    void SetStructure(SdaiInstance structure);
    // Adds an element that is contained nowhere but fills an opening of one of these elements.
    void AddElement(std::shared_ptr<CIfcObject> element);

    void SetModel(SdaiModel model) { m_model = model; }
    // The text of a group that no structure names (the structure's Name otherwise).
    void SetName(const CStringA& name) { m_name = name; }
    void SetRelation(SdaiInstance relation) { m_relation = relation; }
    SdaiModel GetModel() const { return m_model; }
    SdaiInstance GetStructure() const { return m_structure; }
    SdaiInstance GetRelation() const { return m_relation; }
    const std::vector<SdaiInstance>& GetRelations() const { return m_relations; }
    const CStringA& GetName() const { return m_name; }
    const CStringA& GetDescription() const { return m_description; }
    const std::vector<std::shared_ptr<CIfcObject>>& GetElements(int category) const;
    int GetElementCount() const;
    // Every element in walk order.
    std::vector<std::shared_ptr<CIfcObject>> GetAllElements() const;

private:
    void ReadRelatedElements(SdaiInstance relation, CIfcBodyBuilder* builder);

    SdaiModel m_model = 0;
    SdaiInstance m_structure = 0;
    SdaiInstance m_relation = 0;
    std::vector<SdaiInstance> m_relations;
    CStringA m_name;
    CStringA m_description;
    std::array<std::vector<std::shared_ptr<CIfcObject>>, kCategoryCount> m_elements;
};
