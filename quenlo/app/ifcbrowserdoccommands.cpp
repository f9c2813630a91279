// The document's commands and the pick and popup operations the 3D view's mouse handlers call.
//
// Everything works on the document's interactive context; the "current objects" are the
// context's selected objects. A display mode is 0 (wireframe) or 1 (shaded); an object without a
// mode of its own shows in the context's default mode.
//
// Utility mode 1 (dimension on an edge) makes the edges of the displayed shapes the only thing
// a click can select; "closing" that state makes whole objects selectable again.
#include "app/ifcbrowserdoc.h"

#include "app/dimensiontext.h"
#include "app/edgedimension.h"
#include "app/ifcbrowserview.h"
#include "app/namedcolorsnap.h"
#include "app/res/resource.h"
#include "mfc/cmdtarget.h"
#include "mfcui/ccolordialog.h"
#include "mfcui/zorvmodal.h"
#include "mfcui/cfiledialog.h"
#include "mfcui/cframewnd.h"
#include "mfcui/cmenu.h"
#include "mfcui/cwinapp.h"
#include "shell/messagebox.h"
#include "shell/modulefolder.h"
#include "win/pathutil.h"

#include <AIS_Shape.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Tool.hxx>
#include <Graphic3d_NameOfMaterial.hxx>
#include <PrsDim_LengthDimension.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <V3d_View.hxx>
#include <V3d_Viewer.hxx>

#include <iostream>
#include <optional>
#include <vector>

namespace {

using ObjectList = std::vector<Handle(AIS_InteractiveObject)>;

// The current objects, each once, in selection order.
ObjectList CurrentObjects(const Handle(AIS_InteractiveContext)& context)
{
    ObjectList objects;
    if (context.IsNull()) return objects;
    for (context->InitSelected(); context->MoreSelected(); context->NextSelected()) {
        Handle(AIS_InteractiveObject) object = context->SelectedInteractive();
        if (object.IsNull()) continue;
        bool seen = false;
        for (const Handle(AIS_InteractiveObject)& o : objects) seen = seen || o == object;
        if (!seen) objects.push_back(object);
    }
    return objects;
}

// The mode an object is shown in: its own, else the context's default.
int DisplayModeOf(const Handle(AIS_InteractiveContext)& context, const Handle(AIS_InteractiveObject)& object)
{
    return object->HasDisplayMode() ? object->DisplayMode() : context->DisplayMode();
}

bool AnyCurrentDisplayed(const Handle(AIS_InteractiveContext)& context)
{
    for (const Handle(AIS_InteractiveObject)& object : CurrentObjects(context))
        if (context->IsDisplayed(object)) return true;
    return false;
}

bool AnyCurrentDisplayedInMode(const Handle(AIS_InteractiveContext)& context, int mode)
{
    for (const Handle(AIS_InteractiveObject)& object : CurrentObjects(context))
        if (context->IsDisplayed(object) && DisplayModeOf(context, object) == mode) return true;
    return false;
}

// Erases every current object (viewer updated) and clears the current objects.
void EraseCurrents(const Handle(AIS_InteractiveContext)& context)
{
    for (const Handle(AIS_InteractiveObject)& object : CurrentObjects(context)) context->Erase(object, Standard_True);
    context->ClearSelected(Standard_True);
}

void SetCurrentsDisplayMode(const Handle(AIS_InteractiveContext)& context, int mode)
{
    for (const Handle(AIS_InteractiveObject)& object : CurrentObjects(context))
        context->SetDisplayMode(object, mode, Standard_True);
}

// Selects the object under the cursor (nothing detected: nothing selected) and updates.
AIS_StatusOfPick SelectDetected(const Handle(AIS_InteractiveContext)& context)
{
    const AIS_StatusOfPick status = context->SelectDetected(AIS_SelectionScheme_Replace);
    context->UpdateCurrentViewer();
    return status;
}

// Every displayed object of the context.
AIS_ListOfInteractive DisplayedObjects(const Handle(AIS_InteractiveContext)& context)
{
    AIS_ListOfInteractive objects;
    context->DisplayedObjects(objects);
    return objects;
}

// Whole objects selectable again, no edge selection left.
void CloseEdgeSelection(const Handle(AIS_InteractiveContext)& context)
{
    if (context.IsNull()) return;
    context->ClearSelected(Standard_False);
    for (const Handle(AIS_InteractiveObject)& object : DisplayedObjects(context)) {
        context->Deactivate(object);
        context->Activate(object, object->GlobalSelectionMode());
    }
    context->UpdateCurrentViewer();
}

// Only the edges of the displayed shapes selectable.
void OpenEdgeSelection(const Handle(AIS_InteractiveContext)& context)
{
    context->ClearSelected(Standard_False);
    const Standard_Integer edgeMode = AIS_Shape::SelectionMode(TopAbs_EDGE);
    for (const Handle(AIS_InteractiveObject)& object : DisplayedObjects(context)) {
        context->Deactivate(object);
        if (Handle(AIS_Shape)::DownCast(object)) context->Activate(object, edgeMode);
    }
}

// A colour for dimensions that reads on the ground of the viewer's first view.
Quantity_Color DimensionColour(const Handle(V3d_Viewer)& viewer)
{
    Quantity_Color top(Quantity_NOC_WHITE);
    Quantity_Color bottom(Quantity_NOC_WHITE);
    if (!viewer.IsNull()) {
        V3d_ListOfViewIterator views = viewer->ActiveViewIterator();
        if (views.More()) {
            const Handle(V3d_View)& view = views.Value();
            const Aspect_GradientBackground gradient = view->GradientBackground();
            if (gradient.BgGradientFillMethod() != Aspect_GFM_NONE) {
                gradient.Colors(top, bottom);
            } else {
                top = view->BackgroundColor();
                bottom = top;
            }
        }
    }
    return EdgeDimensionColour(top, bottom);
}

// Materials of the popup's "Material" submenu, in id order.
const Graphic3d_NameOfMaterial kPopupMaterials[] = {
    Graphic3d_NameOfMaterial_Aluminum,     // Aluminium
    Graphic3d_NameOfMaterial_Brass,        // Brass
    Graphic3d_NameOfMaterial_Bronze,       // Bronze
    Graphic3d_NameOfMaterial_Chrome,       // Chrome
    Graphic3d_NameOfMaterial_Copper,       // Copper
    Graphic3d_NameOfMaterial_Gold,         // Gold
    Graphic3d_NameOfMaterial_Jade,         // Jade
    Graphic3d_NameOfMaterial_Metalized,    // Metalized
    Graphic3d_NameOfMaterial_Ionized,      // Neon GNC
    Graphic3d_NameOfMaterial_Neon,         // Neon PHC
    Graphic3d_NameOfMaterial_Obsidian,     // Obsidian
    Graphic3d_NameOfMaterial_Pewter,       // Pewter
    Graphic3d_NameOfMaterial_Plastered,     // Plaster
    Graphic3d_NameOfMaterial_Plastified,   // Plastic
    Graphic3d_NameOfMaterial_Satin,        // Satin
    Graphic3d_NameOfMaterial_ShinyPlastified, // Shiny plastic
    Graphic3d_NameOfMaterial_Silver,       // Silver
    Graphic3d_NameOfMaterial_Steel,        // Steel
    Graphic3d_NameOfMaterial_Stone,        // Stone
};

const char* const kSampleFolder = "Sample/01_zud";

} // namespace

// ---- Pick operations ---------------------------------------------------------------------------

void CQerdIfcBrowserDoc::EraseClicked()
{
    const Handle(AIS_InteractiveContext)& context = m_hAISContext;
    if (context.IsNull()) return;
    SelectDetected(context);
    EraseCurrents(context);
}

void CQerdIfcBrowserDoc::ToggleClicked()
{
    const Handle(AIS_InteractiveContext)& context = m_hAISContext;
    if (context.IsNull()) return;
    SelectDetected(context);
    SetCurrentsDisplayMode(context, AnyCurrentDisplayedInMode(context, AIS_Shaded) ? AIS_WireFrame : AIS_Shaded);
}

void CQerdIfcBrowserDoc::Click()
{
    const Handle(AIS_InteractiveContext)& context = m_hAISContext;
    if (context.IsNull()) return;
    SelectDetected(context);

    if (m_nUtilityMode == kUtilityDimension) {
        context->InitSelected();
        if (!context->MoreSelected() || !context->HasSelectedShape()) {
            ShowMessageBox("Select an edge on the face!");
            return;
        }
        const TopoDS_Shape shape = context->SelectedShape();
        if (shape.ShapeType() != TopAbs_EDGE) return; // only edges are selectable in this mode
        TopoDS_Vertex v1;
        TopoDS_Vertex v2;
        TopExp::Vertices(TopoDS::Edge(shape), v1, v2);
        if (v1.IsNull() || v2.IsNull()) return; // an infinite edge has nothing to measure
        BRepExtrema_DistShapeShape distance(v1, v2);
        if (!distance.IsDone()) return;
        const double d = RoundDimensionValue(distance.Value());
        const gp_Pnt p1 = BRep_Tool::Pnt(v1);
        const gp_Pnt p2 = BRep_Tool::Pnt(v2);
        ShowMessageBox(DimensionValueMessage(d));
        // A closed edge (its two vertices in one place) has no length to show.
        const std::optional<gp_Pln> plane = EdgeDimensionPlane(p1, p2);
        if (!plane) return;
        try {
            Handle(PrsDim_LengthDimension) dimension =
                MakeEdgeDimension(v1, v2, *plane, d, DimensionText(d), DimensionColour(m_hViewer));
            context->Display(dimension, Standard_False);
            // Edges stay the only selectable things while the mode lasts.
            context->Deactivate(dimension);
            context->UpdateCurrentViewer();
        } catch (const Standard_Failure& failure) {
            std::cerr << "dimension: " << failure.GetMessageString() << '\n';
        }
        return;
    }

    const AIS_StatusOfPick status = SelectDetected(context);
    if (status == AIS_SOP_OneSelected) {
        if (m_nUtilityMode == kUtilityErase) {
            EraseCurrents(context);
        } else if (m_nUtilityMode == kUtilityToggle) {
            for (const Handle(AIS_InteractiveObject)& object : CurrentObjects(context)) {
                const int mode = DisplayModeOf(context, object) == AIS_Shaded ? AIS_WireFrame : AIS_Shaded;
                context->SetDisplayMode(object, mode, Standard_True);
            }
        }
    }
    m_nUtilityMode = kUtilityNone;
}

void CQerdIfcBrowserDoc::Popup(int x, int y, const Handle(V3d_View)& view)
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_POPUP_VIEW)) return;
    const bool hasCurrent = !m_hAISContext.IsNull() && !CurrentObjects(m_hAISContext).empty();
    CMenu* popup = menu.GetSubMenu(hasCurrent ? 1 : 0);
    if (!popup) return;
    if (hasCurrent && !AnyCurrentDisplayedInMode(m_hAISContext, AIS_Shaded))
        popup->EnableMenuItem(5, MF_BYPOSITION | MF_GRAYED); // the "Material" submenu

    // The point is in the client coordinates of the window the V3d view draws on: the view's.
    CPoint point(x, y);
    for (CView* v : m_views) {
        auto* browserView = dynamic_cast<CQerdIfcBrowserView*>(v);
        if (browserView && (browserView->GetCurrentView() == view || view.IsNull())) {
            browserView->ClientToScreen(&point);
            break;
        }
    }
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, AfxGetMainWnd());
}

// ---- Popup commands on the current objects -------------------------------------------------

void CQerdIfcBrowserDoc::OnObjectErase()
{
    if (!m_hAISContext.IsNull()) EraseCurrents(m_hAISContext);
}

void CQerdIfcBrowserDoc::OnUpdateObjectErase(CCmdUI* cmdUI)
{
    cmdUI->Enable(!m_hAISContext.IsNull() && AnyCurrentDisplayed(m_hAISContext));
}

void CQerdIfcBrowserDoc::OnObjectColor()
{
    const ObjectList objects = CurrentObjects(m_hAISContext);
    if (objects.empty()) return;
    COLORREF initial = RGB(255, 255, 255);
    if (objects.front()->HasColor()) {
        Quantity_Color color;
        m_hAISContext->Color(objects.front(), color);
        initial = ColorRefFromColor(Quantity_Color(color.Name()));
    }
    CColorDialog dialog(initial);
    if (dialog.DoModal() != IDOK) return;
    const Quantity_Color named(NearestNamedColor(dialog.GetColor()));
    for (const Handle(AIS_InteractiveObject)& object : objects) m_hAISContext->SetColor(object, named, Standard_True);
}

void CQerdIfcBrowserDoc::OnUpdateObjectColor(CCmdUI* cmdUI)
{
    cmdUI->Enable(!m_hAISContext.IsNull() && (AnyCurrentDisplayedInMode(m_hAISContext, AIS_WireFrame) ||
                                              AnyCurrentDisplayedInMode(m_hAISContext, AIS_Shaded)));
}

void CQerdIfcBrowserDoc::OnObjectShading()
{
    if (!m_hAISContext.IsNull()) SetCurrentsDisplayMode(m_hAISContext, AIS_Shaded);
}

void CQerdIfcBrowserDoc::OnUpdateObjectShading(CCmdUI* cmdUI)
{
    cmdUI->Enable(!m_hAISContext.IsNull() && AnyCurrentDisplayedInMode(m_hAISContext, AIS_WireFrame));
}

void CQerdIfcBrowserDoc::OnObjectWireframe()
{
    if (!m_hAISContext.IsNull()) SetCurrentsDisplayMode(m_hAISContext, AIS_WireFrame);
}

void CQerdIfcBrowserDoc::OnUpdateObjectWireframe(CCmdUI* cmdUI)
{
    cmdUI->Enable(!m_hAISContext.IsNull() && AnyCurrentDisplayedInMode(m_hAISContext, AIS_Shaded));
}

// "Material..." offers nothing beyond the submenu of named materials.
void CQerdIfcBrowserDoc::OnObjectMaterial() {}

void CQerdIfcBrowserDoc::OnUpdateObjectMaterial(CCmdUI* cmdUI)
{
    cmdUI->Enable(!m_hAISContext.IsNull() && AnyCurrentDisplayedInMode(m_hAISContext, AIS_Shaded));
}

// A named material of the submenu goes to every current object.
void CQerdIfcBrowserDoc::OnObjectMaterialItem(UINT id)
{
    if (m_hAISContext.IsNull() || id < ID_OBJECT_MATERIAL_ALUMINIUM || id > ID_OBJECT_MATERIAL_STONE) return;
    const Graphic3d_NameOfMaterial material = kPopupMaterials[id - ID_OBJECT_MATERIAL_ALUMINIUM];
    for (const Handle(AIS_InteractiveObject)& object : CurrentObjects(m_hAISContext))
        m_hAISContext->SetMaterial(object, Graphic3d_MaterialAspect(material), Standard_True);
}

void CQerdIfcBrowserDoc::OnUpdateObjectMaterialItem(CCmdUI* cmdUI)
{
    cmdUI->Enable(!m_hAISContext.IsNull() && AnyCurrentDisplayedInMode(m_hAISContext, AIS_Shaded));
}

// "Transparency..." has no effect.
void CQerdIfcBrowserDoc::OnObjectTransparency() {}

void CQerdIfcBrowserDoc::OnUpdateObjectTransparency(CCmdUI* cmdUI)
{
    cmdUI->Enable(!m_hAISContext.IsNull() && AnyCurrentDisplayedInMode(m_hAISContext, AIS_Shaded));
}

// ---- Display modes of the whole model ------------------------------------------------------

namespace {
void RepaintView(CQerdIfcBrowserView* view)
{
    if (view) view->OnDraw(nullptr);
}
} // namespace

void CQerdIfcBrowserDoc::OnModeWireframe()
{
    if (m_hAISContext.IsNull()) return;
    // Degenerate mode (off here) no longer exists in the viewer.
    m_hAISContext->SetDisplayMode(AIS_WireFrame, Standard_False);
    RepaintView(GetActiveBrowserView());
}

void CQerdIfcBrowserDoc::OnModeShading()
{
    if (m_hAISContext.IsNull()) return;
    m_hAISContext->SetDisplayMode(AIS_Shaded, Standard_False);
    RepaintView(GetActiveBrowserView());
}

void CQerdIfcBrowserDoc::OnModeTexture()
{
    if (m_hAISContext.IsNull()) return;
    m_hAISContext->SetDisplayMode(AIS_Shaded, Standard_False);
    RepaintView(GetActiveBrowserView());
}

// ---- A second IFC file --------------------------------------------------------------------------

void CQerdIfcBrowserDoc::OnFileOpenPart()
{
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "IFC File (*.ifc)|*.ifc||");
    if (dialog.DoModal() != IDOK) return;
    // The chosen folder and file title with the extension ".ifc" (an "x.IFC" on disk is found
    // without regard to case).
    const CStringA chosen = dialog.GetPathName();
    const std::string folder = pathutil::FolderOf(chosen.Str());
    const std::string path = pathutil::Resolve(pathutil::Join(folder, std::string(dialog.GetFileTitle().Str()) + ".ifc"));

    CIfcInteract* model = NewPartialModel();
    try {
        model->Open(CStringA(path.c_str()));
        if (m_hAISContext.IsNull()) return;
        model->Build(m_hAISContext);
        model->Display(m_hAISContext);
    } catch (const Standard_Failure& failure) {
        ShowMessageBox(std::string("The model could not be built: ") + failure.GetMessageString(), "Quenlo",
                       MB_OK | MB_ICONERROR);
    }
}

// ---- Sample templates --------------------------------------------------------------------------

void CQerdIfcBrowserDoc::LoadSampleTemplate(const CString& fileName)
{
    const std::string folder = pathutil::Join(GetModuleFolder(), kSampleFolder);
    // A sample that cannot be read has been reported by the loader and changes nothing.
    if (!LoadTemplate(CString(folder.c_str()), fileName)) return;
    if (CQerdIfcBrowserView* view = GetActiveBrowserView())
        view->SetDocumentPointers(GetTemplate(), GetParameterTables());
    UpdatePanes();
    BuildModel();
}

void CQerdIfcBrowserDoc::OnUnitTemplateZud() { LoadSampleTemplate("01_Template.xml"); }
void CQerdIfcBrowserDoc::OnTemplateStructure1() { LoadSampleTemplate("01_GUJO_Template.xml"); }
void CQerdIfcBrowserDoc::OnTemplateElevation1() { LoadSampleTemplate("01_IBMYEON_Template.xml"); }
void CQerdIfcBrowserDoc::OnTemplatePlan1() { LoadSampleTemplate("01_PYEONGMYEON_Template.xml"); }
void CQerdIfcBrowserDoc::OnTemplateRoof1() { LoadSampleTemplate("01_SEOKKARAE_Template.xml"); }

// ---- Utility modes -----------------------------------------------------------------------------

// Edge selection is open exactly while the utility mode is 1: only 32906 sets that mode, and
// only these three commands leave it.
void CQerdIfcBrowserDoc::OnUtilInsertDimension()
{
    if (m_hAISContext.IsNull()) return;
    if (m_nUtilityMode == kUtilityDimension) CloseEdgeSelection(m_hAISContext);
    OpenEdgeSelection(m_hAISContext);
    m_nUtilityMode = kUtilityDimension;
}

void CQerdIfcBrowserDoc::OnUtilSelectedWireframe()
{
    if (m_nUtilityMode == kUtilityDimension) CloseEdgeSelection(m_hAISContext);
    m_nUtilityMode = kUtilityToggle;
}

void CQerdIfcBrowserDoc::OnUtilEraseSelected()
{
    if (m_nUtilityMode == kUtilityDimension) CloseEdgeSelection(m_hAISContext);
    m_nUtilityMode = kUtilityErase;
}

void CQerdIfcBrowserDoc::OnUtilRedraw()
{
    if (m_hAISContext.IsNull()) return;
    m_hAISContext->DisplayAll(Standard_True);
    m_hAISContext->SetDisplayMode(AIS_Shaded, Standard_True);
}
