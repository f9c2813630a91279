// The thumbnail preview: a saved drawing's picture, files that give none, and a damaged block.
#include "propertydialogfixture.h"

#include "gdi/zorvwindowdc.h"
#include "support/testtempdir.h"
#include "zorvdb/dbdialog/cpreviewstatic.h"
#include "zorvdb/zorvdbfilestructs.h"

#include <QColor>
#include <QImage>

#include <cstring>
#include <fstream>

namespace {

// The host's view drawn on black: the thumbnail of an empty drawing is that black ground.
class PreviewTest : public ZorvPropertyDialogTest {
protected:
    void SetUp() override
    {
        ZorvPropertyDialogTest::SetUp();
        DrawViewOnBlack();
    }
};

QColor MiddleColour(CWnd& w)
{
    ::InvalidateRect(w.m_hWnd, nullptr, TRUE);
    ::UpdateWindow(w.m_hWnd);
    QImage* surface = ZorvWindowSurface(w.m_hWnd);
    return surface ? surface->pixelColor(surface->width() / 2, surface->height() / 2) : QColor();
}

TEST_F(PreviewTest, ShowsTheThumbnailOfASavedDrawing)
{
    zorvtest::TempFolder folder;
    const std::string file = (folder.Path() / "plan.QDX").string();
    ASSERT_TRUE(db->SaveAs(CStringW(file.c_str())));

    CPreviewStatic preview;
    ASSERT_TRUE(preview.Create(L"", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_OWNERDRAW, CRect(0, 0, 185, 140), view, 8106));
    EXPECT_EQ(MiddleColour(preview), QColor(Qt::white)); // nothing loaded yet
    preview.m_strPath = CStringW(file.c_str());
    preview.LoadThumbnail();
    EXPECT_TRUE(preview.m_bHasImage);
    EXPECT_EQ(preview.m_nBmpWidth, 160);
    EXPECT_EQ(preview.m_nBmpHeight, 120);
    // The thumbnail of an empty drawing is its black ground.
    EXPECT_EQ(MiddleColour(preview), QColor(Qt::black));

    // A file that cannot be opened keeps the picture; clearing shows white again.
    preview.m_strPath = L"/nonexistent/none.qdx";
    preview.LoadThumbnail();
    EXPECT_TRUE(preview.m_bHasImage);
    preview.ClearPreview();
    EXPECT_EQ(MiddleColour(preview), QColor(Qt::white));
    preview.DestroyWindow();
}

TEST_F(PreviewTest, TheThumbnailKeepsItsProportionsInATallControl)
{
    zorvtest::TempFolder folder;
    const std::string file = (folder.Path() / "plan.qdx").string();
    ASSERT_TRUE(db->SaveAs(CStringW(file.c_str())));
    CPreviewStatic preview;
    ASSERT_TRUE(preview.Create(L"", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, CRect(0, 0, 180, 180), view, 8106));
    preview.m_strPath = CStringW(file.c_str());
    preview.LoadThumbnail();
    ASSERT_TRUE(preview.m_bHasImage);
    MiddleColour(preview);
    QImage* surface = ZorvWindowSurface(preview.m_hWnd);
    ASSERT_NE(surface, nullptr);
    // The 160 x 120 thumbnail (black for an empty drawing) fills the width, 135 rows in the
    // middle; white above and below.
    int black = 0;
    for (int y = 0; y < surface->height(); ++y)
        black += surface->pixelColor(90, y) == QColor(Qt::black);
    EXPECT_NEAR(black, 135, 2);
    EXPECT_EQ(surface->pixelColor(90, 5), QColor(Qt::white));
    EXPECT_EQ(surface->pixelColor(90, 174), QColor(Qt::white));
    EXPECT_EQ(surface->pixelColor(2, 90), QColor(Qt::black));
    EXPECT_EQ(CPreviewStatic::FitRect(CRect(0, 0, 180, 180), 160, 120), CRect(0, 22, 180, 157));
    preview.DestroyWindow();
}

TEST_F(PreviewTest, ABlockThatIsNoPictureOrOverrunsClearsThePreview)
{
    zorvtest::TempFolder folder;
    CPreviewStatic preview;
    ASSERT_TRUE(preview.Create(L"", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, CRect(0, 0, 100, 80), view, 8106));
    // A header claiming a picture far larger than the block.
    auto header = std::make_unique<ZorvDbFileHeader_tag>();
    BITMAPINFOHEADER info{};
    info.biSize = 40;
    info.biWidth = 4000;
    info.biHeight = 3000;
    info.biPlanes = 1;
    info.biBitCount = 24;
    std::memcpy(header->thumbnail, &info, sizeof(info));
    const auto path = folder.Path() / "huge.qdx";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(header.get()), sizeof(*header));
    }
    preview.m_strPath = CStringW(path.string().c_str());
    preview.LoadThumbnail();
    EXPECT_FALSE(preview.m_bHasImage);
    // A short file: the zero rest of the block is no picture either.
    const auto shortPath = folder.Path() / "short.qdx";
    {
        std::ofstream out(shortPath, std::ios::binary);
        out << "Q-Dax";
    }
    preview.m_strPath = CStringW(shortPath.string().c_str());
    preview.LoadThumbnail();
    EXPECT_FALSE(preview.m_bHasImage);
    EXPECT_EQ(MiddleColour(preview), QColor(Qt::white));
    preview.DestroyWindow();
}

} // namespace
