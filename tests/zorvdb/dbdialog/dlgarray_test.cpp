// The array dialog opened by the array command: rectangular and polar arrays made by OK as one
// undo step, the polar count shared with the preview, the limits, the selection and Esc.
#include "../dbcommand/commandfixture.h"
#include "support/qttestapp.h"
#include "../entityfixture.h"

#include "mfcui/zorvmodal.h"
#include "zorvdb/dbdialog/dlgarray.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbundo/zorvundohandler.h"
#include "zorvdb/zorvdbhost.h"

#include <cmath>
#include <vector>

namespace {

std::vector<std::wstring>& Messages()
{
    static std::vector<std::wstring> m;
    return m;
}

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
        Messages().clear();
        oldSink = ZorvDbHost::SetMessageSink([](const wchar_t* t) { Messages().push_back(t ? t : L""); });
        unsigned long option = 0;
        handler->DoCommand(ZorvDb::kCmdArray, option);
        dlg = handler->arrayDialog();
        ASSERT_NE(dlg, nullptr);
        line = new CZorvDbLine(CZorvGePoint2d(1, 0), CZorvGePoint2d(2, 0));
        CZorvDbObjectId id;
        db->addEntity(line, id);
        line->setGripPoints();
    }
    void TearDown() override
    {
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
    ASSERT_EQ(copies.size(), 15u);
    int found = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (CZorvDbLine* c : copies)
                if (std::fabs(c->StartPoint().x - (1 + i)) < 1e-9 && std::fabs(c->StartPoint().y - j) < 1e-9) ++found;
    EXPECT_EQ(found, 15);
    EXPECT_FALSE(dlg->IsWindowVisible());
    ASSERT_TRUE(undo->Undo());
    EXPECT_TRUE(Copies().empty());
}

TEST_F(ZorvArrayDialogTest, RectangularAngleTurnsTheOffsets)
{
    dlg->m_selection = {line};
    dlg->m_pRec->m_nRows = 1;
    dlg->m_pRec->m_nColumns = 2;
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
        Messages().clear();
        dlg->ShowWindow(SW_SHOW);
        dlg->m_pRec->m_nRows = r.rows;
        dlg->m_pRec->m_nColumns = r.cols;
        Ok();
        EXPECT_TRUE(Copies().empty());
        EXPECT_EQ(Messages().size(), 1u);
        EXPECT_TRUE(dlg->IsWindowVisible());
    }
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
        modal.AnswerBox(IDNO);
        MSG msg{dlg->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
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
    EXPECT_EQ(handler->TrackerCount(), 0u);
    unsigned long option = 0;
    handler->DoCommand(ZorvDb::kCmdArray, option);
    EXPECT_NE(handler->arrayDialog(), nullptr);
    dlg = handler->arrayDialog();
    EXPECT_TRUE(dlg->m_selection.empty());
}

} // namespace
