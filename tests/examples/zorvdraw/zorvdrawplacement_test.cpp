// ZorvDraw's main window comes back at the next start where the user left it: maximised, or at
// its place and size, kept in the profile (the test's own registry folder).
#include "zorvdrawhostfixture.h"

#include "support/qtuserinput.h"

#include <QMainWindow>

namespace {

class ZorvDrawPlacementTest : public ZorvDrawHostFixture {
protected:
    QMainWindow* Window() const { return frame ? frame->QtWindow() : nullptr; }
    // The user closes the program by the window's X and starts it again.
    void CloseAndStartAgain()
    {
        Window()->close();
        zorvtest::ProcessWaitingEvents();
        ASSERT_EQ(m_app->m_pMainWnd, nullptr);
        frame = nullptr;
        view = nullptr;
        handler = nullptr;
        TearDown();
        Start({});
        zorvtest::ProcessWaitingEvents();
    }
};

TEST_F(ZorvDrawPlacementTest, TheMainWindowComesBackMaximisedOrAtItsPlace)
{
    Start({});
    ASSERT_NE(Window(), nullptr);
    // A first start takes no place of its own from the profile.
    EXPECT_FALSE(Window()->isMaximized());

    // Moved and sized by the user.
    Window()->setGeometry(130, 90, 900, 640);
    zorvtest::ProcessWaitingEvents();
    const QRect placed = Window()->geometry();
    CloseAndStartAgain();
    ASSERT_NE(Window(), nullptr);
    EXPECT_FALSE(Window()->isMaximized());
    EXPECT_EQ(Window()->geometry(), placed);

    // Maximised by the user: maximised again, and its place before that is kept for un-maximising.
    Window()->showMaximized();
    zorvtest::ProcessWaitingEvents();
    ASSERT_TRUE(Window()->isMaximized());
    CloseAndStartAgain();
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(Window()->normalGeometry(), placed);
}

} // namespace
