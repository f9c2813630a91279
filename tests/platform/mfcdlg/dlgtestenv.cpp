#include "dlgtestenv.h"

#include <gtest/gtest.h>

#include "win/zorvinput.h"

#include <cstdlib>

namespace {

// The application lives from the first test to the end of the run; it is deleted before the
// program's exit handlers run, as Qt requires.
class QtAppEnvironment : public ::testing::Environment {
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
            setenv("QT_QPA_PLATFORM", "offscreen", 0);
            m_app = new QApplication(m_argc, m_argv);
        }
        return m_app;
    }

private:
    int m_argc = 1;
    char m_name[24] = "test_platform_mfcdlg";
    char* m_argv[2] = {m_name, nullptr};
    QApplication* m_app = nullptr;
};

QtAppEnvironment* const g_env =
    static_cast<QtAppEnvironment*>(::testing::AddGlobalTestEnvironment(new QtAppEnvironment));

LRESULT PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

QApplication* DlgTestApp()
{
    return g_env->App();
}

HWND DlgTestPlainWindow(HWND parent, DWORD style, int x, int y, int cx, int cy, int id)
{
    WNDCLASSW wc{};
    if (!GetClassInfoW(nullptr, L"DlgTestPlain", &wc)) {
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = L"DlgTestPlain";
        RegisterClassW(&wc);
    }
    return CreateWindowExW(0, L"DlgTestPlain", L"", style, x, y, cx, cy, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}
