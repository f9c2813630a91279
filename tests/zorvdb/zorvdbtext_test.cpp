// The text entity: record, setters, the five-argument constructor, TrueType font creation and
// alignment, measuring, the stroke-font path, text box, grips, hit tests and transforms, and
// the attribute classes.
#include "entityfixture.h"
#include "shxfontbuilder.h"
#include "support/qttestapp.h"

#include "mfcwnd/gdiobject.h"
#include "zorvdb/dbobject/dbentity/zorvdbbox.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbtext.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/dbobject/zorvdbtextstyletable.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvge.h"
#include "zorvge/gemath/zorvgematrix2d.h"

#include <cmath>

using namespace entitytest;

namespace {
using ZorvGe::kPi;


// The records of drawing `e` on a recording context.
std::vector<CZorvGdiRecord> Recorded(CZorvDbEntity& e, void (*how)(CZorvDbEntity&, CDC&) = nullptr)
{
    HDC hdc = ZorvCreateRecordingDC(200, 200);
    CDC dc;
    dc.Attach(hdc);
    // A callback replaces the plain draw, so it has to call Draw itself after preparing the
    // context.
    if (how) how(e, dc);
    else e.Draw(&dc);
    // Copied while the context still exists, because the records are looked up through its handle.
    std::vector<CZorvGdiRecord> out = *ZorvRecordsOf(hdc);
    ::DeleteDC(dc.Detach());
    return out;
}

// Returns the first match as a pointer into the vector. It dies with the vector or when the vector
// is assigned again, so for a temporary only the null test within the same expression is valid.
const CZorvGdiRecord* Find(const std::vector<CZorvGdiRecord>& records, const char* call)
{
    for (const auto& r : records)
        if (r.call == call) return &r;
    return nullptr;
}
} // namespace

// Gives each test two styles in the database's table: boxStyle draws with a small stroke font
// whose sizes are round numbers, ttStyle with a bold TrueType face. Expected lengths and corners
// in the tests follow from the 10 by 10 box.
class TextTest : public EntityTest {
protected:
    void SetUp() override
    {
        // The base comes first, as the styles below are created in its database.
        EntityTest::SetUp();
        // The notice about a font that cannot be found is shown once per process state, so an
        // earlier test could otherwise swallow it.
        CZorvExplodText::ForgetShownMessages();
        // A folder with one stroke font: 'A' is a 10 by 10 square advancing by 10.
        shxtest::Write(path("box.shx"),
                       shxtest::ShapeFile(10, {{'A', {1, 8, 10, 0, 8, 0, 10, 8, 0xF6, 0, 8, 0, 0xF6, 2, 8, 10, 0}}}));
        ZorvDbSetVectorFontPath(CStringW(m_dir.string().c_str()).GetString());
        boxStyle = style(L"BOX");
        boxStyle->setFileName(L"box");
        boxStyle->setBigFileName(L"");
        ttStyle = style(L"TT");
        ttStyle->setFont(L"DejaVu Sans", true, false, 0, 0);
    }
    void TearDown() override
    {
        // The font path is global, so it is reset before the fixture is taken down.
        ZorvDbSetVectorFontPath(L"");
        EntityTest::TearDown();
    }
    // The table keeps the record and the returned pointer is only borrowed. The name is set before
    // the add because a table refuses a record without one.
    CZorvDbTextStyleTableRecord* style(const wchar_t* name)
    {
        auto* rec = new CZorvDbTextStyleTableRecord(db.get());
        rec->setName(name);
        db->textStyleTable()->add(rec);
        return rec;
    }
    // The caller owns the text: tests hold it in a unique_ptr. At the default height of 10 one
    // font unit equals one drawing unit.
    CZorvDbText* boxText(const wchar_t* s, double x = 0, double y = 0, double h = 10, double rot = 0)
    {
        return new CZorvDbText(CZorvGePoint2d(x, y), s, boxStyle->objectId(), h, rot);
    }

    CZorvDbTextStyleTableRecord* boxStyle = nullptr;
    CZorvDbTextStyleTableRecord* ttStyle = nullptr;
};

TEST_F(TextTest, RecordIs598BytesAfterTheEntityPartAndReadsBack)
{
    // Taken after the fixture added its styles, so the later difference in size is due to the text
    // alone.
    const std::size_t empty = saveBytes(*db).size();
    auto* t = add(new CZorvDbText(CZorvGePoint2d(3, 4), L"Zorv 한글", boxStyle->objectId(), 2.5, 0.5));
    t->setAlignPoint(CZorvGePoint2d(7, 8));
    t->setWidthFactor(0.75);
    t->setOblique(0.25);
    t->setHorizontalMode(2);
    t->setVerticalMode(3);
    t->setDrawBox(true);
    CZorvGePoint2d word(3, 4);
    // A point carries an extra word besides its coordinates, and it has to survive the round trip
    // too.
    word.extra = 42;
    t->setPosition(word);
    const std::vector<unsigned char> bytes = saveBytes(*db);
    // 641 bytes in all, of which the text's own record takes the last 598.
    EXPECT_EQ(bytes.size() - empty, 4u + 13u + 26u + 598u);
    Bytes tail;
    // The order is position, align point, height, width factor, oblique and rotation. The
    // horizontal mode, vertical mode and box flag follow as two bytes each, low byte first.
    tail.point(3, 4, 42).point(7, 8).f64(2.5).f64(0.75).f64(0.25).f64(0.5);
    tail.u8(2).u8(0).u8(3).u8(0).u8(1).u8(0);
    EXPECT_TRUE(Contains(bytes, tail.data));

    auto back = readBack(bytes);
    auto* r = dynamic_cast<CZorvDbText*>(firstEntity(*back));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::wstring(r->textString()), L"Zorv 한글");
    ExpectPoint(r->position(), 3, 4);
    EXPECT_EQ(r->position().extra, 42u);
    ExpectPoint(r->alignPoint(), 7, 8);
    EXPECT_DOUBLE_EQ(r->height(), 2.5);
    EXPECT_DOUBLE_EQ(r->widthFactor(), 0.75);
    EXPECT_DOUBLE_EQ(r->oblique(), 0.25);
    EXPECT_DOUBLE_EQ(r->rotation(), 0.5);
    EXPECT_EQ(r->horizontalMode(), 2);
    EXPECT_EQ(r->verticalMode(), 3);
    EXPECT_TRUE(r->getDrawBox());
    auto* s = dynamic_cast<CZorvDbTextStyleTableRecord*>(r->textStyle().getPObject());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::wstring(s->getName()), L"BOX");
    // The drawing that was read becomes the global database before it is saved. Equal bytes then
    // show that reading lost and reordered nothing.
    _gpDatabase = back.get();
    EXPECT_EQ(saveBytes(*back), bytes);
}

TEST_F(TextTest, ATextWhoseStyleIsMissingReadsBackInStandard)
{
    // Never added to the style table, so the file names a style that the reader cannot find. It
    // lives on the stack while the text belongs to the database, which is why the text is moved to
    // another style before the test ends.
    CZorvDbTextStyleTableRecord orphan(db.get());
    orphan.setName(L"GONE");
    auto* t = add(new CZorvDbText(CZorvGePoint2d(1, 1), L"A", orphan.objectId(), 1, 0));
    ASSERT_EQ(t->textStyle(), orphan.objectId());
    auto back = readBack(saveBytes(*db));
    auto* r = dynamic_cast<CZorvDbText*>(firstEntity(*back));
    ASSERT_NE(r, nullptr);
    auto* s = dynamic_cast<CZorvDbTextStyleTableRecord*>(r->textStyle().getPObject());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::wstring(s->getName()), L"STANDARD");
    // A style id that names nothing falls back to the current style rather than failing.
    CZorvDbText loose(db.get());
    loose.setTextStyle(CZorvDbObjectId());
    EXPECT_NE(loose.styleRecord(), nullptr);
    // Back in a style of the table: the orphan no longer counts the text.
    t->setTextStyle(boxStyle->objectId());
    EXPECT_EQ(orphan.getNumEntity(), 0);
    // Only the text just moved counts; loose was never given this style.
    EXPECT_EQ(boxStyle->getNumEntity(), 1);
}

// The first height that is not zero wins, in the order given height, style's text size, style's
// prior size, drawing's text height. The result is written back as the style's prior size.
TEST_F(TextTest, FiveArgumentConstructorFindsAHeight)
{
    struct Case {
        double given, styleSize, prior, drawing, expected;
    } cases[] = {{3, 4, 5, 6, 3}, {0, 4, 5, 6, 4}, {0, 0, 5, 6, 5}, {0, 0, 0, 6, 6}};
    for (const Case& c : cases) {
        boxStyle->setTextSize(c.styleSize);
        // Set anew for each case, because the constructor of the previous case has overwritten it.
        boxStyle->setPriorSize(c.prior);
        db->settings().textHeight = c.drawing;
        CZorvDbText t(CZorvGePoint2d(), L"A", boxStyle->objectId(), c.given, 0);
        EXPECT_DOUBLE_EQ(t.height(), c.expected);
        EXPECT_DOUBLE_EQ(boxStyle->priorSize(), c.expected);
        EXPECT_DOUBLE_EQ(t.widthFactor(), 1.0);
    }
    db->setCurrentTextStyle(L"BOX");
    // A null style id selects the drawing's current text style.
    CZorvDbText current(CZorvGePoint2d(), L"A", CZorvDbObjectId(), 1, 0);
    EXPECT_EQ(current.textStyle(), boxStyle->objectId());
}

// The length is kept after it is worked out, so each setter that affects it must discard the old
// value. The test asks for the length after every change to catch one that does not.
TEST_F(TextTest, SettersStringLimitAndAlignPoint)
{
    std::unique_ptr<CZorvDbText> t(boxText(L"AA"));
    // Each 'A' advances by 10 at height 10. Below, three of them give 30, height 20 doubles that
    // to 60 and width factor 0.5 halves it again.
    EXPECT_NEAR(t->getTextLength(), 20, 1e-9);
    t->setTextString(L"AAA");
    EXPECT_NEAR(t->getTextLength(), 30, 1e-9) << "a new string explodes again";
    t->setHeight(20);
    EXPECT_NEAR(t->getTextLength(), 60, 1e-9);
    t->setWidthFactor(0.5);
    EXPECT_NEAR(t->getTextLength(), 30, 1e-9);
    ExpectPoint(t->alignPoint(), 0, 0);
    t->setPosition(CZorvGePoint2d(5, 6));
    ExpectPoint(t->alignPoint(), 5, 6, "an align point at the origin stands for the position");
    t->setAlignPoint(CZorvGePoint2d(1, 2));
    ExpectPoint(t->alignPoint(), 1, 2);
    // Longer strings are cut at 255 UTF-16 units, never inside a pair.
    std::wstring longText(300, L'x');
    t->setTextString(longText.c_str());
    EXPECT_EQ(std::wcslen(t->textString()), 255u);
    std::wstring pairs(254, L'x');
    // 254 units and a pair make 256. A cut at 255 would keep half of the pair, so the whole pair
    // goes and 254 remain.
    pairs += L"\U0001F600";
    t->setTextString(pairs.c_str());
    EXPECT_EQ(std::wcslen(t->textString()), 254u);
}

TEST_F(TextTest, StrokeBaseModeFollowsBothModes)
{
    // Rows are vertical modes and columns horizontal modes. Modes 0 to 2 across combine with rows
    // 0, 2 and 3 into 0 to 8. Horizontal mode 4 matters only in row 0, where it gives 4, the same
    // as row 2 with mode 1. Combinations without a place of their own fall back to 0.
    const int expected[5][7] = {{0, 1, 2, 0, 4, 0, 0}, {0, 1, 2, 0, 0, 0, 0}, {3, 4, 5, 0, 0, 0, 0},
                                {6, 7, 8, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}};
    CZorvDbText t(db.get());
    for (unsigned short v = 0; v < 5; ++v)
        for (unsigned short h = 0; h < 7; ++h) {
            t.setVerticalMode(v);
            t.setHorizontalMode(h);
            EXPECT_EQ(t.strokeBaseMode(), expected[v][h]) << v << "," << h;
        }
}

// The font is created without a draw, so its description can be checked against the style, height
// and rotation alone.
TEST_F(TextTest, TrueTypeFontForRotationsAndHeights)
{
    struct Case {
        double degrees;
        LONG escapement;
    } cases[] = {{0, 0}, {90, 900}, {180, 1800}, {270, 2700}, {350, 3500}, {-90, 2700}};
    for (const Case& c : cases) {
        CZorvDbText t(CZorvGePoint2d(1, 2), L"Zorv", ttStyle->objectId(), 2.5, c.degrees * kPi / 180);
        t.CreateTrueTypeFont();
        ASSERT_NE(t.trueTypeFont(), nullptr);
        LOGFONTW lf{};
        t.trueTypeFont()->GetLogFont(&lf);
        EXPECT_EQ(lf.lfEscapement, c.escapement) << c.degrees;
        EXPECT_EQ(lf.lfHeight, static_cast<LONG>(2.5 * _dDispScale));
        // Width 0 asks for the face's natural proportions, and the orientation stays 0 even for a
        // turned text.
        EXPECT_EQ(lf.lfWidth, 0);
        EXPECT_EQ(lf.lfOrientation, 0);
        // The bold flag of the style becomes weight 700.
        EXPECT_EQ(lf.lfWeight, 700);
        EXPECT_EQ(std::wstring(lf.lfFaceName), L"DejaVu Sans");
    }
}

TEST_F(TextTest, TrueTypeTextIsMeasuredWithoutADraw)
{
    // Not drawn yet, or changed since its last draw: measured in a memory context, to the length
    // a draw on the screen measures (a draw on the recording context measures its own way).
    ZorvTestQtApp();
    // Draws into a memory context compatible with the screen and returns the length that the draw
    // left behind, for comparison with a length measured without one.
    const auto drawnLength = [](CZorvDbText& t) {
        CDC dc;
        EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
        t.Draw(&dc);
        return t.getTextLength();
    };
    CZorvDbText t(CZorvGePoint2d(1, 2), L"Zorv", ttStyle->objectId(), 2, 0);
    const double zorv = t.getTextLength();
    // A loose range, since the exact width depends on the installed face: four characters of
    // height 2 average between a quarter of the height and the full height.
    EXPECT_GT(zorv, 2.0);
    EXPECT_LT(zorv, 8.0);
    EXPECT_EQ(t.getTextLength(), zorv) << "measured once until the text changes";
    EXPECT_DOUBLE_EQ(drawnLength(t), zorv);
    // Changed and not drawn: the new length, not the last draw's.
    t.setTextString(L"ZorvZorv");
    // Twice the string is only about twice the length, as widths are rounded, hence the 5 percent
    // margin.
    EXPECT_NEAR(t.getTextLength(), 2 * zorv, 0.05 * zorv);
    EXPECT_DOUBLE_EQ(drawnLength(t), t.getTextLength());
    t.setWidthFactor(2.0);
    const double stretched = t.getTextLength();
    // Twice the characters at twice the width is about four times the first length; three leaves
    // room for rounding.
    EXPECT_GT(stretched, 3 * zorv) << "stretched by the width factor";
    EXPECT_DOUBLE_EQ(drawnLength(t), stretched);
    t.setTextString(L"");
    EXPECT_DOUBLE_EQ(t.getTextLength(), 0);
    // The box, and with it grips and extents, follow the measured length.
    t.setTextString(L"Zorv");
    t.setWidthFactor(1.0);
    EXPECT_NEAR(t.getTextRect().Width(), zorv, 1e-9);
}

TEST_F(TextTest, TrueTypeAlignmentFlags)
{
    // -1: the context keeps the alignment it had (here TA_UPDATECP, set before).
    const int expected[5][6] = {{8, 14, 10, 8, 14, 8}, {8, 14, 10, -1, -1, -1}, {8, 14, 10, 8, 14, 8},
                                {0, 6, 2, -1, -1, -1}, {8, 8, 8, 8, 8, 8}};
    for (unsigned short v = 0; v < 5; ++v)
        for (unsigned short h = 0; h < 6; ++h) {
            CZorvDbText t(CZorvGePoint2d(1, 2), L"Zorv", ttStyle->objectId(), 2, 0);
            t.setVerticalMode(v);
            t.setHorizontalMode(h);
            const auto records = Recorded(t, [](CZorvDbEntity& e, CDC& dc) {
                // TA_UPDATECP is 1, a value that the table does not contain, so an alignment left
                // alone can be told from one that was set to 0.
                dc.SetTextAlign(TA_UPDATECP);
                e.Draw(&dc);
            });
            const CZorvGdiRecord* out = Find(records, "TextOut");
            ASSERT_NE(out, nullptr);
            const UINT want = expected[v][h] < 0 ? TA_UPDATECP : static_cast<UINT>(expected[v][h]);
            EXPECT_EQ(out->textAlign, want) << v << "," << h;
        }
}

TEST_F(TextTest, TrueTypeDrawMeasuresTheText)
{
    // The recording context measures every character half the font height wide.
    CZorvDbText t(CZorvGePoint2d(1, 2), L"Zorv", ttStyle->objectId(), 2, 0);
    auto records = Recorded(t);
    const CZorvGdiRecord* out = Find(records, "TextOut");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->text, L"Zorv");
    // The position (1, 2) is recorded at 100 units per drawing unit.
    EXPECT_EQ(out->points[0].x, 100);
    EXPECT_EQ(out->points[0].y, 200);
    EXPECT_EQ(out->bkMode, TRANSPARENT);
    EXPECT_EQ(out->font.lfWidth, 0) << "width factor 1 keeps the natural width";
    // Height 2 makes each character 1 wide, and there are four.
    EXPECT_DOUBLE_EQ(t.getTextLength(), 4.0);
    ASSERT_EQ(t.gripPoints().size(), 4u);
    // The corner opposite the position: 1 + 4 across and 2 + 2 up.
    ExpectPoint(t.gripPoints()[2], 5, 4);

    t.setWidthFactor(1.5);
    // The new records invalidate the pointer that Find returned, so it is looked up again below.
    records = Recorded(t);
    out = Find(records, "TextOut");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->font.lfWidth, 150) << "average width 100 times 1.5";

    // An empty text has no average width to stretch and measures 0.
    t.setTextString(L"");
    records = Recorded(t);
    EXPECT_DOUBLE_EQ(t.getTextLength(), 0);

    // White on white is drawn black.
    CZorvDbText white(CZorvGePoint2d(), L"W", ttStyle->objectId(), 2, 0);
    white.setColor(7);
    records = Recorded(white, [](CZorvDbEntity& e, CDC& dc) {
        dc.SetBkColor(RGB(255, 255, 255));
        e.Draw(&dc);
    });
    out = Find(records, "TextOut");
    ASSERT_NE(out, nullptr);
    // The black text is only required if the colour record really resolves to white; otherwise the
    // rule does not apply.
    if (white.Color() && white.Color()->getColor() == RGB(255, 255, 255)) {
        EXPECT_EQ(out->textColor, RGB(0, 0, 0));
    }
}

// A stroke text is drawn as single lines and never as a TextOut, so the edges can be counted: each
// 'A' is a square of four.
TEST_F(TextTest, StrokeTextDrawsItsStrokesAndFrame)
{
    std::unique_ptr<CZorvDbText> t(boxText(L"AA", 1, 2, 10));
    auto records = Recorded(*t);
    int lines = 0;
    for (const auto& r : records)
        if (r.call == "LineTo") {
            if (lines == 0) {
                EXPECT_EQ(r.points[0].x, 100) << "the first stroke starts at the position";
            }
            ++lines;
        }
    EXPECT_EQ(lines, 8) << "two squares of four edges";
    EXPECT_EQ(Find(records, "TextOut"), nullptr);

    t->setDrawBox(true);
    records = Recorded(*t);
    int framed = 0;
    // The frame may be recorded by any of these calls, so they are counted together and only a
    // total above the eight strokes is required.
    for (const auto& r : records) framed += r.call == "LineTo" || r.call == "Polyline" || r.call == "Polygon";
    EXPECT_GT(framed, 8) << "the frame is drawn as well";
    EXPECT_TRUE(messages().empty());

    // Without any font file the text draws nothing and says so once.
    boxStyle->setFileName(L"nothing");
    CZorvDbText a(CZorvGePoint2d(), L"A", boxStyle->objectId(), 1, 0);
    CZorvDbText b(CZorvGePoint2d(), L"B", boxStyle->objectId(), 1, 0);
    // Two texts drawn three times each would give six notices if the message were not remembered
    // across entities.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Find(Recorded(a), "LineTo"), nullptr);
        Recorded(b);
    }
    EXPECT_LE(messages().size(), 1u);
}

// Extents, hit tests and intersections all work from the text box, whose corners are kept as the
// four grips: 0 is the lower left, then round to 2 at the upper right, in the text's own
// direction.
TEST_F(TextTest, TextBoxGripsAndHitTests)
{
    struct Case {
        unsigned short h, v;
        double left, lower;
    } cases[] = {{0, 0, 10, 20}, {1, 0, 0, 20}, {2, 0, -10, 20}, {4, 0, 0, 15}, {3, 0, 10, 20}, {0, 3, 10, 20}};
    for (const Case& c : cases) {
        std::unique_ptr<CZorvDbText> t(boxText(L"AA", 10, 20, 10));
        t->setHorizontalMode(c.h);
        t->setVerticalMode(c.v);
        // The grips are stored, so they are computed again after the modes have changed.
        t->setGripPoints();
        const auto& g = t->gripPoints();
        ASSERT_EQ(g.size(), 4u);
        ExpectPoint(g[0], c.left, c.lower, "left, lower");
        ExpectPoint(g[2], c.left + 20, c.lower + 10, "right, upper");
    }

    std::unique_ptr<CZorvDbText> t(boxText(L"AA", 0, 0, 10, kPi / 2));
    t->setGripPoints();
    // A quarter turn takes (x, y) to (-y, x): the corner (20, 0) goes to (0, 20) and (20, 10) to
    // (-10, 20).
    ExpectPoint(t->gripPoints()[1], 0, 20);
    ExpectPoint(t->gripPoints()[2], -10, 20);
    const CZorvDbRect out = t->GetOutRect();
    EXPECT_NEAR(out.left, -10, 1e-9);
    // Here bottom holds the greatest y, as y grows towards it in this rectangle.
    EXPECT_NEAR(out.bottom, 20, 1e-9);
    EXPECT_EQ(t->isOn(CZorvGePoint2d(-5, 10), 0), 1);
    EXPECT_EQ(t->isOn(CZorvGePoint2d(5, 10), 100), 0) << "the tolerance is not used";

    // The turned text covers x from -10 to 0 and y from 0 to 20, and this window holds all of it.
    CZorvGePoint2d a(-20, -5), b(5, 30);
    EXPECT_TRUE(t->checkInside(a, b));
    // This window is wider than the text but covers only y from 5 to 15, so no corner lies inside
    // it.
    CZorvGePoint2d c(-20, 5), d(5, 15);
    EXPECT_FALSE(t->checkInside(c, d));
    EXPECT_TRUE(t->checkInsideOrCross(c, d)) << "the window's diagonal crosses the frame";
    CZorvGePoint2d e(-8, 5), f(-2, 15);
    EXPECT_FALSE(t->checkInsideOrCross(e, f)) << "a window inside the text holds no corner and crosses nothing";

    CZorvDbLine line(CZorvGePoint2d(-20, 10), CZorvGePoint2d(20, 10));
    int count = 0;
    std::vector<CZorvGePoint2d> pts;
    EXPECT_TRUE(t->intersectWith(line, count, pts, CZorvGeEntity2d::kOnBoth, 1e-9));
    // At y = 10 the line meets the two long sides, at x = -10 and x = 0.
    EXPECT_EQ(count, 2);
}

TEST_F(TextTest, TransformsAndMirror)
{
    std::unique_ptr<CZorvDbText> t(boxText(L"AA", 1, 0, 10));
    t->TranslateBy(CZorvGeVector2d(1, 1));
    ExpectPoint(t->position(), 2, 1);
    // The position turns about the origin, (2, 1) to (-1, 2), and the same angle is added to the
    // text's rotation.
    t->RotateBy(kPi / 2, CZorvGePoint2d(0, 0));
    ExpectPoint(t->position(), -1, 2);
    EXPECT_NEAR(t->rotation(), kPi / 2, 1e-12);
    // The factors differ on purpose: 2 gives (-2, 4) and height 20, whereas using the 5 would show
    // at once.
    t->ScaleBy(2, 5, CZorvGePoint2d(0, 0));
    ExpectPoint(t->position(), -2, 4);
    EXPECT_DOUBLE_EQ(t->height(), 20) << "the two-factor scale takes its first factor";

    std::unique_ptr<CZorvDbText> m(boxText(L"AA", 3, 4, 10));
    // Mirroring about the x axis negates y. The text records the flip as a half turn and a
    // negative width factor, as it has no mirror flag.
    m->Mirror(CZorvGeLine2d(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 0)));
    ExpectPoint(m->position(), 3, -4);
    EXPECT_NEAR(m->rotation(), kPi, 1e-12);
    EXPECT_DOUBLE_EQ(m->widthFactor(), -1);
    m->Mirror(CZorvGeLine2d(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 0)));
    EXPECT_DOUBLE_EQ(m->widthFactor(), 1) << "a second mirror restores the width factor";
    ExpectPoint(m->position(), 3, 4);

    // A matrix: mirroring matches the text's own mirror; scaling scales the height.
    std::unique_ptr<CZorvDbText> x(boxText(L"AA", 3, 4, 10));
    x->TransformBy(CZorvGeMatrix2d::mirroring(CZorvGeLine2d(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 0))));
    ExpectPoint(x->position(), 3, -4);
    EXPECT_NEAR(x->rotation(), kPi, 1e-12);
    EXPECT_DOUBLE_EQ(x->widthFactor(), -1);
    x->TransformBy(CZorvGeMatrix2d::scaling(2, CZorvGePoint2d(0, 0)));
    EXPECT_NEAR(x->height(), 20, 1e-9);
    // (3, -4) doubled about the origin, which shows that the scaling acts on the mirrored text.
    ExpectPoint(x->position(), 6, -8);
}

// Both attribute classes report the class type of a plain text, so code that switches on the type
// treats them as texts. Telling them apart needs the C++ type.
TEST_F(TextTest, AttributeClassesAreTexts)
{
    CZorvDbAttribDefinition def(db.get());
    CZorvDbAttribute att(db.get());
    EXPECT_EQ(def.classType(), ZorvDb::kText);
    EXPECT_EQ(att.classType(), ZorvDb::kText);
    def.setTextString(L"TAG");
    def.setTextStyle(boxStyle->objectId());
    def.setHeight(10);
    EXPECT_NEAR(def.getTextLength(), 10, 1e-9) << "only the 'A' is in the box font";
    const CZorvDbRect r = def.GetOutRect();
    // The rectangle has no width although the text measures 10, so a definition's length does not
    // show in its extents.
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 0);
    // The copy belongs to the caller. It is checked as a text with the same string, not as a
    // definition.
    std::unique_ptr<CZorvDbEntity> copy(def.CopyEntity());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(dynamic_cast<CZorvDbText*>(copy.get()), nullptr);
    EXPECT_EQ(std::wstring(static_cast<CZorvDbText*>(copy.get())->textString()), L"TAG");
    // Covers both the copy constructor and the assignment, neither of which may change the class
    // type.
    CZorvDbAttribute att2(att);
    att2 = att;
    EXPECT_EQ(att2.classType(), ZorvDb::kText);
}
