#pragma once
// CMainFrame: Quenlo's MDI main window. A menu bar, the "Standard" and "뷰" toolbars, a status
// bar with the message pane and the CAP, NUM and SCRL indicators, five docking panes on the
// right (IFC Tree, 라이브러리, Parameter Relations, XML Window, Memo) and the visual look the
// user chose last (profile value "ApplicationLook", 214 when none is stored).
#include "app/panes/qerddockablepane.h"
#include "mfcui/cdockablepane.h"
#include "mfcui/cmdiframewnd.h"
#include "mfcui/cmenubar.h"
#include "mfcui/cstatusbar.h"
#include "mfcui/ctoolbar.h"

#include <QImage>

#include <cstdint>
#include <optional>
#include <string>

// The class of the five panes.
using CQuenloPane = CQerdDockablePane;

// One of the five panes: its kind (which dialog it hosts), the string id of its title and its
// window id, in the order the frame creates them.
struct QuenloPaneInfo {
    int kind;
    UINT titleId;
    UINT id;
};
inline constexpr QuenloPaneInfo kQuenloPanes[5] = {
    {2, 158, 150}, // IFC Tree
    {1, 1, 2},     // 라이브러리
    {3, 8, 7},     // Parameter Relations
    {4, 4, 6},     // XML Window
    {5, 11, 12},   // Memo
};

class CMainFrame : public CMDIFrameWndEx {
    DECLARE_DYNAMIC(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL LoadFrame(UINT id, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
        CCreateContext* context = nullptr) override;

    CMFCMenuBar& GetMenuBar() { return m_wndMenuBar; }
    CMFCToolBar& GetStandardToolBar() { return m_wndToolBar; }
    CMFCToolBar& GetViewToolBar() { return m_wndViewToolBar; }
    CMFCStatusBar& GetStatusBar() { return m_wndStatusBar; }
    // The pane of position `index` (0..4, kQuenloPanes' order), or nullptr.
    CQuenloPane* GetPane(int index);
    // The first and last ids of the user-defined toolbars.
    static constexpr UINT kFirstUserToolbarId = 0xE828;
    static constexpr UINT kLastUserToolbarId = 0xE831;
    // The user's own toolbar images (".\UserImages.bmp"); null when there were none.
    const QImage& GetUserImages() const { return m_UserImages; }

    // The tooltip of a menu-bar button: its text without "&" marks; none for a button without
    // a command (id 0 or -1) or without text.
    static std::optional<std::string> MenuButtonToolTip(const std::string& text, UINT commandId);
    // Loads the user toolbar images from `path` when the file exists and is at most
    // kMaxUserImagesBytes long; a null image otherwise.
    static QImage LoadUserImages(const std::string& path);
    static constexpr std::uintmax_t kMaxUserImagesBytes = 819200;

    // The idle text is what the active document tells (its file being read, the products it
    // shows), else the framework's "Ready".
    void GetMessageString(UINT id, std::string& message) const override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnApplicationLook(UINT id);
    afx_msg void OnUpdateApplicationLook(CCmdUI* ui);
    // The toolbar customisation dialog, modeless (it deletes itself).
    afx_msg void OnViewCustomize();
    // A new user toolbar: made by the framework, given the customise button here.
    afx_msg LRESULT OnToolbarCreateNew(WPARAM wp, LPARAM lp);
    BOOL CreateDockingWindows();
    void SetDockingWindowIcons(BOOL hiColorIcons);

    // The panes, in kQuenloPanes' order.
    CQuenloPane m_wndIfcTree;
    CQuenloPane m_wndLibrary;
    CQuenloPane m_wndParamRelation;
    CQuenloPane m_wndXmlWindow;
    CQuenloPane m_wndMemo;
    CMFCMenuBar m_wndMenuBar;
    CMFCToolBar m_wndToolBar;
    CMFCToolBar m_wndViewToolBar;
    CMFCStatusBar m_wndStatusBar;
    QImage m_UserImages;
    DECLARE_MESSAGE_MAP()
};
