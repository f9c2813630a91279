// ZorvDraw's layer-property toolbar and the text style entry of the Format menu: the combos list
// the open drawing's properties and show its current ones; "Text Style..." opens the dialog.
#include "zorvdrawhostfixture.h"
#include "zorvdrawformat.h"
#include "zorvdrawframes.h"
#include "zorvdrawview.h"

#include "mfcui/zorvmodal.h"
#include "win/zorvinputscript.h"
#include "zorvdb/dbobject/zorvdblayertable.h"
#include "zorvdb/dbobject/zorvdbtextstyletable.h"
#include "zorvdb/zorvdbdatabase.h"

namespace {

using ZorvDrawLayerBarTest = ZorvDrawHostFixture;

CStringW Shown(const CComboBox& combo)
{
    CStringW text;
    if (combo.GetCurSel() >= 0) combo.GetLBText(combo.GetCurSel(), text);
    return text;
}

TEST_F(ZorvDrawLayerBarTest, TheCombosShowTheDrawingsCurrentProperties)
{
    Start({});
    CToolbarLayerProp& bar = frame->LayerBar();
    ASSERT_TRUE(bar.m_bCreated);
    CZorvDbDatabase* db = view->Database();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(bar.m_cboLayer.m_pDatabase, db);
    EXPECT_EQ(bar.m_cboLayer.GetCount(), db->layerTable()->numRecords());
    EXPECT_EQ(Shown(bar.m_cboLayer), CStringW(db->layerTable()->currentRecord()->getName()));
    EXPECT_GT(bar.m_cboLinewidth.GetCount(), 0);

    // A layer picked in the combo becomes current (message 81 to the view).
    const int index = bar.m_cboLayer.isExsit(L"PipeLine");
    ASSERT_GE(index, 0);
    bar.m_cboLayer.SetCurSel(index);
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ZORV_LAYERPROP_LAYER, CBN_SELCHANGE),
        reinterpret_cast<LPARAM>(bar.m_cboLayer.m_hWnd));
    EXPECT_EQ(CStringW(db->layerTable()->currentRecord()->getName()), CStringW(L"PipeLine"));
}

TEST_F(ZorvDrawLayerBarTest, TextStyleOpensTheTextStyleDialog)
{
    Start({});
    CStringW caption;
    CZorvInputScript script;
    script.Do([&] {
        HWND focus = ::GetFocus();
        HWND dlg = focus ? ::GetParent(focus) : nullptr;
        while (dlg && (::GetWindowLongPtrW(dlg, GWL_STYLE) & WS_CHILD)) dlg = ::GetParent(dlg);
        ASSERT_NE(dlg, nullptr);
        wchar_t text[64] = {};
        ::GetWindowTextW(dlg, text, 64);
        caption = text;
        ::SendMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FORMAT_TEXTSTYLE, 0), 0);
    EXPECT_EQ(caption, CStringW(L"Text Style"));
}

} // namespace
