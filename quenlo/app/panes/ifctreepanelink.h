#pragma once
// CIfcTreePaneLink: what the document and the views ask of the IFC Tree pane, answered by the
// kind-2 pane's CDlgProperty. The main frame installs one (QerdSetDocumentPanes) for its pane.
#include "app/documentpanes.h"

class CQerdDockablePane;

class CIfcTreePaneLink : public CQerdDocumentPanes {
public:
    explicit CIfcTreePaneLink(CQerdDockablePane* ifcTreePane) : m_pane(ifcTreePane) {}

    void FillTemplateProperties(CTemplate* tpl, CMapStringToPtr* tables, BOOL expanded) override;
    // The pane's tree emptied, with lines at the root; the element shown before is forgotten.
    CTreeCtrl* PrepareIfcTree(const void* owner) override;
    void ForgetDocument(const void* owner, CMapStringToPtr* tables) override;
    void SetLanguage(int language) override;
    void BuildFigure(CMapStringToPtr* tables, int language) override;
    HWND GetFigureWindow() override;

private:
    CQerdDockablePane* m_pane;
    const void* m_treeOwner = nullptr; // the document whose model filled the tree
};
