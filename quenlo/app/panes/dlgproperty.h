#pragma once
// CDlgProperty: the IFC Tree pane's dialog (template 312). Above, the model tree (control 1003,
// with check boxes) that the document fills with the IFC model's project, sites, buildings,
// storeys, categories and elements; below, a tab "Properties" (control 1004) holding the
// property grid; between them a horizontal splitter (999).
//
// The grid shows whichever was filled last: the property sets of the element selected in the
// tree (read-only rows), or the parameters of the loaded template files, grouped "Attributes" >
// file > parameter group and labelled from the term database; numeric parameters are edited in
// place (see CPropertyGridXML). Ticking or clearing an item's check box shows or erases the
// elements of its subtree.
#include "app/panes/propertygridxml.h"
#include "app/panes/splitterbar.h"
#include "app/panes/tabproperty.h"
#include "app/panes/termdatabase.h"
#include "mfc/cmapstringtoptr.h"
#include "mfcui/cdialog.h"
#include "mfcwnd/ctreectrl.h"
#include "mfcwnd/gdiobject.h"
#include "shell/dlgpropertytext.h"

#include <memory>
#include <vector>

class CIfcObject;
class CJexObject;
class CParameter;

class CDlgProperty : public CDialog, public CDlgPropertyText {
public:
    explicit CDlgProperty(CWnd* parent = nullptr);
    ~CDlgProperty() override;

    BOOL OnInitDialog() override;
    // Escape and Enter pressed in the pane do not close it.
    BOOL PreTranslateMessage(MSG* msg) override;

    // Tree above, splitter, tab below: each half of the height, inset 3 pixels.
    void AdjustLayout();
    // The grid shows the property sets of the tree's caret element (see the .cpp).
    void ShowObjectProperties();
    // Shows (checked) or erases (unchecked) the item's element and, recursively, its children's,
    // setting the children's check boxes to `check`.
    void CheckSubtree(HTREEITEM item, BOOL check);
    // After the tree was filled: an element's check box is cleared when its shape is not shown
    // (erased before), and an item above elements with shapes is checked when one of them is
    // shown. Items without such elements keep their check boxes.
    void CheckShownElements();
    // The template parameters in the grid (nothing without parameter tables).
    void FillTemplateProperties();
    // Relabels the parameter rows in `language` (0 English, 1 Korean).
    void SetLanguage(int language);
    // Appends the parameter's English and Korean names from the term database.
    void LookupTerm(CParameter* parameter);
    bool OpenTermDatabase();
    void CloseTermDatabase();
    // Deletes every property of the grid, sub-properties first.
    void ClearGrid();
    void SetPropListFont();
    // The font of the property grids (this pane's and the Memo pane's): the face of the dialogs
    // at the desktop's size for user-interface text.
    static LOGFONTW PropertyGridFont();
    // The tree is about to be emptied and refilled: forget the element shown.
    void ForgetSelection() { m_pPrevSelected = nullptr; }

    CTreeCtrl& GetTree() { return m_wndTree; }
    CVoskTabProperty& GetTab() { return m_wndTab; }
    CSplitterBar& GetSplitter() { return m_wndSplitter; }
    CPropertyGridCtrlXML* GetGrid() { return m_pGrid; }
    CIfcObject* GetSelectedElement() const { return m_pPrevSelected; }
    const CStringA& GetTermDatabasePath() const { return m_strTermPath; }
    void SetTermDatabasePath(const CStringA& path) { m_strTermPath = path; }

    // Written by the document before each fill.
    BOOL m_bExpanded = FALSE;
    CJexObject* m_pTemplate = nullptr;
    CMapStringToPtr* m_pParameterTables = nullptr;
    // The language the rows are labelled in at a fill (1 Korean, 0 English).
    int m_nLanguage = 1;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnTreeClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // One parameter row (made only for numeric parameters, or all in expanded mode).
    void AddParameterRow(CMFCPropertyGridProperty* group, CParameter* parameter);
    bool TreeHoldsElement(HTREEITEM from, const CIfcObject* element) const;

    BOOL m_bInitialized = FALSE;
    CTreeCtrl m_wndTree;
    CVoskTabProperty m_wndTab;
    CSplitterBar m_wndSplitter;
    CStringA m_strTermPath;
    CIfcObject* m_pPrevSelected = nullptr;
    CPropertyGridCtrlXML* m_pGrid = nullptr;
    CFont m_fntPropList;
    CTermDatabase m_termDatabase;
    bool m_termWarningShown = false;
    // The heading parameters made for the groups of the last fill (the grid's groups carry them).
    std::vector<std::unique_ptr<CParameter>> m_groupLabels;
};
