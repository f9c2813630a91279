/*
 * Carries requests to the dialogs of the IFC Tree, Memo, XML and figure panes, and does nothing
 * where a pane or its window does not exist. The tree and the memo pane each show one owner at a
 * time, remembered in m_treeOwner and m_memoOwner. Filling the model tree takes three steps:
 * PrepareIfcTree empties it and records the owner, the caller inserts the items, and IfcTreeFilled
 * sets the check boxes. ForgetDocument uses the recorded owners to clear only what belongs to the
 * given document. Owners are compared as addresses and never dereferenced.
 */
#include "app/panes/ifctreepanelink.h"

#include "app/panes/dlgmsglog.h"
#include "app/panes/qerddockablepane.h"
#include "app/panes/dlgxmlattributeview.h"
#include "app/panes/dlgxmltreeview.h"
#include "ifc/ifcobject.h"
#include "parametric/template.h"

void CIfcTreePaneLink::FillTemplateProperties(CTemplate* tpl, CMapStringToPtr* tables, BOOL expanded)
{
    if (!m_pane) return;
    CDlgProperty& dlg = m_pane->GetPropertyDialog();
    if (!dlg.GetSafeHwnd()) return;
    // The dialog's FillTemplateProperties takes no arguments and works from these three fields, so
    // they must be set before the call.
    dlg.m_pTemplate = tpl;
    dlg.m_pParameterTables = tables;
    dlg.m_bExpanded = expanded;
    dlg.FillTemplateProperties();
}

CTreeCtrl* CIfcTreePaneLink::PrepareIfcTree(const void* owner)
{
    if (!m_pane) return nullptr;
    CDlgProperty& dlg = m_pane->GetPropertyDialog();
    if (!dlg.GetSafeHwnd()) return nullptr;
    // The element selected in another document's tree is no longer shown as selected there (its
    // own colour back; erased through its check box, it stays erased).
    if (m_treeOwner && m_treeOwner != owner) {
        if (CIfcObject* selected = dlg.GetSelectedElement()) {
            const Handle(AIS_Shape)& shape = selected->GetPresentation();
            const Handle(AIS_InteractiveContext)& context = selected->GetContext();
            // The display state is read before Unhighlight and restored after it, so that removing
            // the highlight cannot bring an erased element back into view.
            const bool erased = !shape.IsNull() && !context.IsNull() && !context->IsDisplayed(shape);
            selected->Unhighlight();
            if (erased) selected->Erase();
        }
    }
    // The pointer is dropped before the items go, so nothing that runs during the deletion can
    // still reach the old element through the dialog.
    dlg.ForgetSelection();
    CTreeCtrl& tree = dlg.GetTree();
    tree.DeleteAllItems();
    tree.ModifyStyle(0, TVS_LINESATROOT);
    m_treeOwner = owner;
    return &tree;
}

void CIfcTreePaneLink::IfcTreeFilled()
{
    if (m_pane && m_pane->GetPropertyDialog().GetSafeHwnd()) m_pane->GetPropertyDialog().CheckShownElements();
}

void CIfcTreePaneLink::ClearProperties()
{
    if (!m_pane) return;
    CDlgProperty& dlg = m_pane->GetPropertyDialog();
    if (!dlg.GetSafeHwnd()) return;
    // The pointers are cleared along with the rows, so a later refill cannot show these tables
    // again.
    dlg.m_pTemplate = nullptr;
    dlg.m_pParameterTables = nullptr;
    dlg.ClearGrid();
}

void CIfcTreePaneLink::ForgetDocument(const void* owner, CMapStringToPtr* tables)
{
    if (!m_pane) return;
    CDlgProperty& dlg = m_pane->GetPropertyDialog();
    if (!dlg.GetSafeHwnd()) return;
    // Both answers are taken first, because the code below clears the very fields they compare.
    // They are independent: a document may own the parameter rows while the tree shows another
    // one's model, and then the tree stays. Null arguments match nothing.
    const bool rowsGo = tables && dlg.m_pParameterTables == tables;
    const bool treeGoes = owner && m_treeOwner == owner;
    if (rowsGo) {
        dlg.m_pTemplate = nullptr;
        dlg.m_pParameterTables = nullptr;
    }
    if (owner && m_memoOwner == owner) {
        if (auto* memos = dynamic_cast<CDlgMsgLog*>(CQerdDockablePane::DialogOfKind(5)); memos && memos->GetSafeHwnd()) {
            memos->GetTree().DeleteAllItems();
            memos->GetGrid()->RemoveAll();
        }
        m_memoOwner = nullptr;
    }
    if (treeGoes) {
        dlg.ForgetSelection();
        dlg.GetTree().DeleteAllItems();
        m_treeOwner = nullptr;
    }
    // The grid shows either the template's parameters or the tree's element: either way it goes.
    if (rowsGo || treeGoes) dlg.ClearGrid();
}

void CIfcTreePaneLink::SetLanguage(int language)
{
    if (m_pane && m_pane->GetPropertyDialog().GetSafeHwnd()) m_pane->GetPropertyDialog().SetLanguage(language);
}

void CIfcTreePaneLink::LoadXml(const CString& path)
{
    auto* xml = dynamic_cast<CDlgXMLTreeview*>(CQerdDockablePane::DialogOfKind(4));
    // Each call appends to the rows already shown.
    if (xml && xml->GetSafeHwnd()) xml->LoadXml(CStringA(path));
}

CTreeCtrl* CIfcTreePaneLink::PrepareMemoTree(const void* owner)
{
    auto* memos = dynamic_cast<CDlgMsgLog*>(CQerdDockablePane::DialogOfKind(5));
    if (!memos || !memos->GetSafeHwnd()) return nullptr;
    CTreeCtrl& tree = memos->GetTree();
    tree.ModifyStyle(0, TVS_LINESATROOT);
    // Unlike PrepareIfcTree, this hands the tree back with its items still in it. Only the grid is
    // emptied, and only when the owner changes; for the same owner its rows stay.
    if (owner != m_memoOwner) memos->GetGrid()->RemoveAll();
    m_memoOwner = owner;
    return &tree;
}

namespace {

// The kind-3 pane beside the IFC Tree pane (its dialog holds the figure).
CQerdDockablePane* FigurePane(CQerdDockablePane*)
{
    return CQerdDockablePane::FindKind(3);
}

} // namespace

void CIfcTreePaneLink::BuildFigure(CMapStringToPtr* tables, int language)
{
    if (CQerdDockablePane* pane = FigurePane(m_pane)) {
        CStaticAttView& figure = pane->GetAttributeDialog().m_staticAttView;
        figure.BuildFigure(tables, language);
        // The figure is built even while its window does not exist; only the repaint needs a
        // window.
        if (figure.GetSafeHwnd()) figure.Invalidate();
    }
}

// Null when there is no figure pane or its control has not been created yet, so callers must
// check.
HWND CIfcTreePaneLink::GetFigureWindow()
{
    CQerdDockablePane* pane = FigurePane(m_pane);
    return pane ? pane->GetAttributeDialog().m_staticAttView.GetSafeHwnd() : nullptr;
}
