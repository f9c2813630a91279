// The array dialog opened by the array command: rectangular and polar arrays made by OK as one
// undo step, the polar count shared with the preview, the limits, the selection and Esc.
#include "../dbcommand/commandfixture.h"
#include "support/qttestapp.h"
#include "../entityfixture.h"

#include "mfcui/zorvcontrolwnd.h"
#include "mfcui/zorvmodal.h"
#include "winhost/zorvembeddedwidget.h"
#include "zorvdb/dbdialog/dlgarray.h"
#include "zorvdb/dbdialog/dlgarraypages.h"
#include "zorvdb/dbdialog/zorvdbarraypictures.h"
#include "zorvdb/dbdialog/zorvdbarrayresources.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbundo/zorvundohandler.h"
#include "zorvdb/zorvdbhost.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <cmath>
#include <vector>

namespace {

// Opens the array dialog through the command handler, runs its button handlers directly and checks
// the copies that end up in the drawing. Tests set the page members and the selection, then call
// Ok, which brings the controls into line with the members before the handler runs; Copies
// collects the result and the undo handler shows how many steps were recorded. Pick buttons are
// fed from an input script queued beforehand. The message list is static because the sink is a
// lambda without captures and cannot reach the fixture.
std::vector<std::wstring>& ArrayMessages()
{
    static std::vector<std::wstring> m;
    return m;
}

// A test starts with the dialog open, nothing selected in it and one line in the drawing. The
// dialog pointer is borrowed from the handler, which also destroys the dialog.
class ZorvArrayDialogTest : public ZorvCommandTest {
protected:
    void SetUp() override
    {
        // Dialogs need the widget application.
        ZorvTestQtApp(true);
        ZorvCommandTest::SetUp();
        ZorvDbEntityRegistry::Register(ZorvDb::kLine, entitytest::RealClass(ZorvDb::kLine));
        undo = dynamic_cast<CZorvUndoHandler*>(db->undoHandler());
        ASSERT_NE(undo, nullptr);
        ArrayMessages().clear();
        // A null text is stored as an empty string, since a std::wstring must not be built from
        // null. The previous sink is kept for TearDown to put back.
        oldSink = ZorvDbHost::SetMessageSink([](const wchar_t* t) { ArrayMessages().push_back(t ? t : L""); });
        unsigned long option = 0;
        handler->DoCommand(ZorvDb::kCmdArray, option);
        dlg = handler->arrayDialog();
        ASSERT_NE(dlg, nullptr);
        // The line starts at distance 1 from the origin, so a copy rotated about the origin by an
        // angle a starts at (cos a, sin a).
        line = new CZorvDbLine(CZorvGePoint2d(1, 0), CZorvGePoint2d(2, 0));
        CZorvDbObjectId id;
        db->addEntity(line, id);
        line->setGripPoints();
    }
    void TearDown() override
    {
        // The dialog goes while the base fixture's handler still exists, and before the sink is
        // restored, so a message sent meanwhile still lands in the test's list.
        handler->DestroyArrayDialog();
        ZorvDbHost::SetMessageSink(oldSink);
        ZorvCommandTest::TearDown();
    }
    std::vector<CZorvDbLine*> Copies()
    {
        std::vector<CZorvDbLine*> out;
        for (const CZorvDbObjectId& id : db->blockTable()->currentSpace()->entities())
            if (auto* e = dynamic_cast<CZorvDbLine*>(id.getPObject()); e && e != line && !e->isErased()) out.push_back(e);
        return out;
    }
    // Writes the page's values into its controls and presses OK.
    void Ok()
    {
        // UpdateData(FALSE) copies members to controls. Without it, values a test has just put in
        // the members would not be in the edits when OK is handled. Both pages are written,
        // whichever tab is current.
        dlg->m_pRec->UpdateData(FALSE);
        dlg->m_pPolar->UpdateData(FALSE);
        dlg->OnBnClickedOk();
    }

    CZorvUndoHandler* undo = nullptr;
    ZorvDbMessageSink oldSink = nullptr;
    CDlgArray* dlg = nullptr;
    CZorvDbLine* line = nullptr;
};

TEST_F(ZorvArrayDialogTest, RectangularDefaultsMakeFifteenCopiesAsOneStep)
{
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_EQ(dlg->CurrentTab(), 0);
    dlg->m_selection = {line};
    Ok();
    std::vector<CZorvDbLine*> copies = Copies();
    // The default grid has 4 x 4 = 16 cells, and the source already fills the first, which leaves
    // 15 copies.
    ASSERT_EQ(copies.size(), 15u);
    int found = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (CZorvDbLine* c : copies)
                if (std::fabs(c->StartPoint().x - (1 + i)) < 1e-9 && std::fabs(c->StartPoint().y - j) < 1e-9) ++found;
    EXPECT_EQ(found, 15);
    EXPECT_FALSE(dlg->IsWindowVisible());
    // A single Undo has to remove all 15 copies.
    ASSERT_TRUE(undo->Undo());
    EXPECT_TRUE(Copies().empty());
}

TEST_F(ZorvArrayDialogTest, RectangularAngleTurnsTheOffsets)
{
    dlg->m_selection = {line};
    dlg->m_pRec->m_nRows = 1;
    dlg->m_pRec->m_nColumns = 2;
    // The column offset (1, 0) turned by 90 degrees becomes (0, 1), so the copy starts at (1, 1)
    // instead of (2, 0).
    dlg->m_pRec->m_nAngle = 90;
    Ok();
    std::vector<CZorvDbLine*> copies = Copies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NEAR(copies[0]->StartPoint().x, 1.0, 1e-9);
    EXPECT_NEAR(copies[0]->StartPoint().y, 1.0, 1e-9);
}

TEST_F(ZorvArrayDialogTest, PolarCopiesMatchThePreviewCount)
{
    struct Row {
        int method, items, fill, between;
        bool ok;
        int count;
        // Method 0 divides the fill angle among the gaps, 270 / (3 - 1) = 135; method 1 takes the
        // count and the angle between as given; method 2 derives the count, 270 / 90 + 1 = 4.
        // Refused are one item or none under method 0, where one item would leave no gap to divide
        // by, and a zero angle between under method 2. Count and step are not looked at for
        // refused rows.
        double step;
    } rows[] = {
        {0, 3, 270, 90, true, 3, 135}, {1, 3, 270, 90, true, 3, 90}, {2, 3, 270, 90, true, 4, 90},
        {0, 1, 270, 90, false, 0, 0},  {0, 0, 270, 90, false, 0, 0}, {2, 3, 270, 0, false, 0, 0},
    };
    for (const Row& r : rows) {
        int count = 0;
        double step = 0;
        EXPECT_EQ(ZorvPolarArrayLayout(r.method, r.items, r.fill, r.between, count, step), r.ok);
        if (r.ok) {
            EXPECT_EQ(count, r.count);
            EXPECT_DOUBLE_EQ(step, r.step);
        }
    }
    dlg->SelectTab(1);
    EXPECT_EQ(dlg->CurrentTab(), 1);
    dlg->m_selection = {line};
    Ok();
    std::vector<CZorvDbLine*> copies = Copies();
    // The layout's count includes the source, so three items give two copies, at 135 and 270
    // degrees.
    ASSERT_EQ(copies.size(), 2u);
    // Defaults: three items over 270 degrees about the origin, with rotation.
    EXPECT_NEAR(copies[0]->StartPoint().x, std::cos(135 * M_PI / 180), 1e-9);
    EXPECT_NEAR(copies[0]->StartPoint().y, std::sin(135 * M_PI / 180), 1e-9);
    EXPECT_NEAR(copies[1]->StartPoint().x, 0.0, 1e-9);
    EXPECT_NEAR(copies[1]->StartPoint().y, -1.0, 1e-9);
    ASSERT_TRUE(undo->Undo());
    EXPECT_TRUE(Copies().empty());
}

TEST_F(ZorvArrayDialogTest, PolarWithoutRotationKeepsTheDirection)
{
    dlg->SelectTab(1);
    dlg->m_selection = {line};
    dlg->m_pPolar->m_bRotate = 0;
    dlg->m_pPolar->m_nItems = 2;
    // Two items over 90 degrees give one copy at 90 / (2 - 1) = 90 degrees. The midpoint (1.5, 0)
    // goes to (0, 1.5); with rotation the line would lie along y and both checks below would fail.
    dlg->m_pPolar->m_nFill = 90;
    Ok();
    std::vector<CZorvDbLine*> copies = Copies();
    ASSERT_EQ(copies.size(), 1u);
    // The first grip (the midpoint) turned a quarter about the origin, the line still along x.
    EXPECT_NEAR(copies[0]->EndPoint().y, copies[0]->StartPoint().y, 1e-9);
    EXPECT_NEAR(copies[0]->EndPoint().x - copies[0]->StartPoint().x, 1.0, 1e-9);
}

TEST_F(ZorvArrayDialogTest, CountsThatMakeNoArrayOrTooManyAreRefused)
{
    dlg->m_selection = {line};
    struct Row {
        int rows, cols;
    } rows[] = {{0, 4}, {4, -1}, {1000, 1000}};
    for (const Row& r : rows) {
        // Cleared for each row, so that exactly one message is counted per refusal.
        ArrayMessages().clear();
        dlg->ShowWindow(SW_SHOW);
        dlg->m_pRec->m_nRows = r.rows;
        dlg->m_pRec->m_nColumns = r.cols;
        Ok();
        EXPECT_TRUE(Copies().empty());
        EXPECT_EQ(ArrayMessages().size(), 1u);
        EXPECT_TRUE(dlg->IsWindowVisible());
    }
    // A refusal must not leave an empty step behind for the user to undo.
    EXPECT_TRUE(undo->UndoList().empty());
}

TEST_F(ZorvArrayDialogTest, EmptySelectionAndEscAndASecondArrayCommand)
{
    Ok();
    EXPECT_TRUE(Copies().empty());
    EXPECT_TRUE(undo->UndoList().empty());
    // Esc asks first; No keeps the dialog.
    dlg->ShowWindow(SW_SHOW);
    {
        CZorvModalScript modal;
        // The answer is queued before the key is sent, because the box runs inside
        // PreTranslateMessage and nothing could answer it from here.
        modal.AnswerBox(IDNO);
        MSG msg{dlg->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
        // TRUE means the key was consumed and is not to be dispatched any further.
        EXPECT_TRUE(dlg->PreTranslateMessage(&msg));
        ASSERT_EQ(modal.Boxes().size(), 1u);
        EXPECT_EQ(modal.Boxes()[0].text, "Exit now?");
        EXPECT_TRUE(dlg->IsWindowVisible());
    }
    // The grip selection is taken without asking.
    handler->DoDragEntity(line, CPoint(0, 0));
    dlg->OnBnClickedBtnSelent();
    EXPECT_EQ(dlg->m_selection.size(), 1u);
    EXPECT_EQ(dlg->m_strCount, CStringW(L"1 Entities Selected."));
    // Taking over the grip selection also ends it in the view: no tracker is left.
    EXPECT_EQ(handler->TrackerCount(), 0u);
    unsigned long option = 0;
    handler->DoCommand(ZorvDb::kCmdArray, option);
    EXPECT_NE(handler->arrayDialog(), nullptr);
    // The pointer is fetched again because the second command may have put another dialog in place
    // of the first. Either way, the entity selected before must be gone.
    dlg = handler->arrayDialog();
    EXPECT_TRUE(dlg->m_selection.empty());
}

TEST_F(ZorvArrayDialogTest, PolarMethodEnablesItsEdits)
{
    CDlgArrayPolar* page = dlg->m_pPolar;
    auto enabled = [page](int id) { return page->GetDlgItem(id)->IsWindowEnabled() != FALSE; };
    struct Row {
        int method;
        bool items, fill, between;
    } rows[] = {{0, true, true, false}, {1, true, false, true}, {2, false, true, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.method);
        page->m_cboMethod.SetCurSel(r.method);
        // Selecting by SetCurSel raises no notification, so the change is reported to the page by
        // hand; that message is what updates the edits.
        page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ZORV_ARRAY_METHOD, CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(page->m_cboMethod.m_hWnd));
        EXPECT_EQ(enabled(IDC_ZORV_ARRAY_ITEMS), r.items);
        EXPECT_EQ(enabled(IDC_ZORV_ARRAY_ITEMS_LABEL), r.items);
        EXPECT_EQ(enabled(IDC_ZORV_ARRAY_FILL), r.fill);
        EXPECT_EQ(enabled(IDC_ZORV_ARRAY_FILL_LABEL), r.fill);
        EXPECT_EQ(enabled(IDC_ZORV_ARRAY_BETWEEN), r.between);
        EXPECT_EQ(enabled(IDC_ZORV_ARRAY_BETWEEN_LABEL), r.between);
        EXPECT_EQ(enabled(IDC_ZORV_ARRAY_PICK_BETWEEN), r.between);
        EXPECT_TRUE(enabled(IDC_ZORV_ARRAY_PICK_FILL));
    }
}

TEST_F(ZorvArrayDialogTest, PickButtonsTakeValuesFromTheView)
{
    CDlgArrayRec* rec = dlg->m_pRec;
    CDlgArrayPolar* polar = dlg->m_pPolar;
    dlg->ShowWindow(SW_SHOW);
    // Queues the text and the Enter that ends it. The script must be complete before a pick
    // handler is called, since the handler has taken its input by the time it returns.
    auto typed = [this](CZorvInputScript& s, const wchar_t* text) {
        Type(s, text);
        Enter(s);
    };
    {
        // Two points: the column offset is their x difference, the row offset their y difference
        // (a typed second point counts as well as a click).
        CZorvInputScript s;
        typed(s, L"5,5");
        typed(s, L"8,3");
        // The sign is kept: 8 - 5 = 3 for the columns and 3 - 5 = -2 for the rows.
        rec->OnBnClickedBtnInterval();
    }
    EXPECT_DOUBLE_EQ(rec->m_dColumnOffset, 3.0);
    EXPECT_DOUBLE_EQ(rec->m_dRowOffset, -2.0);
    {
        CZorvInputScript s;
        Click(s, 5, 5);
        Click(s, 15, 10);
        rec->OnBnClickedBtnInterval();
    }
    // Clicks land within a pixel.
    EXPECT_NEAR(rec->m_dColumnOffset, 10.0, 0.1);
    EXPECT_NEAR(rec->m_dRowOffset, 5.0, 0.1);
    // The dialog is shown again after the pick.
    EXPECT_TRUE(dlg->IsWindowVisible());
    {
        CZorvInputScript s;
        typed(s, L"5,5");
        // A lone number after the first point is the offset itself, not a coordinate.
        typed(s, L"2.5");
        rec->OnBnClickedBtnIntervalRow();
    }
    EXPECT_DOUBLE_EQ(rec->m_dRowOffset, 2.5);
    {
        CZorvInputScript s;
        typed(s, L"5,5");
        typed(s, L"1.5");
        rec->OnBnClickedBtnIntervalCol();
    }
    EXPECT_DOUBLE_EQ(rec->m_dColumnOffset, 1.5);
    // A distance or angle is the typed number after the first point, or the span to a second
    // point.
    {
        // A cancelled pick leaves the value.
        CZorvInputScript s;
        Esc(s);
        rec->OnBnClickedBtnIntervalCol();
    }
    EXPECT_DOUBLE_EQ(rec->m_dColumnOffset, 1.5);
    {
        CZorvInputScript s;
        typed(s, L"5,5");
        typed(s, L"30");
        rec->OnBnClickedBtnAngle();
    }
    EXPECT_EQ(rec->m_nAngle, 30);
    {
        // A picked angle of about 26.6 degrees is cut to 26.
        CZorvInputScript s;
        typed(s, L"5,5");
        // The direction from (5, 5) to (15, 10) is atan(5 / 10), about 26.57 degrees; rounding
        // would give 27.
        Click(s, 15, 10);
        rec->OnBnClickedBtnAngle();
    }
    EXPECT_EQ(rec->m_nAngle, 26);
    {
        CZorvInputScript s;
        // The centre takes one point only, with no base point before it.
        typed(s, L"12,8");
        polar->OnBnClickedBtnCentre();
    }
    EXPECT_DOUBLE_EQ(polar->m_dCentreX, 12.0);
    EXPECT_DOUBLE_EQ(polar->m_dCentreY, 8.0);
    {
        CZorvInputScript s;
        typed(s, L"5,5");
        typed(s, L"180");
        polar->OnBnClickedBtnFill();
    }
    EXPECT_EQ(polar->m_nFill, 180);
    {
        CZorvInputScript s;
        typed(s, L"5,5");
        typed(s, L"45");
        polar->OnBnClickedBtnBetween();
    }
    EXPECT_EQ(polar->m_nBetween, 45);
}

TEST_F(ZorvArrayDialogTest, PickButtonsShowTheirPictures)
{
    // The pictures themselves: cross hairs through a red circle (809), a line between two red
    // points (810), four boxes and a red diagonal (811), on the button face.
    const QColor face(QRgb(::GetSysColor(COLOR_BTNFACE)));
    // Counts exact colour matches only, so blended or greyed pixels do not count.
    auto count = [](const QImage& image, const QColor& colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
        return n;
    };
    const QColor mark(192, 0, 0);
    struct Picture {
        UINT id;
        QSize size;
        // One pixel that must be drawn in black and one that must show the button face.
        QPoint ink, bare;
    };
    const Picture pictures[] = {
        {IDB_ZORV_ARRAY_CENTRE, QSize(16, 14), QPoint(8, 1), QPoint(1, 1)},
        {IDB_ZORV_ARRAY_PICK, QSize(16, 14), QPoint(3, 10), QPoint(14, 12)},
        {IDB_ZORV_ARRAY_OFFSETS, QSize(16, 30), QPoint(2, 4), QPoint(1, 15)},
    };
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.id);
        CBitmap bitmap;
        ASSERT_TRUE(ZorvDbLoadArrayPicture(p.id, bitmap));
        const QImage image = ZorvBitmapImage(static_cast<HBITMAP>(bitmap));
        ASSERT_EQ(image.size(), p.size);
        EXPECT_EQ(image.pixelColor(p.ink), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(p.bare).rgb(), face.rgb());
        EXPECT_GT(count(image, QColor(Qt::black)), 8);
        EXPECT_GT(count(image, mark), 8);
    }
    CBitmap none;
    // An id outside the three pictures is refused.
    EXPECT_FALSE(ZorvDbLoadArrayPicture(812, none));

    // On the pages: each pick button shows its picture and no text.
    dlg->ShowWindow(SW_SHOW);
    struct Button {
        CDialog* page;
        UINT id;
        UINT picture;
    };
    const Button buttons[] = {
        {dlg->m_pRec, IDC_ZORV_ARRAY_PICK_BOTH, IDB_ZORV_ARRAY_OFFSETS},
        {dlg->m_pRec, IDC_ZORV_ARRAY_PICK_ROW, IDB_ZORV_ARRAY_PICK},
        {dlg->m_pRec, IDC_ZORV_ARRAY_PICK_COL, IDB_ZORV_ARRAY_PICK},
        {dlg->m_pRec, IDC_ZORV_ARRAY_PICK_ANGLE, IDB_ZORV_ARRAY_PICK},
        {dlg->m_pPolar, IDC_ZORV_ARRAY_PICK_CENTRE, IDB_ZORV_ARRAY_CENTRE},
        {dlg->m_pPolar, IDC_ZORV_ARRAY_PICK_FILL, IDB_ZORV_ARRAY_PICK},
        {dlg->m_pPolar, IDC_ZORV_ARRAY_PICK_BETWEEN, IDB_ZORV_ARRAY_PICK},
    };
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.id);
        CWnd* button = b.page->GetDlgItem(static_cast<int>(b.id));
        ASSERT_NE(button, nullptr);
        CStringW text;
        button->GetWindowText(text);
        EXPECT_TRUE(text.IsEmpty());
        // BM_GETIMAGE returns the handle of the bitmap the button holds. It is compared with a
        // freshly loaded picture by pixels, as the two handles need not be the same.
        const QImage shown = ZorvBitmapImage(reinterpret_cast<HGDIOBJ>(button->SendMessage(BM_GETIMAGE, IMAGE_BITMAP, 0)));
        CBitmap expected;
        ZorvDbLoadArrayPicture(b.picture, expected);
        EXPECT_EQ(shown, ZorvBitmapImage(static_cast<HBITMAP>(expected)));
        // What the button draws holds the picture's red marks (a disabled button greys them:
        // the polar page starts with the angle between items disabled).
        QWidget* widget = ZorvEmbeddedWidgetOf(button->m_hWnd);
        ASSERT_NE(widget, nullptr);
        // A grab can come in device pixels on a scaled screen, so it is brought back to the
        // widget's own size before counting.
        const QImage drawn = widget->grab().toImage().scaled(widget->size());
        if (button->IsWindowEnabled()) EXPECT_GT(count(drawn, mark), 3);
        else EXPECT_EQ(b.id, static_cast<UINT>(IDC_ZORV_ARRAY_PICK_BETWEEN));
    }
}

} // namespace
