// ZorvDraw's File > Open: the drawing file dialog shows the thumbnail of the drawing selected in
// it, and opens the drawing chosen.
#include "zorvdrawhostfixture.h"
#include "zorvdrawdoc.h"
#include "zorvdrawresources.h"

#include "gdi/zorvwindowdc.h"
#include "mfcui/afxres.h"
#include "mfcui/zorvmodal.h"
#include "zorvdb/dbdialog/cpreviewstatic.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <cstdlib>

namespace {

using ZorvDrawOpenTest = ZorvDrawHostFixture;

// Where a picture shows something other than its ground; `black` counts its black pixels.
QRect DrawnArea(const QImage& image, const QColor& ground, int* black)
{
    QRect drawn;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c == ground) continue;
            if (black && c == QColor(Qt::black)) ++*black;
            drawn |= QRect(x, y, 1, 1);
        }
    return drawn;
}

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

TEST_F(ZorvDrawOpenTest, TheThumbnailShowsTheDrawingAsTheViewDoesAndFillsItsFrame)
{
    Start({"--sample"});
    auto* doc = dynamic_cast<CZorvDrawDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    const std::string path = m_dir.filePath("plan.qdx").toStdString();
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    // The view: its ground, and the sample's white entities drawn black on it.
    view->Redraw();
    const QImage* shown = ZorvWindowSurface(view->m_hWnd);
    ASSERT_NE(shown, nullptr);
    const QColor ground = shown->pixelColor(2, 2);
    EXPECT_EQ(ground, QColor(Qt::white));

    CZorvModalScript script;
    QImage picture;
    CRect client;
    script.ChooseFile(path, [&](CZorvFileDialogSite& site) {
        HWND thumbnail = ::GetDlgItem(::GetParent(site.ChooserWindow()), 8106);
        auto* preview = dynamic_cast<CPreviewStatic*>(CWnd::FromHandlePermanent(thumbnail));
        ASSERT_NE(preview, nullptr);
        site.SelectionChanged(path);
        ::InvalidateRect(thumbnail, nullptr, TRUE);
        // The frame is not on the screen: the control is asked to paint all the same.
        ::SendMessageW(thumbnail, WM_PAINT, 0, 0);
        preview->GetClientRect(&client);
        if (const QImage* surface = ZorvWindowSurface(thumbnail)) picture = surface->copy(0, 0, client.Width(), client.Height());
    });
    frame->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
    ASSERT_FALSE(picture.isNull());
    // The 160 x 120 picture fills the control (the control has its proportions).
    const CRect fit = CPreviewStatic::FitRect(client, 160, 120);
    EXPECT_LE(std::abs(fit.Width() - client.Width()), 1);
    EXPECT_LE(std::abs(fit.Height() - client.Height()), 1);
    // The view's picture on the view's ground, the white entities black as in the view: what the
    // view shows, scaled to the control along the view's longer side and centred the other way.
    int black = 0;
    const QRect drawn = DrawnArea(picture, ground, &black);
    EXPECT_GT(black, 30);
    CRect viewClient;
    view->GetClientRect(&viewClient);
    const QRect inView = DrawnArea(shown->copy(0, 0, viewClient.Width(), viewClient.Height()), ground, nullptr);
    ASSERT_FALSE(inView.isEmpty());
    const double scale = std::min(static_cast<double>(picture.width()) / viewClient.Width(),
        static_cast<double>(picture.height()) / viewClient.Height());
    const QPointF viewMiddle(viewClient.Width() / 2.0, viewClient.Height() / 2.0);
    const QPointF pictureMiddle(picture.width() / 2.0, picture.height() / 2.0);
    const QPointF expectedCentre = pictureMiddle + (QRectF(inView).center() - viewMiddle) * scale;
    EXPECT_NEAR(drawn.width(), inView.width() * scale, 4);
    EXPECT_NEAR(drawn.height(), inView.height() * scale, 4);
    EXPECT_NEAR(QRectF(drawn).center().x(), expectedCentre.x(), 3);
    EXPECT_NEAR(QRectF(drawn).center().y(), expectedCentre.y(), 3);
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

// File > Open starts in the folder where the last drawing was saved (through Save As), and,
// the program started again, still there; it opens another file there, and the next Open starts
// in that file's folder.
TEST_F(ZorvDrawOpenTest, OpenStartsInTheFolderOfTheLastSave)
{
    Start({"--sample"});
    QDir(m_dir.path()).mkpath("plans/ground");
    QDir(m_dir.path()).mkpath("other");
    const QString plans = QDir(m_dir.path()).filePath("plans/ground");
    const std::string saved = QDir(plans).filePath("plan.qdx").toStdString();
    {
        CZorvModalScript script;
        script.ChooseFile(saved);
        frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS, 0);
        EXPECT_TRUE(script.Unanswered().empty());
    }
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(saved)));
    auto openedFrom = [this] {
        CZorvModalScript script;
        script.ChooseFile("");
        frame->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
        const std::string folder =
            script.FileRequests().empty() ? std::string("<no dialog>") : script.FileRequests().back().initialFolder;
        return QFileInfo(QString::fromStdString(folder)).canonicalFilePath().toStdString() + " (" + folder + ")";
    };
    auto canonical = [](const QString& folder) {
        return QFileInfo(folder).canonicalFilePath().toStdString() + " (" + folder.toStdString() + ")";
    };
    EXPECT_EQ(openedFrom(), canonical(plans));

    // Started again.
    TearDown();
    Start({});
    EXPECT_EQ(openedFrom(), canonical(plans));
    const std::string other = QDir(m_dir.path()).filePath("other/copy.qdx").toStdString();
    ASSERT_TRUE(QFile::copy(QString::fromStdString(saved), QString::fromStdString(other)));
    {
        CZorvModalScript script;
        script.ChooseFile(other);
        frame->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
    }
    EXPECT_EQ(openedFrom(), canonical(QDir(m_dir.path()).filePath("other")));
}

} // namespace
