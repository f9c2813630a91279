#include "displayfixture.h"

#include "mfcwnd/gdiobject.h"
#include "zorvdb/dbobject/zorvdblayertable.h"
#include "zorvdb/dbobject/zorvdblinetypetable.h"

namespace {

// What setPen selected: colour, width, style and dash count of the current pen.
struct PenLook {
    COLORREF color = 0;
    DWORD width = 0;
    DWORD style = 0;
    DWORD entries = 0;
};

PenLook Look(CDC& dc)
{
    PenLook look;
    DWORD buffer[64] = {};
    auto* ep = reinterpret_cast<EXTLOGPEN*>(buffer);
    CPen* pen = dc.GetCurrentPen();
    if (pen && pen->GetObject(sizeof(buffer), buffer)) {
        look.color = ep->elpColor;
        look.width = ep->elpWidth;
        look.style = ep->elpPenStyle;
        look.entries = ep->elpNumEntries;
    } else if (pen) {
        LOGPEN lp{};
        pen->GetLogPen(&lp);
        look.color = lp.lopnColor;
        look.width = static_cast<DWORD>(lp.lopnWidth.x);
        look.style = lp.lopnStyle;
    }
    return look;
}

// An entity that remembers the pen it drew with.
class CPenProbe : public CZorvDbRect {
public:
    using CZorvDbRect::CZorvDbRect;
    void Draw(CDC* dc) override
    {
        CPen* old = setPen(dc);
        seen = Look(*dc);
        RemovePen(dc, old);
    }
    PenLook seen;
};

// An entity of a host's that sets the drawing flags itself, with whatever non-zero value it has.
class CFlagSetter : public CZorvDbRect {
public:
    using CZorvDbRect::CZorvDbRect;
    void SetFlags(int value)
    {
        m_highlighted = value;
        m_backgroundFlag = value;
        m_useCurrentPen = value;
    }
    bool Background() const { return m_backgroundFlag; }
    bool CurrentPen() const { return m_useCurrentPen; }
};

} // namespace

TEST_F(ZorvDbDisplayTest, ThePenFollowsColourLinetypeAndWeight)
{
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    CBitmap bm;
    ASSERT_TRUE(bm.CreateCompatibleBitmap(&mem, 16, 16));
    CBitmap* oldBm = mem.SelectObject(&bm);
    CPen current(PS_SOLID, 7, RGB(10, 20, 30));
    CPen* oldPen = mem.SelectObject(&current);
    // A view showing 50 logical units a pixel: a weight's world width (a quarter of a pixel for
    // 25) is under its width on the screen.
    mem.SetMapMode(MM_ISOTROPIC);
    mem.SetWindowExt(800, 800);
    mem.SetViewportExt(16, -16);

    CZorvDbLayerTableRecord* layer0 = nullptr;
    ASSERT_TRUE(db->layerTable()->getRecord(L"0", layer0));
    CZorvDbLayerTableRecord* dim = nullptr;
    ASSERT_TRUE(db->layerTable()->getRecord(L"Dimension", dim)); // green
    CZorvDbLTypeTableRecord* hidden = nullptr;
    ASSERT_TRUE(db->linetypeTable()->getRecord(L"Hidden", hidden));
    dim->setLinetypeId(hidden->objectId());
    dim->setLineWeight(static_cast<ZorvDb::LineWeight>(50));

    struct Case {
        const char* what;
        int color;
        const wchar_t* layer;
        const wchar_t* linetype;
        int weight;
        COLORREF background;
        COLORREF color_;
        DWORD width;
        bool dashed;
    };
    const Case cases[] = {
        {"index 0 takes the current pen's colour", 0, L"0", L"CONTINUOUS", 0, RGB(255, 255, 255), RGB(10, 20, 30), 0, false},
        {"index 1 is its own red", 1, L"0", L"CONTINUOUS", 0, RGB(255, 255, 255), RGB(255, 0, 0), 0, false},
        {"255 takes the layer's colour", 255, L"Dimension", L"CONTINUOUS", 0, RGB(255, 255, 255), RGB(0, 255, 0), 0, false},
        {"256 takes the layer's colour", 256, L"Dimension", L"CONTINUOUS", 0, RGB(255, 255, 255), RGB(0, 255, 0), 0, false},
        {"white on white is black", 7, L"0", L"CONTINUOUS", 0, RGB(255, 255, 255), RGB(0, 0, 0), 0, false},
        {"black on black is white", 255, L"0", L"CONTINUOUS", 0, RGB(0, 0, 0), RGB(255, 255, 255), 0, false},
        {"weight 25 is 25 logical units", 1, L"0", L"CONTINUOUS", 25, RGB(255, 255, 255), RGB(255, 0, 0), 25, false},
        {"weight -3 keeps the current width", 1, L"0", L"CONTINUOUS", -3, RGB(255, 255, 255), RGB(255, 0, 0), 7, false},
        {"weight -1 is the layer's", 1, L"Dimension", L"CONTINUOUS", -1, RGB(255, 255, 255), RGB(255, 0, 0), 50, false},
        {"a dashed linetype", 1, L"0", L"Hidden", 0, RGB(255, 255, 255), RGB(255, 0, 0), 0, true},
        {"bylayer in any case uses the layer's dashes", 1, L"Dimension", L"ByLayer", 0, RGB(255, 255, 255), RGB(255, 0, 0), 0, true},
        {"bylayer on a solid layer is solid", 1, L"0", L"ByLayer", 0, RGB(255, 255, 255), RGB(255, 0, 0), 0, false},
    };
    for (const Case& c : cases) {
        CPenProbe probe(db.get());
        probe.setColor(c.color);
        ASSERT_TRUE(probe.setLayer(CStringW(c.layer))) << c.what;
        probe.setLineType(CStringW(c.linetype));
        probe.setLineWeight(static_cast<ZorvDb::LineWeight>(c.weight));
        mem.SetBkColor(c.background);
        probe.Draw(&mem);
        EXPECT_EQ(probe.seen.color & 0xFFFFFF, c.color_ & 0xFFFFFF) << c.what;
        EXPECT_EQ(probe.seen.width, c.width) << c.what;
        EXPECT_EQ(probe.seen.entries > 0, c.dashed) << c.what;
        if (c.dashed) {
            EXPECT_EQ(probe.seen.entries, 2u) << c.what;
        }
        // The pen is gone and the old one back.
        EXPECT_EQ(mem.GetCurrentPen()->GetSafeHandle(), current.GetSafeHandle()) << c.what;
    }
    // Zoomed in to one logical unit a pixel, a weight is drawn no wider than on the screen:
    // 0.50 mm at 96 dots an inch is one pixel (1.9 truncated), 2.11 mm seven (7.97).
    mem.SetWindowExt(16, 16);
    for (const auto& [weight, width] : {std::pair{50, 1u}, std::pair{211, 7u}, std::pair{25, 0u}}) {
        CPenProbe probe(db.get());
        probe.setColor(1);
        probe.setLineWeight(static_cast<ZorvDb::LineWeight>(weight));
        probe.Draw(&mem);
        EXPECT_EQ(probe.seen.width, width) << weight;
    }
    mem.SetWindowExt(800, 800);
    // UnDraw draws in the background colour whatever the entity's colour.
    CPenProbe probe(db.get());
    probe.setColor(1);
    mem.SetBkColor(RGB(0, 0, 40));
    probe.UnDraw(&mem);
    EXPECT_EQ(probe.seen.color & 0xFFFFFF, RGB(0, 0, 40));
    // A missing record: nothing selected, the current pen answered.
    probe.setLayer(CZorvDbObjectId());
    CPen* answered = probe.setPen(&mem);
    EXPECT_EQ(answered->GetSafeHandle(), current.GetSafeHandle());
    probe.RemovePen(&mem, nullptr);
    mem.SelectObject(oldPen);
    mem.SelectObject(oldBm);
}

TEST_F(ZorvDbDisplayTest, HighlightingDrawsDottedInTheOwnColourRecordAndSticks)
{
    bind(840, 594);
    db->settings().gridShown = 0;
    CZorvDbRect* r = addRect(100, 100, 200, 200); // colour "256": white in the palette
    rec()->Draw(dc.get());
    EXPECT_EQ(r->highlighted(), 0);
    r->HighlightDraw();
    EXPECT_EQ(r->highlighted(), 1);
    QImage* img = surface();
    ASSERT_NE(img, nullptr);
    // Dotted white on white: the left edge at x = 200 is white where the dots are, and the
    // solid black edge drawn before shows between them; both appear.
    int white = 0, black = 0;
    for (int y = 100; y < 290; ++y) {
        const QRgb px = img->pixel(200, y) & 0xFFFFFF;
        white += px == 0xFFFFFF;
        black += px == 0;
    }
    EXPECT_GT(white, 10);
    EXPECT_GT(black, 10);
    // ReDraw keeps it highlighted until the properties are reset.
    r->ReDraw(dc.get());
    EXPECT_EQ(r->highlighted(), 1);
    r->SetEntProperty();
    EXPECT_EQ(r->highlighted(), 0);
}

TEST_F(ZorvDbDisplayTest, TheRecordHighlightsOverThePictureItShows)
{
    bind(200, 150);
    db->settings().gridShown = 0;
    addRect(10, 10, 100, 100, 3); // green
    addRect(200, 10, 300, 100, 1); // red
    rec()->Draw(dc.get());
    QImage before = surface()->copy();
    rec()->HighlightDraw(dc.get());
    QImage* after = surface();
    // The background stays white, not the black of a new bitmap.
    EXPECT_EQ(after->pixel(190, 5) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(after->size(), before.size());
}

TEST(ZorvDbEntityFlags, AnyNonZeroValueADerivedClassStoresReadsAsSet)
{
    for (int value : {1, 2, 4, 0x100, -1}) {
        CFlagSetter e(nullptr);
        e.SetFlags(value);
        EXPECT_EQ(e.highlighted(), 1) << value;
        EXPECT_TRUE(e.Background()) << value;
        EXPECT_TRUE(e.CurrentPen()) << value;
        e.SetFlags(0);
        EXPECT_EQ(e.highlighted(), 0) << value;
        EXPECT_FALSE(e.Background()) << value;
    }
}
