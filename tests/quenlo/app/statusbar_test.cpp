// What Quenlo's status bar tells as a user goes about the program with the mouse: a toolbar
// button's prompt while the pointer rests on the button and the idle text once it leaves; the
// products of the active document, following the document the user activates, gone once the
// documents are closed; and where the log is when a file lost products.
#include "quenloapptest.h"

#include "app/ifcbrowserdoc.h"
#include "app/mainframe.h"
#include "app/res/resource.h"

#include "support/qtuserinput.h"

#include "mfcui/afxres.h"
#include "mfcui/cmdichildwnd.h"
#include "mfcui/zorvmodal.h"
#include "mfcui/zorvresources.h"
#include "shell/zorvlogwriter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <filesystem>
#include <string>

using quenlotest::QuenloAppTest;

namespace {

std::string Fixture(const std::string& name) { return std::string(ZORV_FIXTURES) + "/ifc/" + name; }

class StatusBarTest : public QuenloAppTest {
protected:
    std::string Status() { return Frame()->GetStatusBar().GetPaneText(0); }

    void Settle()
    {
        App()->PumpWaitingMessages();
        zorvtest::ProcessWaitingEvents();
    }

    // File > Open through the menu, `path` chosen in the dialog; the model read to the end.
    CQerdIfcBrowserDoc* Open(const std::string& path)
    {
        CZorvModalScript script;
        script.ChooseFile(path);
        EXPECT_TRUE(zorvtest::ChooseMenuCommand(Frame()->QtWindow(), ID_FILE_OPEN));
        Settle();
        auto* doc = dynamic_cast<CQerdIfcBrowserDoc*>(Frame()->GetActiveDocument());
        if (!doc) return nullptr;
        for (const QDeadlineTimer deadline(30000); doc->IsReadingModel() && !deadline.hasExpired();)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        Settle();
        return doc;
    }

    QMdiSubWindow* SubWindowOf(CQerdIfcBrowserDoc* doc)
    {
        for (CMDIChildWnd* child : Frame()->Children())
            if (child->GetActiveDocument() == doc) return qobject_cast<QMdiSubWindow*>(child->QtWidget());
        return nullptr;
    }

    // Window > Windows..., the document's window picked in the list and activated: with a click
    // on its row and Activate, or with a double click on its row.
    void ActivateFromWindowsDialog(CQerdIfcBrowserDoc* doc, bool doubleClick)
    {
        QMdiSubWindow* sub = SubWindowOf(doc);
        ASSERT_NE(sub, nullptr);
        const QString title = sub->windowTitle();
        CZorvModalScript script;
        bool found = false;
        script.UseDialog([&](QDialog& dialog) {
            auto* rows = dialog.findChild<QListWidget*>("ZorvWindowsList");
            ASSERT_NE(rows, nullptr);
            const QList<QListWidgetItem*> items = rows->findItems(title, Qt::MatchExactly);
            ASSERT_EQ(items.size(), 1) << title.toStdString();
            found = true;
            const QPoint at = rows->visualItemRect(items.front()).center();
            if (doubleClick) {
                QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                QTest::mouseDClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            } else {
                QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                QTest::mouseClick(dialog.findChild<QPushButton*>("ZorvWindowsActivate"), Qt::LeftButton);
            }
            EXPECT_FALSE(dialog.isVisible());
        });
        ASSERT_TRUE(zorvtest::ChooseMenuCommand(Frame()->QtWindow(), ID_WINDOW_MANAGER));
        Settle();
        EXPECT_TRUE(found);
        EXPECT_TRUE(script.Unanswered().empty());
    }

    static std::string Summary(CQerdIfcBrowserDoc* doc, const std::string& name)
    {
        return doc->GetIfcModel().GetLoadReport().Summary(name, ZorvLogWriter::GetInstance()->GetLogFilePath());
    }
};

TEST_F(StatusBarTest, AToolbarButtonsPromptGoesWhenThePointerLeavesIt)
{
    if (!quenlotest::HasDisplay()) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(Start());
    Settle();
    const std::string idle = Status();
    EXPECT_EQ(idle, "Ready");
    CMFCToolBar& bar = Frame()->GetViewToolBar();
    QToolBar* toolbar = bar.QtToolBar();
    ASSERT_NE(toolbar, nullptr);
    for (const UINT id : {ID_VIEW_ZOOM_IN, ID_VIEW_ROTATE}) {
        SCOPED_TRACE(id);
        QAction* action = nullptr;
        for (int i = 0; i < bar.GetCount(); ++i)
            if (bar.GetItemID(i) == id) action = bar.GetButtonAction(i);
        ASSERT_NE(action, nullptr);
        QWidget* button = toolbar->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        // The pointer comes onto the button: its prompt; it goes on to the document area: the
        // idle text again.
        QTest::mouseMove(button, button->rect().center());
        Settle();
        EXPECT_EQ(Status(), AfxCommandPrompt(id));
        QWidget* area = Frame()->MdiArea()->viewport();
        QTest::mouseMove(area, area->rect().center());
        Settle();
        EXPECT_EQ(Status(), idle);
    }
}

TEST_F(StatusBarTest, TheProductsShownFollowTheActiveDocumentAndGoWithTheLastClose)
{
    if (!quenlotest::HasDisplay()) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(Start());
    Settle();
    // The empty document of the start has nothing to tell.
    ASSERT_EQ(Frame()->Children().size(), 1u);
    zorvtest::CloseDocumentWindow(Frame()->QtWindow(), SubWindowOf(dynamic_cast<CQerdIfcBrowserDoc*>(
                                      Frame()->GetActiveDocument())),
                                  zorvtest::CloseWay::FileClose);
    Settle();
    ASSERT_TRUE(Frame()->Children().empty());
    EXPECT_EQ(Status(), "Ready");

    CQerdIfcBrowserDoc* walk = Open(Fixture("model_walk.ifc"));
    ASSERT_NE(walk, nullptr);
    const std::string walkText = Summary(walk, "model_walk.ifc");
    EXPECT_EQ(Status(), walkText);
    // A product was left out: the text sends the user to the log, saying where it is.
    EXPECT_NE(walkText.find("(see the log in " + ZorvLogWriter::GetInstance()->GetLogFilePath() + ")"),
              std::string::npos)
        << walkText;
    CQerdIfcBrowserDoc* wall = Open(Fixture("part_of_wall_with_body.ifc"));
    ASSERT_NE(wall, nullptr);
    const std::string wallText = Summary(wall, "part_of_wall_with_body.ifc");
    EXPECT_EQ(wallText, "part_of_wall_with_body.ifc: 1 product shown");
    EXPECT_EQ(Status(), wallText);

    // The user activates the first document's window, then the second's again.
    ActivateFromWindowsDialog(walk, false);
    EXPECT_EQ(Frame()->GetActiveDocument(), walk);
    EXPECT_EQ(Status(), walkText);
    ActivateFromWindowsDialog(wall, true);
    EXPECT_EQ(Frame()->GetActiveDocument(), wall);
    EXPECT_EQ(Status(), wallText);

    // Closing the active one shows the other's; closing the last leaves the idle text.
    zorvtest::CloseDocumentWindow(Frame()->QtWindow(), SubWindowOf(wall), zorvtest::CloseWay::FileClose);
    Settle();
    EXPECT_EQ(Frame()->GetActiveDocument(), walk);
    EXPECT_EQ(Status(), walkText);
    zorvtest::CloseDocumentWindow(Frame()->QtWindow(), SubWindowOf(walk), zorvtest::CloseWay::ChildX);
    Settle();
    EXPECT_TRUE(Frame()->Children().empty());
    EXPECT_EQ(Status(), "Ready");
}

} // namespace
