// ZorvDraw closed by every route while it does something other than wait at a command's prompt: a
// grip dragged, a selection window dragged, the entity menu open, each dialog of the Format menu
// open, the Print to PDF file dialog open, a message box of a command up. Each state meets every
// route; the answers to "Save changes?" take turns.
#include "zorvdrawclosefixture.h"

#include "zorvdrawformat.h"
#include "zorvdrawresources.h"

namespace {

using namespace zorvclose;

class ZorvDrawCloseStatesTest : public ZorvDrawCloseFixture {
protected:
    struct StateRow {
        const char* name;
        std::function<void(ZorvDrawCloseStatesTest&)> enter;
        std::function<bool(const ZorvDrawCloseStatesTest&)> reached;
        bool realDialogs = false;
    };

    // A command of the menu bar chosen as the user chooses it; what it opens runs its own loop.
    void Choose(UINT id)
    {
        DoInLoop([this, id] { EXPECT_TRUE(zorvtest::ChooseMenuCommand(LiveFrame()->QtWindow(), id)); });
    }

    static std::vector<StateRow> Rows()
    {
        using T = ZorvDrawCloseStatesTest;
        const auto dialogUp = [](const T&) { return ModalDialogUp(); };
        const auto format = [](UINT id) { return [id](T& t) { t.Choose(id); }; };
        return {
            // The line selected, then its end grip pressed and dragged (not let go).
            {"a grip dragged",
                [](T& t) {
                    t.Click(50, 20);
                    t.MoveTo(20, 20);
                    t.Press(20, 20);
                    t.DragTo(40, 60);
                    t.DragTo(60, 90);
                },
                [](const T& t) { return t.Waiting(); }},
            // Erase's selection: a window started in an empty place and dragged over the square.
            {"a selection window dragged",
                [](T& t) {
                    t.Type("e\n");
                    t.Click(250, 280);
                    t.MoveTo(120, 150);
                },
                [](const T& t) { return t.Waiting(); }},
            // The line selected, and its context menu opened with a right click on it.
            {"the entity menu open",
                [](T& t) {
                    t.Click(50, 20);
                    t.Click(50, 20, Qt::RightButton);
                },
                [](const T&) { return QApplication::activePopupWidget() != nullptr; }, true},
            {"the Layer dialog open", format(ID_FORMAT_LAYER), dialogUp},
            {"the Color dialog open", format(ID_FORMAT_COLOR), dialogUp},
            {"the Linetype dialog open", format(ID_FORMAT_LINETYPE), dialogUp},
            {"the Line Width dialog open", format(ID_FORMAT_LINEWIDTH), dialogUp},
            {"the Text Style dialog open", format(ID_FORMAT_TEXTSTYLE), dialogUp},
            {"the Print to PDF dialog open", [](T& t) { t.Choose(ID_FILE_PRINT_PDF); }, dialogUp, true},
            // The polyline edit given the circle: it says what it takes, in a box.
            {"a command's message box up",
                [](T& t) {
                    t.Type("pe\n");
                    t.Click(300, 170);
                },
                dialogUp, true},
        };
    }

    void RunAll(Route route)
    {
        int turn = static_cast<int>(route);
        for (const StateRow& r : Rows()) {
            const Answer answer = kAnswers[turn++ % 4];
            RunCase(r.name, route, answer, [this, &r] { r.enter(*this); }, [this, &r] { return r.reached(*this); },
                r.realDialogs);
            if (HasFatalFailure()) return;
        }
    }
};

TEST_F(ZorvDrawCloseStatesTest, ByAltF4) { RunAll(Route::AltF4); }
TEST_F(ZorvDrawCloseStatesTest, ByTheDrawingsX) { RunAll(Route::ChildX); }
TEST_F(ZorvDrawCloseStatesTest, ByCtrlF4) { RunAll(Route::CtrlF4); }
TEST_F(ZorvDrawCloseStatesTest, ByFileClose) { RunAll(Route::FileClose); }
TEST_F(ZorvDrawCloseStatesTest, ByFileExit) { RunAll(Route::FileExit); }
TEST_F(ZorvDrawCloseStatesTest, ByTheEndOfTheSession) { RunAll(Route::Session); }

} // namespace
