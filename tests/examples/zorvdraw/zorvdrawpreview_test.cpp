// The preview of the transform commands, driven as a user drives them: the command picked from
// the Modify menu, the rectangle picked, the base point clicked and the cursor moved, all as
// Qt mouse and key events on the widget that shows the view. A grab of the view in the middle of
// the drag must show the rectangle where the drag takes it, over the drawing (the light ground
// and the rectangle at its old place), not a blank sheet.
#include "zorvdrawrectanglefixture.h"
#include "zorvdrawqtinput.h"
#include "zorvdrawresources.h"

#include "win/zorvinputscript.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/zorvdbdatabase.h"

#include <QColor>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class ZorvDrawPreviewTest : public ZorvDrawRectangleFixture {
protected:
    // A red rectangle lies left of the middle of the view.
    void SetUp() override { StartWithRectangle(1); }
    static bool Red(QRgb c) { return qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90; }
    // Red pixels of `image` within 3 pixels of the device point.
    static bool RedNear(const QImage& image, CPoint p)
    {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const QPoint q(p.x + dx, p.y + dy);
                if (image.rect().contains(q) && Red(image.pixel(q))) return true;
            }
        return false;
    }

};

TEST_F(ZorvDrawPreviewTest, EveryTransformDragShowsTheRectangleOverTheDrawing)
{
    struct Case {
        const char* name;
        unsigned long command;
        // Where the drag's end takes the rectangle's left edge middle (100, 120), in world units.
        double toX, toY;
        bool keepsSource; // the source stays in its place on the picture during the drag
    };
    // Base point (100, 100), the cursor to (250, 150): the move takes the rectangle's left edge to
    // x = 250; the rotation about the base by the drag's angle; the scale by its length over the
    // scale reference (100): 158 %.
    const Case cases[] = {
        {"move", 31, 250, 170, true},
        {"copy", 26, 250, 170, true},
        {"rotate", 29, 100 - 20 * std::sin(std::atan2(50.0, 150.0)), 100 + 20 * std::cos(std::atan2(50.0, 150.0)), true},
        {"scale", 30, 100, 100 + 20 * std::hypot(150.0, 50.0) / 100.0, true},
    };
    ZorvQtInput input(view->m_hWnd);
    ASSERT_NE(input.Host(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CPoint edge = Dev(100, 120);
        const CPoint base = Dev(100, 100);
        const CPoint to = Dev(250, 150);
        QImage during;
        {
            CZorvInputScript script;
            script.Do([&] { input.Click(edge.x, edge.y); })
                .Do([&] { input.Key(Qt::Key_Return); })
                .Do([&] { input.Click(base.x, base.y); })
                .Do([&] { input.Move((base.x + to.x) / 2, (base.y + to.y) / 2); })
                .Do([&] { input.Move(to.x, to.y); })
                // The window is painted anew in the middle of the drag (exposed, or its area
                // invalidated): the preview stays.
                .Do([&] {
                    ::InvalidateRect(view->m_hWnd, nullptr, TRUE);
                    ::UpdateWindow(view->m_hWnd);
                })
                .Do([&] { during = input.Grab(); })
                .Do([&] { input.Key(Qt::Key_Escape); })
                .Do([&] { input.Key(Qt::Key_Escape); });
            // Modify > Move (Copy, Rotate, Scale) as the menu hands it to the view.
            view->SendMessage(WM_COMMAND, ID_DRAW_BASE + c.command, 0);
        }
        ASSERT_FALSE(during.isNull());
        // Not a blank sheet: the drawing's ground and the rectangle at its place are there, and
        // the rectangle shows where the drag has taken it.
        const QRgb ground = during.pixel(5, 5);
        int other = 0;
        for (int y = 0; y < during.height(); y += 4)
            for (int x = 0; x < during.width(); x += 4)
                if (during.pixel(x, y) != ground) ++other;
        EXPECT_GT(other, 20);
        if (c.keepsSource) {
            EXPECT_TRUE(RedNear(during, edge));
        }
        EXPECT_TRUE(RedNear(during, Dev(c.toX, c.toY)));
        // Esc cancelled the drag: the rectangle has not moved.
        EXPECT_DOUBLE_EQ(box->left, 100.0);
        EXPECT_DOUBLE_EQ(box->top, 100.0);
    }
}

} // namespace
