// The program with the sample house open: the memos beside it in the Memo pane, a memo's camera
// on the 3D view, the Library pane at the program's folder, and the template manager over the
// main window. With $ZORV_SCREENSHOT naming a folder, the windows are saved there as pictures.
#include "app/ifcbrowserdoc.h"
#include "app/ifcbrowserview.h"
#include "app/mainframe.h"
#include "app/memo.h"
#include "app/panes/dlglibrary.h"
#include "app/panes/dlgmsglog.h"
#include "app/panes/dlgtemplatemgr.h"
#include "mfcui/cmdichildwnd.h"
#include "quenloapptest.h"
#include "shell/modulefolder.h"
#include "win/zorvinputscript.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <string>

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
