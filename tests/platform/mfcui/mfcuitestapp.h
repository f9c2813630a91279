#pragma once
// A small MDI program for the framework's tests: resources, a document, a view, a child frame,
// a main frame with a toolbar and a status bar, and an application whose start-up follows the
// usual order. Every framework call the classes receive is written to Log().
#include "mfcui/afxres.h"
#include "mfcui/cdoctemplate.h"
#include "mfcui/cdocument.h"
#include "mfcui/cmdichildwnd.h"
#include "mfcui/cmdiframewnd.h"
#include "mfcui/cstatusbar.h"
#include "mfcui/ctoolbar.h"
#include "mfcui/cview.h"
#include "mfcui/cwinapp.h"
#include "mfcui/zorvresources.h"
#include "registry/registry.h"
#include "win/zorvinput.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Ids of the test program's resources and commands.
enum : UINT {
    IDR_MAINFRAME = 128,
    IDR_DOCTYPE = 130,
    IDT_STANDARD = 129,
    ID_BOTH = 32900,       // handled by the view and by the document
    ID_DOC_ONLY = 32901,   // handled by the document
    ID_FRAME_ONLY = 32902, // handled by the main frame
    ID_APP_ONLY = 32903,   // handled by the application
    ID_NOBODY = 32904,     // handled by nobody
    ID_CHECKED = 32905,    // the view's update handler checks it
    ID_LOOK_FIRST = 210,   // radio group handled by the main frame
    ID_LOOK_LAST = 212,
    ID_DISABLED_BY_VIEW = 32906, // the document handles it, the view's update disables it
};

std::vector<std::string>& Log();
QApplication* EnsureWidgetApp();
// Registers the test program's resources.
void RegisterTestResources();

class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)
public:
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(const char* path) override;
    void Serialize(CArchive& ar) override;
    std::string m_firstBytes;

protected:
    afx_msg void OnBoth() { Log().push_back("doc:both"); }
    afx_msg void OnDocOnly() { Log().push_back("doc:doc-only"); }
    afx_msg void OnDisabledByView() { Log().push_back("doc:disabled-by-view"); }
    DECLARE_MESSAGE_MAP()
};

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override;
    void OnActivateView(BOOL activate, CView* activateView, CView* deactivateView) override;
    std::string Name() const;

protected:
    afx_msg void OnBoth() { Log().push_back("view:both"); }
    afx_msg void OnUpdateChecked(CCmdUI* ui) { ui->SetCheck(1); }
    afx_msg void OnUpdateDisabledByView(CCmdUI* ui) { ui->Enable(FALSE); }
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

class CTestChildFrame : public CMDIChildWndEx {
    DECLARE_DYNCREATE(CTestChildFrame)
};

class CTestMainFrame : public CMDIFrameWndEx {
    DECLARE_DYNAMIC(CTestMainFrame)
public:
    CToolBar m_wndToolBar;
    CStatusBar m_wndStatusBar;
    UINT m_look = ID_LOOK_FIRST + 1;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnFrameOnly() { Log().push_back("frame:frame-only"); }
    afx_msg void OnLook(UINT id) { m_look = id; }
    afx_msg void OnUpdateLook(CCmdUI* ui) { ui->SetRadio(ui->m_nID == m_look); }
    DECLARE_MESSAGE_MAP()
};

class CTestApp : public CWinAppEx {
public:
    CTestApp() : CWinAppEx(TRUE, "TestApp") {}
    BOOL InitInstance() override;
    void PreLoadState() override { Log().push_back("app:preload-state"); }
    // Logged; with m_quitAtIdle the message loop ends there.
    BOOL OnIdle(LONG count) override;
    bool m_quitAtIdle = false;
    // Closes everything the program opened.
    void Shutdown();

protected:
    afx_msg void OnAppOnly() { Log().push_back("app:app-only"); }
    DECLARE_MESSAGE_MAP()
};

// The test program started before each test (its profile in a folder of the test's own) and shut
// down after it.
class ZorvTestProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureWidgetApp();
        ASSERT_TRUE(m_dir.isValid());
        RegSetRootFolder(HKEY_CURRENT_USER, m_dir.path().toStdString());
        zorvres::Clear();
        RegisterTestResources();
        m_app = std::make_unique<CTestApp>();
        ASSERT_TRUE(m_app->InitInstance());
    }
    void TearDown() override
    {
        if (m_app)
            m_app->Shutdown();
        m_app.reset();
        ZorvResetWindowState();
        RegSetRootFolder(HKEY_CURRENT_USER, "");
    }
    CTestMainFrame* Frame() const { return dynamic_cast<CTestMainFrame*>(m_app->m_pMainWnd); }

    QTemporaryDir m_dir;
    std::unique_ptr<CTestApp> m_app;
};
