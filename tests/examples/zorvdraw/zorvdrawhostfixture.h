#pragma once
// ZorvDraw started as a user starts it, for the tests of the interactive layer in the host: the
// application with its main frame, the active view, the command handler bound to it and the texts
// of the command window; everything closed again after the test.
#include "zorvdrawapp.h"
#include "zorvdrawframes.h"
#include "zorvdrawview.h"

#include "support/qttestapp.h"

#include "registry/registry.h"
#include "zorvdb/dbcommand/zorvcommandhandler.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class ZorvDrawHostFixture : public ::testing::Test {
protected:
    // Starts ZorvDraw with the given command line (the sample drawing, or a new empty one).
    void Start(std::vector<std::string> commandLine)
    {
        ZorvTestQtApp(false);
        ASSERT_TRUE(m_dir.isValid());
        RegSetRootFolder(HKEY_CURRENT_USER, m_dir.path().toStdString());
        m_app = std::make_unique<CZorvDrawApp>();
        m_app->SetCommandLine(std::move(commandLine));
        ASSERT_TRUE(m_app->InitInstance());
        view = CZorvDrawApp::ActiveView();
        ASSERT_NE(view, nullptr);
        frame = dynamic_cast<CZorvDrawMainFrame*>(AfxGetMainWnd());
        ASSERT_NE(frame, nullptr);
        handler = view->Handler();
        ASSERT_NE(handler, nullptr);
    }
    void TearDown() override
    {
        if (m_app) {
            m_app->CloseAllDocuments(TRUE);
            if (m_app->m_pMainWnd && m_app->m_pMainWnd->m_hWnd) m_app->m_pMainWnd->DestroyWindow();
            m_app->m_pMainWnd = nullptr;
            m_app->ExitInstance();
            m_app.reset();
        }
        ZorvResetWindowState();
        RegSetRootFolder(HKEY_CURRENT_USER, "");
    }
    std::wstring EditText() const
    {
        CStringW t;
        frame->CommandEdit()->GetWindowText(t);
        return std::wstring(t.GetString());
    }
    std::wstring HistoryText() const
    {
        CStringW t;
        frame->HistoryWindow()->GetWindowText(t);
        return std::wstring(t.GetString());
    }

    QTemporaryDir m_dir;
    std::unique_ptr<CZorvDrawApp> m_app;
    CZorvDrawView* view = nullptr;
    CZorvDrawMainFrame* frame = nullptr;
    CZorvCommandHandler* handler = nullptr;
};
