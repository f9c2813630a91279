// Aligned, horizontal and vertical dimensions: generation, grips, transforms and records.
#include "dimensionfixture.h"
#include "support/qttestapp.h"

#include "zorvdb/dbobject/dbentity/dimension/zorvdbaligneddimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbhorizontaldimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbverticaldimension.h"
#include "zorvdb/dbobject/zorvdbtextstyletable.h"
#include "zorvge/geentity2d/zorvgeline2d.h"

#include <algorithm>

using namespace dimtest;
using namespace entitytest;
using AlignedDimensionTest = DimensionTest;

// Checks what dimensions between two points generate, how they answer edits and transforms, and
// what bytes they save. GenerateSubEntities turns the measured points and the dimension-line point
// into a list the tests read by index: dimension line, two extension lines, arrows if they fit,
// what leads to a text standing off the line, and the text last. It also updates the text position
// and dimension-line point, so these are read after it. The horizontal and vertical kinds derive
// from the aligned one but measure along one axis. The record tests compare saved bytes with the
// bytes of the drawing read back.
TEST_F(AlignedDimensionTest, GeneratesLinesArrowsAndTextAboveTheMiddle)
{
    CZorvDbAlignedDimension d(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(5, 5), nullptr, 0);
    EXPECT_TRUE(d.isRegenerateMarked());
    ASSERT_EQ(d.GenerateSubEntities(), 6);
    ExpectLine(d, 0, 0, 5, 10, 5);
    // The extension lines start at the measured points and run 1 past the dimension line: with the
    // line at y = 5 they end at 6.
    ExpectLine(d, 1, 0, 0, 0, 6);
    ExpectLine(d, 2, 10, 0, 10, 6);
    // The angle is the way the body runs from the tip, 0 at the left end and pi at the right, so
    // both bodies lie inside the span.
    ExpectArrow(d, 3, 0, 5, 0);
    ExpectArrow(d, 4, 10, 5, M_PI);
    // The point given was (5, 5). Generating moves it to 0.33 of the way along the line, 3.3 of
    // 10, while the horizontal and vertical kinds use a third.
    ExpectPoint(d.dimLinePoint(), 3.3, 5);
    ExpectPoint(d.extLineEnd(), 0, 6);
    const auto texts = Texts(d);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(d.subEntities().back(), texts[0]) << "the text comes last";
    EXPECT_EQ(TextOf(texts[0]), L"10");
    ExpectPoint(ZorvDbDimensionText::AlignPoint(texts[0]), 5, 5.5);
    EXPECT_EQ(ZorvDbDimensionText::HorizontalMode(texts[0]), 1);
    EXPECT_DOUBLE_EQ(ZorvDbDimensionText::Rotation(texts[0]), 0.0);
    EXPECT_DOUBLE_EQ(ZorvDbDimensionText::Height(texts[0]), 1.6);
    ExpectPoint(d.textPosition(), 5, 5.5);
    const auto& g = d.gripPoints();
    ASSERT_EQ(g.size(), 5u);
    // The order is part of the contract, because undo records name a grip by its index: the undo
    // test for the oblique uses 4, the extension line's end here.
    ExpectPoint(g[0], 5, 5.5);
    ExpectPoint(g[1], 3.3, 5);
    ExpectPoint(g[2], 0, 0);
    ExpectPoint(g[3], 10, 0);
    ExpectPoint(g[4], 0, 6);
}

// The direction from the first point to the second is pi, and a further half turn makes the text
// readable, giving 2 pi. The rotation is left unreduced, so a change that brought it down to 0
// would fail here although the text would look the same.
TEST_F(AlignedDimensionTest, ExchangedPointsStillReadFromLeftToRight)
{
    CZorvDbAlignedDimension d(CZorvGePoint2d(10, 0), CZorvGePoint2d(0, 0), CZorvGePoint2d(5, 5), nullptr, 0);
    d.GenerateSubEntities();
    const auto texts = Texts(d);
    ASSERT_EQ(texts.size(), 1u);
    ExpectPoint(ZorvDbDimensionText::AlignPoint(texts[0]), 5, 5.5);
    EXPECT_DOUBLE_EQ(ZorvDbDimensionText::Rotation(texts[0]), 2 * M_PI);
}

TEST_F(AlignedDimensionTest, ObliqueShiftsTheDimensionLineAndLeansTheExtensionLines)
{
    CZorvDbAlignedDimension d(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(5, 5), nullptr, 0.2);
    d.GenerateSubEntities();
    // The line lies 5 from the points, so it shifts by 5 * tan(0.2) = 1.01355. Both ends move
    // alike, which keeps its length and the measurement at 10.
    ExpectLine(d, 0, -1.0135501775, 5, 8.9864498225, 5);
    const CZorvDbLine* ext = LineAt(d, 1);
    ASSERT_NE(ext, nullptr);
    const CZorvGeVector2d lean = ext->EndPoint() - ext->StartPoint();
    EXPECT_NEAR(lean.angleTo(CZorvGeVector2d(0, 1)), 0.2, 1e-9);
    double value = 0;
    ASSERT_TRUE(d.measurement(value));
    EXPECT_DOUBLE_EQ(value, 10);
}

TEST_F(AlignedDimensionTest, NoRoomForArrowsMovesTheTextOffTheLine)
{
    CZorvDbAlignedDimension d(CZorvGePoint2d(0, 0), CZorvGePoint2d(3, 0), CZorvGePoint2d(1.5, 2), nullptr, 0);
    ASSERT_EQ(d.GenerateSubEntities(), 5);
    // With the points 3 apart the arrows are left out, so the leader takes index 3. It starts 0.5
    // above the line at y = 2 and rises 3.2 to 5.7, where the text goes; the align point stays at
    // its foot.
    ExpectLine(d, 3, 1.5, 2.5, 1.5, 5.7);
    const auto texts = Texts(d);
    ASSERT_EQ(texts.size(), 1u);
    ExpectPoint(ZorvDbDimensionText::Position(texts[0]), 1.5, 5.7);
    ExpectPoint(ZorvDbDimensionText::AlignPoint(texts[0]), 1.5, 2.5);
    ExpectPoint(d.textPosition(), 1.5, 5.7);
}

TEST_F(AlignedDimensionTest, AWideTextMovesOffTheLineToo)
{
    const std::wstring wide(40, L'W');
    CZorvDbAlignedDimension d(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(5, 5), wide.c_str(), 0);
    // The arrows still fit here and only the text does not, so the leader is added to the usual
    // six and stands at index 5, between the arrows and the text.
    ASSERT_EQ(d.GenerateSubEntities(), 7);
    ExpectLine(d, 5, 5, 5.5, 5, 8.7);
}

TEST_F(AlignedDimensionTest, ATrueTypeTextIsMeasuredBeforeItIsEverDrawn)
{
    // The dimensions' text style drawn with a TrueType font: whether the text fits between the
    // arrows is decided by its width on the first generation, not after a first draw.
    ZorvTestQtApp();
    auto* standard = dynamic_cast<CZorvDbTextStyleTableRecord*>(db->currentTextStyleId().getPObject());
    ASSERT_NE(standard, nullptr);
    standard->setFont(L"DejaVu Sans", false, false, 0, 0);
    ASSERT_TRUE(standard->isTTF());
    const std::wstring wide(40, L'W');
    CZorvDbAlignedDimension d(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(5, 5), wide.c_str(), 0);
    EXPECT_EQ(d.GenerateSubEntities(), 7) << "the wide text goes off the line, led to by a line";
    // The counter-check: a measurement that took every TrueType text for too wide would pass the
    // case above and fail here.
    CZorvDbAlignedDimension narrow(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(5, 5), nullptr, 0);
    EXPECT_EQ(narrow.GenerateSubEntities(), 6) << "\"10\" fits between the arrows";
}

TEST_F(AlignedDimensionTest, DownwardLineTurnsTheTextToReadUpward)
{
    CZorvDbAlignedDimension d(CZorvGePoint2d(0, 10), CZorvGePoint2d(0, 0), CZorvGePoint2d(-3, 5), nullptr, 0);
    d.GenerateSubEntities();
    const auto texts = Texts(d);
    ASSERT_EQ(texts.size(), 1u);
    // The line points down, at -pi/2, and a half turn brings the text to pi/2. It then stands 0.5
    // to the left of the line at x = -3.
    EXPECT_NEAR(ZorvDbDimensionText::Rotation(texts[0]), M_PI / 2, 1e-12);
    ExpectPoint(ZorvDbDimensionText::AlignPoint(texts[0]), -3.5, 5);
}

TEST_F(AlignedDimensionTest, MovedTextIsLedToByAnArrowAndALine)
{
    for (const double x : {12.0, -2.0}) {
        CZorvDbAlignedDimension d(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(5, 5), nullptr, 0);
        // Set to something other than 0 so that the zero rotations read below show that a moved
        // text loses its own rotation.
        d.setTextRotation(0.3);
        CZorvGePoint2d to(x, 9);
        d.MoveTxtPosition(to);
        ASSERT_EQ(d.GenerateSubEntities(), 8);
        // The arrow and the line both start at the default text point (5, 5.5) and head for the
        // new place, so the tip stays where the text would have been.
        ExpectArrow(d, 5, 5, 5.5, (to - CZorvGePoint2d(5, 5.5)).angle());
        ExpectLine(d, 6, 5, 5.5, x, 9);
        const auto texts = Texts(d);
        ASSERT_EQ(texts.size(), 1u);
        ExpectPoint(ZorvDbDimensionText::AlignPoint(texts[0]), x, 9);
        // The mode depends on the side the text went to: 0 for x = 12 and 2 for x = -2, where a
        // text left in the middle has 1.
        EXPECT_EQ(ZorvDbDimensionText::HorizontalMode(texts[0]), x > 5 ? 0 : 2);
        EXPECT_EQ(ZorvDbDimensionText::Rotation(texts[0]), 0.0);
        EXPECT_EQ(d.textRotation(), 0.0);
        ExpectPoint(d.textPosition(), x, 9);
        ExpectPoint(d.getTxtPosition(), x, 9);
    }
}

TEST_F(AlignedDimensionTest, TextOffsetMovesTheTextNotTheStoredPosition)
{
    // The using declarations take over the base constructors and make setTextOffset callable from
    // the test.
    class CWithOffset : public CZorvDbAlignedDimension {
    public:
        using CZorvDbAlignedDimension::CZorvDbAlignedDimension;
        using CZorvDbDimension::setTextOffset;
    } d(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(5, 5), nullptr, 0);
    d.setTextOffset(CZorvGeVector2d(1, 2));
    d.GenerateSubEntities();
    ExpectPoint(d.textPosition(), 5, 5.5);
    // The offset is added only when the position is asked for: 5 + 1 and 5.5 + 2, while
    // textPosition keeps the computed point.
    ExpectPoint(d.getTxtPosition(), 6, 7.5);
    EXPECT_FALSE(d.isUsingDefaultTextPosition());
    d.setToDefaultPosition();
    d.GenerateSubEntities();
    ExpectPoint(d.getTxtPosition(), 5, 5.5);
}

TEST_F(AlignedDimensionTest, DegeneratePoints)
{
    // Both points at the origin: nothing, and nothing is thrown away.
    CZorvDbAlignedDimension none(CZorvGePoint2d(0, 0), CZorvGePoint2d(0, 0), CZorvGePoint2d(5, 5), nullptr, 0);
    EXPECT_EQ(none.GenerateSubEntities(), 0);
    // Coinciding points elsewhere: a zero-length line, no arrows, the text 0.
    CZorvDbAlignedDimension same(CZorvGePoint2d(2, 2), CZorvGePoint2d(2, 2), CZorvGePoint2d(2, 4), nullptr, 0);
    EXPECT_GT(same.GenerateSubEntities(), 0);
    const auto texts = Texts(same);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(TextOf(texts[0]), L"0");
    EXPECT_FALSE(record(same).empty());
    // Dimension-line point on the measured line.
    CZorvDbAlignedDimension on(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(5, 0), nullptr, 0.3);
    // The distance to the line is 0, so the oblique shift is 0 * tan(0.3) = 0 and the ends stay on
    // the measured points.
    on.GenerateSubEntities();
    ExpectLine(on, 0, 0, 0, 10, 0);
}

TEST_F(AlignedDimensionTest, TransformsMoveTheThreePoints)
{
    CZorvDbAlignedDimension d(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(5, 5), nullptr, 0.1);
    d.GenerateSubEntities();
    CZorvDbEntity& e = d;
    // The end point runs through all four steps: (10, 0) turns to (0, 10), doubles to (0, 20),
    // mirrors in the x axis to (0, -20) and moves to (1, -19). With the start at (1, 1) the line's
    // height is -20.
    e.RotateBy(M_PI / 2, CZorvGePoint2d(0, 0));
    ExpectPoint(d.startPoint(), 0, 0);
    ExpectPoint(d.endPoint(), 0, 10);
    e.ScaleBy(2, CZorvGePoint2d(0, 0));
    ExpectPoint(d.endPoint(), 0, 20);
    e.Mirror(CZorvGeLine2d(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 0)));
    ExpectPoint(d.endPoint(), 0, -20);
    e.TranslateBy(CZorvGeVector2d(1, 1));
    ExpectPoint(d.startPoint(), 1, 1);
    EXPECT_EQ(d.oblique(), 0.1);
    const CZorvDbLine* line = LineAt(d, 0);
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->EndPoint().y - line->StartPoint().y, -20, 1e-9) << "translating regenerates at once";
}

TEST_F(AlignedDimensionTest, CopyTakesFieldsButNotTheMovedFlag)
{
    CZorvDbAlignedDimension d(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(5, 5), L"cut", 0.1);
    d.setColor(4);
    CZorvGePoint2d to(1, 1);
    d.MoveTxtPosition(to);
    // Generated before copying, so that the source has sub-entities and the empty list in the copy
    // means something.
    d.GenerateSubEntities();
    CZorvDbAlignedDimension copy(d);
    EXPECT_EQ(copy.textMoved(), 0);
    EXPECT_TRUE(copy.subEntities().empty());
    EXPECT_TRUE(copy.isRegenerateMarked());
    EXPECT_EQ(copy.ColorIndex(), 4);
    EXPECT_EQ(std::wstring(copy.dimensionText()), L"cut");
    ExpectPoint(copy.textPosition(), 1, 1);
    EXPECT_EQ(copy.oblique(), 0.1);
}

TEST_F(AlignedDimensionTest, HorizontalDimension)
{
    CZorvDbHorizontalDimension d(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 4), CZorvGePoint2d(3, 8), nullptr);
    EXPECT_EQ(d.classType(), ZorvDb::kHorizontalDimension);
    EXPECT_EQ(d.dimType(), CZorvDbDimension::kHorizontal);
    ASSERT_EQ(d.GenerateSubEntities(), 6);
    // The span is the x distance 10, not the slanted 10.77 between the points, and the line takes
    // only y = 8 from the point given.
    ExpectLine(d, 0, 0, 8, 10, 8);
    ExpectLine(d, 1, 0, 0, 0, 9);
    ExpectLine(d, 2, 10, 4, 10, 9);
    ExpectArrow(d, 3, 0, 8, 0);
    ExpectArrow(d, 4, 10, 8, M_PI);
    ExpectPoint(d.dimLinePoint(), 10.0 / 3, 8);
    const auto texts = Texts(d);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(TextOf(texts[0]), L"10");
    ExpectPoint(ZorvDbDimensionText::AlignPoint(texts[0]), 5, 8.5);
    EXPECT_EQ(ZorvDbDimensionText::Rotation(texts[0]), 0.0);
    EXPECT_EQ(d.gripPoints().size(), 4u);

    // Below the points the extension lines overshoot downward, to -3 - 1 = -4, but the text stays
    // above the line, at -3 + 0.5 = -2.5.
    d.setDimLinePoint(CZorvGePoint2d(5, -3));
    d.GenerateSubEntities();
    ExpectLine(d, 1, 0, 0, 0, -4);
    ExpectLine(d, 2, 10, 4, 10, -4);
    ExpectPoint(ZorvDbDimensionText::AlignPoint(Texts(d)[0]), 5, -2.5);

    // On the height of the first point: the first extension line has length 0 (X only beyond).
    d.setDimLinePoint(CZorvGePoint2d(5, 0));
    d.GenerateSubEntities();
    ExpectLine(d, 1, 0, 0, 0, 0);
    ExpectPoint(ZorvDbDimensionText::AlignPoint(Texts(d)[0]), 5, 0);
}

TEST_F(AlignedDimensionTest, HorizontalWithoutRoomForArrows)
{
    CZorvDbHorizontalDimension d(CZorvGePoint2d(0, 0), CZorvGePoint2d(3, 5), CZorvGePoint2d(0, 8), nullptr);
    ASSERT_EQ(d.GenerateSubEntities(), 5);
    ExpectLine(d, 3, 1.5, 8.5, 1.5, 11.7);
    ASSERT_EQ(Texts(d).size(), 1u);
    EXPECT_EQ(d.subEntities()[4], Texts(d)[0]);
    ExpectPoint(d.textPosition(), 1.5, 11.7);
    // A moved text is placed at the computed point again.
    CZorvGePoint2d to(20, 20);
    // An aligned dimension with room for its arrows keeps a moved text where it was put; here
    // generating overrides the move.
    d.MoveTxtPosition(to);
    d.GenerateSubEntities();
    ExpectPoint(d.textPosition(), 1.5, 11.7);
}

TEST_F(AlignedDimensionTest, VerticalDimension)
{
    CZorvDbVerticalDimension d(CZorvGePoint2d(0, 0), CZorvGePoint2d(4, 10), CZorvGePoint2d(8, 3), nullptr);
    EXPECT_EQ(d.classType(), ZorvDb::kVerticalDimension);
    ASSERT_EQ(d.GenerateSubEntities(), 6);
    ExpectLine(d, 0, 8, 0, 8, 10);
    ExpectLine(d, 1, 0, 0, 9, 0);
    ExpectLine(d, 2, 4, 10, 9, 10);
    ExpectArrow(d, 3, 8, 0, M_PI / 2);
    // ExpectArrow compares angles modulo a full turn, so 3 pi / 2 and -pi / 2 count as the same
    // direction.
    ExpectArrow(d, 4, 8, 10, 3 * M_PI / 2);
    ExpectPoint(d.dimLinePoint(), 8, 10.0 / 3);
    const auto texts = Texts(d);
    ASSERT_EQ(texts.size(), 1u);
    ExpectPoint(ZorvDbDimensionText::AlignPoint(texts[0]), 7.5, 5);
    EXPECT_NEAR(ZorvDbDimensionText::Rotation(texts[0]), M_PI / 2, 1e-12);
    double value = 0;
    ASSERT_TRUE(d.measurement(value));
    EXPECT_EQ(value, 10);
    // Pointing down, the text still reads upward on the left.
    CZorvDbVerticalDimension down(CZorvGePoint2d(4, 10), CZorvGePoint2d(0, 0), CZorvGePoint2d(8, 3), nullptr);
    down.GenerateSubEntities();
    EXPECT_NEAR(ZorvDbDimensionText::Rotation(Texts(down)[0]), M_PI / 2, 1e-12);
    ExpectPoint(ZorvDbDimensionText::AlignPoint(Texts(down)[0]), 7.5, 5);
}

TEST_F(AlignedDimensionTest, AlignedRecordRoundTrips)
{
    // Taken before the entity is added, so the difference in size is the entity's share alone.
    const std::size_t empty = emptyDrawingSize();
    add(new CZorvDbAlignedDimension(CZorvGePoint2d(1, 2), CZorvGePoint2d(3, 4), CZorvGePoint2d(5, 6), L"A", 0.125));
    const std::vector<unsigned char> bytes = saveBytes(*db);
    EXPECT_EQ(bytes.size() - empty, 4u + 13u + 26u + 564u + 68u);
    EXPECT_TRUE(Contains(bytes, Bytes().f64(0.125).point(1, 2).point(3, 4).point(5, 6).data));
    auto back = readBack(bytes);
    auto* q = dynamic_cast<CZorvDbAlignedDimension*>(firstEntity(*back));
    ASSERT_NE(q, nullptr);
    ExpectPoint(q->startPoint(), 1, 2);
    ExpectPoint(q->endPoint(), 3, 4);
    EXPECT_EQ(q->oblique(), 0.125);
    _gpDatabase = back.get();
    EXPECT_EQ(saveBytes(*back), bytes);
}

TEST_F(AlignedDimensionTest, HorizontalAndVerticalRecordsHoldTheirHeadersTwice)
{
    for (const bool vertical : {false, true}) {
        // A new database for each pass, so that the drawing holds one entity and firstEntity finds
        // the one just added.
        db = std::make_unique<CZorvDbDatabase>();
        _gpDatabase = db.get();
        const std::size_t empty = emptyDrawingSize();
        CZorvDbAlignedDimension* d = nullptr;
        if (vertical) d = add(new CZorvDbVerticalDimension(CZorvGePoint2d(1, 2), CZorvGePoint2d(3, 4), CZorvGePoint2d(5, 6), L"V"));
        else d = add(new CZorvDbHorizontalDimension(CZorvGePoint2d(1, 2), CZorvGePoint2d(3, 4), CZorvGePoint2d(5, 6), L"H"));
        d->setColor(3);
        const std::vector<unsigned char> bytes = saveBytes(*db);
        const std::size_t header = 13u + 26u + 564u;
        // The header is 13 + 26 + 564 = 603 bytes, so the entity takes 4 + 603 + 603 + 68 = 1278
        // bytes, 603 more than an aligned one.
        ASSERT_EQ(bytes.size() - empty, 4u + header + header + 68u);
        // Object, entity and base parts stand twice, one copy right after the other.
        bool doubled = false;
        // Tries each offset where two headers still fit, which keeps both compared ranges inside
        // the vector. The class type is a byte at offset 8, after the hard id; checking it first
        // stops a long run of equal bytes from passing as a doubled header.
        for (std::size_t i = 0; i + 2 * header <= bytes.size() && !doubled; ++i)
            doubled = bytes[i + 8] == (vertical ? 25 : 22) &&
                      std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(i),
                                 bytes.begin() + static_cast<std::ptrdiff_t>(i + header),
                                 bytes.begin() + static_cast<std::ptrdiff_t>(i + header));
        EXPECT_TRUE(doubled);
        auto back = readBack(bytes);
        auto* q = dynamic_cast<CZorvDbAlignedDimension*>(firstEntity(*back));
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->dimType(), vertical ? CZorvDbDimension::kVertical : CZorvDbDimension::kHorizontal);
        ExpectPoint(q->dimLinePoint(), 5, 6);
        EXPECT_EQ(q->ColorIndex(), 3);
        EXPECT_EQ(std::wstring(q->dimensionText()), vertical ? L"V" : L"H");
        _gpDatabase = back.get();
        EXPECT_EQ(saveBytes(*back), bytes);
        // The database read back dies at the end of the pass, so the global must not be left
        // pointing at it.
        _gpDatabase = db.get();
    }
}

TEST_F(AlignedDimensionTest, CopiedHorizontalKeepsItsDataAndDrawsAtOnce)
{
    CZorvDbHorizontalDimension d(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 4), CZorvGePoint2d(3, 8), L"Span");
    d.setLayer(CStringW(L"0"));
    d.setColor(5);
    d.setTextRotation(0.25);
    CZorvDbHorizontalDimension copy(d);
    EXPECT_EQ(copy.classType(), ZorvDb::kHorizontalDimension);
    EXPECT_EQ(copy.dimType(), CZorvDbDimension::kHorizontal);
    EXPECT_EQ(copy.ColorIndex(), 5);
    EXPECT_EQ(copy.LayerId(), d.LayerId());
    EXPECT_EQ(copy.textRotation(), 0.25);
    EXPECT_EQ(std::wstring(copy.dimensionText()), L"Span");
    // The test never calls GenerateSubEntities on the copy; its text must be there once the record
    // has been taken. If it were not, at(0) below would throw and fail the test.
    EXPECT_FALSE(record(copy).empty());
    EXPECT_EQ(TextOf(Texts(copy).at(0)), L"Span");
    EXPECT_EQ(copy.gripPoints().size(), 4u);
}

TEST_F(AlignedDimensionTest, AReaderThatTakesTheHeadersOnceMisreadsAHorizontalRecord)
{
    // The aligned record's fields follow the second copy of the headers: read right after the
    // first copy, they would be the object part (hard id, class type) instead of the oblique.
    add(new CZorvDbHorizontalDimension(CZorvGePoint2d(1, 2), CZorvGePoint2d(3, 4), CZorvGePoint2d(5, 6), nullptr));
    const std::vector<unsigned char> bytes = saveBytes(*db);
    const std::size_t header = 13u + 26u + 564u;
    // The oblique, 0 for a horizontal dimension, and the three points in saved order. Their place
    // in the bytes marks the end of the second header, from which both copies are found by
    // counting back.
    const std::vector<unsigned char> tail = Bytes().f64(0).point(1, 2).point(3, 4).point(5, 6).data;
    auto at = std::search(bytes.begin(), bytes.end(), tail.begin(), tail.end());
    ASSERT_NE(at, bytes.end());
    const std::size_t fields = static_cast<std::size_t>(at - bytes.begin());
    // The offsets are unsigned, so without this check the subtractions below could wrap round.
    ASSERT_GE(fields, 2 * header);
    EXPECT_TRUE(std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(fields - 2 * header),
                           bytes.begin() + static_cast<std::ptrdiff_t>(fields - header),
                           bytes.begin() + static_cast<std::ptrdiff_t>(fields - header)));
    double misread = 0;
    // Reads the first eight bytes of the second header as a double. Copying them avoids reading
    // through a misaligned pointer, as the record can start at any byte.
    std::memcpy(&misread, &bytes[fields - header], sizeof misread);
    EXPECT_NE(misread, 0.0) << "the bytes a once-only reader takes for the oblique are the hard id";
}
