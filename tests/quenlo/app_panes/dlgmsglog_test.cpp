// The Memo pane: the memo tree, the messages in the grid, the camera of a shown memo on a 3D
// view, and adding a memo from the view.
#include "app/documentpanes.h"
#include "app/memo.h"
#include "app/panes/dlgmsglog.h"
#include "app/res/resource.h"
#include "panestestenv.h"
#include "quenlo/app_view/viewtestenv.h"
#include "win/zorvinput.h"
#include "win/zorvinputscript.h"
#include "winhost/zorvhostwidget.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace {

// Handlers may post further events while one pass runs, so callers ask for as many passes as their
// step needs.
void PumpQt(int rounds)
{
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
}

// The Memo pane's tree for the document's requests.
class MemoPanes : public CQerdDocumentPanes {
public:
    // The registration is global and the destructor clears it to null rather than to an earlier
    // value, so only one instance should live at a time, and not longer than the dialog it refers
    // to.
    explicit MemoPanes(CDlgMsgLog& dlg) : m_dlg(dlg) { QerdSetDocumentPanes(this); }
    ~MemoPanes() override { QerdSetDocumentPanes(nullptr); }
    // The argument is ignored: whatever the request comes from, it gets the tree of the one dialog
    // under test.
    CTreeCtrl* PrepareMemoTree(const void*) override { return &m_dlg.GetTree(); }

private:
    CDlgMsgLog& m_dlg;
};

// Fixture with a live 300 by 500 memo pane, a memo store of its own and a recorder for the camera
// the pane hands on. Selecting a row in the tree is the usual trigger: the pane fills its grid and
// calls the camera handler, and the tests then read both.
class DlgMsgLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PanesTestApp();
        ZorvResetWindowState();
        ASSERT_TRUE(m_parent.Create(nullptr, L"pane", WS_VISIBLE, RECT{0, 0, 300, 500}, nullptr, 0));
        m_host = std::make_unique<CZorvHostWidget>(m_parent.m_hWnd);
        m_host->show();
        ASSERT_TRUE(m_dlg.Create(IDD_MEMO, &m_parent));
        m_dlg.ShowWindow(SW_SHOW);
        m_dlg.MoveWindow(0, 0, 300, 500, TRUE);
        PumpQt(2);
        // The handler is static, shared by all panes, and this one captures the fixture. The
        // earlier handler is kept so that TearDown can put it back before the fixture goes away.
        m_previous = CDlgMsgLog::SetCameraHandler([this](const MemoViewPort& vp) { m_camera = vp; });
    }
    void TearDown() override
    {
        CDlgMsgLog::SetCameraHandler(m_previous);
        m_dlg.DestroyWindow();
        m_parent.DestroyWindow();
        m_host.reset();
        PumpQt(3);
        ZorvResetWindowState();
        // The store is freed last, after the dialog whose tree was filled from it has been
        // destroyed.
        FreeMemoStore(m_store);
    }

    void LoadFixture()
    {
        ASSERT_TRUE(LoadMemoFile(m_store, CStringA((std::string(ZORV_FIXTURES) + "/memos/house.xml").c_str())));
        FillMemoTree(&m_dlg.GetTree(), m_store);
    }

    // Gives the top-level row at the index, or null when the tree has fewer rows.
    HTREEITEM Row(int index)
    {
        const std::vector<HTREEITEM> rows = m_dlg.GetTree().GetChildren(TVI_ROOT);
        return index < static_cast<int>(rows.size()) ? rows[index] : nullptr;
    }

    CWnd m_parent;
    std::unique_ptr<CZorvHostWidget> m_host;
    CDlgMsgLog m_dlg;
    CMapStringToPtr m_store{10};
    CDlgMsgLog::CameraHandler m_previous;
    // Empty means that no camera was handed on, which a plain struct full of zeros could not tell
    // from a real camera.
    std::optional<MemoViewPort> m_camera;
};

} // namespace

TEST_F(DlgMsgLogTest, TabIsMessagesAndTheLayoutSplitsThePaneInHalves)
{
    EXPECT_EQ(m_dlg.GetTab().GetItemCount(), 1);
    RECT tree{};
    RECT tab{};
    m_dlg.GetTree().GetWindowRect(&tree);
    m_dlg.GetTab().GetWindowRect(&tab);
    m_dlg.ScreenToClient(&tree);
    m_dlg.ScreenToClient(&tab);
    EXPECT_EQ(tree.left, 3);
    EXPECT_EQ(tree.top, 3);
    EXPECT_EQ(tree.right, 297);
    // Integer division: 497 / 2 = 248. The tab starts five pixels lower, at 253, and ends at 500 -
    // 3 = 497.
    EXPECT_EQ(tree.bottom, (500 - 3) / 2);
    EXPECT_EQ(tab.top, (500 - 3) / 2 + 5);
    EXPECT_EQ(tab.bottom, 497);
}

TEST_F(DlgMsgLogTest, SelectingAMemoShowsOneGroupPerMessageNamedByItsDateAndHandsOnItsCamera)
{
    LoadFixture();
    // A failed ASSERT inside LoadFixture returns only from that helper, so the row is checked here
    // before it is used.
    ASSERT_NE(Row(0), nullptr);
    m_dlg.GetTree().SelectItem(Row(0)); // TVN_SELCHANGED
    PumpQt(1);

    CMFCPropertyGridCtrl* grid = m_dlg.GetGrid();
    ASSERT_EQ(grid->GetPropertyCount(), 1);
    CMFCPropertyGridProperty* memo = grid->GetProperty(0);
    EXPECT_EQ(memo->GetName(), std::string("Memo"));
    ASSERT_EQ(memo->GetSubItemsCount(), 2);
    const char* dates[] = {"2013-05-09", "2013-05-10"};
    const char* authors[] = {"김목수", "이대목"};
    for (int i = 0; i < 2; ++i) {
        CMFCPropertyGridProperty* group = memo->GetSubItem(i);
        EXPECT_EQ(group->GetName(), std::string(dates[i]));
        ASSERT_EQ(group->GetSubItemsCount(), 3);
        EXPECT_EQ(group->GetSubItem(0)->GetName(), std::string("날짜"));
        EXPECT_EQ(group->GetSubItem(1)->GetName(), std::string("작성자"));
        EXPECT_EQ(group->GetSubItem(2)->GetName(), std::string("내용"));
        EXPECT_EQ(group->GetSubItem(0)->GetValue().strVal, std::string(dates[i]));
        EXPECT_EQ(group->GetSubItem(1)->GetValue().strVal, std::string(authors[i]));
        // The rows only display the memo, so the grid must not offer them for editing.
        for (int r = 0; r < 3; ++r) EXPECT_FALSE(group->GetSubItem(r)->IsEnabled());
    }
    // The percent sign has to arrive as plain text; treated as a format string, the content would
    // be garbled.
    EXPECT_EQ(memo->GetSubItem(0)->GetSubItem(2)->GetValue().strVal, std::string("서까래 간격 100% 확인"));
    ASSERT_TRUE(m_camera.has_value());
    EXPECT_DOUBLE_EQ(m_camera->eyeX, 4000.0);

    // Another memo replaces the grid's content.
    m_camera.reset();
    // The recorder was emptied just before, so a camera found afterwards can only come from this
    // selection.
    m_dlg.GetTree().SelectItem(Row(1));
    ASSERT_EQ(grid->GetPropertyCount(), 1);
    EXPECT_EQ(grid->GetProperty(0)->GetSubItemsCount(), 1);
    ASSERT_TRUE(m_camera.has_value());
    EXPECT_DOUBLE_EQ(m_camera->atX, 3600.0);

    // No selection: the grid empties and no camera moves.
    m_camera.reset();
    m_dlg.GetTree().DeleteAllItems();
    // Called directly, so the check does not depend on whether emptying the tree sends a selection
    // change.
    m_dlg.ShowMemo();
    EXPECT_EQ(grid->GetPropertyCount(), 0);
    EXPECT_FALSE(m_camera.has_value());
}

TEST_F(DlgMsgLogTest, ShowingAMemoSetsTheViewsCameraToItsEyeTargetAndUp)
{
    viewtest::DocAndView env;
    if (!env.HasViewer()) GTEST_SKIP() << "no X display";
    env.Show();
    // Takes the place of the recorder from SetUp, so m_camera stays empty in this test and the
    // camera goes to the document's view instead.
    CDlgMsgLog::SetCameraHandler([&](const MemoViewPort& vp) { env.doc->ApplyMemoCamera(vp); });
    LoadFixture();

    struct Expect {
        int row;
        double eye[3], at[3], up[3];
    };
    // This is 1 / sqrt(6). In the first case the line of sight is (-3000, 3000, -3000), so the Z
    // axis made perpendicular to it is (-1/3, 1/3, 2/3), which has unit length as (-r, r, 2r). The
    // second line of sight runs level along y, so up stays (0, 0, 1).
    const double r = 0.4082482904638631;
    const Expect cases[] = {
        {0, {4000, -2500, 3000}, {1000, 500, 0}, {-r, r, 2 * r}},
        {1, {3600, -8800, 1500}, {3600, 1200, 1500}, {0, 0, 1}},
    };
    for (const Expect& c : cases) {
        SCOPED_TRACE(c.row);
        m_dlg.GetTree().SelectItem(Row(c.row));
        const Handle(V3d_View)& v = env.view->GetCurrentView();
        double x, y, z;
        v->Eye(x, y, z);
        // Positions run to thousands and get a tolerance of 1e-6; the up vector has unit length
        // and is held to 1e-9.
        EXPECT_NEAR(x, c.eye[0], 1e-6);
        EXPECT_NEAR(y, c.eye[1], 1e-6);
        EXPECT_NEAR(z, c.eye[2], 1e-6);
        v->At(x, y, z);
        EXPECT_NEAR(x, c.at[0], 1e-6);
        EXPECT_NEAR(y, c.at[1], 1e-6);
        EXPECT_NEAR(z, c.at[2], 1e-6);
        v->Up(x, y, z);
        EXPECT_NEAR(x, c.up[0], 1e-9);
        EXPECT_NEAR(y, c.up[1], 1e-9);
        EXPECT_NEAR(z, c.up[2], 1e-9);
    }
    // Size 3, 4 and 10: the view shows the whole extent of 3 by 4, filling it in one direction
    // (the depth range refitted after).
    double w = 0.0, h = 0.0;
    // The view still has the camera of the last case. If it were twice as wide as high, fitting 3
    // by 4 would give h = 4 and w = 8, and min(5, 0) = 0; a view fitted too loosely in both
    // directions would give more than 0.
    env.view->GetCurrentView()->Size(w, h);
    EXPECT_GE(w, 3.0 - 1e-6);
    EXPECT_GE(h, 4.0 - 1e-6);
    EXPECT_NEAR(std::min(w - 3.0, h - 4.0), 0.0, 1e-6);
}

TEST_F(DlgMsgLogTest, TheViewsMemoCommandAddsAMemoWithTheCurrentCameraToTheTree)
{
    viewtest::DocAndView env;
    if (!env.HasViewer()) GTEST_SKIP() << "no X display";
    env.Show();
    MemoPanes panes(m_dlg);
    // Taken before the command runs, to compare with the camera stored in the new memo.
    const MemoViewPort before = env.view->GetViewPort();

    // The test never gets the dialog's handle from the command, so it finds the dialog as the
    // parent of the focused control.
    auto fill = [](const wchar_t* title, const wchar_t* date, const wchar_t* author, const wchar_t* text) {
        // The focus is on the dialog's first edit.
        const HWND dlg = GetParent(GetFocus());
        SetWindowTextW(GetDlgItem(dlg, IDC_MEMO_TITLE), title);
        SetWindowTextW(GetDlgItem(dlg, IDC_MEMO_DATE), date);
        SetWindowTextW(GetDlgItem(dlg, IDC_MEMO_AUTHOR), author);
        SetWindowTextW(GetDlgItem(dlg, IDC_MEMO_TEXT), text);
    };
    {
        CZorvInputScript script;
        // The steps are queued before OnMemoAdd, which returns only once its dialog has closed.
        // The script therefore has to fill in the fields and press the closing key while that call
        // is still running.
        script.Do([&] { fill(L"새 메모", L"2013-06-01", L"최", L"기둥 확인"); });
        script.Key(nullptr, VK_RETURN);
        env.view->OnMemoAdd();
    }
    const std::vector<HTREEITEM> rows = m_dlg.GetTree().GetChildren(TVI_ROOT);
    // LoadFixture was not called here, so the tree began empty and the one row must be the new
    // memo.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(m_dlg.GetTree().GetItemText(rows[0]), "새 메모");
    const auto* memo = reinterpret_cast<const CMemo*>(m_dlg.GetTree().GetItemData(rows[0]));
    ASSERT_NE(memo, nullptr);
    // The author typed into the dialog ends up in two places: as the memo's user and as the author
    // of its first message.
    EXPECT_EQ(memo->user, "최");
    ASSERT_EQ(memo->messages.size(), 1u);
    EXPECT_EQ(memo->messages[0].author, "최");
    EXPECT_EQ(memo->messages[0].date, "2013-06-01");
    EXPECT_EQ(memo->messages[0].content, "기둥 확인");
    EXPECT_DOUBLE_EQ(memo->viewport.eyeX, before.eyeX);
    EXPECT_DOUBLE_EQ(memo->viewport.upZ, before.upZ);

    // Cancel adds nothing.
    {
        CZorvInputScript script;
        script.Do([&] { fill(L"버림", L"", L"", L""); });
        script.Key(nullptr, VK_ESCAPE);
        env.view->OnMemoAdd();
    }
    // The count is still the one from the accepted memo, in the tree as well as in the document's
    // store.
    EXPECT_EQ(m_dlg.GetTree().GetChildren(TVI_ROOT).size(), 1u);
    EXPECT_EQ(env.doc->GetMemoStore().GetCount(), 1);
}
