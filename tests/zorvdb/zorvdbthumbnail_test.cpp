// The thumbnail a saved drawing carries: the picture of the host's active view, as a packed
// 8-bit bitmap in the header, kept as it was when there is no active view.
#include "displayfixture.h"

#include "gdi/gdidefs.h"

#include <cstring>

namespace {

CView* g_activeView = nullptr;
CView* ActiveView() { return g_activeView; }

struct Thumb {
    BITMAPINFOHEADER header;
    const RGBQUAD* colors;
    const BYTE* rows;
    // The colour of the pixel (x, y), y counted from the picture's top.
    COLORREF at(int x, int y) const
    {
        const RGBQUAD& q = colors[rows[(119 - y) * 160 + x]];
        return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
    // Pixels that are not of the ground colour in the picture rows [from, to).
    int lit(int from, int to, COLORREF ground = RGB(255, 255, 255)) const
    {
        int n = 0;
        for (int y = from; y < to; ++y)
            for (int x = 0; x < 160; ++x) n += at(x, y) != ground;
        return n;
    }
    // Pixels of colour `c` in the columns [from, to).
    int inColumns(int from, int to, COLORREF c) const
    {
        int n = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = from; x < to; ++x) n += at(x, y) == c;
        return n;
    }
};

Thumb ReadThumb(const std::uint8_t* field)
{
    Thumb t;
    std::memcpy(&t.header, field, sizeof(t.header));
    t.colors = reinterpret_cast<const RGBQUAD*>(field + 40);
    t.rows = field + 1064;
    return t;
}

} // namespace

class ZorvDbThumbnailTest : public ZorvDbDisplayTest {
protected:
    void SetUp() override
    {
        ZorvDbDisplayTest::SetUp();
        m_old = ZorvDbHost::SetActiveViewSource(&ActiveView);
        g_activeView = nullptr;
    }
    void TearDown() override
    {
        g_activeView = nullptr;
        ZorvDbHost::SetActiveViewSource(m_old);
        ZorvDbDisplayTest::TearDown();
    }
    std::uint8_t* field() { return db->FileInfo()->thumbnail; }

private:
    ZorvDbActiveViewSource m_old = nullptr;
};

TEST_F(ZorvDbThumbnailTest, WithoutAnActiveViewTheFieldKeepsWhatItHolds)
{
    bind(840, 594);
    addRect(10, 10, 100, 100, 1);
    for (std::size_t i = 0; i < sizeof(db->FileInfo()->thumbnail); ++i) field()[i] = static_cast<std::uint8_t>(i * 7);
    db->DrawThumnail();
    for (std::size_t i = 0; i < sizeof(db->FileInfo()->thumbnail); ++i)
        ASSERT_EQ(field()[i], static_cast<std::uint8_t>(i * 7)) << i;

    // A save without an active view writes the field as it was.
    ASSERT_TRUE(db->SaveAs(CStringW(path("kept.qdx").c_str())));
    const std::vector<unsigned char> bytes = fileBytes(path("kept.qdx"));
    ASSERT_GT(bytes.size(), 1286u + 20280u);
    EXPECT_EQ(std::memcmp(bytes.data() + 1286, field(), 20280), 0);
}

TEST_F(ZorvDbThumbnailTest, TheFieldHoldsTheHeaderAndThePictureOfTheActiveViewUpSideUp)
{
    bind(840, 594);
    g_activeView = view;
    // Near the top of the drawing limits (0, 0)-(420, 297): red; nothing in the lower half.
    addRect(20, 250, 400, 290, 1);
    db->DrawThumnail();
    const Thumb t = ReadThumb(field());
    EXPECT_EQ(t.header.biSize, 40u);
    EXPECT_EQ(t.header.biWidth, 160);
    EXPECT_EQ(t.header.biHeight, 120);
    EXPECT_EQ(t.header.biPlanes, 1);
    EXPECT_EQ(t.header.biBitCount, 8);
    EXPECT_EQ(t.header.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(t.header.biSizeImage, 19200u);
    for (int i = 20264; i < 20280; ++i) EXPECT_EQ(field()[i], 0) << i;
    // The drawing's top is the picture's top, as on the screen.
    EXPECT_GT(t.lit(0, 30), 0);
    EXPECT_EQ(t.lit(60, 120), 0);
    bool red = false;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 160; ++x) red = red || t.at(x, y) == RGB(255, 0, 0);
    EXPECT_TRUE(red);

    // A save with an active view stores the same picture.
    ASSERT_TRUE(db->SaveAs(CStringW(path("pic.qdx").c_str())));
    const std::vector<unsigned char> bytes = fileBytes(path("pic.qdx"));
    ASSERT_GT(bytes.size(), 1286u + 20280u);
    EXPECT_EQ(std::memcmp(bytes.data() + 1286, field(), 20280), 0);
}

TEST_F(ZorvDbThumbnailTest, ThePictureHasTheGroundOfTheViewAndItsContrast)
{
    // The view drawn on white (the device context's default) and on black: an empty drawing is
    // its ground; a white rectangle draws black on white and stays white on black, as in the view.
    struct Case {
        const char* name;
        COLORREF ground;
        COLORREF white;
    };
    const Case cases[] = {{"view on white", RGB(255, 255, 255), RGB(0, 0, 0)}, {"view on black", RGB(0, 0, 0), RGB(255, 255, 255)}};
    bind(840, 594);
    g_activeView = view;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dc->SetBkColor(c.ground);
        std::memset(field(), 0xAB, 20280);
        db->DrawThumnail();
        const Thumb empty = ReadThumb(field());
        EXPECT_EQ(empty.header.biWidth, 160);
        EXPECT_EQ(empty.header.biBitCount, 8);
        EXPECT_EQ(empty.lit(0, 120, c.ground), 0);
        for (int i = 20264; i < 20280; ++i) EXPECT_EQ(field()[i], 0) << i;
    }
    addRect(100, 80, 300, 200, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dc->SetBkColor(c.ground);
        db->DrawThumnail();
        const Thumb drawn = ReadThumb(field());
        EXPECT_GT(drawn.inColumns(0, 160, c.white), 40);
        EXPECT_EQ(drawn.lit(0, 120, c.ground), drawn.inColumns(0, 160, c.white));
    }
}

TEST_F(ZorvDbThumbnailTest, TheViewsWindowFillsThePictureAcrossAndSitsInItsMiddle)
{
    // A view twice as wide as high: its window spans the picture's width, centred from top to
    // bottom. A frame along the drawing limits shows where the window is.
    bind(800, 400);
    g_activeView = view;
    const CRect& world = rec()->worldWindow();
    addRect(world.left + 1, world.top + 1, world.right - 1, world.bottom - 1, 1);
    db->DrawThumnail();
    const Thumb t = ReadThumb(field());
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < 120; ++y)
        if (t.at(80, y) == RGB(255, 0, 0)) {
            if (top < 0) top = y;
            bottom = y;
        }
    ASSERT_GE(top, 0);
    // 160 wide and 80 high, between rows 20 and 100 (a pixel either way for the rounding).
    EXPECT_NEAR(top, 20, 2);
    EXPECT_NEAR(bottom, 99, 2);
    EXPECT_GT(t.inColumns(0, 3, RGB(255, 0, 0)), 40);
    EXPECT_GT(t.inColumns(157, 160, RGB(255, 0, 0)), 40);
}

TEST_F(ZorvDbThumbnailTest, AViewWithoutAWindowOrAnEmptyWindowStillGivesAPicture)
{
    // The active view of a host that has not shown it yet, and a view window of no size.
    CTestDrawView bare;
    g_activeView = &bare;
    addRect(20, 20, 60, 60, 1);
    db->DrawThumnail();
    EXPECT_EQ(ReadThumb(field()).header.biSizeImage, 19200u);
    EXPECT_GT(ReadThumb(field()).lit(0, 120), 0);

    bind(0, 0);
    g_activeView = view;
    std::memset(field(), 0, 20280);
    db->DrawThumnail();
    EXPECT_EQ(ReadThumb(field()).header.biWidth, 160);
}
