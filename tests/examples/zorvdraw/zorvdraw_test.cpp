// ZorvDraw end to end: start-up with the sample drawing, the view bound to the display record,
// zoom window and pan framing (pictures saved to $ZORV_SCREENSHOT when set), print to PDF, and
// save / reopen giving the same bytes.
#include "zorvdrawapp.h"
#include "zorvdrawdoc.h"
#include "zorvdrawview.h"

#include "support/qttestapp.h"

#include "gdi/zorvwindowdc.h"
#include "mfcui/cmdiframewnd.h"
#include "registry/registry.h"
#include "win/zorvinput.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/zorvdbdatabase.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "zorvdb/zorvdbhost.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Pixels of a colour in the view's picture.
int CountColour(const QImage& img, QRgb rgb)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF);
    return n;
}

// The leftmost column holding a colour.
int LeftmostColumn(const QImage& img, QRgb rgb)
{
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if ((img.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF)) return x;
    return -1;
}

class ZorvDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Offscreen unless the run chose a platform (xcb under Xvfb for pictures of the screen).
        ZorvTestQtApp(false);
        ASSERT_TRUE(m_dir.isValid());
        RegSetRootFolder(HKEY_CURRENT_USER, m_dir.path().toStdString());
    }
    void TearDown() override
    {
        if (m_app) {
            m_app->CloseAllDocuments(TRUE);
            if (m_app->m_pMainWnd && m_app->m_pMainWnd->m_hWnd) m_app->m_pMainWnd->DestroyWindow();
            m_app->m_pMainWnd = nullptr;
            m_app->ExitInstance();
            m_app.reset();
        }
        ZorvResetWindowState();
        RegSetRootFolder(HKEY_CURRENT_USER, "");
    }
    bool Start(std::vector<std::string> args)
    {
        m_app = std::make_unique<CZorvDrawApp>();
        m_app->SetCommandLine(std::move(args));
        return m_app->InitInstance() != FALSE;
    }
    CZorvDrawView* View() const { return CZorvDrawApp::ActiveView(); }
    QImage Picture() const
    {
        QImage* img = View() ? ZorvWindowSurface(View()->m_hWnd) : nullptr;
        return img ? img->copy() : QImage();
    }
    void Shot(const QImage& img, const char* name) const
    {
        if (const char* folder = std::getenv("ZORV_SCREENSHOT")) {
            QDir().mkpath(folder);
            img.save(QDir(folder).filePath(name));
        }
    }
    std::string TempPath(const char* name) const { return m_dir.filePath(name).toStdString(); }

    QTemporaryDir m_dir;
    std::unique_ptr<CZorvDrawApp> m_app;
};

} // namespace

TEST_F(ZorvDrawTest, StartsWithTheSampleDrawingShownWhole)
{
    ASSERT_TRUE(Start({"--sample"}));
    CZorvDrawView* view = View();
    ASSERT_NE(view, nullptr);
    CZorvDbDatabase* db = view->Database();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(_gpDatabase, db);
    CView* bound = nullptr;
    CDC* dc = nullptr;
    ASSERT_TRUE(view->Record()->getView(bound, dc));
    EXPECT_EQ(bound, view);
    EXPECT_EQ(dc, view->DisplayDC());
    // The drawing's extents are on display: the red rooms and the green doors show.
    const QImage img = Picture();
    ASSERT_FALSE(img.isNull());
    EXPECT_GT(CountColour(img, qRgb(255, 0, 0)), 200);
    EXPECT_GT(CountColour(img, qRgb(0, 255, 0)), 20);
    Shot(img, "zorvdraw-start.png");
    // The block definition is there, as a definition only: the view shows model space.
    CZorvDbBlockTableRecord* frame = nullptr;
    ASSERT_TRUE(db->blockTable()->getRecord(L"frame", frame));
    EXPECT_EQ(frame->getNumEntity(), 2);
    EXPECT_NE(db->blockTable()->currentSpace(), frame);
    EXPECT_EQ(view->Record(), db->blockTable()->currentSpace()->getDispRecord());
}

TEST_F(ZorvDrawTest, ZoomWindowAndPanFrameTheDrawing)
{
    ASSERT_TRUE(Start({"--sample"}));
    CZorvDrawView* view = View();
    ASSERT_NE(view, nullptr);
    CZorvDbDisplayTableRecord* rec = view->Record();
    const QImage before = Picture();
    Shot(before, "zorvdraw-before-zoom.png");
    const CRect whole = rec->logicalWindow();
    const double pixel = rec->scaleX();
    // A window around the left room (world 40..200 x 40..160).
    const CPoint a = rec->GetDecivePoint(CZorvGePoint2d(35, 35));
    const CPoint b = rec->GetDecivePoint(CZorvGePoint2d(205, 165));
    view->ZoomWindowBetween(a, b);
    const CRect L = rec->logicalWindow();
    // The window holds the dragged one (to a pixel) and is fitted to the view's proportions.
    EXPECT_LE(L.left, 3500 + pixel);
    EXPECT_GE(L.right, 20500 - pixel);
    EXPECT_LE(L.top, 3500 + pixel);
    EXPECT_GE(L.bottom, 16500 - pixel);
    EXPECT_LT(L.Width(), whole.Width() / 2);
    // The room now fills the view: its left edge (red) near the left border.
    const QImage zoomed = Picture();
    Shot(zoomed, "zorvdraw-after-zoom.png");
    const int leftBefore = LeftmostColumn(before, qRgb(255, 0, 0));
    const int leftZoomed = LeftmostColumn(zoomed, qRgb(255, 0, 0));
    EXPECT_LT(leftZoomed, leftBefore + 5);
    EXPECT_GT(rec->scaleX(), 0.0);
    // A middle-button drag 100 pixels to the right moves the picture 100 pixels to the right.
    view->PanBy(100, 0);
    const QImage panned = Picture();
    Shot(panned, "zorvdraw-after-pan.png");
    EXPECT_NEAR(LeftmostColumn(panned, qRgb(255, 0, 0)), leftZoomed + 100, 2);
    // Zoom previous brings the whole drawing back.
    view->SendMessage(WM_COMMAND, 32803, 0);
    EXPECT_EQ(rec->logicalWindow(), whole);
}

TEST_F(ZorvDrawTest, SavedAndReopenedDrawingsAreByteIdentical)
{
    ASSERT_TRUE(Start({"--sample"}));
    auto* doc = dynamic_cast<CZorvDrawDoc*>(View()->GetDocument());
    ASSERT_NE(doc, nullptr);
    const std::string path = TempPath("plan.qdx");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    const std::string first = Bytes(path);
    ASSERT_GT(first.size(), 23030u);
    CDocument* reopened = m_app->OpenDocumentFile(path.c_str());
    ASSERT_NE(reopened, nullptr);
    auto* again = dynamic_cast<CZorvDrawDoc*>(reopened);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(again->OnSaveDocument(path.c_str()));
    const std::string second = Bytes(path);
    ASSERT_EQ(second.size(), first.size());
    // The thumbnail pictures the active view, which shows the same window: the whole file comes back
    // byte for byte, picture included.
    EXPECT_EQ(second, first);
    // The previous file was kept as the backup.
    EXPECT_EQ(Bytes(TempPath("plan.bak")), first);
    // A missing or corrupt file is refused with a message, the drawing open stays.
    std::ofstream(TempPath("bad.qdx"), std::ios::binary) << "not a drawing";
    EXPECT_FALSE(again->OnOpenDocument(TempPath("bad.qdx").c_str()));
    EXPECT_FALSE(again->OnOpenDocument(TempPath("missing.qdx").c_str()));
    EXPECT_NE(again->Database(), nullptr);
}

TEST_F(ZorvDrawTest, PrintsTheViewToPdfAndKeepsTheView)
{
    ASSERT_TRUE(Start({"--sample"}));
    CZorvDrawView* view = View();
    const CRect L = view->Record()->logicalWindow();
    const std::string pdf = TempPath("plan.pdf");
    ASSERT_TRUE(view->PrintToPdf(pdf));
    const std::string bytes = Bytes(pdf);
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_EQ(view->Record()->logicalWindow(), L);
    EXPECT_FALSE(view->PrintToPdf(""));
}
