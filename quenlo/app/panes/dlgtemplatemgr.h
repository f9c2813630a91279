#pragma once
// CDlgTemplateMgr: the modal "Template Manager" dialog (template 317). The tree (1011) lists the
// template lists of the folder "Template" beside the executable (the "*.xml" files whose name
// holds "TEMPLATE") with the "PART" entries each names; the list (1012) shows the part files
// ("*.ifc") of the selected entry's folder "Template_Part\<entry>". "Apply Part" (1013, or a
// double click in the list) hangs the selected part file under the selected tree entry;
// "Delete Part" (8011, or a double click in the tree) takes an applied part file off the tree
// again. Nothing is written anywhere: the result is whether the part file applied last was
// "CHOSEOK0.ifc" (the foundation flag), which tells the caller which template to load.
//
// An entry whose part folder would lie outside the template folder (a name with "..", an
// absolute path, or a link leading out) lists nothing and says so.
#include "mfc/cstring.h"
#include "mfcui/cdialog.h"
#include "mfcui/clistctrl.h"
#include "mfcwnd/ctreectrl.h"

#include <string>

class CDlgTemplateMgr : public CDialog {
public:
    explicit CDlgTemplateMgr(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // Escape and Enter do not close the dialog; only its buttons and close box do.
    BOOL PreTranslateMessage(MSG* msg) override;

    // Adds the "PART" entries of template list `fileName` under `item`.
    void AddParts(HTREEITEM item, const CStringA& fileName);
    void OnTemplateSelChanged();
    void OnApplyPart();
    void OnDeletePart();

    // The template folder: the executable's folder followed by "Template" (no trailing
    // separator). Set before DoModal to read another folder.
    const CStringA& GetTemplateFolder() const { return m_strTemplateFolder; }
    void SetTemplateFolder(const CStringA& folder) { m_strTemplateFolder = folder; }
    // The template file the caller loads after OK: "01.xml" with the foundation flag, else "02.xml".
    CStringA GetTemplateToLoad() const { return m_bFoundation ? "01.xml" : "02.xml"; }

    CTreeCtrl& GetTree() { return m_wndTree; }
    CListCtrl& GetList() { return m_wndList; }

    // The folder holding the part files of tree entry `entry`: "<template folder>/Template_Part/
    // <entry>". False, with the reason in `error`, when it would lie outside the template folder.
    // A folder that does not exist is no error (it holds no part files).
    static bool PartFolderOf(const std::string& templateFolder, const std::string& entry, std::string& folder,
                             std::string& error);

    // True when the part file applied last was named exactly "CHOSEOK0.ifc".
    bool m_bFoundation = false;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnTreeDblClk(NMHDR* header, LRESULT* result);
    afx_msg void OnListDblClk(NMHDR* header, LRESULT* result);
    afx_msg void OnApplyPartButton();
    afx_msg void OnDeletePartButton();
    DECLARE_MESSAGE_MAP()

private:
    CStringA m_strTemplateFolder;
    CTreeCtrl m_wndTree;
    CListCtrl m_wndList;
};
