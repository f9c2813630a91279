// Modify > Array... in ZorvDraw, driven as a user drives it: the dialog opens over the main
// window; "Select Entity" and the pick buttons of the pages are clicked on the dialog's window,
// the dialog steps aside while the entities and points are clicked in the view (Enter ends the
// selection, Esc gives up a pick) and comes back with what was picked in its fields; OK makes
// the copies.
#include "zorvdrawrectanglefixture.h"
#include "zorvdrawqtinput.h"
#include "zorvdrawresources.h"

#include "mfcui/ddx.h"
#include "win/zorvinputscript.h"
#include "winhost/zorvqtpump.h"
#include "zorvdb/dbdialog/dlgarray.h"
#include "zorvdb/dbdialog/zorvdbarrayresources.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/zorvdbdatabase.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr unsigned long kCommandArray = 25;

class ZorvDrawArrayTest : public ZorvDrawRectangleFixture {
protected:
    void SetUp() override { StartWithRectangle(0); }
    // What one pixel of the view spans in the drawing.
    double Pixel() const
    {
        const CZorvGePoint2d a = rec->GetLogicalPoint(CPoint(0, 0));
        const CZorvGePoint2d b = rec->GetLogicalPoint(CPoint(1, 0));
        return std::fabs(b.x - a.x);
    }
    // A click in the view at a point of the drawing.
    void ClickAt(const ZorvQtInput& input, double x, double y) const
    {
        const CPoint p = Dev(x, y);
        input.Click(p.x, p.y);
    }
    // Clicks the middle of a control of the dialog (or of one of its pages) on the dialog's
    // window, then lets the program handle the click as its message loop does: a pick the
    // button starts runs here, fed by `script`. The script must be used up by the pick, and
    // must not have been waited on past its end (its guard: an empty script throws instead of
    // waiting).
    void Press(CWnd* page, int id, CZorvInputScript& script)
    {
        HWND control = ::GetDlgItem(page->m_hWnd, id);
        ASSERT_NE(control, nullptr);
        RECT r{};
        ::GetClientRect(control, &r);
        ZorvQtInput button(control);
        ASSERT_NE(button.Host(), nullptr);
        button.Click(r.right / 2, r.bottom / 2);
        EXPECT_NO_THROW(CZorvQtPump::Install().Drain());
        EXPECT_EQ(script.Remaining(), 0u);
        EXPECT_EQ(script.ExhaustedCount(), 0);
    }
    static std::wstring Text(CWnd* page, int id)
    {
        wchar_t buffer[256] = {};
        ::GetWindowTextW(::GetDlgItem(page->m_hWnd, id), buffer, 255);
        return buffer;
    }
    static double Number(CWnd* page, int id) { return std::wcstod(Text(page, id).c_str(), nullptr); }
    std::vector<CZorvDbRect*> Boxes() const
    {
        std::vector<CZorvDbRect*> out;
        for (const CZorvDbObjectId& id : view->Database()->blockTable()->currentSpace()->entities())
            if (auto* e = dynamic_cast<CZorvDbRect*>(id.getPObject()); e && !e->isErased()) out.push_back(e);
        return out;
    }

};

TEST_F(ZorvDrawArrayTest, PickButtonsHideTheDialogAndBringBackWhatWasPicked)
{
    ZorvQtInput input(view->m_hWnd);
    ASSERT_NE(input.Host(), nullptr);
    // Modify > Array..., as the menu hands it to the view.
    view->SendMessage(WM_COMMAND, ID_DRAW_BASE + kCommandArray, 0);
    QCoreApplication::processEvents();
    CDlgArray* dlg = handler->arrayDialog();
    ASSERT_NE(dlg, nullptr);
    QWidget* window = dlg->HostWidget();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    // Over the middle of the main window, not in a corner of the screen.
    const QPoint owner = frame->QtWidget()->window()->frameGeometry().center();
    const QPoint shown = window->frameGeometry().center();
    EXPECT_LE(std::abs(owner.x() - shown.x()), 2) << shown.x() << " for " << owner.x();
    EXPECT_LE(std::abs(owner.y() - shown.y()), 2) << shown.y() << " for " << owner.y();

    bool shownDuringPick = true;
    auto seen = [&] { shownDuringPick = window->isVisible() || dlg->IsWindowVisible(); };
    {
        // "Select Entity": the rectangle's left edge clicked, Enter ends the selection.
        SCOPED_TRACE("Select Entity");
        CZorvInputScript script;
        script.Do(seen).Do([&] { ClickAt(input, 100, 120); }).Do([&] { input.Key(Qt::Key_Return); });
        Press(dlg, IDC_ZORV_ARRAY_SELENT, script);
        EXPECT_FALSE(shownDuringPick);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(Text(dlg, IDC_ZORV_ARRAY_COUNT), L"1 Entities Selected.");
    }
    CDlgArrayRec* page = dlg->m_pRec;
    {
        // Both offsets from two points: 50 across and 30 up.
        SCOPED_TRACE("both offsets");
        shownDuringPick = true;
        CZorvInputScript script;
        script.Do(seen).Do([&] { ClickAt(input, 200, 50); }).Do([&] { ClickAt(input, 250, 80); });
        Press(page, IDC_ZORV_ARRAY_PICK_BOTH, script);
        EXPECT_FALSE(shownDuringPick);
        EXPECT_TRUE(window->isVisible());
        EXPECT_NEAR(Number(page, IDC_ZORV_ARRAY_COLOFFSET), 50.0, 2 * Pixel());
        EXPECT_NEAR(Number(page, IDC_ZORV_ARRAY_ROWOFFSET), 30.0, 2 * Pixel());
        // Both offsets are shown alike, as the dialog shows every double: up to 15 significant
        // digits, all of them when the picked difference is no round number (the first point
        // is read from the view's scale, the second in hundredths of a unit).
        auto shown = [](double v) {
            const std::string text = ZorvFormatDouble(v, 15);
            return std::wstring(text.begin(), text.end());
        };
        EXPECT_EQ(Text(page, IDC_ZORV_ARRAY_COLOFFSET), shown(page->m_dColumnOffset));
        EXPECT_EQ(Text(page, IDC_ZORV_ARRAY_ROWOFFSET), shown(page->m_dRowOffset));
    }
    const std::wstring rowOffset = Text(page, IDC_ZORV_ARRAY_ROWOFFSET);
    {
        // Esc gives the row offset's pick up: the dialog comes back as it was.
        SCOPED_TRACE("Esc");
        shownDuringPick = true;
        CZorvInputScript script;
        script.Do(seen).Do([&] { input.Key(Qt::Key_Escape); });
        Press(page, IDC_ZORV_ARRAY_PICK_ROW, script);
        EXPECT_FALSE(shownDuringPick);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(Text(page, IDC_ZORV_ARRAY_ROWOFFSET), rowOffset);
        EXPECT_EQ(Text(dlg, IDC_ZORV_ARRAY_COUNT), L"1 Entities Selected.");
    }
    {
        // OK: a 4 x 4 array at the picked offsets, and the dialog goes.
        SCOPED_TRACE("OK");
        CZorvInputScript script;
        Press(dlg, IDOK, script);
        EXPECT_FALSE(window->isVisible());
    }
    const double dx = Number(page, IDC_ZORV_ARRAY_COLOFFSET);
    const double dy = Number(page, IDC_ZORV_ARRAY_ROWOFFSET);
    const std::vector<CZorvDbRect*> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 16u);
    bool farCorner = false;
    for (CZorvDbRect* b : boxes)
        if (std::fabs(b->left - (100 + 3 * dx)) < 1e-6 && std::fabs(b->top - (100 + 3 * dy)) < 1e-6) farCorner = true;
    EXPECT_TRUE(farCorner) << "no copy at column 3, row 3";
}

} // namespace
