/*
 * Lets elements that place the same shape draw and pick through one shared object. PlacedCore
 * splits a body into the shape and its placement, and ShareShading records the shared drawing
 * before the element is shown. For the shaded mode Compute then connects the shared presentation
 * and Fill places it, while a look that differs ends the sharing through StopSharing. Picking goes
 * through m_core, which outlives that change.
 */
#include "ifc/ifcelementshape.h"

#include "ifc/ifcelementsensitive.h"

#include <PrsMgr_Presentation.hxx>
#include <PrsMgr_PresentationManager.hxx>
#include <SelectMgr_Selection.hxx>
#include <StdSelect_BRepOwner.hxx>
#include <TopLoc_Datum3D.hxx>
#include <TopoDS_Iterator.hxx>

#include <cmath>

bool CIfcElementShape::PlacedCore(const TopoDS_Shape& shape, TopoDS_Shape& core, gp_Trsf& placement)
{
    if (shape.IsNull())
        return false;
    TopoDS_Shape inner = shape;
    // Compounds are peeled while they hold exactly one member: a solid inside two nested compounds
    // comes out as the solid, but a compound of two solids, or an empty one, stays whole.
    while (inner.ShapeType() == TopAbs_COMPOUND) {
        // The member comes with the compound's placement and orientation composed into its own.
        TopoDS_Iterator member(inner);
        if (!member.More())
            break;
        // Copied before Next, which moves the iterator on from this member.
        TopoDS_Shape only = member.Value();
        member.Next();
        if (member.More())
            break;
        inner = only;
    }
    placement = inner.Location().Transformation();
    if (placement.IsNegative() || std::abs(placement.ScaleFactor() - 1.0) > 1e-12)
        return false;
    // Without its location, a shape placed in two spots gives the same core both times. On a false
    // return `core` is untouched, though `placement` may have been overwritten.
    core = inner.Located(TopLoc_Location());
    return true;
}

const std::optional<CIfcElementSensitive::Summary>& CIfcSharedDrawing::PickSummary()
{
    // A separate flag, since an empty summary is a valid answer and is remembered too. The shape
    // must therefore be triangulated before the first call.
    if (!m_summarised) {
        m_summary = CIfcElementSensitive::Summarise(Shape());
        m_summarised = true;
    }
    return m_summary;
}

void CIfcElementShape::ShareShading(const Handle(CIfcSharedDrawing)& shading, const gp_Trsf& placement,
                                    const Look& look)
{
    m_shading = shading;
    // Held apart from m_shading, which StopSharing clears, so that picking can still use the
    // core's summary and m_placement.
    m_core = shading;
    m_placement = placement;
    m_sharedLook = look;
}

void CIfcElementShape::StopSharing()
{
    if (m_shading.IsNull())
        return;
    m_shading.Nullify();
    // Only the shaded mode is marked, as the other modes never use the shared drawing.
    SetToUpdate(AIS_Shaded);
}

void CIfcElementShape::SetColor(const Quantity_Color& colour)
{
    // Setting the shared colour again keeps the sharing, so an element can be given its look
    // before it is shown.
    if (!(m_sharedLook.colour == colour))
        StopSharing();
    AIS_Shape::SetColor(colour);
}

void CIfcElementShape::UnsetColor()
{
    StopSharing();
    AIS_Shape::UnsetColor();
}

void CIfcElementShape::SetMaterial(const Graphic3d_MaterialAspect& material)
{
    // Materials are told apart by name; one of the user's own is never the shared one.
    if (material.Name() == Graphic3d_NameOfMaterial_UserDefined || material.Name() != m_sharedLook.material)
        StopSharing();
    AIS_Shape::SetMaterial(material);
}

void CIfcElementShape::UnsetMaterial()
{
    StopSharing();
    AIS_Shape::UnsetMaterial();
}

void CIfcElementShape::SetTransparency(const Standard_Real value)
{
    // Compared exactly: any other value, however close, ends the sharing.
    if (value != m_sharedLook.transparency)
        StopSharing();
    AIS_Shape::SetTransparency(value);
}

void CIfcElementShape::UnsetTransparency()
{
    StopSharing();
    AIS_Shape::UnsetTransparency();
}

void CIfcElementShape::Compute(const Handle(PrsMgr_PresentationManager)& manager,
                               const Handle(Prs3d_Presentation)& presentation, const Standard_Integer mode)
{
    // A presentation shared before is let go of first.
    presentation->DisconnectAll(Graphic3d_TOC_DESCENDANT);
    // An element with a transformation of its own also draws itself, because SharesShading is then
    // false; Fill would otherwise put m_placement in its place.
    if (mode != AIS_Shaded || !SharesShading()) {
        AIS_Shape::Compute(manager, presentation, mode);
        return;
    }
    presentation->Clear(Standard_False);
    // The shared drawing is never shown itself, so it borrows the context of the first element
    // that needs it.
    if (!m_shading->HasInteractiveContext())
        m_shading->SetContext(GetContext());
    manager->Connect(this, m_shading, mode, mode);
    const Handle(PrsMgr_Presentation) shared = manager->Presentation(m_shading, mode);
    if (!shared.IsNull() && shared->MustBeUpdated())
        manager->Update(m_shading, mode);
}

void CIfcElementShape::Fill(const Handle(PrsMgr_PresentationManager)& manager,
                            const Handle(PrsMgr_Presentation)& presentation, const Standard_Integer mode)
{
    // Runs Compute by way of the base class. The test below must agree with the one there: an
    // element's own triangles already lie where the body is, and m_placement would move them
    // twice.
    AIS_Shape::Fill(manager, presentation, mode);
    // The shared drawing is in the core's own frame: the presentation places it.
    if (mode == AIS_Shaded && SharesShading())
        presentation->SetTransformation(new TopLoc_Datum3D(m_placement));
}

void CIfcElementShape::ComputeSelection(const Handle(SelectMgr_Selection)& selection, const Standard_Integer mode)
{
    // Nothing has been added to the selection when this returns false, so the plain way starts
    // from an empty one.
    if (mode == 0 && ComputeWholeSelection(selection))
        return;
    AIS_Shape::ComputeSelection(selection, mode);
}

bool CIfcElementShape::ComputeWholeSelection(const Handle(SelectMgr_Selection)& selection)
{
    const TopoDS_Shape& shape = Shape();
    if (shape.IsNull())
        return false;
    Handle(CIfcElementSensitive) sensitive;
    if (!m_core.IsNull()) {
        // One shape placed by many elements is summarised once.
        const std::optional<CIfcElementSensitive::Summary>& core = m_core->PickSummary();
        // The bounds come from the core's summary but the triangles from this element's placed
        // shape, so m_placement must be what carries the core to that shape. Without a summary no
        // second attempt is made through Make.
        if (core)
            sensitive = CIfcElementSensitive::MakePlaced(new StdSelect_BRepOwner(shape, this), shape, *core, m_placement);
    } else {
        sensitive = CIfcElementSensitive::Make(new StdSelect_BRepOwner(shape, this), shape);
    }
    if (sensitive.IsNull())
        return false;
    selection->Add(sensitive);
    return true;
}
