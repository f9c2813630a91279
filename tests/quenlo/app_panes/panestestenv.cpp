#include "panestestenv.h"

#include "app/panes/panedialogs.h"
#include "win/zorvinput.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The application lives from the first test that needs it to the end of the run; it is deleted
// before the program's exit handlers run, as Qt requires.
class PanesAppEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        ZorvResetWindowState();
        delete m_app;
        m_app = nullptr;
    }
    QApplication* App()
    {
        if (!m_app) {
            if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
            m_app = new QApplication(m_argc, m_argv);
            RegisterPaneDialogs();
        }
        return m_app;
    }

private:
    int m_argc = 1;
    char m_name[16] = "test_app_panes";
    char* m_argv[2] = {m_name, nullptr};
    QApplication* m_app = nullptr;
};

PanesAppEnvironment* const g_env =
    static_cast<PanesAppEnvironment*>(::testing::AddGlobalTestEnvironment(new PanesAppEnvironment));

} // namespace

QApplication* PanesTestApp()
{
    return g_env->App();
}
