// Every command of the library's command table, started from the command line and left waiting at
// its first prompt and at its second, closed by every route with every answer to "Save changes?".
// The table of commands below must name each command the handler has (a new command without a
// row fails the test): how to start it, and the user's step from its first prompt to its second.
#include "zorvdrawclosefixture.h"

#include "zorvdb/dbcommand/zorvcommandids.h"
#include "zorvdb/dbdialog/dlgarray.h"
#include "zorvdb/dbdialog/dlghatchpattern.h"
#include "zorvdb/dbdialog/zorvdbarrayresources.h"

#include <map>

namespace {

using namespace zorvclose;

class ZorvDrawCloseCommandsTest : public ZorvDrawCloseFixture {
protected:
    struct CommandRow {
        unsigned long id;
        const char* typed;                             // the command's name, typed with Enter
        std::function<void(ZorvDrawCloseCommandsTest&)> second; // from the first prompt to the second
    };

    // The user's step to each command's second prompt.
    static std::vector<CommandRow> Rows()
    {
        using T = ZorvDrawCloseCommandsTest;
        const auto click = [](T& t) { t.Click(50, 250); };
        const auto number = [](T& t) { t.Type("5\n"); };
        // An entity picked at "Select objects:" (the selection goes on).
        const auto pickLine = [](T& t) { t.Click(50, 20); };
        const auto pickSquare = [](T& t) { t.Click(150, 100); };
        // The line picked and the selection ended: the command asks on.
        const auto selectLine = [](T& t) {
            t.Click(50, 20);
            t.Type("\n");
        };
        return {
            {ZorvDb::kCmdLine, "l", click},
            {ZorvDb::kCmdArc, "a", click},
            {ZorvDb::kCmdCircle, "c", click},
            {ZorvDb::kCmdEllipse, "el", click},
            {ZorvDb::kCmdEllipseArc, "ea", click},
            {ZorvDb::kCmdPolyline, "pl", click},
            {ZorvDb::kCmdArcPolyline, "apl", click},
            {ZorvDb::kCmdPolygon, "pg", number},
            {ZorvDb::kCmdPolyStar, "st", number},
            {ZorvDb::kCmdSpiral, "spi", number},
            {ZorvDb::kCmdSpline, "spl", click},
            {ZorvDb::kCmdCSpline, "cs", click},
            {ZorvDb::kCmdCobweb, "cw", number},
            // The pattern dialog first; its OK leads to "Select objects:".
            {ZorvDb::kCmdHatch, "h",
                [](T& t) {
                    t.Do([] {
                        CDlgHatchPattern* dlg = CDlgHatchPattern::OpenDialog();
                        ASSERT_NE(dlg, nullptr);
                        QWidget* ok = ZorvEmbeddedWidgetOf(::GetDlgItem(dlg->m_hWnd, IDOK));
                        ASSERT_NE(ok, nullptr);
                        QTest::mouseClick(ok, Qt::LeftButton);
                    });
                    t.WaitFor([&t] { return t.Waiting(); }, "the hatch's selection");
                }},
            {ZorvDb::kCmdText, "t", click},
            {ZorvDb::kCmdRect, "rec", click},
            {ZorvDb::kCmdBox, "b", click},
            {ZorvDb::kCmdDim, "d", click},
            {ZorvDb::kCmdErase, "e", pickLine},
            // The array dialog (not modal) first; its "Select Entity" leads to "Select objects:".
            {ZorvDb::kCmdArray, "ar",
                [](T& t) {
                    t.DoInLoop([&t] {
                        CDlgArray* dlg = t.LiveHandler()->arrayDialog();
                        ASSERT_NE(dlg, nullptr);
                        QWidget* select = ZorvEmbeddedWidgetOf(::GetDlgItem(dlg->m_hWnd, IDC_ZORV_ARRAY_SELENT));
                        ASSERT_NE(select, nullptr);
                        QTest::mouseClick(select, Qt::LeftButton);
                    });
                    t.WaitFor([&t] { return t.Waiting(); }, "the array's selection");
                }},
            {ZorvDb::kCmdCopy, "co", selectLine},
            {ZorvDb::kCmdCopyRotate, "cr", selectLine},
            {ZorvDb::kCmdMirror, "mi", selectLine},
            {ZorvDb::kCmdRotate, "ro", selectLine},
            {ZorvDb::kCmdScale, "sc", selectLine},
            {ZorvDb::kCmdMove, "m", selectLine},
            {ZorvDb::kCmdExplode, "x", pickSquare},
            {ZorvDb::kCmdExtend, "ex", pickLine},
            {ZorvDb::kCmdTrim, "tr", pickLine},
            {ZorvDb::kCmdPolylineEdit, "pe", pickSquare},
        };
    }

    // The state of a command at its first prompt (second false) or its second: its loop waits, or
    // the dialog it opened is up.
    bool Reached(unsigned long id) const
    {
        if (Waiting()) return true;
        if (id == ZorvDb::kCmdHatch) return CDlgHatchPattern::OpenDialog() != nullptr;
        if (id == ZorvDb::kCmdArray) return LiveHandler() && LiveHandler()->arrayDialog();
        return false;
    }

    // Every command of the table in one state, each by one route with one answer; the answers
    // take turns so that every route meets every answer.
    void RunAll(bool second, Route route)
    {
        const std::vector<CommandRow> rows = Rows();
        std::map<unsigned long, const CommandRow*> byId;
        for (const CommandRow& r : rows) byId[r.id] = &r;
        int turn = static_cast<int>(route) + (second ? 2 : 0);
        for (unsigned long id = 1; id < 64; ++id) {
            if (!CZorvCommandHandler::HasCommand(id)) continue;
            const auto row = byId.find(id);
            if (row == byId.end()) {
                ADD_FAILURE() << "command " << id << " has no row in the table";
                continue;
            }
            const CommandRow& r = *row->second;
            const Answer answer = kAnswers[turn++ % 4];
            const std::string name = std::string(r.typed) + (second ? " at its second prompt" : " at its first prompt");
            RunCase(name, route, answer,
                [this, &r, second] {
                    Type(std::string(r.typed) + "\n");
                    if (second) r.second(*this);
                },
                [this, &r] { return Reached(r.id); });
            if (HasFatalFailure()) return;
        }
    }
};

TEST_F(ZorvDrawCloseCommandsTest, AtTheFirstPromptByAltF4) { RunAll(false, Route::AltF4); }
TEST_F(ZorvDrawCloseCommandsTest, AtTheFirstPromptByTheDrawingsX) { RunAll(false, Route::ChildX); }
TEST_F(ZorvDrawCloseCommandsTest, AtTheFirstPromptByCtrlF4) { RunAll(false, Route::CtrlF4); }
TEST_F(ZorvDrawCloseCommandsTest, AtTheFirstPromptByCtrlF4InTheCommandLine) { RunAll(false, Route::CtrlF4InCommandLine); }
TEST_F(ZorvDrawCloseCommandsTest, AtTheFirstPromptByFileClose) { RunAll(false, Route::FileClose); }
TEST_F(ZorvDrawCloseCommandsTest, AtTheFirstPromptByFileExit) { RunAll(false, Route::FileExit); }
TEST_F(ZorvDrawCloseCommandsTest, AtTheFirstPromptByTheEndOfTheSession) { RunAll(false, Route::Session); }
TEST_F(ZorvDrawCloseCommandsTest, AtTheSecondPromptByAltF4) { RunAll(true, Route::AltF4); }
TEST_F(ZorvDrawCloseCommandsTest, AtTheSecondPromptByTheDrawingsX) { RunAll(true, Route::ChildX); }
TEST_F(ZorvDrawCloseCommandsTest, AtTheSecondPromptByCtrlF4) { RunAll(true, Route::CtrlF4); }
TEST_F(ZorvDrawCloseCommandsTest, AtTheSecondPromptByCtrlF4InTheCommandLine) { RunAll(true, Route::CtrlF4InCommandLine); }
TEST_F(ZorvDrawCloseCommandsTest, AtTheSecondPromptByFileClose) { RunAll(true, Route::FileClose); }
TEST_F(ZorvDrawCloseCommandsTest, AtTheSecondPromptByFileExit) { RunAll(true, Route::FileExit); }
TEST_F(ZorvDrawCloseCommandsTest, AtTheSecondPromptByTheEndOfTheSession) { RunAll(true, Route::Session); }

} // namespace
