// The 3D view's commands: fitting, mouse modes, projections, background, trihedron,
// perspective, language, expanded attributes, memos.
#include "app/ifcbrowserview.h"

#include "app/documentpanes.h"
#include "app/ifcbrowserdoc.h"
#include "app/namedcolorsnap.h"
#include "app/memo.h"
#include "app/panes/dlgaddmemo.h"
#include "app/panes/dlgoption.h"
#include "app/panes/dlgtemplatemgr.h"
#include "app/projectioncommands.h"
#include "app/res/resource.h"
#include "mfc/cmdtarget.h"
#include "mfcui/ccolordialog.h"
#include "mfcui/zorvmodal.h"
#include "mfcui/cframewnd.h"
#include "mfcui/cwinapp.h"

#include <Aspect_GradientFillMethod.hxx>
#include <Quantity_Color.hxx>

namespace {

// The active view of the main frame's active child frame; `fallback` when that is no 3D view.
CQerdIfcBrowserView* ActiveBrowserView(CQerdIfcBrowserView* fallback)
{
    CQerdIfcBrowserView* view = CQerdIfcBrowserView::GetActive();
    return view ? view : fallback;
}

} // namespace

// ---- Fitting and mouse modes --------------------------------------------------------------------

void CQerdIfcBrowserView::OnFitAll()
{
    CQerdIfcBrowserView* active = ActiveBrowserView(this);
    if (active != this) active->FitAll();
    FitAll();
}

void CQerdIfcBrowserView::OnZoomWindow() { m_nMouseMode = kModeZoomWindow; }
void CQerdIfcBrowserView::OnZoomIn() { m_nMouseMode = kModeZoomIn; }
void CQerdIfcBrowserView::OnZoomOut() { m_nMouseMode = kModeZoomOut; }
void CQerdIfcBrowserView::OnPan() { m_nMouseMode = kModePan; }
void CQerdIfcBrowserView::OnRotate() { m_nMouseMode = kModeRotate; }

// ---- Projections ---------------------------------------------------------------------------------

void CQerdIfcBrowserView::SetProjection(V3d_TypeOfOrientation orientation)
{
    if (!m_hView.IsNull()) m_hView->SetProj(orientation);
    ActiveBrowserView(this)->FitAll();
}

void CQerdIfcBrowserView::OnViewportFront() { SetProjection(*ProjectionOfCommand(ID_VIEWPORT_FRONT)); }
void CQerdIfcBrowserView::OnViewportBack() { SetProjection(*ProjectionOfCommand(ID_VIEWPORT_BACK)); }
void CQerdIfcBrowserView::OnViewportLeft() { SetProjection(*ProjectionOfCommand(ID_VIEWPORT_LEFT)); }
void CQerdIfcBrowserView::OnViewportRight() { SetProjection(*ProjectionOfCommand(ID_VIEWPORT_RIGHT)); }
void CQerdIfcBrowserView::OnViewportTop() { SetProjection(*ProjectionOfCommand(ID_VIEWPORT_TOP)); }
void CQerdIfcBrowserView::OnViewportBottom() { SetProjection(*ProjectionOfCommand(ID_VIEWPORT_BOTTOM)); }
void CQerdIfcBrowserView::OnViewportSouthWest() { SetProjection(*ProjectionOfCommand(ID_VIEWPORT_SW_ISO)); }
void CQerdIfcBrowserView::OnViewportSouthEast() { SetProjection(*ProjectionOfCommand(ID_VIEWPORT_SE_ISO)); }
void CQerdIfcBrowserView::OnViewportNorthEast() { SetProjection(*ProjectionOfCommand(ID_VIEWPORT_NE_ISO)); }
void CQerdIfcBrowserView::OnViewportNorthWest() { SetProjection(*ProjectionOfCommand(ID_VIEWPORT_NW_ISO)); }

// ---- Background ------------------------------------------------------------------------------------

void CQerdIfcBrowserView::OnBackgroundChange()
{
    if (m_hView.IsNull()) return;
    CColorDialog dialog(ColorRefFromColor(m_hView->BackgroundColor()));
    if (dialog.DoModal() == IDOK) {
        // The chosen colour fills the background; the gradient laid over it at start-up would
        // hide it, so the gradient goes.
        m_hView->SetBgGradientStyle(Aspect_GFM_NONE, Standard_False);
        m_hView->SetBackgroundColor(ColorFromColorRef(dialog.GetColor()));
    }
    m_hView->Redraw();
}

// ---- Language ------------------------------------------------------------------------------------

namespace {
void Relabel(CQerdIfcBrowserDoc* doc, int language)
{
    QerdDocumentPanes().SetLanguage(language);
    QerdDocumentPanes().BuildFigure(doc ? doc->GetParameterTables() : nullptr, language);
}
} // namespace

void CQerdIfcBrowserView::OnLanguageKorean()
{
    m_nLanguage = kKorean;
    Relabel(GetDocument(), m_nLanguage);
}

void CQerdIfcBrowserView::OnUpdateLanguageKorean(CCmdUI* cmdUI)
{
    cmdUI->Enable(m_nLanguage != kKorean);
    cmdUI->SetCheck(m_nLanguage == kKorean ? 1 : 0);
}

void CQerdIfcBrowserView::OnLanguageEnglish()
{
    m_nLanguage = kEnglish;
    Relabel(GetDocument(), m_nLanguage);
}

void CQerdIfcBrowserView::OnUpdateLanguageEnglish(CCmdUI* cmdUI)
{
    cmdUI->Enable(m_nLanguage != kEnglish);
    cmdUI->SetCheck(m_nLanguage == kEnglish ? 1 : 0);
}

// ---- Trihedron, expanded attributes, perspective ---------------------------------------------------

void CQerdIfcBrowserView::OnOptionUcsIcon()
{
    m_bTrihedronShown = !m_bTrihedronShown;
    ShowTrihedron(m_bTrihedronShown != FALSE);
    if (!m_hView.IsNull()) m_hView->Redraw();
}

void CQerdIfcBrowserView::OnUpdateOptionUcsIcon(CCmdUI* cmdUI) { cmdUI->SetCheck(m_bTrihedronShown ? 1 : 0); }

void CQerdIfcBrowserView::OnOptionExpandAttributes()
{
    m_bExpandedAttributes = !m_bExpandedAttributes;
    if (CQerdIfcBrowserDoc* doc = GetDocument()) doc->UpdatePanes();
}

void CQerdIfcBrowserView::OnUpdateOptionExpandAttributes(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(m_bExpandedAttributes ? 1 : 0);
}

void CQerdIfcBrowserView::OnViewPerspective()
{
    SetPerspective(!m_bPerspective);
    ActiveBrowserView(this)->FitAll();
}

void CQerdIfcBrowserView::OnUpdateViewPerspective(CCmdUI* cmdUI) { cmdUI->SetCheck(m_bPerspective ? 1 : 0); }

// ---- Memos ------------------------------------------------------------------------------------------

// A new memo keeps the current camera; it lives in the document's memo store (in memory only)
// and the Memo pane lists it at once.
void CQerdIfcBrowserView::OnMemoAdd()
{
    const MemoViewPort viewport = GetViewPort();
    CDlgAddMemo dialog(this);
    if (dialog.DoModal() != IDOK) return;
    CQerdIfcBrowserDoc* doc = GetDocument();
    if (!doc) return;
    AddMemo(doc->GetMemoStore(), dialog.m_strTitle, dialog.m_strAuthor,
            CMemoMessage{dialog.m_strAuthor, dialog.m_strDate, dialog.m_strMemo}, viewport);
    FillMemoTree(QerdDocumentPanes().PrepareMemoTree(doc), doc->GetMemoStore());
}

// ---- Commands a view keeps disabled ------------------------------------------------------------------

// The template manager never runs while a view is active (its update handler disables it).
// Were it to run: on OK the document loads "01.xml" from the template folder when the part
// applied last was the foundation "CHOSEOK0.ifc", else "02.xml".
void CQerdIfcBrowserView::OnTemplateManager()
{
    CDlgTemplateMgr dialog(this);
    if (dialog.DoModal() != IDOK) return;
    if (CQerdIfcBrowserDoc* doc = GetDocument()) doc->LoadTemplate(dialog.GetTemplateFolder(), dialog.GetTemplateToLoad());
}
void CQerdIfcBrowserView::OnUpdateTemplateManager(CCmdUI* cmdUI) { cmdUI->Enable(FALSE); }
// Documents are never written: Save and Save As stay disabled.
void CQerdIfcBrowserView::OnUpdateFileSave(CCmdUI* cmdUI) { cmdUI->Enable(FALSE); }
void CQerdIfcBrowserView::OnUpdateFileSaveAs(CCmdUI* cmdUI) { cmdUI->Enable(FALSE); }

// The option dialog starts from the language last chosen in it; OK with another language keeps
// that choice and relabels the panes in it.
void CQerdIfcBrowserView::OnOptionLanguageDialog()
{
    CDlgOption dialog(this);
    dialog.m_nLanguage = m_nOptionLanguage;
    if (dialog.DoModal() != IDOK || dialog.m_nLanguage == m_nOptionLanguage)
        return;
    m_nOptionLanguage = dialog.m_nLanguage;
    Relabel(GetDocument(), m_nOptionLanguage);
}
