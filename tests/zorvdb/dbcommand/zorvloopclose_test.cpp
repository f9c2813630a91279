// The handler's input loops when the program closes under them, for every kind of loop: a close
// asked while a loop waits (a window closed from inside it) ends the loop as cancelled, a loop
// started before the close is carried out ends at once, and the close runs from the program's
// loop once the loops have returned; a WM_QUIT posted meanwhile ends the loop and is put back for
// the loops outside; a display window destroyed under a loop ends it.
#include "commandfixture.h"

#include "win/zorvmodalscope.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"

#include <functional>
#include <set>

namespace {

class ZorvLoopCloseTest : public ZorvCommandTest {
protected:
    struct LoopRow {
        const char* name;
        // Runs the loop (after `prepare` gave it its input) and answers how it ended, as the
        // int of its result: what it gives when cancelled is `cancelled`.
        std::function<void(ZorvLoopCloseTest&, CZorvInputScript&)> prepare;
        std::function<int(ZorvLoopCloseTest&)> run;
        int cancelled;
    };

    static std::vector<LoopRow> Rows()
    {
        using T = ZorvLoopCloseTest;
        const auto nothing = [](T&, CZorvInputScript&) {};
        const auto movedOver = [](T& t, CZorvInputScript& s) { t.Move(s, 5, 5); };
        return {
            {"a point", movedOver,
                [](T& t) {
                    CZorvGePoint2d p;
                    return t.handler->GetGePoint(3, p);
                },
                0},
            {"a point or a keyword", movedOver,
                [](T& t) {
                    CZorvGePoint2d p;
                    wchar_t key = 0;
                    return t.handler->GetGePoint(21, p, CStringW(L"C"), key);
                },
                0},
            {"a point with a rubber band", movedOver,
                [](T& t) {
                    CZorvGePoint2d p;
                    return t.handler->GetGePoint(5, p, CZorvGePoint2d(1, 1), 0);
                },
                0},
            // Part of a number typed before the close.
            {"a number", [](T& t, CZorvInputScript& s) { T::Type(s, t.hwnd(), L"12"); },
                [](T& t) {
                    double v = 0;
                    return t.handler->GetReal(7, 0, v);
                },
                0},
            {"a text", [](T& t, CZorvInputScript& s) { T::Type(s, t.hwnd(), L"ab"); },
                [](T& t) {
                    CStringW text;
                    return t.handler->GetString(24, text);
                },
                0},
            {"a keyword", nothing,
                [](T& t) {
                    wchar_t key = 0;
                    return t.handler->GetKeyWord(47, CStringW(L"YN"), key);
                },
                0},
            {"an entity", movedOver,
                [](T& t) {
                    CZorvDbEntity* e = nullptr;
                    return t.handler->GetEntity(35, e, nullptr);
                },
                0},
            // An entity picked before the close: the selection is dropped, nothing is selected.
            {"a selection", [](T& t, CZorvInputScript& s) { t.Click(s, 15, 10); },
                [](T& t) {
                    std::set<CZorvDbEntity*> picked;
                    const int r = t.handler->GetEntities(35, &picked);
                    EXPECT_TRUE(picked.empty());
                    return r;
                },
                -1},
            {"a distance", movedOver, [](T& t) { return static_cast<int>(t.handler->GetDistance(0, nullptr)); }, -1},
            {"an angle", movedOver,
                [](T& t) {
                    const CZorvGePoint2d from(1, 1);
                    return static_cast<int>(t.handler->GetAngle(5, const_cast<CZorvGePoint2d*>(&from)) * 1000);
                },
                0},
        };
    }

    void SetUp() override
    {
        ZorvCommandTest::SetUp();
        if (HasFatalFailure()) return;
        // Something to pick: a rectangle whose bottom runs through (15, 10).
        addRect(10, 10, 20, 20);
    }
    void TearDown() override
    {
        // Whatever the cases left for the program's loop.
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            if (msg.message != WM_QUIT) ::DispatchMessageW(&msg);
        ZorvCommandTest::TearDown();
    }
    // The program's own loop between two events: everything waiting is dispatched.
    static void ProgramLoop()
    {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    }
};

TEST_F(ZorvLoopCloseTest, AClosedWindowEndsEveryLoopAsCancelledAndClosesOnceTheyReturned)
{
    for (const LoopRow& row : Rows()) {
        SCOPED_TRACE(row.name);
        int closes = 0;
        {
            CZorvInputScript script;
            row.prepare(*this, script);
            // The window's close asked from inside the loop (its close box): it waits for the loop.
            script.Do([&] {
                EXPECT_TRUE(ZorvModalScopeOpenIn(hwnd()));
                ZorvEndModalScopesThen([&] { ++closes; });
            });
            EXPECT_EQ(row.run(*this), row.cancelled);
            EXPECT_EQ(script.Remaining(), 0u);
        }
        EXPECT_EQ(closes, 0) << "the close waits for the program's loop";
        EXPECT_EQ(::GetCapture(), nullptr);
        EXPECT_FALSE(handler->IsInputActive());
        EXPECT_EQ(db->runningTracker(), nullptr);
        // A loop started meanwhile (the command asking on) ends at once, without input.
        {
            CZorvInputScript none;
            EXPECT_EQ(row.run(*this), row.cancelled);
        }
        ProgramLoop();
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(ZorvModalScopesEnding());
        EXPECT_FALSE(ZorvModalScopeOpenIn(hwnd()));
    }
}

TEST_F(ZorvLoopCloseTest, AQuitPostedWhileALoopWaitsEndsItAndIsPutBack)
{
    for (const LoopRow& row : Rows()) {
        SCOPED_TRACE(row.name);
        {
            CZorvInputScript script;
            row.prepare(*this, script);
            script.Do([] { ::PostQuitMessage(7); });
            EXPECT_EQ(row.run(*this), row.cancelled);
        }
        EXPECT_FALSE(handler->IsInputActive());
        MSG msg{};
        EXPECT_FALSE(::GetMessageW(&msg, nullptr, 0, 0));
        EXPECT_EQ(msg.wParam, 7u);
    }
}

TEST_F(ZorvLoopCloseTest, ALoopWhoseWindowIsDestroyedEnds)
{
    // A host that destroys the display window while a point is asked: the loop wakes and ends.
    CZorvInputScript script;
    Move(script, 5, 5);
    script.Do([this] { view->DestroyWindow(); });
    CZorvGePoint2d p;
    EXPECT_EQ(handler->GetGePoint(3, p), 0);
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_FALSE(handler->IsInputActive());
    // The view deleted itself with its window.
    view = nullptr;
    cview = nullptr;
    handler->SetDispWindow(nullptr);
}

} // namespace
