#pragma once
// CIfcTreePaneLink: what the document and the views ask of the panes, answered by the kind-2
// pane's CDlgProperty and by the dialogs of the XML Window, Memo and Parameter Relations panes.
// The kind-2 pane installs one (QerdSetDocumentPanes) while it has its dialog.
#include "app/documentpanes.h"

class CQerdDockablePane;

class CIfcTreePaneLink : public CQerdDocumentPanes {
public:
    explicit CIfcTreePaneLink(CQerdDockablePane* ifcTreePane) : m_pane(ifcTreePane) {}

    void FillTemplateProperties(CTemplate* tpl, CMapStringToPtr* tables, BOOL expanded) override;
    // The pane's tree emptied, with lines at the root; the element shown before is forgotten.
    CTreeCtrl* PrepareIfcTree(const void* owner) override;
    bool ShowsModelOf(const void* owner) override { return m_pane && m_treeOwner == owner; }
    void IfcTreeFilled() override;
    void ClearProperties() override;
    bool ShowsMemosOf(const void* owner) override { return m_memoOwner == owner; }
    void ForgetDocument(const void* owner, CMapStringToPtr* tables) override;
    void SetLanguage(int language) override;
    // The XML Window pane (kind 4) adds the file's rows.
    void LoadXml(const CString& path) override;
    // The Memo pane's tree, emptied, with lines at the root.
    CTreeCtrl* PrepareMemoTree(const void* owner) override;
    void BuildFigure(CMapStringToPtr* tables, int language) override;
    HWND GetFigureWindow() override;

private:
    CQerdDockablePane* m_pane;
    const void* m_treeOwner = nullptr; // the document whose model filled the tree
    const void* m_memoOwner = nullptr; // the document whose memos fill the Memo pane
};
