#include "app/panes/ifctreepanelink.h"

#include "app/panes/qerddockablepane.h"
#include "parametric/template.h"

void CIfcTreePaneLink::FillTemplateProperties(CTemplate* tpl, CMapStringToPtr* tables, BOOL expanded)
{
    if (!m_pane) return;
    CDlgProperty& dlg = m_pane->GetPropertyDialog();
    if (!dlg.GetSafeHwnd()) return;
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
    dlg.ForgetSelection();
    CTreeCtrl& tree = dlg.GetTree();
    tree.DeleteAllItems();
    tree.ModifyStyle(0, TVS_LINESATROOT);
    m_treeOwner = owner;
    return &tree;
}

void CIfcTreePaneLink::ForgetDocument(const void* owner, CMapStringToPtr* tables)
{
    if (!m_pane) return;
    CDlgProperty& dlg = m_pane->GetPropertyDialog();
    if (!dlg.GetSafeHwnd()) return;
    const bool rowsGo = tables && dlg.m_pParameterTables == tables;
    const bool treeGoes = owner && m_treeOwner == owner;
    if (rowsGo) {
        dlg.m_pTemplate = nullptr;
        dlg.m_pParameterTables = nullptr;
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
