#pragma once
// CDlgLibrary: the Library pane's dialog (template 310): the file system's folders in a shell
// tree (control 1000), opened at the executable's folder. It remembers the folder selected last
// and opens nothing.
#include "mfc/cstring.h"
#include "mfcui/cdialog.h"
#include "mfcui/cmfcshelltreectrl.h"

class CDlgLibrary : public CDialog {
public:
    explicit CDlgLibrary(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // Escape and Enter pressed in the pane do not close it.
    BOOL PreTranslateMessage(MSG* msg) override;

    // The full path of the folder selected last.
    const CStringA& GetSelectedFolder() const { return m_strSelectedFolder; }
    CMFCShellTreeCtrl& GetTree() { return m_wndShellTree; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bInitialized = FALSE;
    CMFCShellTreeCtrl m_wndShellTree;
    CStringA m_strSelectedFolder;
};
