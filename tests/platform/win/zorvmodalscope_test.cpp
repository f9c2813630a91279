// Modal scopes and closing while one is open: which closes wait for which scope, the order in
// which open scopes are ended, what runs when, and the wake of a loop whose window goes.
#include "win/winuser.h"
#include "win/zorvinput.h"
#include "win/zorvmodalscope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ZorvModalScopeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZorvResetWindowState();
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = L"ZorvScopeTest";
        ASSERT_NE(RegisterClassW(&wc), 0);
        const auto make = [](DWORD style, HWND parent) {
            return CreateWindowExW(0, L"ZorvScopeTest", L"", style, 0, 0, 100, 100, parent, nullptr, nullptr, nullptr);
        };
        main = make(WS_OVERLAPPED, nullptr);
        child = make(WS_CHILD, main);
        view = make(WS_CHILD, child);
        other = make(WS_CHILD, main);
        ASSERT_TRUE(main && child && view && other);
    }
    void TearDown() override { ZorvResetWindowState(); }
    // The program's own loop once the event that closed returned: every message waiting is
    // dispatched.
    static void ProgramLoop()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    HWND main = nullptr, child = nullptr, view = nullptr, other = nullptr;
};

TEST_F(ZorvModalScopeTest, AClosingWaitsForTheScopesOfItsWindowAndTheWindowsInIt)
{
    EXPECT_FALSE(ZorvModalScopeOpenIn(main));
    {
        // A command waiting in the view of a document window.
        CZorvModalScope command(view);
        EXPECT_TRUE(ZorvModalScopeOpenIn(view));
        EXPECT_TRUE(ZorvModalScopeOpenIn(child));
        EXPECT_TRUE(ZorvModalScopeOpenIn(main));
        EXPECT_FALSE(ZorvModalScopeOpenIn(other));
    }
    {
        // A box of the program as a whole: closing the program waits, closing a document
        // window does not (a dialog of the main window closes document windows itself).
        CZorvModalScope box;
        EXPECT_TRUE(ZorvModalScopeOpenIn(main));
        EXPECT_FALSE(ZorvModalScopeOpenIn(child));
        EXPECT_TRUE(ZorvModalScopeOpenIn(nullptr));
    }
    EXPECT_FALSE(ZorvModalScopeOpenIn(nullptr));
}

TEST_F(ZorvModalScopeTest, EndingEndsTheInnermostFirstAndRunsWhatWaitedFromTheProgramsLoop)
{
    std::vector<std::string> log;
    {
        CZorvModalScope command(view, [&] { log.push_back("command"); });
        CZorvModalScope dialog(nullptr, [&] { log.push_back("dialog"); });
        CZorvModalScope box(nullptr, [&] { log.push_back("box"); });
        EXPECT_FALSE(ZorvModalScopesEnding());
        ZorvEndModalScopesThen([&] { log.push_back("close"); });
        EXPECT_TRUE(ZorvModalScopesEnding());
        EXPECT_EQ(log, (std::vector<std::string>{"box", "dialog", "command"}));
        // A second close asked meanwhile waits too; the scopes are not ended twice.
        ZorvEndModalScopesThen([&] { log.push_back("second close"); });
        EXPECT_EQ(log.size(), 3u);
        // Taken by a loop that still runs (dispatched inside it), nothing runs yet.
        ProgramLoop();
        EXPECT_EQ(log.size(), 3u);
        // A scope opened while ending ends at once: its code asks and returns.
        CZorvModalScope late(view);
        EXPECT_TRUE(ZorvModalScopesEnding());
    }
    EXPECT_EQ(log.size(), 3u) << "the closes run from the program's loop, not where the last scope closed";
    ProgramLoop();
    EXPECT_EQ(log, (std::vector<std::string>{"box", "dialog", "command", "close", "second close"}));
    EXPECT_FALSE(ZorvModalScopesEnding());
    // Once done, a scope opened is an ordinary one again.
    CZorvModalScope next(view);
    EXPECT_FALSE(ZorvModalScopesEnding());
}

TEST_F(ZorvModalScopeTest, AWindowThatGoesUnderAWaitingLoopWakesIt)
{
    CZorvModalScope command(view);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    // Another window going leaves the loop waiting.
    DestroyWindow(other);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    // The document window (and the view in it) going wakes it: it finds its window gone.
    DestroyWindow(child);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_NULL));
    EXPECT_FALSE(IsWindow(view));
}

} // namespace
