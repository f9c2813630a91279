// The status bar's read-out follows the pointer: the drawing's coordinates while the pointer is
// over the drawing, none once it has gone to the command line (also while a command waits for a
// point and holds the mouse). The pointer is moved as the desktop moves it (QCursor::setPos).
#include "zorvdrawuser.h"

#include "mfcui/afxres.h"

#include <QCursor>

namespace {

class ZorvDrawPointerTest : public ZorvDrawUserTest {
protected:
    std::string StatusText() const { return frame->StatusBar().GetPaneText(0); }
    std::string IdleText() const
    {
        std::string idle;
        frame->GetMessageString(AFX_IDS_IDLEMESSAGE, idle);
        return idle;
    }
    // The pointer goes over a world point of the drawing, or over the command line.
    void PointerTo(double x, double y)
    {
        Do([this, x, y] { QCursor::setPos(ViewWidget()->mapToGlobal(At(x, y))); });
    }
    void PointerToCommandLine()
    {
        Do([this] { QCursor::setPos(EditWidget()->mapToGlobal(EditWidget()->rect().center())); });
    }
    void ExpectCoordinates(bool shown)
    {
        Do([this, shown] {
            const std::string text = StatusText();
            if (shown) {
                EXPECT_NE(text, IdleText());
                EXPECT_EQ(text, CStringA(CStringW(view->CoordinateText().c_str())).GetString());
            } else {
                EXPECT_EQ(text, IdleText());
            }
        });
    }
};

TEST_F(ZorvDrawPointerTest, CoordinatesShowOnlyWhileThePointerIsOverTheDrawing)
{
    PointerTo(100, 100);
    ExpectCoordinates(true);
    PointerToCommandLine();
    ExpectCoordinates(false);
    PointerTo(200, 150);
    ExpectCoordinates(true);
    // A command asks for a point: the loop follows the mouse, but over the command line the bar
    // tells no point of the drawing.
    Type("line\n");
    PointerTo(50, 50);
    ExpectCoordinates(true);
    PointerToCommandLine();
    ExpectCoordinates(false);
    PointerTo(60, 60);
    ExpectCoordinates(true);
    Type("\x1b");
    Play();
}

} // namespace
