// The drawing file dialog with its thumbnail, browsed by script: the widened frame, the picture
// of a selected drawing, other files, folder changes and files that cannot be read.
#include "propertydialogfixture.h"

#include "gdi/zorvwindowdc.h"
#include "mfcui/zorvmodal.h"
#include "support/testtempdir.h"
#include "zorvdb/dbdialog/cfiledlgpreview.h"

#include <QColor>
#include <QImage>

#include <fstream>
#include <string>

namespace {

// The host's view drawn on black: the thumbnail of an empty drawing is that black ground.
class FileDlgPreviewTest : public ZorvPropertyDialogTest {
protected:
    void SetUp() override
    {
        ZorvPropertyDialogTest::SetUp();
        DrawViewOnBlack();
    }
};

const char kFilter[] = "Drawing(*.qdx)|*.qdx;*.QDX||";

QColor Middle(CWnd& w)
{
    ::InvalidateRect(w.m_hWnd, nullptr, TRUE);
    ::UpdateWindow(w.m_hWnd);
    QImage* surface = ZorvWindowSurface(w.m_hWnd);
    return surface ? surface->pixelColor(surface->width() / 2, surface->height() / 2) : QColor();
}

TEST_F(FileDlgPreviewTest, TheFrameWidensAndHoldsTheThumbnailBesideTheChooser)
{
    CZorvModalScript script;
    CFileDlgPreview dlg(TRUE, "qdx", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kFilter, view);
    RECT frame{};
    RECT preview{};
    HWND found = nullptr;
    HWND ownWindow = nullptr;
    script.ChooseFile("", [&](CZorvFileDialogSite& site) {
        HWND frameWnd = ::GetParent(site.ChooserWindow());
        ::GetWindowRect(frameWnd, &frame);
        found = ::GetDlgItem(frameWnd, CFileDlgPreview::kPreviewId);
        ::GetWindowRect(found, &preview);
        POINT corners[2] = {{preview.left, preview.top}, {preview.right, preview.bottom}};
        ::ScreenToClient(frameWnd, &corners[0]);
        ::ScreenToClient(frameWnd, &corners[1]);
        preview = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        ownWindow = dlg.m_preview.m_hWnd;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    const int w = CFileDialog::FrameWidth();
    const int h = CFileDialog::kFrameHeight;
    EXPECT_EQ(frame.left, 0);
    EXPECT_EQ(frame.top, 0);
    EXPECT_EQ(frame.right - frame.left, w + 200);
    EXPECT_EQ(frame.bottom - frame.top, h + 32);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, ownWindow);
    EXPECT_EQ(preview.left, w);
    EXPECT_EQ(preview.top, 33);
    EXPECT_EQ(preview.right, w + 185);
    // As tall as the 160 x 120 thumbnail is for its width (185 x 139), so that it fills it.
    EXPECT_EQ(preview.bottom, 33 + 139);
    EXPECT_LT(preview.bottom, h - 90);
    // The preview went with the dialog.
    EXPECT_FALSE(::IsWindow(found));
}

TEST_F(FileDlgPreviewTest, SelectingFilesShowsAndClearsTheThumbnail)
{
    zorvtest::TempFolder folder;
    const std::string drawing = (folder.Path() / "plan.QDX").string();
    ASSERT_TRUE(db->SaveAs(CStringW(drawing.c_str())));
    const std::string text = (folder.Path() / "readme.txt").string();
    std::ofstream(text) << "not a drawing";

    CZorvModalScript script;
    CFileDlgPreview dlg(TRUE, "qdx", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kFilter, view);
    struct Seen {
        bool hasImage;
        QColor middle;
    };
    std::vector<Seen> seen;
    auto look = [&] { seen.push_back({dlg.m_preview.m_bHasImage != FALSE, Middle(dlg.m_preview)}); };
    script.ChooseFile(drawing, [&](CZorvFileDialogSite& site) {
        // On screen, as the program shows it while the chooser runs.
        ::ShowWindow(::GetParent(site.ChooserWindow()), SW_SHOWNA);
        look();                                   // 0: nothing selected yet
        site.SelectionChanged(drawing);           // 1: the drawing (extension in capitals)
        look();
        site.SelectionChanged("/nonexistent/gone.qdx"); // 2: cannot be opened: picture stays
        look();
        site.SelectionChanged(text);              // 3: another kind of file clears it
        look();
        site.SelectionChanged(drawing);           // 4: shown again
        look();
        site.FolderChanged();                     // 5: after a folder change the first
        site.SelectionChanged(drawing);           //    selection clears without loading
        look();
        site.SelectionChanged(drawing);           // 6: the next one loads
        look();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.GetPathName().GetString(), drawing.c_str());
    ASSERT_EQ(seen.size(), 7u);
    const bool images[] = {false, true, true, false, true, false, true};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].hasImage, images[i]);
        // An empty drawing's picture is its black ground; no picture is white.
        EXPECT_EQ(seen[i].middle, images[i] ? QColor(Qt::black) : QColor(Qt::white));
    }
    EXPECT_EQ(dlg.m_bFolderChanged, FALSE);
}

} // namespace
