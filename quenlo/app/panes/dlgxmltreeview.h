#pragma once
// CDlgXMLTreeview: the XML Window pane's dialog (template 309). A tree-list control (10) fills it
// and shows the XML of every template or part file the documents load, one file after the other:
// element names and comments as the tree ("Contents"), an element's text in "Value" and the value
// of its first attribute in "Attribute". Nothing empties it.
#include "app/panes/treelist/treelistctrl.h"
#include "mfc/cstring.h"
#include "mfcui/cdialog.h"
#include "msxml/xmldomtypes.h"
#include "parametric/xmlbase.h"

class CDlgXMLTreeview : public CDialog {
public:
    explicit CDlgXMLTreeview(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // Escape and Enter pressed in the pane do not close it.
    BOOL PreTranslateMessage(MSG* msg) override;

    // Adds the rows of the file at `path` (a template or part XML) below those already shown.
    // An empty path does nothing; a file that does not load adds nothing (the XML loader has
    // told the user). True when rows were added.
    bool LoadXml(const CStringA& path);

    CTreeListCtrl& GetTree() { return m_wndTree; }

protected:
    // Rows for the nodes of `nodes` under `parent`, their children under each node's row.
    void FillNode(const IXMLDOMNodeListPtr& nodes, HTREEITEM parent);

    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CTreeListCtrl m_wndTree;
    XMLBase m_xml;
    BOOL m_bInitialized = FALSE;
};
