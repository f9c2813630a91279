// The program with the sample house open: the memos beside it in the Memo pane, a memo's camera
// on the 3D view, the Library pane at the program's folder, the template manager over the main
// window, and the sample house template's XML in the XML Window. With $ZORV_SCREENSHOT naming a folder, the windows are saved there as pictures.
#include "app/ifcbrowserdoc.h"
#include "app/ifcbrowserview.h"
#include "app/mainframe.h"
#include "app/memo.h"
#include "app/panes/dlglibrary.h"
#include "app/panes/dlgmsglog.h"
#include "app/panes/dlgtemplatemgr.h"
#include "app/panes/dlgxmltreeview.h"
#include "app/memoviewport.h"
#include "app/res/resource.h"
#include "mfcui/cmdichildwnd.h"
#include "mfcui/zorvtreeview.h"
#include "quenloapptest.h"
#include "shell/modulefolder.h"
#include "support/qtuserinput.h"
#include "win/zorvinputscript.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QToolBar>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QWidget>

#include <Graphic3d_Camera.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void Pump(int ms)
{
    for (int i = 0; i < ms / 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
}

// Saves what the screen shows of `widget` as <name>.png in $ZORV_SCREENSHOT (when set).
void Shot(QWidget* widget, const char* name)
{
    const char* folder = std::getenv("ZORV_SCREENSHOT");
    if (!folder || !*folder || !widget) return;
    QDir().mkpath(folder);
    const QRect area = widget->frameGeometry();
    QScreen* screen = widget->screen();
    QPixmap shot = screen ? screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()) : QPixmap();
    if (shot.isNull()) shot = widget->grab();
    shot.save(QDir(folder).filePath(QString(name) + ".png"));
}

// The rows under `parent` and their descendants, depth first: depth, then the three cells.
void CollectRows(CTreeListCtrl& tree, HTREEITEM parent, int depth, std::vector<std::string>& rows)
{
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item)) {
        rows.push_back(std::to_string(depth) + " " + tree.GetItemText(item, 0).Str() + "|" +
                       tree.GetItemText(item, 1).Str() + "|" + tree.GetItemText(item, 2).Str());
        CollectRows(tree, item, depth + 1, rows);
    }
}

class PanesProgramTest : public quenlotest::QuenloAppTest {};

} // namespace

TEST_F(PanesProgramTest, SampleHouseShowsItsMemosAndAMemosCamera)
{
    if (!quenlotest::HasDisplay()) GTEST_SKIP() << "no X display";
    const std::string sample = GetModuleFolder() + "/Sample/quenlo_sample.ifc";
    ASSERT_TRUE(Start({sample}));
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    if (QMainWindow* window = frame->QtWindow()) window->resize(1500, 950);
    Pump(600);

    auto* memos = dynamic_cast<CDlgMsgLog*>(frame->GetPane(4)->GetCurrentDialog());
    ASSERT_NE(memos, nullptr);
    const std::vector<HTREEITEM> rows = memos->GetTree().GetChildren(TVI_ROOT);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(memos->GetTree().GetItemText(rows[0]), "지붕 점검");
    EXPECT_EQ(memos->GetTree().GetItemText(rows[1]), "정면");

    auto* library = dynamic_cast<CDlgLibrary*>(frame->GetPane(1)->GetCurrentDialog());
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(std::filesystem::weakly_canonical(library->GetSelectedFolder().Str()),
              std::filesystem::weakly_canonical(GetModuleFolder()));

    // Selecting the front memo turns the active view to its camera.
    memos->GetTree().SelectItem(rows[1]);
    Pump(400);
    CMDIChildWnd* child = frame->MDIGetActive();
    auto* view = child ? dynamic_cast<CQerdIfcBrowserView*>(child->GetActiveView()) : nullptr;
    ASSERT_NE(view, nullptr);
    double x, y, z;
    view->GetCurrentView()->Eye(x, y, z);
    EXPECT_NEAR(x, 3600.0, 1e-6);
    EXPECT_NEAR(y, -15000.0, 1e-6);
    EXPECT_NEAR(z, 1500.0, 1e-6);
    memos->GetTree().SelectItem(rows[0]);
    Pump(600);
    EXPECT_EQ(memos->GetGrid()->GetPropertyCount(), 1);
    Shot(frame->QtWindow(), "memo-pane");

    // The template manager over the program.
    CDlgTemplateMgr dlg(view);
    CZorvInputScript script;
    script.Do([&] {
        CTreeCtrl& tree = dlg.GetTree();
        HTREEITEM gujo = tree.GetChildren(TVI_ROOT).front();
        tree.Expand(gujo, TVE_EXPAND);
        tree.Expand(tree.GetChildren(TVI_ROOT).back(), TVE_EXPAND);
        tree.SelectItem(tree.GetChildren(gujo).front());
        dlg.GetList().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        dlg.OnApplyPart();
        Pump(400);
        Shot(dlg.HostWidget(), "template-manager");
    });
    script.Do([&] { dlg.EndDialog(IDCANCEL); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(dlg.m_bFoundation);
}

TEST_F(PanesProgramTest, SampleHouseTemplateShowsItsXmlInTheXmlWindow)
{
    if (!quenlotest::HasDisplay()) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    QMainWindow* window = frame->QtWindow();
    if (window) window->resize(1500, 950);
    Pump(400);
    auto* xml = dynamic_cast<CDlgXMLTreeview*>(frame->GetPane(3)->GetCurrentDialog());
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->GetTree().GetCount(), 0u);

    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_UNIT_TEMPLATE_ZUD, 0), 0);
    Pump(600);

    // Four parts of the house, each an INSERT with its type, name, file and point.
    std::vector<std::string> rows;
    CollectRows(xml->GetTree(), TVI_ROOT, 0, rows);
    const char* const names[][2] = {{"평면부", "01_PYEONGMYEON_Template.xml"},
                                    {"구조부", "01_GUJO_Template.xml"},
                                    {"입면부", "01_IBMYEON_Template.xml"},
                                    {"지붕부", "01_SEOKKARAE_Template.xml"}};
    std::vector<std::string> expected;
    for (const auto& part : names) {
        expected.insert(expected.end(), {"0 INSERT||", "1 TYPE|TEMPLATE|", std::string("1 result_object_name|") + part[0] + "|",
                                         std::string("1 selected_part|") + part[1] + "|", "1 point||", "2 x|0|", "2 y|0|",
                                         "2 z|0|"});
    }
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(xml->GetTree().GetColumnCount(), 3);

    // Room for the rows: the panes' column wider, the XML Window taller, its rows unfolded.
    if (window) {
        QDockWidget* dock = frame->GetPane(3)->QtDock();
        QDockWidget* others[] = {frame->GetPane(0)->QtDock(), frame->GetPane(1)->QtDock(),
                                 frame->GetPane(2)->QtDock(), frame->GetPane(4)->QtDock()};
        if (dock) {
            window->resizeDocks({dock}, {560}, Qt::Horizontal);
            QList<QDockWidget*> column{dock};
            QList<int> heights{520};
            for (QDockWidget* other : others) {
                if (other) {
                    column.push_back(other);
                    heights.push_back(60);
                }
            }
            window->resizeDocks(column, heights, Qt::Vertical);
        }
    }
    CTreeListCtrl& tree = xml->GetTree();
    for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item)) {
        tree.Expand(item, TVE_EXPAND);
        for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child))
            tree.Expand(child, TVE_EXPAND);
    }
    Pump(600);
    Shot(window, "xml-window");
}

namespace {

// What a camera shows: where it stands, what it looks at, which way is up and how tall a view.
struct CameraState {
    gp_Pnt eye, at;
    gp_Dir up;
    double scale = 0.0;
    double width = 0.0, height = 0.0; // the extent shown
};

CameraState CameraOf(CQerdIfcBrowserView* view)
{
    const Handle(Graphic3d_Camera)& camera = view->GetCurrentView()->Camera();
    double width = 0.0, height = 0.0;
    view->GetCurrentView()->Size(width, height);
    return {camera->Eye(), camera->Center(), camera->Up(), camera->Scale(), width, height};
}

// A click on the view toolbar's button of command `id`.
bool ClickViewButton(CMainFrame* frame, UINT id)
{
    CMFCToolBar& bar = frame->GetViewToolBar();
    for (int i = 0; i < bar.GetCount(); ++i) {
        if (bar.GetItemID(i) != id) continue;
        QWidget* button = bar.QtToolBar()->widgetForAction(bar.GetButtonAction(i));
        if (!button) return false;
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        return true;
    }
    return false;
}

// The same camera; its scale the recorded one, or, when the document window changed shape since
// (the panes settle their widths as they fill), the one that shows the whole recorded extent.
void ExpectSameCamera(CQerdIfcBrowserView* view, const CameraState& got, const CameraState& want)
{
    EXPECT_NEAR(got.eye.Distance(want.eye), 0.0, 1e-6);
    EXPECT_NEAR(got.at.Distance(want.at), 0.0, 1e-6);
    EXPECT_NEAR(got.up.Angle(want.up), 0.0, 1e-6);
    MemoViewPort extent;
    extent.sizeX = want.width;
    extent.sizeY = want.height;
    EXPECT_NEAR(got.scale, extent.ScaleShowing(view->GetCurrentView()->Camera()->Aspect()), 1e-6 * want.scale);
    EXPECT_GE(got.width, want.width * (1.0 - 1e-9));
    EXPECT_GE(got.height, want.height * (1.0 - 1e-9));
}

} // namespace

// A user turns and zooms the view, adds a memo of it, looks elsewhere and selects the memo: the
// view it was made from comes back, eye, point looked at, up and zoom, and again the same after
// another memo was shown in between.
TEST_F(PanesProgramTest, AMemoOfAViewBringsThatViewBackEachTimeItIsSelected)
{
    if (!quenlotest::HasDisplay()) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(Start({GetModuleFolder() + "/Sample/quenlo_sample.ifc"}));
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    QMainWindow* window = frame->QtWindow();
    ASSERT_NE(window, nullptr);
    window->resize(1500, 950);
    CMDIChildWnd* child = frame->MDIGetActive();
    auto* view = child ? dynamic_cast<CQerdIfcBrowserView*>(child->GetActiveView()) : nullptr;
    ASSERT_NE(view, nullptr);
    auto* doc = view->GetDocument();
    for (const QDeadlineTimer deadline(30000); doc->IsReadingModel() && !deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The window settled at its size (the panes take their widths from what they show).
    Pump(600);

    // The north-east view, zoomed in by the wheel about a point off the middle.
    ASSERT_TRUE(ClickViewButton(frame, ID_VIEWPORT_NE_ISO));
    QWidget* graphic = view->GetGraphicWidget();
    ASSERT_NE(graphic, nullptr);
    const QPoint off(graphic->width() / 3, graphic->height() / 3);
    QWheelEvent wheel(off, graphic->mapToGlobal(off), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(graphic, &wheel);
    Pump(200);
    const CameraState recorded = CameraOf(view);

    // 메모 > 추가, the dialog filled in and confirmed.
    {
        CZorvInputScript script;
        script.Do([] { SetWindowTextW(GetDlgItem(GetParent(GetFocus()), IDC_MEMO_TITLE), L"북동 확대"); });
        script.Key(nullptr, VK_RETURN);
        ASSERT_TRUE(zorvtest::ChooseMenuCommand(window, ID_MEMO_ADD));
    }
    Pump(200);
    // The Memo pane's tab in front, where it shares its place with other panes.
    frame->GetPane(4)->ShowPane(TRUE, FALSE, TRUE);
    Pump(100);
    auto* memos = dynamic_cast<CDlgMsgLog*>(frame->GetPane(4)->GetCurrentDialog());
    ASSERT_NE(memos, nullptr);
    auto* memoTree = frame->GetPane(4)->QtDock()->findChild<CZorvTreeViewWidget*>();
    ASSERT_NE(memoTree, nullptr);
    auto rowOf = [&](const char* title) -> QTreeWidgetItem* {
        for (int i = 0; i < memoTree->topLevelItemCount(); ++i)
            if (memoTree->topLevelItem(i)->text(0).toStdString() == title) return memoTree->topLevelItem(i);
        return nullptr;
    };
    auto clickRow = [&](const char* title) {
        QTreeWidgetItem* row = rowOf(title);
        ASSERT_NE(row, nullptr) << title;
        // On the title's text: a click beside it selects nothing.
        const QRect rect = memoTree->visualItemRect(row);
        QTest::mouseClick(memoTree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(rect.left() + 8, rect.center().y()));
        Pump(100);
    };

    // The view turned elsewhere, then the memo selected: its view, twice over.
    ASSERT_TRUE(ClickViewButton(frame, ID_VIEWPORT_FRONT));
    Pump(100);
    clickRow("북동 확대");
    {
        SCOPED_TRACE("first");
        ExpectSameCamera(view, CameraOf(view), recorded);
    }
    clickRow("정면");
    clickRow("북동 확대");
    {
        SCOPED_TRACE("again");
        ExpectSameCamera(view, CameraOf(view), recorded);
    }
}

