// Customising Quenlo's toolbars through the widgets a user touches: the customise dialog opened
// from the View menu, from a toolbar's customise button and from a right click on the toolbars;
// a user toolbar made there, commands dragged onto it with the mouse, buttons dragged off, the
// toolbar back with its buttons after a restart; the user's own button images.
#include "app/mainframe.h"
#include "app/res/resource.h"
#include "mfcui/cmfctoolbarscustomizedialog.h"
#include "mfcui/winmenu.h"
#include "mfcui/zorvmodal.h"
#include "mfcui/zorvqtmenu.h"
#include "quenloapptest.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include <algorithm>
#include <string>
#include <vector>

namespace {

void CustomizePump()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        if (AfxGetApp())
            AfxGetApp()->PumpWaitingMessages();
    }
}

std::vector<UINT> Buttons(CMFCToolBar& bar)
{
    return bar.GetButtons();
}

// The widget presenting one of a toolbar's buttons.
QWidget* ButtonWidget(CMFCToolBar& bar, QAction* action)
{
    return bar.QtToolBar()->widgetForAction(action);
}

class CustomizeTest : public quenlotest::QuenloAppTest {
protected:
    bool StartShown()
    {
        if (!Start())
            return false;
        QMainWindow* window = Frame()->QtWindow();
        window->resize(1400, 900);
        window->show();
        CustomizePump();
        return true;
    }

    static CMFCToolBarsCustomizeDialog* Open() { return CMFCToolBarsCustomizeDialog::GetOpen(); }

    // Starts the program, shows it and opens the dialog with the standard toolbar's customise
    // button on the page of `tab`.
    CMFCToolBarsCustomizeDialog* StartAndCustomize(int tab)
    {
        if (!StartShown())
            return nullptr;
        ClickCustomizeButton(Frame()->GetStandardToolBar());
        if (Open())
            ClickTab(Open(), tab);
        return Open();
    }

    // Clicks the customise button at the end of `bar`.
    static void ClickCustomizeButton(CMFCToolBar& bar)
    {
        QWidget* button = ButtonWidget(bar, bar.GetCustomizeAction());
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        CustomizePump();
    }

    static void ClickTab(CMFCToolBarsCustomizeDialog* dialog, int index)
    {
        QTabBar* tabs = dialog->Pages()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        CustomizePump();
    }

    static void CloseDialog(CMFCToolBarsCustomizeDialog* dialog)
    {
        QTest::mouseClick(dialog->CloseButton(), Qt::LeftButton);
        CustomizePump();
    }

    // Presses the mouse at `from` in `source`, moves it and lets it go at `to` in `target`.
    static void Drag(QWidget* source, QPoint from, QWidget* target, QPoint to)
    {
        QTest::mousePress(source, Qt::LeftButton, {}, from);
        QTest::mouseMove(source, from + QPoint(12, 12));
        const QPoint inSource = source->mapFromGlobal(target->mapToGlobal(to));
        QTest::mouseMove(source, inSource);
        QTest::mouseRelease(source, Qt::LeftButton, {}, inSource);
        CustomizePump();
    }

    // Drags command `id` of the dialog's current category onto `bar` at `to` (its Qt toolbar's
    // coordinates).
    static void DragCommand(CMFCToolBarsCustomizeDialog* dialog, UINT id, CMFCToolBar& bar, QPoint to)
    {
        QListWidget* list = dialog->Commands();
        QListWidgetItem* item = nullptr;
        for (int i = 0; i < list->count() && !item; ++i)
            if (list->item(i)->data(Qt::UserRole).toUInt() == id)
                item = list->item(i);
        ASSERT_NE(item, nullptr) << id;
        list->scrollToItem(item);
        Drag(list->viewport(), list->visualItemRect(item).center(), bar.QtToolBar(), to);
    }

    static QPoint ButtonMiddle(CMFCToolBar& bar, int index)
    {
        return bar.QtToolBar()->actionGeometry(bar.GetButtonAction(index)).center();
    }
};

TEST_F(CustomizeTest, DialogOpensFromTheMenuTheToolbarsAndARightClick)
{
    ASSERT_TRUE(StartShown());
    CMainFrame* frame = Frame();
    {
        // The View menu's toolbars item lists the bars, then "Customize...".
        CZorvModalScript script;
        script.ChooseCommand(ID_VIEW_CUSTOMIZE);
        QMenuBar* bar = frame->QtWindow()->menuBar();
        QAction* item = ZorvFindAction(bar, ID_VIEW_TOOLBAR);
        ASSERT_NE(item, nullptr);
        auto* menu = qobject_cast<QMenu*>(item->parent());
        ASSERT_NE(menu, nullptr);
        QAction* top = menu->menuAction();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
        CustomizePump();
        ASSERT_TRUE(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        CustomizePump();
        EXPECT_EQ(script.PopupRequests(), 1);
    }
    CMFCToolBarsCustomizeDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->QtDialog()->isVisible());
    EXPECT_FALSE(dialog->QtDialog()->isModal());
    // The frame still takes input meanwhile: the standard toolbar's customise button finds the
    // dialog open and brings it forward instead of opening another.
    ClickCustomizeButton(frame->GetStandardToolBar());
    EXPECT_EQ(Open(), dialog);
    CloseDialog(dialog);
    EXPECT_EQ(Open(), nullptr);

    // Both toolbars carry the customise button.
    for (CMFCToolBar* bar : {&frame->GetStandardToolBar(), &frame->GetViewToolBar()}) {
        SCOPED_TRACE(bar->QtToolBar()->windowTitle().toStdString());
        EXPECT_EQ(bar->GetCustomizeAction()->toolTip().toStdString(), "Customize...");
        ClickCustomizeButton(*bar);
        ASSERT_NE(Open(), nullptr);
        CloseDialog(Open());
        EXPECT_EQ(Open(), nullptr);
    }

    // A right click on a toolbar: the bars and panes with their checks, then "Customize...".
    std::vector<std::string> items;
    std::vector<bool> checks;
    ZorvModalHandlers handlers;
    handlers.popupMenu = [&](HMENU menu, POINT) -> UINT {
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            items.push_back(GetMenuStringUtf8(menu, static_cast<UINT>(i), MF_BYPOSITION));
            checks.push_back((GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0);
        }
        return ID_VIEW_CUSTOMIZE;
    };
    ZorvModalHandlers previous = CZorvModal::SetHandlers(handlers);
    QToolBar* standard = frame->GetStandardToolBar().QtToolBar();
    // Through the window, as the window system delivers it: Qt makes the context menu event.
    QMainWindow* window = frame->QtWindow();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {},
        standard->mapTo(window, QPoint(standard->width() - 4, standard->height() / 2)));
    CustomizePump();
    CZorvModal::SetHandlers(previous);
    const std::vector<std::string> expected = {"Standard", "뷰", "IFC Tree", "라이브러리", "Parameter Relations",
        "XML Window", "Memo", "", "Customize..."};
    EXPECT_EQ(items, expected);
    ASSERT_EQ(checks.size(), expected.size());
    EXPECT_TRUE(checks[0]);
    EXPECT_TRUE(checks[1]);
    ASSERT_NE(Open(), nullptr);
    CloseDialog(Open());
}

TEST_F(CustomizeTest, CommandsAreListedByMenuWithTheirPictures)
{
    ASSERT_TRUE(StartShown());
    Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_CUSTOMIZE, 0), 0);
    CMFCToolBarsCustomizeDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> categories;
    for (int i = 0; i < dialog->Categories()->count(); ++i)
        categories.push_back(dialog->Categories()->item(i)->text().toStdString());
    EXPECT_EQ(categories, (std::vector<std::string>{"파일", "뷰", "옵션", "템플릿", "도움말", "유틸", "메모", "All Commands"}));
    // The first category (파일) is shown: Open with its toolbar picture, no recent files.
    std::vector<UINT> ids;
    for (int i = 0; i < dialog->Commands()->count(); ++i) {
        ids.push_back(dialog->Commands()->item(i)->data(Qt::UserRole).toUInt());
        EXPECT_FALSE(dialog->Commands()->item(i)->icon().isNull());
    }
    EXPECT_NE(std::find(ids.begin(), ids.end(), static_cast<UINT>(ID_FILE_OPEN)), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), static_cast<UINT>(ID_FILE_MRU_FILE1)), ids.end());
    // Choosing another category by mouse lists its commands.
    QListWidget* list = dialog->Categories();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    CustomizePump();
    bool fitAll = false;
    for (int i = 0; i < dialog->Commands()->count(); ++i)
        fitAll = fitAll || dialog->Commands()->item(i)->data(Qt::UserRole).toUInt() == ID_VIEW_FITALL;
    EXPECT_TRUE(fitAll);
    // No help button: the flags leave it out.
    for (QPushButton* button : dialog->QtDialog()->findChildren<QPushButton*>())
        EXPECT_NE(button->text().toStdString(), "Help");
    CloseDialog(dialog);
}

TEST_F(CustomizeTest, UserToolbarTakesDraggedCommandsAndComesBackAfterRestart)
{
    // Toolbars page: New... asks for the name and makes toolbar 0xE828 with the customise button.
    CMFCToolBarsCustomizeDialog* dialog = StartAndCustomize(1);
    ASSERT_NE(dialog, nullptr);
    CMainFrame* frame = Frame();
    {
        CZorvModalScript script;
        script.EnterText("Mine");
        QTest::mouseClick(dialog->NewButton(), Qt::LeftButton);
        CustomizePump();
        EXPECT_EQ(script.TextRequests(), (std::vector<std::string>{"Toolbar name:"}));
    }
    CMFCToolBar* mine = frame->GetUserToolBarByIndex(0);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->GetBarId(), CMainFrame::kFirstUserToolbarId);
    EXPECT_EQ(mine->QtToolBar()->windowTitle().toStdString(), "Mine");
    EXPECT_TRUE(mine->IsCustomizeEnabled());
    EXPECT_TRUE(mine->IsBarVisible());
    ASSERT_NE(dialog->Toolbars()->currentItem(), nullptr);
    EXPECT_EQ(dialog->Toolbars()->currentItem()->text().toStdString(), "Mine");
    EXPECT_TRUE(dialog->RenameButton()->isEnabled());
    EXPECT_TRUE(dialog->DeleteButton()->isEnabled());
    EXPECT_FALSE(dialog->ResetButton()->isEnabled());
    CustomizePump();

    // Commands page: Open dragged onto the empty toolbar, then New before it.
    ClickTab(dialog, 0);
    QToolBar* qtMine = mine->QtToolBar();
    DragCommand(dialog, ID_FILE_OPEN, *mine, QPoint(qtMine->width() / 2, qtMine->height() / 2));
    EXPECT_EQ(Buttons(*mine), (std::vector<UINT>{ID_FILE_OPEN}));
    CustomizePump();
    const QRect open = qtMine->actionGeometry(mine->GetButtonAction(0));
    DragCommand(dialog, ID_FILE_NEW, *mine, QPoint(open.left() + 2, open.center().y()));
    EXPECT_EQ(Buttons(*mine), (std::vector<UINT>{ID_FILE_NEW, ID_FILE_OPEN}));

    // A button dragged off the standard toolbar (onto the dialog) is removed; a click on a
    // button while customising runs nothing and moves nothing.
    CMFCToolBar& standard = frame->GetStandardToolBar();
    const int about = standard.CommandToIndex(ID_APP_ABOUT);
    ASSERT_GE(about, 0);
    const std::size_t windows = frame->Children().size();
    QTest::mouseClick(standard.QtToolBar(), Qt::LeftButton, {}, ButtonMiddle(standard, 0));
    CustomizePump();
    EXPECT_EQ(frame->Children().size(), windows);
    EXPECT_EQ(Buttons(standard), (std::vector<UINT>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_APP_ABOUT}));
    Drag(standard.QtToolBar(), ButtonMiddle(standard, about), dialog->QtDialog(), QPoint(20, 20));
    EXPECT_EQ(Buttons(standard), (std::vector<UINT>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0}));
    // The locked view toolbar keeps its buttons: nothing is dragged off it.
    CMFCToolBar& view = frame->GetViewToolBar();
    const std::vector<UINT> viewButtons = Buttons(view);
    Drag(view.QtToolBar(), ButtonMiddle(view, 0), qtMine, QPoint(qtMine->width() - 2, qtMine->height() / 2));
    EXPECT_EQ(Buttons(view), viewButtons);
    EXPECT_EQ(Buttons(*mine), (std::vector<UINT>{ID_FILE_NEW, ID_FILE_OPEN}));
    CloseDialog(dialog);
    EXPECT_EQ(Open(), nullptr);
    // Out of customising, the buttons cannot be dragged.
    Drag(standard.QtToolBar(), ButtonMiddle(standard, 0), frame->QtWindow(), QPoint(700, 500));
    EXPECT_EQ(Buttons(standard), (std::vector<UINT>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0}));

    // Closed and started again: the toolbar is back with its buttons and its customise button.
    EXPECT_EQ(Destroy(), 0);
    ASSERT_TRUE(StartShown());
    frame = Frame();
    mine = frame->GetUserToolBarByIndex(0);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->QtToolBar()->windowTitle().toStdString(), "Mine");
    EXPECT_EQ(Buttons(*mine), (std::vector<UINT>{ID_FILE_NEW, ID_FILE_OPEN}));
    EXPECT_TRUE(mine->IsCustomizeEnabled());
    EXPECT_TRUE(mine->IsBarVisible());
    EXPECT_EQ(frame->GetUserToolBarByIndex(1), nullptr);
    EXPECT_EQ(Buttons(frame->GetStandardToolBar()), (std::vector<UINT>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0}));
    // Its buttons run their commands: New makes a second document.
    const std::size_t before = frame->Children().size();
    QTest::mouseClick(ButtonWidget(*mine, mine->GetButtonAction(0)), Qt::LeftButton);
    CustomizePump();
    EXPECT_EQ(frame->Children().size(), before + 1);
}

TEST_F(CustomizeTest, ToolbarsPageShowsRenamesDeletesAndResets)
{
    CMFCToolBarsCustomizeDialog* dialog = StartAndCustomize(1);
    ASSERT_NE(dialog, nullptr);
    CMainFrame* frame = Frame();
    QListWidget* list = dialog->Toolbars();
    auto select = [&](const std::string& name) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().toStdString() == name) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
                CustomizePump();
                return list->item(i);
            }
        ADD_FAILURE() << "no toolbar " << name;
        return static_cast<QListWidgetItem*>(nullptr);
    };

    // The view toolbar hidden and shown again with the space bar on its check box.
    QListWidgetItem* viewItem = select("뷰");
    ASSERT_NE(viewItem, nullptr);
    EXPECT_EQ(viewItem->checkState(), Qt::Checked);
    EXPECT_FALSE(dialog->ResetButton()->isEnabled()); // locked
    EXPECT_FALSE(dialog->DeleteButton()->isEnabled());
    QTest::keyClick(list, Qt::Key_Space);
    CustomizePump();
    EXPECT_FALSE(frame->GetViewToolBar().IsBarVisible());
    QTest::keyClick(list, Qt::Key_Space);
    CustomizePump();
    EXPECT_TRUE(frame->GetViewToolBar().IsBarVisible());

    // Reset gives the standard toolbar its buttons again.
    CMFCToolBar& standard = frame->GetStandardToolBar();
    standard.RemoveButton(0);
    select("Standard");
    EXPECT_TRUE(dialog->ResetButton()->isEnabled());
    QTest::mouseClick(dialog->ResetButton(), Qt::LeftButton);
    CustomizePump();
    EXPECT_EQ(Buttons(standard), (std::vector<UINT>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_APP_ABOUT}));
    EXPECT_TRUE(standard.IsCustomizeEnabled());
    EXPECT_EQ(standard.QtToolBar()->actions().back(), standard.GetCustomizeAction());

    // Rename and Delete of a user toolbar; a cancelled name or box changes nothing.
    {
        CZorvModalScript script;
        script.EnterText("Mine").CancelText().EnterText("Ours").AnswerBox(IDCANCEL).AnswerBox(IDOK);
        QTest::mouseClick(dialog->NewButton(), Qt::LeftButton);
        CustomizePump();
        ASSERT_NE(frame->GetUserToolBarByIndex(0), nullptr);
        QTest::mouseClick(dialog->RenameButton(), Qt::LeftButton);
        CustomizePump();
        EXPECT_EQ(frame->GetUserToolBarByIndex(0)->QtToolBar()->windowTitle().toStdString(), "Mine");
        QTest::mouseClick(dialog->RenameButton(), Qt::LeftButton);
        CustomizePump();
        EXPECT_EQ(frame->GetUserToolBarByIndex(0)->QtToolBar()->windowTitle().toStdString(), "Ours");
        EXPECT_EQ(list->currentItem()->text().toStdString(), "Ours");
        QTest::mouseClick(dialog->DeleteButton(), Qt::LeftButton);
        CustomizePump();
        EXPECT_NE(frame->GetUserToolBarByIndex(0), nullptr);
        QTest::mouseClick(dialog->DeleteButton(), Qt::LeftButton);
        CustomizePump();
        EXPECT_EQ(frame->GetUserToolBarByIndex(0), nullptr);
        ASSERT_EQ(script.Boxes().size(), 2u);
        EXPECT_EQ(script.Boxes()[0].text, "Are you sure you want to delete the 'Ours' toolbar?");
        EXPECT_TRUE(script.Unanswered().empty());
    }
    for (int i = 0; i < list->count(); ++i)
        EXPECT_NE(list->item(i)->text().toStdString(), "Ours");

    // Ten user toolbars at most, with the ids 0xE828 to 0xE831; New is disabled then.
    {
        CZorvModalScript script;
        for (int i = 0; i < 10; ++i)
            script.EnterText("Bar " + std::to_string(i));
        for (int i = 0; i < 10; ++i) {
            QTest::mouseClick(dialog->NewButton(), Qt::LeftButton);
            CustomizePump();
        }
    }
    for (int i = 0; i < 10; ++i) {
        ASSERT_NE(frame->GetUserToolBarByIndex(i), nullptr) << i;
        EXPECT_EQ(frame->GetUserToolBarByIndex(i)->GetBarId(), CMainFrame::kFirstUserToolbarId + i);
    }
    EXPECT_EQ(CMainFrame::kFirstUserToolbarId + 9, 0xE831u);
    EXPECT_FALSE(dialog->NewButton()->isEnabled());
    EXPECT_EQ(frame->SendMessage(AFX_WM_CREATETOOLBAR, 0, reinterpret_cast<LPARAM>("Eleventh")), 0);
    CloseDialog(dialog);
}

TEST_F(CustomizeTest, TextLabelsOptionPersists)
{
    CMFCToolBarsCustomizeDialog* dialog = StartAndCustomize(2);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->TextLabelsCheck()->isVisible());
    // On its box: the check box is wider than its box and text.
    QCheckBox* labels = dialog->TextLabelsCheck();
    QTest::mouseClick(labels, Qt::LeftButton, {}, QPoint(8, labels->height() / 2));
    CustomizePump();
    CMFCToolBar& standard = Frame()->GetStandardToolBar();
    EXPECT_TRUE(standard.AreTextLabels());
    EXPECT_EQ(standard.QtToolBar()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_FALSE(standard.GetButtonAction(0)->text().isEmpty());
    // The locked view toolbar is not customised.
    EXPECT_FALSE(Frame()->GetViewToolBar().AreTextLabels());
    CloseDialog(dialog);
    EXPECT_EQ(Destroy(), 0);
    ASSERT_TRUE(StartShown());
    EXPECT_TRUE(Frame()->GetStandardToolBar().AreTextLabels());
}

TEST_F(CustomizeTest, ProgramClosedWithTheDialogOpen)
{
    ASSERT_TRUE(StartShown());
    Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_CUSTOMIZE, 0), 0);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Destroy(), 0);
    CustomizePump();
    EXPECT_EQ(Open(), nullptr);
    ASSERT_TRUE(StartShown());
    Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_CUSTOMIZE, 0), 0);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Open()->GetFrame(), Frame());
    CloseDialog(Open());
}

TEST_F(CustomizeTest, UserImagesFromTheCurrentFolderWhenThere)
{
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    // A missing file is ignored.
    ASSERT_TRUE(Start());
    if (!CMFCToolBar::GetUserImages().isNull()) {
        QDir::setCurrent(before);
        GTEST_SKIP() << "user images were registered earlier in this run";
    }
    EXPECT_TRUE(Frame()->GetUserImages().isNull());
    EXPECT_EQ(Destroy(), 0);
    QImage strip(48, 16, QImage::Format_RGB32);
    strip.fill(Qt::red);
    ASSERT_TRUE(strip.save(QDir(m_dir.path()).filePath("UserImages.bmp"), "BMP"));
    ASSERT_TRUE(Start());
    QDir::setCurrent(before);
    EXPECT_FALSE(CMFCToolBar::GetUserImages().isNull());
    EXPECT_EQ(CMFCToolBar::GetUserImages().size(), QSize(48, 16));
}

} // namespace
