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

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

std::vector<std::wstring>& Shown()
{
    static std::vector<std::wstring> shown;
    return shown;
}
void HatchSink(const wchar_t* text) { Shown().push_back(text ? text : L""); }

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
        Shown().clear();
        oldSink = ZorvDbHost::SetMessageSink(&HatchSink);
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
    static void SetItemText(CDialog& dlg, UINT id, const wchar_t* text)
    {
        ::SetWindowTextW(::GetDlgItem(dlg.m_hWnd, static_cast<int>(id)), text);
    }
    static void PickCombo(CDlgHatchPattern& dlg, int index)
    {
        dlg.m_combo.SetCurSel(index);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ZORV_HATCH_PATTERN, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(dlg.m_combo.m_hWnd));
    }
    static void ClickList(CDlgHatchPattern& dlg, int item)
    {
        NMITEMACTIVATE n{};
        n.hdr.hwndFrom = dlg.m_list.m_hWnd;
        n.hdr.idFrom = IDC_ZORV_HATCH_LIST;
        n.hdr.code = NM_CLICK;
        n.iItem = item;
        dlg.SendMessage(WM_NOTIFY, IDC_ZORV_HATCH_LIST, reinterpret_cast<LPARAM>(&n));
    }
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

TEST_F(ZorvHatchCommandTest, DialogListsOnlyHeadersAndKeepsListAndComboInStep)
{
    const std::filesystem::path file = dir / "ZorvLib.hpt";
    std::ofstream(file) << "; comment\n*FIRST,one\n0,0,0,0,1\n  *SECOND\n90,0,0,0,2\n;*NOT\n*THIRD,x,y\n45,0,0,0,1\n";
    CHatchPattern::SetDefaultFile(CStringW(file.c_str()));
    CDlgHatchPattern dlg(nullptr);
    dlg.m_strPattern = L"second";
    dlg.m_dScale = 2.0;
    dlg.m_strAngle = L"30";
    std::vector<std::wstring> names;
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
        ClickList(dlg, -1);
        noItem = dlg.m_combo.GetCurSel();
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
    EXPECT_TRUE(Shown().empty());
}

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
    auto* circle = add(new CZorvDbCircle(CZorvGePoint2d(20, 15), 5.0));
    add(new CZorvDbLine(CZorvGePoint2d(2, 2), CZorvGePoint2d(10, 2)));
    {
        CZorvInputScript script;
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
        Click(script, 25, 15);
        Click(script, 6, 2);
        Enter(script);
        unsigned long option = 0;
        std::unique_ptr<CZorvDbEntity> e(handler->DoCommand(ZorvDb::kCmdHatch, option));
        auto* hatch = dynamic_cast<CZorvDbHatch*>(e.get());
        ASSERT_NE(hatch, nullptr);
        EXPECT_EQ(hatch->Pattern(), CStringW(L"DIAG45"));
        EXPECT_DOUBLE_EQ(hatch->Scale(), 2.0);
        EXPECT_NEAR(hatch->Rotation(), 3.141592653589793 / 2, 1e-12);
        ASSERT_EQ(hatch->Boundaries().size(), 1u);
        EXPECT_EQ(hatch->Boundaries()[0], circle);
        EXPECT_EQ(handler->lastCreatedEntity(), hatch);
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
        Ok(*dlg);
    });
    unsigned long option = 0;
    EXPECT_EQ(handler->DoCommand(ZorvDb::kCmdHatch, option), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Shown(), std::vector<std::wstring>{L"Hatch pattern file open error."});
    EXPECT_EQ(::GetCapture(), nullptr);
}

} // namespace
