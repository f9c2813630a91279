// Tree, list and tab controls made by a dialog template and bound with DDX_Control, with their
// notifications reaching the dialog's message map, as the program's panes use them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ctltestenv.h"
#include "mfcui/cdialog.h"
#include "mfcui/clistctrl.h"
#include "mfcui/ctabctrl.h"
#include "mfcui/ddx.h"
#include "mfcui/zorvdialogtemplate.h"
#include "mfcui/zorvlistview.h"
#include "mfcui/zorvresources.h"
#include "mfcui/zorvtreeview.h"
#include "mfcwnd/ctreectrl.h"
#include "win/zorvinput.h"

namespace {

enum : UINT { IDD_TREEPANE = 9312, IDC_TREE = 1003, IDC_TAB = 1004, IDC_PARTS = 1012 };

// A dialog with three controls that records the notifications its message map receives, so a test
// can compare both their content and their order.
class CTreePaneDlg : public CDialog {
public:
    CTreePaneDlg() : CDialog(IDD_TREEPANE) {}
    CTreeCtrl m_tree;
    CListCtrl m_parts;
    CTabCtrl m_tab;
    std::vector<std::string> m_log;

protected:
    // Ties each member to the control window with the matching id. Until this has run the members
    // have no window, so calls on them cannot reach a control.
    void DoDataExchange(CDataExchange* dx) override
    {
        CDialog::DoDataExchange(dx);
        DDX_Control(dx, IDC_TREE, m_tree);
        DDX_Control(dx, IDC_PARTS, m_parts);
        DDX_Control(dx, IDC_TAB, m_tab);
    }
    BOOL OnInitDialog() override
    {
        // The base call comes first because it runs the data exchange that binds m_tab; the tab
        // can be inserted only after that.
        CDialog::OnInitDialog();
        m_tab.InsertItem(0, "Properties");
        return TRUE;
    }
    afx_msg void OnSelChanged(NMHDR* nm, LRESULT* result)
    {
        // The header is the first part of the larger tree structure, so the cast gives access to
        // the newly selected item.
        m_log.push_back("selchanged " + std::string(m_tree.GetItemText(reinterpret_cast<NMTREEVIEW*>(nm)->itemNew.hItem).GetString()));
        *result = 0;
    }
    afx_msg void OnPartsDblClk(NMHDR* nm, LRESULT* result)
    {
        m_log.push_back("dblclk " + std::to_string(reinterpret_cast<NMITEMACTIVATE*>(nm)->iItem));
        *result = 0;
    }
    DECLARE_MESSAGE_MAP()
};

// An entry matches on both the notification code and the control id, so a double click in the tree
// would not reach OnPartsDblClk.
BEGIN_MESSAGE_MAP(CTreePaneDlg, CDialog)
    ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, &CTreePaneDlg::OnSelChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_PARTS, &CTreePaneDlg::OnPartsDblClk)
END_MESSAGE_MAP()

} // namespace

TEST(DialogControls, TemplateControlsBindAndNotifyTheDialog)
{
    CtlTestApp();
    ZorvResetWindowState();
    using Item = ZorvDialogItem;
    ZorvDialogTemplate t;
    t.style = WS_CHILD | DS_CONTROL;
    t.cx = 200;
    t.cy = 200;
    t.items = {
        Item::Control("", IDC_TREE, "SysTreeView32", TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS | TVS_CHECKBOXES,
                      5, 5, 190, 90),
        Item::Control("", IDC_TAB, "SysTabControl32", 0, 5, 100, 190, 40),
        Item::Control("", IDC_PARTS, "SysListView32", LVS_LIST, 5, 145, 190, 50),
    };
    // The template has to be registered before Create, which finds it by its id.
    zorvres::RegisterDialog(IDD_TREEPANE, t);
    {
        HWND pane = CtlTestWindow(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 400);
        CTreePaneDlg dlg;
        ASSERT_TRUE(dlg.Create(IDD_TREEPANE, CWnd::FromHandle(pane)));
        ASSERT_NE(ZorvTreeViewWidgetOf(dlg.m_tree.GetSafeHwnd()), nullptr);
        // The one tab comes from OnInitDialog, so this shows that the controls were bound before
        // it was inserted.
        EXPECT_EQ(dlg.m_tab.GetItemCount(), 1);

        HTREEITEM project = dlg.m_tree.InsertItem("Project");
        // The widget must use the very object in the dialog as its model, not another wrapper
        // around the same window.
        EXPECT_EQ(ZorvTreeViewWidgetOf(dlg.m_tree.GetSafeHwnd())->Model(), &dlg.m_tree);
        dlg.m_tree.SetCheck(project);
        EXPECT_EQ(ZorvTreeViewWidgetOf(dlg.m_tree.GetSafeHwnd())->topLevelItem(0)->text(0).toStdString(), "Project");
        dlg.m_tree.SelectItem(project);

        dlg.m_parts.InsertItem(0, "a.ifc");
        RECT r{};
        ASSERT_TRUE(dlg.m_parts.GetItemRect(0, &r, LVIR_LABEL));
        // A double click arrives as down, up, double click, up. The point lies 3 pixels inside the
        // label of row 0, so it hits the item and not the space around it.
        ZorvInjectMouse(dlg.m_parts.GetSafeHwnd(), WM_LBUTTONDOWN, r.left + 3, r.top + 3);
        ZorvInjectMouse(dlg.m_parts.GetSafeHwnd(), WM_LBUTTONUP, r.left + 3, r.top + 3);
        ZorvInjectMouse(dlg.m_parts.GetSafeHwnd(), WM_LBUTTONDBLCLK, r.left + 3, r.top + 3);
        ZorvInjectMouse(dlg.m_parts.GetSafeHwnd(), WM_LBUTTONUP, r.left + 3, r.top + 3);
        // The log is complete only after the queue is emptied, so the pump must run before the
        // comparison.
        CtlPump();
        EXPECT_EQ(dlg.m_log, (std::vector<std::string>{"selchanged Project", "dblclk 0"}));
        EXPECT_EQ(dlg.m_parts.GetNextItem(-1, LVNI_SELECTED), 0);
        // The window goes while the dialog and its control members are still alive.
        dlg.DestroyWindow();
    }
    // Registered templates are shared state; clearing them keeps this one out of the tests that
    // follow.
    zorvres::ClearDialogs();
    ZorvResetWindowState();
}
