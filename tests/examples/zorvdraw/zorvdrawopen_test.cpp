// ZorvDraw's File > Open: the drawing file dialog shows the thumbnail of the drawing selected in
// it, and opens the drawing chosen.
#include "zorvdrawhostfixture.h"
#include "zorvdrawdoc.h"
#include "zorvdrawresources.h"

#include "mfcui/afxres.h"
#include "mfcui/zorvmodal.h"
#include "zorvdb/dbdialog/cpreviewstatic.h"

namespace {

using ZorvDrawOpenTest = ZorvDrawHostFixture;

TEST_F(ZorvDrawOpenTest, FileOpenShowsTheThumbnailAndOpensTheDrawing)
{
    Start({"--sample"});
    auto* doc = dynamic_cast<CZorvDrawDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    const std::string path = m_dir.filePath("plan.qdx").toStdString();
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));

    CZorvModalScript script;
    bool shownBefore = true;
    bool shownAfter = false;
    int width = 0;
    script.ChooseFile(path, [&](CZorvFileDialogSite& site) {
        HWND thumbnail = ::GetDlgItem(::GetParent(site.ChooserWindow()), 8106);
        auto* preview = dynamic_cast<CPreviewStatic*>(CWnd::FromHandlePermanent(thumbnail));
        ASSERT_NE(preview, nullptr);
        shownBefore = preview->m_bHasImage != FALSE;
        site.SelectionChanged(path);
        shownAfter = preview->m_bHasImage != FALSE;
        width = preview->m_nBmpWidth;
    });
    frame->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
    EXPECT_TRUE(script.Unanswered().empty());
    ASSERT_EQ(script.FileRequests().size(), 1u);
    EXPECT_TRUE(script.FileRequests()[0].open);
    EXPECT_NE(script.FileRequests()[0].filter.find("*.qdx"), std::string::npos);
    EXPECT_FALSE(shownBefore);
    EXPECT_TRUE(shownAfter);
    EXPECT_EQ(width, 160);
    // The drawing chosen is open in the active view.
    CZorvDrawView* active = CZorvDrawApp::ActiveView();
    ASSERT_NE(active, nullptr);
    ASSERT_NE(active->GetDocument(), nullptr);
    EXPECT_EQ(std::string(active->GetDocument()->GetPathName().GetString()), path);
}

TEST_F(ZorvDrawOpenTest, ACancelledOpenKeepsTheDrawing)
{
    Start({"--sample"});
    CDocument* before = view->GetDocument();
    CZorvModalScript script;
    script.ChooseFile("");
    frame->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
    EXPECT_EQ(CZorvDrawApp::ActiveView()->GetDocument(), before);
}

} // namespace
