#pragma once
// CIfcObject: one building element of an IFC model (a wall, slab, column, window, ...).
//
// At construction the element reads its identity texts, builds its body as one Open CASCADE
// shape in model coordinates with its openings cut out, and reads its property sets (its own
// and those of its type); with a builder that defers bodies, the body and the property sets
// come later (BuildQueued). The body's colour is the surface colour of the first item of a
// boundary-representation body, else the default colour given by its category; the styles of
// openings are not looked at. The transparency is always the given default.
//
// An element without a body representation of its own that is decomposed into parts
// (IfcRelAggregates: assemblies, curtain walls, stairs, roofs) takes its parts' bodies, each
// with its openings cut, as its body. A product whose body cannot be built is left out, and
// the reason is kept (GetLeftOutReasons).
//
// MakePresentation wraps the body, placed by the IFC model (sharing its geometry), in an
// AIS_Shape; Display shows it. An arrayed model gives an element one further presentation per grid
// position (AddArrayPresentation). Erase, Highlight and Unhighlight act on every
// presentation the element shows.
#include "ifcengine/ifcengine.h"
#include "mfc/cmapstringtoptr.h"
#include "mfc/cptrarray.h"
#include "mfc/cstring.h"
#include "ifc/parampoint.h"
#include "zorvge/gemath/zorvgevector3d.h"

#include <AIS_InteractiveContext.hxx>
#include <AIS_Shape.hxx>
#include <Graphic3d_NameOfMaterial.hxx>
#include <Quantity_Color.hxx>
#include <TopoDS_Shape.hxx>

#include <memory>
#include <string>
#include <vector>

class CIfcBodyBuilder;
class CIfcProperty;

class CIfcObject {
public:
    // Reads the element. `builder` builds the body (one builder per model shares mapped
    // representations and knows the file's units); without one the element makes its own.
    // A builder that defers bodies only queues the element: its body is built by BuildBody.
    CIfcObject(SdaiInstance instance, SdaiModel model, const Quantity_Color& colour, double transparency,
               CIfcBodyBuilder* builder = nullptr);
    CIfcObject(const CIfcObject&) = delete;
    CIfcObject& operator=(const CIfcObject&) = delete;
    // Takes the presentations out of their context and releases the property sets.
    ~CIfcObject();

    // Presentation of the body scaled by `scale` (not when it is (1, 1, 1)), moved by the
    // point's x, y, z and turned by `angle` degrees about the axis through the point with the
    // direction `axis`. Replaces the element's presentation; nothing without a body. The
    // context and the reference direction are not used.
    void MakePresentation(Handle(AIS_InteractiveContext) context, CParamPoint point, CZorvGeVector3d scale,
                          CZorvGeVector3d referenceDirection, CZorvGeVector3d axis, double angle);
    // One more presentation placed the same way, for one grid position of an array.
    void AddArrayPresentation(CParamPoint point, CZorvGeVector3d scale, CZorvGeVector3d axis, double angle);
    // Forgets the array presentations (erasing them from the context first).
    void ClearArrayPresentations();

    // Shows every presentation in the context with the element's colour, material and
    // transparency, and keeps the context. Without `update` the viewer is not redrawn (the
    // caller redraws once after showing many elements).
    void Display(Handle(AIS_InteractiveContext) context, bool update = true);
    // Viewer redraws asked for by the display of IFC elements since the program started.
    // The material every element is shown with.
    static Graphic3d_NameOfMaterial ElementMaterial();
    static int ViewerUpdates();
    static void CountViewerUpdate();
    void Erase();
    void Highlight();
    // Restores colour and transparency.
    void Unhighlight();

    // Builds the body (with its openings cut) as read at construction: the element's own, or
    // its parts'. Elements may build their bodies on several threads at once, each with its
    // own builder (CIfcBodyBuilder::MakeWorker).
    void BuildBody(CIfcBodyBuilder& builder);
    // What an element queued by a builder that defers bodies still lacks: its body and its
    // property sets (see BuildQueuedBodies).
    void BuildQueued(CIfcBodyBuilder& builder);

    // Leaves out every product the element shows, for `reason` (its body goes).
    void LeaveOut(const std::string& reason);

    // Property sets (see CIfcProperty).
    void ReadPropertySets(SdaiInstance element);
    void ReadTypePropertySets(SdaiInstance typeObject);
    void ReadPropertySet(SdaiInstance propertySet);
    void ReadSingleValue(SdaiInstance property, CIfcProperty* record);
    void ReadEnumeratedValue(SdaiInstance property, CIfcProperty* record);
    void ReadBoundedValue(SdaiInstance property, CIfcProperty* record);
    void ReadTableValue(SdaiInstance property, CIfcProperty* record);
    void ReadReferenceValue(SdaiInstance property, CIfcProperty* record);
    void ReadListValue(SdaiInstance property, CIfcProperty* record);
    void ReadComplexProperty(SdaiInstance property, CIfcProperty* record);

    const CStringA& GetName() const { return m_name; }
    const CStringA& GetDescription() const { return m_description; }
    const CStringA& GetGlobalId() const { return m_globalId; }
    // The tree text: the Name, else the GlobalId.
    CStringA GetLabel() const { return m_name.IsEmpty() ? m_globalId : m_name; }
    SdaiModel GetModel() const { return m_model; }
    SdaiInstance GetInstance() const { return m_instance; }
    const Quantity_Color& GetColour() const { return m_colour; }
    double GetTransparency() const { return m_transparency; }
    const TopoDS_Shape& GetBody() const { return m_body; }
    const Handle(AIS_Shape)& GetPresentation() const { return m_presentation; }
    const std::vector<Handle(AIS_Shape)>& GetArrayPresentations() const { return m_copies; }
    const Handle(AIS_InteractiveContext)& GetContext() const { return m_context; }
    int GetOpeningsCut() const { return m_openingsCut; }
    // Products this element stands for that have a Body or Model representation: 1 for an
    // element with one, the number of such parts for a decomposed element, else 0.
    int GetProductsWithBody() const { return m_productsWithBody; }
    // Of those, the products whose bodies were built and so are shown.
    int GetProductsShown() const { return m_productsShown; }
    // For each product with a body representation that was left out, why.
    const std::vector<std::string>& GetLeftOutReasons() const { return m_leftOut; }
    // Those products (the element itself, or parts of it), in the same order.
    const std::vector<SdaiInstance>& GetLeftOutProducts() const { return m_leftOutProducts; }
    // Items and parts the build left out of the bodies that are shown (each noted in the build
    // log with its reason).
    int GetBodyPartsLeftOut() const { return m_bodyPartsLeftOut; }
    // The parts whose bodies stand for the element's (empty when it has a body of its own).
    const std::vector<SdaiInstance>& GetBodyParts() const { return m_bodyParts; }

    // Property-set name (with case) to a CPtrArray of CIfcProperty*, both owned by the element.
    const CMapStringToPtrA& GetPropertySets() const { return *m_propertySets; }
    // The records of a set; null when the element has no set of that name.
    const CPtrArray* FindPropertySet(const CStringA& name) const;

private:
    void Read(CIfcBodyBuilder& builder);
    // Claims the parts of a decomposed element (and their parts) and notes those with a body.
    void ReadParts(CIfcBodyBuilder& builder, SdaiInstance whole, int depth);
    Handle(AIS_Shape) PlacedPresentation(const CParamPoint& point, const CZorvGeVector3d& scale,
                                         const CZorvGeVector3d& axis, double angle) const;
    std::vector<Handle(AIS_Shape)> AllPresentations() const;
    void ShowOne(const Handle(AIS_Shape)& presentation);
    void EraseOne(const Handle(AIS_Shape)& presentation);
    void RemoveOne(const Handle(AIS_Shape)& presentation);
    void ReleasePropertySets();
    CPtrArray* NewPropertySet(const CStringA& name);

    CStringA m_name;
    CStringA m_description;
    CStringA m_globalId;
    SdaiModel m_model = 0;
    SdaiInstance m_instance = 0;
    Handle(AIS_Shape) m_presentation;
    std::vector<Handle(AIS_Shape)> m_copies;
    Quantity_Color m_colour;
    double m_transparency = 0.0;
    TopoDS_Shape m_body;
    bool m_ownBody = false;                 // the element has a body representation of its own
    std::vector<SdaiInstance> m_bodyParts;  // else its parts with one, in the order read
    int m_openingsCut = 0;
    int m_productsWithBody = 0;
    int m_productsShown = 0;
    int m_bodyPartsLeftOut = 0;
    std::vector<std::string> m_leftOut;
    std::vector<SdaiInstance> m_leftOutProducts;
    Handle(AIS_InteractiveContext) m_context;
    std::unique_ptr<CMapStringToPtrA> m_propertySets;
    int m_complexDepth = 0; // nesting of complex properties being read
};
