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
#include "app/res/resource.h"
#include "mfcui/cmdichildwnd.h"
#include "quenloapptest.h"
#include "shell/modulefolder.h"
#include "win/zorvinputscript.h"

#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWidget>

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
