/*
 * Builds and runs the main window: the look, the bars, the docked panes, the toolbar images and
 * the idle text. The constructor reads the stored look number into the application object.
 * OnCreate applies it, makes the bars and then the panes, and stops with -1 at the first one that
 * fails. LoadFrame works on the user toolbars only after the base class has loaded the frame. The
 * look number is shared state: OnApplicationLook writes it to the application object and the
 * profile, and OnUpdateApplicationLook reads it to mark the menu.
 */
#include "app/mainframe.h"

#include "app/ifcbrowserapp.h"
#include "app/ifcbrowserdoc.h"
#include "app/panes/panedialogfactories.h"
#include "app/res/resource.h"

#include "mfcui/afxres.h"
#include "mfcui/cmdichildwnd.h"
#include "mfcui/cmfctoolbarscustomizedialog.h"
#include "mfcui/zorvlooks.h"
#include "mfcui/zorvresources.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QDockWidget>
#include <QIcon>
#include <QPixmap>
#include <QFileInfo>
#include <QMainWindow>

#include <filesystem>
#include <system_error>

namespace {

// The profile section and value of the visual look.
constexpr const char* kWorkspaceSection = "Workspace";
constexpr const char* kLookEntry = "ApplicationLook";

// The indicators of the status bar: the message pane, then CAP, NUM and SCRL.
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

// Shows the wait cursor while it lives.
class CWaitCursorScope {
public:
    CWaitCursorScope()
    {
        // Override cursors belong to QApplication. With a plain QCoreApplication, or with no
        // application object, the scope does nothing.
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            m_set = true;
        }
    }
    ~CWaitCursorScope()
    {
        // Qt keeps override cursors on a stack, so the restore must match a set made here; an
        // extra one would take away a cursor set elsewhere.
        if (m_set)
            QApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor a second time, so copying is ruled out.
    CWaitCursorScope(const CWaitCursorScope&) = delete;
    CWaitCursorScope& operator=(const CWaitCursorScope&) = delete;

private:
    bool m_set = false;
};

} // namespace

IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWndEx)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWndEx)
    ON_WM_CREATE()
    ON_COMMAND_RANGE(ID_VIEW_APPLOOK_WIN_2000, ID_VIEW_APPLOOK_OFF_2007_AQUA, &CMainFrame::OnApplicationLook)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_APPLOOK_WIN_2000, ID_VIEW_APPLOOK_OFF_2007_AQUA,
        &CMainFrame::OnUpdateApplicationLook)
    ON_COMMAND(ID_VIEW_CUSTOMIZE, &CMainFrame::OnViewCustomize)
    ON_REGISTERED_MESSAGE(AFX_WM_CREATETOOLBAR, &CMainFrame::OnToolbarCreateNew)
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
{
    // This comes before the window is created because OnCreate applies m_nAppLook. Without an
    // application object nothing is read, and OnCreate falls back to the same default look.
    if (CQerdIfcBrowserApp* app = QuenloApp())
        app->m_nAppLook = app->GetProfileInt(kWorkspaceSection, kLookEntry, ID_VIEW_APPLOOK_VS_2005);
}

CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::LoadFrame(UINT id, DWORD style, CWnd* parent, CCreateContext* context)
{
    if (!CMDIFrameWndEx::LoadFrame(id, style, parent, context))
        return FALSE;
    // The user toolbars brought back with the saved layout get the customise button.
    const std::string customize = AfxLoadString(IDS_TOOLBAR_CUSTOMIZE);
    // The loop runs over the capacity, not over the number of existing bars, so an index may have
    // no toolbar and give null.
    for (int i = 0; i < GetUserToolbarCapacity(); ++i)
        if (CMFCToolBar* bar = GetUserToolBarByIndex(i))
            bar->EnableCustomizeButton(TRUE, ID_VIEW_CUSTOMIZE, customize.c_str());
    return TRUE;
}

void CMainFrame::OnViewCustomize()
{
    // The dialog lives on the heap because it is modeless and outlasts this call. It is freed here
    // only when Create fails; after a success it must not be touched by a delete of ours.
    auto* dialog = new CMFCToolBarsCustomizeDialog(this, TRUE, 0xF);
    dialog->EnableUserDefinedToolbars();
    if (!dialog->Create())
        delete dialog; // one is open already: it came to the front
}

LRESULT CMainFrame::OnToolbarCreateNew(WPARAM wp, LPARAM lp)
{
    // The framework returns the new toolbar as an integer. Zero casts to a null pointer, skips the
    // button and goes back to the caller unchanged.
    LRESULT made = CMDIFrameWndEx::OnToolbarCreateNew(wp, lp);
    if (auto* bar = reinterpret_cast<CMFCToolBar*>(made))
        bar->EnableCustomizeButton(TRUE, ID_VIEW_CUSTOMIZE, AfxLoadString(IDS_TOOLBAR_CUSTOMIZE).c_str());
    return made;
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    if (CMDIFrameWndEx::OnCreate(cs) == -1)
        return -1;

    CQerdIfcBrowserApp* app = QuenloApp();
    // The look is applied before the first bar is made. This goes through the menu command's own
    // handler, so each start also writes the applied look back to the profile.
    OnApplicationLook(app ? app->m_nAppLook : ID_VIEW_APPLOOK_VS_2005);

    if (!m_wndMenuBar.Create(this))
        return -1;
    m_wndMenuBar.SetPaneStyle(m_wndMenuBar.GetPaneStyle() | CBRS_SIZE_DYNAMIC | CBRS_TOOLTIPS | CBRS_FLYBY);
    CMFCMenuBar::SetShowAllCommands(FALSE);

    const DWORD barStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
    // Without an application object the 256-colour toolbar is taken. CreateDockingWindows uses the
    // same default for the pane icon.
    const bool hiColor = !app || app->m_bHiColorIcons;
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, barStyle, RECT{1, 1, 1, 1}, AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(hiColor ? IDR_MAINFRAME_256 : IDR_MAINFRAME))
        return -1;
    m_wndToolBar.SetWindowText(AfxLoadString(IDS_TOOLBAR_STANDARD).c_str());

    if (!m_wndViewToolBar.CreateEx(this, 0, barStyle, RECT{1, 1, 1, 1}, IDR_VIEW_TOOLBAR) ||
        !m_wndViewToolBar.LoadToolBar(IDR_VIEW_TOOLBAR, 0, 0, TRUE))
        return -1;
    m_wndViewToolBar.SetWindowText(AfxLoadString(IDS_TOOLBAR_VIEW).c_str());

    const std::string customize = AfxLoadString(IDS_TOOLBAR_CUSTOMIZE);
    m_wndToolBar.EnableCustomizeButton(TRUE, ID_VIEW_CUSTOMIZE, customize.c_str());
    m_wndViewToolBar.EnableCustomizeButton(TRUE, ID_VIEW_CUSTOMIZE, customize.c_str());
    // The range 0xE828 to 0xE831 holds ten ids, both ends included. Other windows of the frame
    // must keep out of it.
    InitUserToolbars(nullptr, kFirstUserToolbarId, kLastUserToolbarId);

    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return -1;

    // Docking has to be enabled on each bar and on the frame before DockPane is called. The
    // DockPane calls then place the menu bar first, followed by the standard and the view toolbar.
    m_wndMenuBar.EnableDocking(CBRS_ALIGN_ANY);
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    m_wndViewToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockPane(&m_wndMenuBar);
    DockPane(&m_wndToolBar);
    DockPane(&m_wndViewToolBar);
    EnableAutoHidePanes(CBRS_ALIGN_ANY);

    if (!CreateDockingWindows())
        return -1;
    // The panes can be docked only once CreateDockingWindows has made their windows. Indexes 0 to
    // 4 are all valid for GetPane, so its result needs no null test here.
    for (int i = 0; i < 5; ++i) {
        GetPane(i)->EnableDocking(CBRS_ALIGN_ANY);
        DockPane(GetPane(i));
    }

    EnableWindowsDialog(ID_WINDOW_MANAGER, AfxLoadString(IDS_WINDOWS_MANAGER).c_str(), TRUE);
    EnablePaneMenu(TRUE, ID_VIEW_CUSTOMIZE, customize.c_str(), ID_VIEW_TOOLBAR);

    // The user's own button images, when the current folder has them.
    if (CMFCToolBar::GetUserImages().isNull()) {
        // The images are shared by all toolbars, so they are loaded only while none are set. When
        // others are set already, m_UserImages stays null.
        m_UserImages = LoadUserImages("UserImages.bmp");
        if (!m_UserImages.isNull())
            CMFCToolBar::SetUserImages(m_UserImages);
    }

    SetTitle("Quenlo");
    OnUpdateFrameTitle(TRUE);
    return 0;
}

// Pairs pane i with row i of kQuenloPanes: index 0 gets kind 2, title string 158 and window id
// 150. The dialog factories are registered and the kind is set before Create runs. The first pane
// that fails ends the loop with FALSE, which makes OnCreate return -1.
BOOL CMainFrame::CreateDockingWindows()
{
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_RIGHT | CBRS_FLOAT_MULTI;
    RegisterPaneDialogFactories();
    for (int i = 0; i < 5; ++i) {
        const QuenloPaneInfo& info = kQuenloPanes[i];
        const std::string title = AfxLoadString(info.titleId);
        GetPane(i)->m_nKind = info.kind;
        if (!GetPane(i)->Create(title.c_str(), this, RECT{0, 0, 200, 200}, TRUE, info.id, style,
                AFX_CBRS_REGULAR_TABS, AFX_DEFAULT_DOCKING_PANE_STYLE))
            return FALSE;
    }
    CQerdIfcBrowserApp* app = QuenloApp();
    SetDockingWindowIcons(!app || app->m_bHiColorIcons);
    return TRUE;
}

void CMainFrame::SetDockingWindowIcons(BOOL hiColorIcons)
{
    // Only the IFC Tree pane has an icon of its own.
    std::optional<std::string> file = zorvres::FindImage(hiColorIcons ? IDI_IFCTREE_PANE_HC : IDI_IFCTREE_PANE);
    // A missing image or dock widget is no error; the pane just keeps the icon it has.
    QDockWidget* dock = m_wndIfcTree.QtDock();
    if (!file || !dock)
        return;
    // The image name is resolved against the program's own folder, so the icon is found whatever
    // the current folder is.
    QPixmap pixmap(QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromStdString(*file)));
    if (!pixmap.isNull())
        dock->setWindowIcon(QIcon(pixmap));
}

CQuenloPane* CMainFrame::GetPane(int index)
{
    // The order must stay that of kQuenloPanes, since CreateDockingWindows matches the two by
    // index. A new pane means changing this table, the bound 5 here and the loops that count to 5.
    CQuenloPane* panes[] = {&m_wndIfcTree, &m_wndLibrary, &m_wndParamRelation, &m_wndXmlWindow, &m_wndMemo};
    return index >= 0 && index < 5 ? panes[index] : nullptr;
}

void CMainFrame::OnApplicationLook(UINT id)
{
    CWaitCursorScope wait;
    CQerdIfcBrowserApp* app = QuenloApp();
    // What is kept and saved is the look that Apply returns, not the id that was asked for, so the
    // menu mark and the profile follow what was really applied.
    UINT applied = zorvlooks::Apply(id);
    if (app)
        app->m_nAppLook = applied;
    if (QMainWindow* window = QtWindow())
        window->update();
    if (app)
        app->WriteProfileInt(kWorkspaceSection, kLookEntry, static_cast<int>(applied));
}

void CMainFrame::OnUpdateApplicationLook(CCmdUI* ui)
{
    CQerdIfcBrowserApp* app = QuenloApp();
    // Called for each look command in turn; the one whose id equals the current look gets the
    // mark. Without an application object none is marked.
    ui->SetRadio(app && app->m_nAppLook == ui->m_nID);
}

std::optional<std::string> CMainFrame::MenuButtonToolTip(const std::string& text, UINT commandId)
{
    // The id is unsigned, so -1 arrives as the largest UINT and has to be compared in that form.
    if (commandId == 0 || commandId == static_cast<UINT>(-1))
        return std::nullopt;
    std::string tip;
    // "&File" becomes "File", while a text of "&" alone ends up empty and gives no tooltip.
    for (char c : text)
        if (c != '&')
            tip += c;
    if (tip.empty())
        return std::nullopt;
    return tip;
}

QImage CMainFrame::LoadUserImages(const std::string& path)
{
    // The overloads that take an error code are used so that a missing or unreadable path gives a
    // null image instead of an exception.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return {};
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    // The size is tested before the image is decoded, so an oversized file is never loaded. A file
    // of exactly 819200 bytes still passes.
    if (ec || size > kMaxUserImagesBytes)
        return {};
    QImage image;
    if (!image.load(QString::fromStdString(path)))
        return {};
    return image;
}

void CMainFrame::GetMessageString(UINT id, std::string& message) const
{
    if (id == AFX_IDS_IDLEMESSAGE) {
        CMDIChildWnd* child = MDIGetActive();
        // The cast gives null both for a child without a document and for a document of another
        // class; either way the framework's text is used.
        const auto* doc = child ? dynamic_cast<const CQerdIfcBrowserDoc*>(child->GetActiveDocument()) : nullptr;
        if (doc && !doc->GetStatusText().empty()) {
            message = doc->GetStatusText();
            return;
        }
    }
    // Reached for every other id, and for the idle message when there is no active document of
    // ours or its status text is empty.
    CMDIFrameWndEx::GetMessageString(id, message);
}
