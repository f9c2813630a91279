#pragma once
// CIfcElementShape: the presentation of an element's body. It is drawn like any shape; for picking
// the whole element (selection mode 0) it gives one sensitive triangle set made of all its faces'
// triangulations (made at the first pick that comes near the element), where the plain shape
// presentation makes a sensitive set and a search tree for every face. Building models have tens
// of thousands of small faces, so this is most of the time the viewer needs to show a large model. A body with a face that has no triangulation yet, or with
// edges or points outside its faces, is picked the plain way; other selection modes (edges, faces)
// are always the plain ones.
//
// Elements that place one and the same shape (the chairs of a restaurant, the windows of a
// facade) can share one shaded drawing: the shaded presentation is then a placed instance of the
// shared one, made once, instead of triangles of its own. A colour, material or transparency set
// on an element that differs from the shared drawing's gives it a drawing of its own again.
#include "ifc/ifcelementsensitive.h"

#include <AIS_Shape.hxx>
#include <Graphic3d_NameOfMaterial.hxx>
#include <Quantity_Color.hxx>
#include <gp_Trsf.hxx>

// The drawing a group of elements shares: a presentation of the shape they place, never shown
// itself, which also works out once what picking that shape whole needs.
class CIfcSharedDrawing : public AIS_Shape {
public:
    explicit CIfcSharedDrawing(const TopoDS_Shape& core) : AIS_Shape(core) {}

    // The core's pick summary (none when it cannot be picked whole), worked out at the first call.
    const std::optional<CIfcElementSensitive::Summary>& PickSummary();

    DEFINE_STANDARD_RTTI_INLINE(CIfcSharedDrawing, AIS_Shape)

private:
    bool m_summarised = false;
    std::optional<CIfcElementSensitive::Summary> m_summary;
};

class CIfcElementShape : public AIS_Shape {
public:
    // The colour, material and transparency a presentation is shown with.
    struct Look {
        Quantity_Color colour;
        Graphic3d_NameOfMaterial material = Graphic3d_NameOfMaterial_DEFAULT;
        double transparency = 0.0;
    };

    explicit CIfcElementShape(const TopoDS_Shape& shape) : AIS_Shape(shape) {}

    // The shape the element places and where it places it: the body with the compounds of one
    // member each taken off. False when the placement scales or mirrors (such a body is never
    // shared) or the shape is null.
    static bool PlacedCore(const TopoDS_Shape& shape, TopoDS_Shape& core, gp_Trsf& placement);

    // Draws the shaded presentation as `shading` (a presentation of this body's core shown with
    // `look`, never shown itself) placed by `placement`. Set before the element is shown, which
    // must be with the same look.
    // The element keeps picking through the shared drawing's summary even once it draws its own.
    void ShareShading(const Handle(CIfcSharedDrawing)& shading, const gp_Trsf& placement, const Look& look);
    bool SharesShading() const { return !m_shading.IsNull() && !HasTransformation(); }

    void SetColor(const Quantity_Color& colour) override;
    void UnsetColor() override;
    void SetMaterial(const Graphic3d_MaterialAspect& material) override;
    void UnsetMaterial() override;
    void SetTransparency(const Standard_Real value) override;
    void UnsetTransparency() override;

    DEFINE_STANDARD_RTTI_INLINE(CIfcElementShape, AIS_Shape)

protected:
    void Compute(const Handle(PrsMgr_PresentationManager)& manager, const Handle(Prs3d_Presentation)& presentation,
                 const Standard_Integer mode) override;
    void Fill(const Handle(PrsMgr_PresentationManager)& manager, const Handle(PrsMgr_Presentation)& presentation,
              const Standard_Integer mode) override;
    void ComputeSelection(const Handle(SelectMgr_Selection)& selection, const Standard_Integer mode) override;

private:
    // Adds the one sensitive set for mode 0; false when the body must be picked the plain way.
    bool ComputeWholeSelection(const Handle(SelectMgr_Selection)& selection);
    // Gives the element a shaded drawing of its own (recomputed when the viewer next updates it).
    void StopSharing();

    Handle(CIfcSharedDrawing) m_shading; // null once the element draws its own
    Handle(CIfcSharedDrawing) m_core;
    gp_Trsf m_placement;
    Look m_sharedLook;
};
