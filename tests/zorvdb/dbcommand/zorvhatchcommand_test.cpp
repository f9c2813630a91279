// The hatch command with its pattern dialog scripted: the dialog lists the pattern file's
// patterns, keeps list and combo in step and previews; the command hatches the closed curves
// picked and refuses open ones; a missing pattern file is reported once and makes nothing.
#include "commandfixture.h"
#include "../entityfixture.h"
#include "support/qttestapp.h"

#include "win/commctrl.h"
#include "zorvdb/dbdialog/dlghatchpattern.h"
#include "zorvdb/dbdialog/zorvdbhatchresources.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatchpattern.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/zorvdbhost.h"

#include <QImage>

#include "gdi/zorvwindowdc.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace {

// Collects the messages shown during a test. It is reached through a function because the sink is
// a plain function pointer and cannot carry the fixture with it. The list outlives each test, so
// SetUp empties it.
std::vector<std::wstring>& HatchShown()
{
    static std::vector<std::wstring> shown;
    return shown;
}
// A null text is recorded as an empty string, since a wstring cannot be built from a null pointer.
void HatchSink(const wchar_t* text) { HatchShown().push_back(text ? text : L""); }

// Gives each test the real pattern file, a recording message sink and a scratch directory. The
// default pattern file and the sink are global, so what SetUp changes TearDown must put back, or
// later tests would inherit it.
class ZorvHatchCommandTest : public ZorvCommandTest {
protected:
    void SetUp() override
    {
        // The pattern dialog's controls are widgets.
        ZorvTestQtApp(true);
        ZorvCommandTest::SetUp();
        ZorvDbEntityRegistry::Register(ZorvDb::kLine, entitytest::RealClass(ZorvDb::kLine));
        ZorvDbEntityRegistry::Register(ZorvDb::kCircle, entitytest::RealClass(ZorvDb::kCircle));
        CHatchPattern::SetDefaultFile(CStringW(ZORV_SOURCE_DIR "/data/ZorvLib.hpt"));
        HatchShown().clear();
        oldSink = ZorvDbHost::SetMessageSink(&HatchSink);
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("zorvhatch-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        ZorvDbHost::SetMessageSink(oldSink);
        CHatchPattern::SetDefaultFile(CStringW());
        std::filesystem::remove_all(dir);
        ZorvCommandTest::TearDown();
    }
    // Setting the text counts as an edit: the dialog draws its preview again for each such change
    // to the scale or angle.
    static void SetItemText(CDialog& dlg, UINT id, const wchar_t* text)
    {
        ::SetWindowTextW(::GetDlgItem(dlg.m_hWnd, static_cast<int>(id)), text);
    }
    // SetCurSel changes the selection without notifying the parent, so the CBN_SELCHANGE a user's
    // choice would send is sent by hand. Without it the list and preview would not follow.
    static void PickCombo(CDlgHatchPattern& dlg, int index)
    {
        dlg.m_combo.SetCurSel(index);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ZORV_HATCH_PATTERN, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(dlg.m_combo.m_hWnd));
    }
    // Builds the notification a mouse click on the list would send. An item of -1 stands for a
    // click beside the items.
    static void ClickList(CDlgHatchPattern& dlg, int item)
    {
        NMITEMACTIVATE n{};
        n.hdr.hwndFrom = dlg.m_list.m_hWnd;
        n.hdr.idFrom = IDC_ZORV_HATCH_LIST;
        n.hdr.code = NM_CLICK;
        n.iItem = item;
        dlg.SendMessage(WM_NOTIFY, IDC_ZORV_HATCH_LIST, reinterpret_cast<LPARAM>(&n));
    }
    // SendMessage returns only after the dialog has handled the click, so a caller can test at
    // once whether the dialog is still open.
    static void Ok(CDialog& dlg) { ::SendMessageW(::GetDlgItem(dlg.m_hWnd, IDOK), BM_CLICK, 0, 0); }
    template <typename T>
    T* add(T* e)
    {
        CZorvDbObjectId id;
        db->addEntity(e, id);
        return e;
    }
    ZorvDbMessageSink oldSink = nullptr;
    std::filesystem::path dir;
};

// The dialog runs inside DoModal, and the script acts on it from there. Results are copied into
// locals while the window exists and checked once it has closed.
TEST_F(ZorvHatchCommandTest, DialogListsOnlyHeadersAndKeepsListAndComboInStep)
{
    const std::filesystem::path file = dir / "ZorvLib.hpt";
    // Three headers should be found: an indented one still counts, the one behind a semicolon is a
    // comment, and a name ends at its comma.
    std::ofstream(file) << "; comment\n*FIRST,one\n0,0,0,0,1\n  *SECOND\n90,0,0,0,2\n;*NOT\n*THIRD,x,y\n45,0,0,0,1\n";
    CHatchPattern::SetDefaultFile(CStringW(file.c_str()));
    CDlgHatchPattern dlg(nullptr);
    // Written in lower case on purpose: it must still select SECOND, index 1.
    dlg.m_strPattern = L"second";
    dlg.m_dScale = 2.0;
    dlg.m_strAngle = L"30";
    std::vector<std::wstring> names;
    // The selections start at -2 because -1 already means that nothing is selected. A value the
    // script never set therefore cannot pass for a result.
    int comboSel = -2, listSel = -2, afterList = -2, previews = 0, noItem = -2;
    CZorvInputScript script;
    script.Do([&] {
        CDlgHatchPattern* open = CDlgHatchPattern::OpenDialog();
        ASSERT_EQ(open, &dlg);
        for (int i = 0; i < dlg.m_combo.GetCount(); ++i) {
            CStringW n;
            dlg.m_combo.GetLBText(i, n);
            names.emplace_back(n.GetString());
        }
        comboSel = dlg.m_combo.GetCurSel();
        PickCombo(dlg, 2);
        listSel = dlg.m_list.GetNextItem(-1, LVNI_SELECTED);
        ClickList(dlg, 0);
        afterList = dlg.m_combo.GetCurSel();
        // A click beside the items must leave the combo on item 0, which the click before it
        // chose.
        ClickList(dlg, -1);
        noItem = dlg.m_combo.GetCurSel();
        // Selecting patterns may draw previews too, so only those caused by the two edits below
        // are counted.
        const int before = dlg.PreviewCount();
        SetItemText(dlg, IDC_ZORV_HATCH_SCALE, L"3");
        SetItemText(dlg, IDC_ZORV_HATCH_ANGLE, L"15");
        previews = dlg.PreviewCount() - before;
        Ok(dlg);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"FIRST", L"SECOND", L"THIRD"}));
    EXPECT_EQ(comboSel, 1);
    EXPECT_EQ(listSel, 2);
    EXPECT_EQ(afterList, 0);
    EXPECT_EQ(noItem, 0);
    EXPECT_EQ(previews, 2);
    EXPECT_EQ(dlg.m_strPattern, CStringW(L"FIRST"));
    EXPECT_DOUBLE_EQ(dlg.m_dScale, 3.0);
    EXPECT_EQ(dlg.m_strAngle, CStringW(L"15"));
    EXPECT_EQ(dlg.m_images->GetImageCount(), 3);
    EXPECT_TRUE(HatchShown().empty());
}

namespace {

// Centres of the runs of dark pixels met walking from `from` by `step` (pixels inside the
// sample's square only: `skip` pixels at both ends are left out).
std::vector<double> DarkRuns(const QImage& image, QPoint from, QPoint step, int count, int skip)
{
    // Results are step numbers along the walk, not pixel coordinates. If steps 7, 8 and 9 are
    // dark, the run closes at step 10 and its centre is (7 + 10 - 1) / 2 = 8.
    std::vector<double> centres;
    int runStart = -1;
    // The loop goes one step beyond the last pixel examined. That step is treated as light, so a
    // run reaching the end of the range is still closed and counted.
    for (int i = skip; i <= count - skip; ++i) {
        const QPoint p = from + step * i;
        const bool dark = i < count - skip && image.valid(p) && qGray(image.pixel(p)) < 128;
        if (dark && runStart < 0)
            runStart = i;
        if (!dark && runStart >= 0) {
            centres.push_back((runStart + i - 1) / 2.0);
            runStart = -1;
        }
    }
    return centres;
}

} // namespace

// The list pictures show each pattern's lines at its spacing: the sample's unit is the family's
// spacing (the offset across the lines), so vertical and diagonal families are drawn like the
// horizontal one, and a dense family (SOLID, 0.05 apart) like one of unit spacing, over the whole
// picture.
TEST_F(ZorvHatchCommandTest, ListPicturesShowTheLinesAtThePatternsSpacing)
{
    CDlgHatchPattern dlg(nullptr);
    dlg.m_strPattern = L"LINE";
    struct Case {
        const wchar_t* name;
        double spacing;   // across the lines, as the pattern file gives it
        bool rows;        // lines across the picture's columns (horizontal lines)
        double along;     // pixels along the walk per pixel across the lines
    };
    // The walk along a row meets 45 degree lines at a slant, so their spacing along it is √2 times
    // the spacing across them.
    const Case cases[] = {{L"VERTICAL", 1.0, false, 1.0}, {L"DIAG45", 1.0, false, std::sqrt(2.0)},
                          {L"SOLID", 0.05, true, 1.0}, {L"LINE", 1.0, true, 1.0}};
    // Patterns are looked up by name, so their order in the file does not matter. A combo index
    // also serves as the index into the default distances and the list pictures.
    std::map<std::wstring, int> index;
    std::map<std::wstring, std::wstring> shown;
    CZorvInputScript script;
    script.Do([&] {
        for (int i = 0; i < dlg.m_combo.GetCount(); ++i) {
            CStringW n;
            dlg.m_combo.GetLBText(i, n);
            index[n.GetString()] = i;
        }
        for (const Case& c : cases) {
            PickCombo(dlg, index[c.name]);
            wchar_t text[64] = {};
            ::GetWindowTextW(::GetDlgItem(dlg.m_hWnd, IDC_ZORV_HATCH_DISTANCE), text, 64);
            // Picking a pattern fills in its distance. The text is copied now because the field is
            // gone once the dialog closes.
            shown[c.name] = text;
        }
        Ok(dlg);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(CStringA(c.name).GetString()));
        ASSERT_TRUE(index.count(c.name));
        const int i = index[c.name];
        ASSERT_LT(static_cast<std::size_t>(i), dlg.m_distances.size());
        EXPECT_NEAR(dlg.m_distances[static_cast<std::size_t>(i)], c.spacing, 1e-12) << "the default distance";
        EXPECT_EQ(shown[c.name], c.spacing == 1.0 ? L"1" : L"0.05");
        const QImage picture = dlg.m_images->ZorvImage(i);
        ASSERT_EQ(picture.size(), QSize(50, 40));
        // The sample box is width x height pixels of one spacing each and one more on each side,
        // drawn to scale; the lines are 10 spacings apart (list scale 10), whatever the spacing.
        const double pixelsPerSpacing = std::min(50 / 52.0, 40 / 42.0);
        // The tighter fit is the height, 40/42 or about 0.952, so lines should be about 9.5 pixels
        // apart, and about 13.5 along the walk for DIAG45. The tolerance of 1.5 allows for lines
        // falling on whole pixels.
        const double expected = 10 * pixelsPerSpacing * c.along;
        // Horizontal lines are crossed by walking down column 20, the other patterns by walking
        // along row 20.
        const std::vector<double> runs = c.rows ? DarkRuns(picture, QPoint(20, 0), QPoint(0, 1), 40, 4)
                                                : DarkRuns(picture, QPoint(0, 20), QPoint(1, 0), 50, 4);
        ASSERT_GE(runs.size(), 3u) << "lines across the picture";
        for (std::size_t k = 1; k < runs.size(); ++k)
            EXPECT_NEAR(runs[k] - runs[k - 1], expected, 1.5) << "between lines " << k - 1 << " and " << k;
    }
}

// The preview is drawn inside the frame's black border, which stays whole.
TEST_F(ZorvHatchCommandTest, PreviewKeepsTheFramesBorder)
{
    CDlgHatchPattern dlg(nullptr);
    dlg.m_strPattern = L"SOLID";
    // Both flags start false, so a frame without a surface, or one too small to have an inside,
    // fails the test instead of passing unexamined.
    bool border = false, inside = false;
    CZorvInputScript script;
    script.Do([&] {
        // SOLID's lines 26 pixels apart.
        SetItemText(dlg, IDC_ZORV_HATCH_SCALE, L"40");
        HWND frame = ::GetDlgItem(dlg.m_hWnd, IDC_ZORV_HATCH_PREVIEW);
        const QImage* image = ZorvWindowSurface(frame);
        RECT rc{};
        ::GetClientRect(frame, &rc);
        if (image && rc.right > 4 && rc.bottom > 4) {
            border = true;
            for (int x = 0; x < rc.right; ++x)
                border = border && qGray(image->pixel(x, 0)) < 64 && qGray(image->pixel(x, rc.bottom - 1)) < 64;
            for (int y = 0; y < rc.bottom; ++y)
                border = border && qGray(image->pixel(0, y)) < 64 && qGray(image->pixel(rc.right - 1, y)) < 64;
            // One light pixel in the middle column is enough, since it shows that the preview was
            // drawn and that its lines leave white between them.
            for (int y = 1; y < rc.bottom - 1 && !inside; ++y)
                inside = qGray(image->pixel(rc.right / 2, y)) > 192;
        }
        Ok(dlg);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(border) << "the frame's border after a preview";
    EXPECT_TRUE(inside) << "the sample's white inside the frame";
}

// Zero and text that is no number must both be refused on OK with the window left open. The valid
// 0.5 then closes it, and only that value reaches m_dScale.
TEST_F(ZorvHatchCommandTest, ScaleThatIsNoPositiveNumberKeepsTheDialogOpen)
{
    CDlgHatchPattern dlg(nullptr);
    int stillOpen = 0;
    CZorvInputScript script;
    script.Do([&] {
        SetItemText(dlg, IDC_ZORV_HATCH_SCALE, L"0");
        Ok(dlg);
        stillOpen += ::IsWindow(dlg.m_hWnd) ? 1 : 0;
        SetItemText(dlg, IDC_ZORV_HATCH_SCALE, L"abc");
        Ok(dlg);
        stillOpen += ::IsWindow(dlg.m_hWnd) ? 1 : 0;
        SetItemText(dlg, IDC_ZORV_HATCH_SCALE, L"0.5");
        Ok(dlg);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(stillOpen, 2);
    EXPECT_DOUBLE_EQ(dlg.m_dScale, 0.5);
}

TEST_F(ZorvHatchCommandTest, CommandHatchesTheClosedCurvesPicked)
{
    // The circle is the closed curve to be hatched, and the line is the open one the command must
    // refuse.
    auto* circle = add(new CZorvDbCircle(CZorvGePoint2d(20, 15), 5.0));
    add(new CZorvDbLine(CZorvGePoint2d(2, 2), CZorvGePoint2d(10, 2)));
    {
        CZorvInputScript script;
        // This step is played while the pattern dialog is open. The clicks queued after it are the
        // picks made once the dialog has closed.
        script.Do([] {
            CDlgHatchPattern* dlg = CDlgHatchPattern::OpenDialog();
            ASSERT_NE(dlg, nullptr);
            const int n = dlg->m_combo.GetCount();
            for (int i = 0; i < n; ++i) {
                CStringW name;
                dlg->m_combo.GetLBText(i, name);
                if (name == L"DIAG45") PickCombo(*dlg, i);
            }
            SetItemText(*dlg, IDC_ZORV_HATCH_SCALE, L"2");
            SetItemText(*dlg, IDC_ZORV_HATCH_ANGLE, L"90");
            Ok(*dlg);
        });
        // (25,15) lies on the circle, 5 to the right of its centre, and (6,2) is the middle of the
        // line. Enter ends the picking.
        Click(script, 25, 15);
        Click(script, 6, 2);
        Enter(script);
        unsigned long option = 0;
        std::unique_ptr<CZorvDbEntity> e(handler->DoCommand(ZorvDb::kCmdHatch, option));
        auto* hatch = dynamic_cast<CZorvDbHatch*>(e.get());
        ASSERT_NE(hatch, nullptr);
        EXPECT_EQ(hatch->Pattern(), CStringW(L"DIAG45"));
        EXPECT_DOUBLE_EQ(hatch->Scale(), 2.0);
        // The dialog takes degrees and the hatch keeps radians, so 90 becomes π/2.
        EXPECT_NEAR(hatch->Rotation(), 3.141592653589793 / 2, 1e-12);
        // Two curves were picked but only the circle became a boundary. The hatch refers to that
        // very object and not to a copy.
        ASSERT_EQ(hatch->Boundaries().size(), 1u);
        EXPECT_EQ(hatch->Boundaries()[0], circle);
        EXPECT_EQ(handler->lastCreatedEntity(), hatch);
        // The hatch belongs to e and is deleted at the end of this block, so the handler must not
        // keep its pointer.
        handler->setLastCreatedEntity(nullptr);
    }
    {
        // Only an open curve: nothing.
        CZorvInputScript script;
        script.Do([] { Ok(*CDlgHatchPattern::OpenDialog()); });
        Click(script, 6, 2);
        Enter(script);
        unsigned long option = 0;
        EXPECT_EQ(handler->DoCommand(ZorvDb::kCmdHatch, option), nullptr);
    }
    {
        // Cancel in the dialog.
        CZorvInputScript script;
        // No picks are queued here, because the command has to end with the dialog.
        script.Do([] {
            CDlgHatchPattern* dlg = CDlgHatchPattern::OpenDialog();
            ::SendMessageW(::GetDlgItem(dlg->m_hWnd, IDCANCEL), BM_CLICK, 0, 0);
        });
        unsigned long option = 0;
        EXPECT_EQ(handler->DoCommand(ZorvDb::kCmdHatch, option), nullptr);
    }
}

TEST_F(ZorvHatchCommandTest, MissingPatternFileIsReportedOnceAndTheCommandEnds)
{
    CHatchPattern::SetDefaultFile(CStringW((dir / "none.hpt").c_str()));
    int count = -1;
    CZorvInputScript script;
    script.Do([&] {
        CDlgHatchPattern* dlg = CDlgHatchPattern::OpenDialog();
        count = dlg->m_combo.GetCount();
        // OK is accepted with nothing to choose from. No picks follow, so the command must end by
        // itself.
        Ok(*dlg);
    });
    unsigned long option = 0;
    EXPECT_EQ(handler->DoCommand(ZorvDb::kCmdHatch, option), nullptr);
    EXPECT_EQ(count, 0);
    // The file is missing both when the dialog fills its list and when OK is pressed, yet the
    // message may appear only once.
    EXPECT_EQ(HatchShown(), std::vector<std::wstring>{L"Hatch pattern file open error."});
    EXPECT_EQ(::GetCapture(), nullptr);
}

// A pattern name typed into the combo that the file does not hold leaves the preview empty, as
// the frame is painted again and as the scale changes, and shows no message.
TEST_F(ZorvHatchCommandTest, PreviewOfANameTheFileDoesNotHoldIsEmptyAndSilent)
{
    CDlgHatchPattern dlg(nullptr);
    int dark = -1;
    CZorvInputScript script;
    script.Do([&] {
        // The selection is cleared first, so the unknown name exists only as text in the combo.
        dlg.m_combo.SetCurSel(-1);
        dlg.m_combo.SetWindowText(L"NOSUCH");
        SetItemText(dlg, IDC_ZORV_HATCH_SCALE, L"2");
        HWND frame = ::GetDlgItem(dlg.m_hWnd, IDC_ZORV_HATCH_PREVIEW);
        ::InvalidateRect(frame, nullptr, TRUE);
        ::UpdateWindow(frame);
        const QImage* image = ZorvWindowSurface(frame);
        RECT rc{};
        ::GetClientRect(frame, &rc);
        dark = 0;
        // The margin of 2 pixels keeps the frame's own dark border out of the count.
        for (int y = 2; image && y < rc.bottom - 2; ++y)
            for (int x = 2; x < rc.right - 2; ++x) dark += qGray(image->pixel(x, y)) < 128;
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dark, 0);
    EXPECT_TRUE(HatchShown().empty());
}

} // namespace
