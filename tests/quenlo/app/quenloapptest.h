#pragma once
// Runs Quenlo's application object inside a test: Qt's widget application (on the X display
// when there is one), the profile in a temporary folder, the splash switched off, and a way to
// start and stop the program as its main loop would.
#include "app/ifcbrowserapp.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class QApplication;

namespace quenlotest {

QApplication* EnsureQtApp();
// Whether Open CASCADE can draw here (an X display).
bool HasDisplay();

class QuenloAppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the application object and runs InitApplication and InitInstance with `args`
    // ("--no-splash" is added); returns InitInstance's answer.
    bool Start(std::vector<std::string> args = {});
    // Closes what the program opened and runs ExitInstance; returns its exit code.
    int Stop();
    // Stop, and the application object is gone.
    int Destroy();

    CQerdIfcBrowserApp* App() const { return m_app.get(); }
    CMainFrame* Frame() const;
    std::string TempPath(const std::string& name) const;

    std::unique_ptr<CQerdIfcBrowserApp> m_app;
    QTemporaryDir m_dir;
    bool m_running = false;
};

} // namespace quenlotest
