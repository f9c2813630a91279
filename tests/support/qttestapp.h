#pragma once
// The Qt application of a test program that shows our windows: made by the first test that
// needs it and deleted at the end of the run (with the window layer's state), before the
// program's exit handlers run, as Qt requires. Without a display of its own the program uses
// Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <QApplication>

#include <gtest/gtest.h>

#include "win/zorvinput.h"

#include <cstdlib>

class CZorvQtTestEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        ZorvResetWindowState();
        delete m_app;
        m_app = nullptr;
    }
    // `offscreenOnly`: offscreen even when an X display is there (tests that need no real window).
    QApplication* App(bool offscreenOnly)
    {
        if (!m_app) {
            if (offscreenOnly || !std::getenv("DISPLAY"))
                setenv("QT_QPA_PLATFORM", "offscreen", 0);
            m_app = new QApplication(m_argc, m_argv);
        }
        return m_app;
    }

private:
    int m_argc = 1;
    char m_name[8] = "tests";
    char* m_argv[2] = {m_name, nullptr};
    QApplication* m_app = nullptr;
};

inline CZorvQtTestEnvironment* const g_zorvQtTestEnvironment = static_cast<CZorvQtTestEnvironment*>(
    ::testing::AddGlobalTestEnvironment(new CZorvQtTestEnvironment));

inline QApplication* ZorvTestQtApp(bool offscreenOnly = true)
{
    return g_zorvQtTestEnvironment->App(offscreenOnly);
}
