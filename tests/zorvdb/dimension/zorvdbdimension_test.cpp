// The dimension base: measured text, arrows, text data, the style, drawing over the
// sub-entities, hit tests, assignment and the base part of the record.
#include "dimensionfixture.h"

#include "mfc/afxfile.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbaligneddimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbradialdimension.h"
#include "zorvdb/dbobject/dbentity/zorvdbblockinsert.h"
#include "zorvdb/dbobject/dbentity/zorvdbpoint.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/dbobject/zorvdbcolortable.h"
#include "zorvdb/dbobject/zorvdbtextstyletable.h"
#include "zorvge/geentity2d/zorvgeline2d.h"

#include <algorithm>
#include <cfloat>
#include <string>

using namespace dimtest;
using namespace entitytest;
using DimensionBaseTest = DimensionTest;

namespace {
// A dimension of the kind its database constructor makes, with the base's protected parts
// reachable for the cases that need them.
class CProbe : public CZorvDbAlignedDimension {
public:
    using CZorvDbAlignedDimension::CZorvDbAlignedDimension;
    using CZorvDbDimension::setTextOffset;
};

// An override text of `units` characters.
std::wstring Repeat(std::size_t units, wchar_t c = L'x') { return std::wstring(units, c); }
} // namespace

// The formatter adds half a unit of the last decimal, cuts the digits, then drops trailing zeros
// if the style asks for it. The table covers both settings and the carries between digits.
TEST_F(DimensionBaseTest, MeasuredTextFollowsDecimalsAndZeroSuppression)
{
    struct Case {
        int decimals;
        int drop;
        double value;
        const wchar_t* text;
    };
    // With one decimal 99.96 + 0.05 = 100.01, which is cut to 100.0 and shown as 100. With three,
    // 0.1004 + 0.0005 = 0.1009 is cut to 0.100 and shown as 0.1. Zero suppression must stop at the
    // decimal point, or 120 without decimals would lose its last digit.
    const Case cases[] = {
        {2, 1, 12.5, L"12.5"}, {2, 1, 30, L"30"},      {2, 1, 7.25, L"7.25"},   {2, 0, 12.5, L"12.50"},
        {2, 0, 30, L"30.00"},  {2, 0, 7.25, L"7.25"},  {0, 1, 120, L"120"},     {0, 1, 0, L"0"},
        {0, 0, 120, L"120"},   {3, 1, 0.1004, L"0.1"}, {1, 1, 99.96, L"100"},   {4, 1, 1.5, L"1.5"},
    };
    for (const Case& c : cases) {
        style().linearDecimals = static_cast<std::uint16_t>(c.decimals);
        style().linearDropZeros = static_cast<std::uint16_t>(c.drop);
        // The measured length is exactly the case's value: the two points share y = 0 and their x
        // values differ by it.
        CZorvDbAlignedDimension d(CZorvGePoint2d(1, 0), CZorvGePoint2d(1 + c.value, 0), CZorvGePoint2d(1, 5), nullptr, 0);
        double value = 0;
        CStringW text;
        ASSERT_TRUE(d.formatMeasurement(value, text)) << c.value;
        EXPECT_EQ(std::wstring(text.GetString()), c.text) << c.decimals << " " << c.drop << " " << c.value;
        // The rounding term is half a unit of the last decimal, 0.005 for two decimals, so 12.5
        // comes back as 12.505. A caller that needs the raw length must ask for the measurement
        // itself and not reuse this value.
        const double r = c.decimals == 0 ? 0.5 : 0.5 / std::pow(10.0, c.decimals);
        EXPECT_NEAR(value, c.value + r, 1e-9) << "the caller's value comes back with the rounding term";
    }
}

// A dimension made from a database alone has nothing to measure. The value is still overwritten,
// from 3 to 0, while the text stays as it was, so callers have to test the result and not the
// text.
TEST_F(DimensionBaseTest, NoMeasurementLeavesTheTextAlone)
{
    CZorvDbAlignedDimension d(static_cast<CZorvDbDatabase*>(nullptr));
    double value = 3;
    CStringW text(L"kept");
    EXPECT_FALSE(d.formatMeasurement(value, text));
    EXPECT_EQ(std::wstring(text.GetString()), L"kept");
    EXPECT_EQ(value, 0.0);
}

TEST_F(DimensionBaseTest, BuiltInArrowIsFourNestedTriangles)
{
    CZorvDbAlignedDimension d(static_cast<CZorvDbDatabase*>(nullptr));
    style().colorDimLine = 3;
    CZorvGePoint2d at(0, 0);
    // The point is the tip, and the vector points from the tip into the body. The size does not
    // come from the vector: a unit vector still gives a head 2 long. The result is not the arrow
    // kind, since a block arrow returns 1 as well.
    EXPECT_EQ(d.addArrowtoSub(at, CZorvGeVector2d(1, 0)), 1);
    const auto* pl = dynamic_cast<const CZorvDbPolyline*>(d.subEntities()[0]);
    ASSERT_NE(pl, nullptr);
    // Four triangles of four vertices each, because every triangle repeats its tip to close
    // itself.
    ASSERT_EQ(pl->NumVerts(), 16u);
    // Closed and filled, so that the head is solid at any size on the screen.
    EXPECT_TRUE(pl->IsClosed());
    EXPECT_TRUE(pl->IsFill());
    // The outer triangle has its tip at the origin and its back edge at x = 2, half a unit to
    // either side of the axis.
    const double expected[][2] = {{0, 0}, {2, 0.5}, {2, -0.5}, {0, 0}};
    for (unsigned i = 0; i < 4; ++i) {
        CZorvGePoint2d p;
        pl->GetPointAt(i, p);
        ExpectPoint(p, expected[i][0], expected[i][1], "vertex " + std::to_string(i));
    }
    CZorvGePoint2d tips[4];
    // Each triangle starts at a multiple of four, so vertices 0, 4, 8 and 12 are the tips. They
    // step back from the point by a third of a unit each.
    for (unsigned k = 0; k < 4; ++k) pl->GetPointAt(4 * k, tips[k]);
    ExpectPoint(tips[1], 1.0 / 3, 0);
    ExpectPoint(tips[2], 2.0 / 3, 0);
    ExpectPoint(tips[3], 1, 0, "the thirteenth vertex");
    CZorvGePoint2d second;
    pl->GetPointAt(5, second);
    // The second triangle is smaller in both directions: its length is 2 * 0.78 = 1.56, so its
    // back lies at about 1.893, and its half width is 0.5 * 0.75 = 0.375.
    ExpectPoint(second, 1.0 / 3 + 2 * 0.78, 0.5 * 0.75);
    double sw = 0, ew = 0;
    pl->GetWidthsAt(3, sw, ew);
    EXPECT_EQ(sw, -1.0);
    EXPECT_EQ(static_cast<int>(pl->LineWeight()), 9);
    // The head takes the style's dimension-line colour and the dimension's own layer.
    EXPECT_EQ(pl->ColorIndex(), 3);
    EXPECT_EQ(pl->LayerId(), d.LayerId());
}

TEST_F(DimensionBaseTest, ArrowNamesCompareWithoutCase)
{
    // The block is stored in capitals and looked up below as "pin", so the search through the
    // block table must ignore case just as the built-in names do.
    auto* block = new CZorvDbBlockTableRecord(db.get());
    block->setName(L"PIN");
    block->setOwnerId(db->blockTable()->objectId());
    ASSERT_TRUE(db->blockTable()->add(block));
    struct Case {
        const wchar_t* name;
        int kind;
    };
    const Case cases[] = {{L"ARROW", 1}, {L"Tick", 2}, {L"dot", 3}, {L"pin", 9}, {L"nothing", 0}, {L"", 0}};
    for (const Case& c : cases) {
        ZorvDbSetField(style().arrowBlock, 32, c.name);
        CZorvDbAlignedDimension d(static_cast<CZorvDbDatabase*>(nullptr));
        // A fresh identifier for each case, so that a block found earlier cannot make a later null
        // check fail or pass by accident.
        CZorvDbObjectId id;
        EXPECT_EQ(d.getArrorId(id), c.kind) << CStringA(c.name).GetString();
        // Only a name found in the block table yields an identifier. The built-in kinds 1 to 3 and
        // the unknown kind 0 leave it null.
        EXPECT_EQ(id.isNull(), c.kind != 9);
        CZorvGePoint2d at(1, 1);
        d.addArrowtoSub(at, CZorvGeVector2d(0, 2));
        if (c.kind == 2) {
            // The tick is a line through the arrow point, turned 45 degrees from the arrow
            // direction: 90 + 45 = 135. It reaches 1 to each side, 2 in all.
            ExpectLine(d, 0, 1 + std::cos(3 * M_PI / 4), 1 + std::sin(3 * M_PI / 4), 1 - std::cos(3 * M_PI / 4),
                       1 - std::sin(3 * M_PI / 4));
        } else if (c.kind == 3) {
            const auto* dot = dynamic_cast<const CZorvDbPoint*>(d.subEntities().at(0));
            ASSERT_NE(dot, nullptr);
            EXPECT_EQ(dot->Size(), 2.0);
            EXPECT_TRUE(dot->FillMode());
            EXPECT_EQ(dot->PdMode(), 1);
            ExpectPoint(dot->Position(), 1, 1);
        } else if (c.kind == 0) {
            // An unknown name adds no part at all, so a dimension can end up without arrowheads.
            EXPECT_TRUE(d.subEntities().empty());
        }
    }
    CZorvDbAlignedDimension none(static_cast<CZorvDbDatabase*>(nullptr));
    // A null pointer given to the constructor does not leave the dimension without a database, as
    // the style lookups above show, so it has to be cleared with the setter.
    none.setDatabase(nullptr);
    CZorvDbObjectId untouched = block->objectId();
    EXPECT_EQ(none.getArrorId(untouched), 0);
    EXPECT_EQ(untouched, block->objectId()) << "no database: the identifier is not touched";
}

// These setters write into the style held by the database, not into the dimension, so a change
// made through one dimension reaches the others that use that style.
TEST_F(DimensionBaseTest, StyleSettersChangeTheDatabaseStyle)
{
    CZorvDbAlignedDimension d(static_cast<CZorvDbDatabase*>(nullptr));
    EXPECT_FALSE(d.dimensionTxtStyle().isNull()) << "\"standard\" finds STANDARD";
    EXPECT_TRUE(d.dimensionBlkId().isNull());
    auto* block = new CZorvDbBlockTableRecord(db.get());
    // The name has exactly 32 characters and the style field has 32 places, so no room is left for
    // a terminator.
    block->setName(L"a-block-name-of-thirty-two-chars");
    block->setOwnerId(db->blockTable()->objectId());
    ASSERT_TRUE(db->blockTable()->add(block));
    CZorvDbObjectId id = block->objectId();
    d.setArrow(id);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], L"Block Name length is too long.");
    // The refused name must leave the stored one intact; a partly written field would name a block
    // that does not exist.
    EXPECT_EQ(ZorvDbGetField(style().arrowBlock, 32), L"arrow");
    EXPECT_TRUE(d.setDimensionBlk(id)) << "the block setter takes the name as far as it fits";
    d.setArrow(L"dot");
    EXPECT_EQ(ZorvDbGetField(style().arrowBlock, 32), L"dot");
    // A null output pointer is accepted, so a caller may ask only whether there is a name.
    EXPECT_TRUE(d.getArrowName(nullptr));
}

TEST_F(DimensionBaseTest, TextDataAndItsMarks)
{
    CZorvDbAlignedDimension d(static_cast<CZorvDbDatabase*>(nullptr));
    EXPECT_FALSE(d.isRegenerateMarked());
    EXPECT_TRUE(d.isDefaultText());
    // The setter takes at most 127 characters. One more is refused as a whole and the earlier text
    // stays, unlike the constructor, which cuts a long text.
    EXPECT_TRUE(d.setDimensionText(CStringW(Repeat(127).c_str())));
    EXPECT_TRUE(d.isRegenerateMarked());
    EXPECT_FALSE(d.setDimensionText(CStringW(Repeat(128, L'y').c_str())));
    EXPECT_EQ(std::wstring(d.dimensionText()), Repeat(127));
    CZorvGePoint2d p(4, 5);
    // Setting the position is not the same as moving the text: only the move raises the flag that
    // is written to the record.
    d.setTextPosition(CZorvGePoint2d(1, 2));
    EXPECT_EQ(d.textMoved(), 0);
    // The move returns the position it replaced, so a caller can put the text back.
    const CZorvGePoint2d old = d.MoveTxtPosition(p);
    ExpectPoint(old, 1, 2);
    EXPECT_EQ(d.textMoved(), 1);
    ExpectPoint(d.textPosition(), 4, 5);
    EXPECT_TRUE(d.isUsingDefaultTextPosition());
}

TEST_F(DimensionBaseTest, ConstructorTextLongerThanTheBufferIsCut)
{
    // The constructor keeps 255 units and a terminator, twice what the setter accepts, so a text
    // it stored may be too long to pass through the setter again.
    const std::wstring text = Repeat(512, L'q');
    CZorvDbAlignedDimension d(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(5, 5), text.c_str(), 0);
    EXPECT_EQ(std::wstring(d.dimensionText()), Repeat(255, L'q'));
    // A surrogate pair at the cut is not split.
    std::wstring astral = Repeat(254) + L"\U0001F600";
    // The last character takes two UTF-16 units, 255 and 256. Keeping 255 units would leave half a
    // character at the end, so the cut moves back to 254.
    CZorvDbAlignedDimension e(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(5, 5), astral.c_str(), 0);
    EXPECT_EQ(std::wstring(e.dimensionText()), Repeat(254));
}

TEST_F(DimensionBaseTest, NewDimensionDrawsNothing)
{
    CZorvDbAlignedDimension d(static_cast<CZorvDbDatabase*>(nullptr));
    EXPECT_TRUE(record(d).empty());
    // With no parts there is nothing to enclose, and the rectangle comes back as all zeros and not
    // as an inverted or unset one.
    const CZorvDbRect r = d.GetOutRect();
    EXPECT_EQ(r.left, 0.0);
    EXPECT_EQ(r.right, 0.0);
    EXPECT_EQ(r.top, 0.0);
    EXPECT_EQ(r.bottom, 0.0);
    ExpectPoint(d.getTxtPosition(), 0, 0);
    EXPECT_EQ(d.GenerateSubEntities(), 0);
    CZorvGePoint2d a(-1, -1), b(1, 1);
    // The window test asks whether any grip lies outside, and with no grips none does. Code that
    // selects by window has to expect an empty dimension to count as inside.
    EXPECT_TRUE(d.checkInside(a, b)) << "no grips";
}

TEST_F(DimensionBaseTest, DrawingGoesThroughTheSubEntitiesWithTheirOwnPens)
{
    style().colorDimLine = 1;
    style().colorExtLine = 3;
    CZorvDbAlignedDimension d(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(5, 5), nullptr, 0);
    // The dimension has not been generated before this call, so recording it also shows that
    // drawing builds the parts it needs.
    const std::vector<CZorvGdiRecord> calls = record(d);
    ASSERT_FALSE(calls.empty());
    // The dimension line comes first, in the dimension-line colour, then the extension lines.
    const CZorvDbColorTableRecord* red = db->colorTable()->recordOfIndex(1);
    const CZorvDbColorTableRecord* green = db->colorTable()->recordOfIndex(3);
    ASSERT_TRUE(red && green);
    std::vector<COLORREF> lineColours;
    // Only the line calls are collected, so their order follows the order in which the straight
    // parts are stored.
    for (const CZorvGdiRecord& c : calls)
        if (c.call == "LineTo") lineColours.push_back(c.penColor);
    ASSERT_GE(lineColours.size(), 3u);
    EXPECT_EQ(lineColours[0], red->getColor());
    EXPECT_EQ(lineColours[1], green->getColor());
    EXPECT_EQ(lineColours[2], green->getColor());
    EXPECT_TRUE(d.isRegenerateMarked()) << "a marked dimension stays marked";
}

TEST_F(DimensionBaseTest, HighlightDrawsEveryPartDottedInTheDimensionsColour)
{
    style().colorDimLine = 1;
    CZorvDbAlignedDimension d(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(5, 5), nullptr, 0);
    // The dimension's own colour differs from the style's line colour, so the check below can tell
    // which of the two the highlight used.
    d.setColor(5);
    HDC hdc = ZorvCreateRecordingDC(200, 200);
    CDC dc;
    dc.Attach(hdc);
    d.HighlightDraw(&dc);
    // The records are copied before the device context is deleted. Detaching hands the handle
    // back, so that the CDC destructor does not delete it a second time.
    const std::vector<CZorvGdiRecord> calls = *ZorvRecordsOf(hdc);
    ::DeleteDC(dc.Detach());
    const COLORREF blue = db->colorTable()->recordOfIndex(5)->getColor();
    ASSERT_FALSE(calls.empty());
    for (const CZorvGdiRecord& c : calls) {
        if (c.call != "LineTo" && c.call != "Polyline") continue;
        // The low four bits of a pen style hold the dash pattern; the higher bits can carry the
        // pen type, caps and joins, so they are masked off.
        EXPECT_EQ(c.penStyle & 0xF, static_cast<DWORD>(PS_DOT)) << c.call;
        EXPECT_EQ(c.penColor, blue) << c.call;
    }
    // The highlight colour must not be written into the parts, or the next normal draw would show
    // it.
    EXPECT_EQ(d.subEntities()[0]->ColorIndex(), 1) << "the parts keep their colours";
    EXPECT_EQ(d.highlighted(), 1);
}

// Erasing means drawing the same lines again in the background colour, so one part left in its own
// colour would stay on the screen.
TEST_F(DimensionBaseTest, ErasingErasesEveryPart)
{
    CZorvDbAlignedDimension d(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(5, 5), nullptr, 0);
    HDC hdc = ZorvCreateRecordingDC(200, 200);
    CDC dc;
    dc.Attach(hdc);
    const COLORREF background = dc.GetBkColor();
    d.UnDraw(&dc);
    const std::vector<CZorvGdiRecord> calls = *ZorvRecordsOf(hdc);
    ::DeleteDC(dc.Detach());
    ASSERT_FALSE(calls.empty());
    for (const CZorvGdiRecord& c : calls) {
        if (c.call == "LineTo" || c.call == "Polyline") {
            // The top byte of a COLORREF is not part of the red, green and blue values, so it is
            // left out of the comparison.
            EXPECT_EQ(c.penColor & 0xFFFFFF, background & 0xFFFFFF);
        }
    }
}

TEST_F(DimensionBaseTest, WindowTestsUseTheGrips)
{
    CZorvDbAlignedDimension d(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(5, 5), nullptr, 0);
    // Grips exist only once the parts have been generated, and the window tests below work on
    // them.
    d.GenerateSubEntities();
    ASSERT_EQ(d.gripPoints().size(), 5u);
    // Every grip, but not all of the text: inside.
    CZorvGePoint2d a(-0.5, -0.5), b(10.5, 6.5);
    EXPECT_TRUE(d.checkInside(a, b));
    // One grip (the first point) only.
    CZorvGePoint2d c(-0.5, -0.5), e(0.5, 0.5);
    // Inside needs every grip in the window, while inside-or-cross is satisfied by a single one.
    EXPECT_FALSE(d.checkInside(c, e));
    EXPECT_TRUE(d.checkInsideOrCross(c, e));
    // A window crossing the dimension line without grips.
    CZorvGePoint2d f(2, 4), g(2.5, 5.5);
    // No grip falls between x = 2 and 2.5, so the answer has to come from the parts: the dimension
    // line at y = 5 passes through the window.
    EXPECT_TRUE(d.checkInsideOrCross(f, g));
    CZorvGePoint2d h(20, 20), i(30, 30);
    EXPECT_FALSE(d.checkInsideOrCross(h, i));
    EXPECT_EQ(d.isOn(CZorvGePoint2d(7, 5), 0.01), 1);
    // The point lies between the two extension lines and below the dimension line. Being within
    // the outline is not a hit; the point must be on a part.
    EXPECT_EQ(d.isOn(CZorvGePoint2d(7, 3), 0.01), 0);
}

TEST_F(DimensionBaseTest, IntersectionsEmptyTheListAndCountEveryPart)
{
    CZorvDbAlignedDimension d(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(5, 5), nullptr, 0);
    d.GenerateSubEntities();
    // The stale point and the wrong count go in on purpose: the call has to replace both and not
    // add to them.
    std::vector<CZorvGePoint2d> points = {CZorvGePoint2d(99, 99)};
    int count = 7;
    // The line y = 3 is parallel to the dimension line at y = 5, so it can meet only the extension
    // lines, at x = 0 and x = 10.
    const CZorvGeLine2d across(CZorvGePoint2d(-5, 3), CZorvGePoint2d(15, 3));
    EXPECT_TRUE(d.intersectWith(across, count, points, CZorvGeEntity2d::kOnBoth, 1e-9));
    ASSERT_EQ(count, 2) << "both extension lines";
    ASSERT_EQ(points.size(), 2u);
    ExpectPoint(points[0], 0, 3);
    ExpectPoint(points[1], 10, 3);
    // Extended backwards, this line would pass through (5, 5) on the dimension line. It does not
    // count, because with this mode both entities end at their own end points.
    CZorvDbLine far(CZorvGePoint2d(50, 50), CZorvGePoint2d(60, 60));
    EXPECT_FALSE(d.intersectWith(far, count, points, CZorvGeEntity2d::kOnBoth, 1e-9));
    // A miss clears the results of the earlier call too, so old points cannot be taken for new
    // ones.
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(points.empty());
}

TEST_F(DimensionBaseTest, EntityAssignmentCopiesTextDataAndPointsAndKeepsTheMovedFlag)
{
    CZorvDbAlignedDimension src(CZorvGePoint2d(1, 2), CZorvGePoint2d(3, 4), CZorvGePoint2d(5, 6), L"src", 0.1);
    src.setTextRotation(0.5);
    src.setColor(2);
    CZorvDbAlignedDimension dst(static_cast<CZorvDbDatabase*>(nullptr));
    CZorvGePoint2d moved(9, 9);
    // The target is moved and the source is not, so the flag that survives the assignment can only
    // be the target's own.
    dst.MoveTxtPosition(moved);
    // Both sides are seen as plain entities, so the assignment has to find the real kinds at run
    // time before it can copy the points.
    static_cast<CZorvDbEntity&>(dst) = static_cast<const CZorvDbEntity&>(src);
    EXPECT_EQ(std::wstring(dst.dimensionText()), L"src");
    EXPECT_EQ(dst.textRotation(), 0.5);
    ExpectPoint(dst.startPoint(), 1, 2);
    ExpectPoint(dst.endPoint(), 3, 4);
    EXPECT_EQ(dst.oblique(), 0.1);
    EXPECT_EQ(dst.textMoved(), 1);
    EXPECT_EQ(dst.ColorIndex(), 2);
    EXPECT_TRUE(dst.isRegenerateMarked());
    // A dimension of another kind gives only its text data.
    CZorvDbRadialDimension radial(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 0), 0, L"R");
    static_cast<CZorvDbEntity&>(dst) = static_cast<const CZorvDbEntity&>(radial);
    EXPECT_EQ(std::wstring(dst.dimensionText()), L"R");
    EXPECT_EQ(dst.dimType(), CZorvDbDimension::kAligned) << "a dimension keeps its own kind";
    ExpectPoint(dst.startPoint(), 1, 2);
    // The points kept from the first assignment must still move as a set: (1, 2) becomes (2, 3).
    dst.TranslateBy(CZorvGeVector2d(1, 1));
    ExpectPoint(dst.startPoint(), 2, 3);
}

TEST_F(DimensionBaseTest, RecordKeepsTheBaseFieldsAndTheMovedFlag)
{
    const std::size_t empty = emptyDrawingSize();
    // The probe opens the protected offset setter but is stored as an ordinary aligned dimension,
    // and reading gives that class back.
    auto* d = add(new CProbe(CZorvGePoint2d(1, 2), CZorvGePoint2d(11, 2), CZorvGePoint2d(6, 7), L"Wall %%c", 0.25));
    d->setTextRotation(0.75);
    d->setTextOffset(CZorvGeVector2d(0.5, -0.25));
    // The move is what raises the flag; the text position alone would be stored with the flag at
    // 0.
    CZorvGePoint2d p(3, 4);
    d->MoveTxtPosition(p);
    const std::vector<unsigned char> bytes = saveBytes(*db);
    EXPECT_EQ(bytes.size() - empty, 4u + 13u + 26u + 564u + 68u);
    Bytes base;
    // After the first number come the rotation, the moved flag, the text position and the text
    // offset, in the order in which they must also be read.
    base.u32(2).f64(0.75).u32(1).point(3, 4).f64(0.5).f64(-0.25);
    EXPECT_TRUE(Contains(bytes, base.data));
    auto back = readBack(bytes);
    auto* q = dynamic_cast<CZorvDbAlignedDimension*>(firstEntity(*back));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->dimType(), CZorvDbDimension::kAligned);
    EXPECT_EQ(q->textRotation(), 0.75);
    EXPECT_EQ(q->textMoved(), 1);
    ExpectPoint(q->textPosition(), 3, 4);
    EXPECT_EQ(q->textOffset().x, 0.5);
    EXPECT_EQ(std::wstring(q->dimensionText()), L"Wall %%c");
    EXPECT_EQ(q->oblique(), 0.25);
    ExpectPoint(q->dimLinePoint(), 6, 7);
    // The mark is set on reading, so the parts are due to be built again from the stored points.
    EXPECT_TRUE(q->isRegenerateMarked());
    EXPECT_TRUE(q->isDimension());
    _gpDatabase = back.get();
    EXPECT_EQ(saveBytes(*back), bytes);
}

TEST_F(DimensionBaseTest, RecordWithAnOverrideTextWithoutTerminatorFailsCleanly)
{
    auto* d = add(new CZorvDbAlignedDimension(CZorvGePoint2d(1, 2), CZorvGePoint2d(11, 2), CZorvGePoint2d(6, 7),
                                              Repeat(255, L'z').c_str(), 0));
    std::vector<unsigned char> bytes = saveBytes(*db);
    // The 255 units of 'z' and the terminator: fill the terminator too.
    std::vector<unsigned char> run;
    // Each character is stored as two bytes, low byte first, so the 255 units make a run of 510
    // bytes to search for.
    for (int i = 0; i < 255; ++i) run.insert(run.end(), {static_cast<unsigned char>('z'), 0});
    auto at = std::search(bytes.begin(), bytes.end(), run.begin(), run.end());
    ASSERT_NE(at, bytes.end());
    // Byte 510 is the low half of the terminator. With 'z' in it all 256 units are in use and
    // nothing ends the text, so a reader that trusted the field would run on into the bytes behind
    // it.
    at[510] = 'z';
    auto back = std::make_unique<CZorvDbDatabase>();
    CMemFile in(bytes);
    // The read has to report failure and leave an error text, rather than return a drawing with a
    // damaged dimension.
    EXPECT_FALSE(back->Read(in));
    EXPECT_FALSE(back->LastFileError().empty());
    // The global pointer is set to the fixture's database before the half-read one is destroyed at
    // the end of the test.
    _gpDatabase = db.get();
    (void)d;
}

TEST_F(DimensionBaseTest, ClassTypesAndStatus)
{
    CZorvDbAlignedDimension d(static_cast<CZorvDbDatabase*>(nullptr));
    EXPECT_TRUE(d.isDimension());
    EXPECT_TRUE(d.isCompoundObject());
    EXPECT_EQ(static_cast<int>(d.LineWeight()), 18);
    EXPECT_FALSE(d.IsCurveEntity());
    EXPECT_EQ(d.IsBoundary(), 0);
    // The nine registered types from 17 to 25 are all dimensions, and each must offer both a
    // create and a copy function.
    for (int type = 17; type <= 25; ++type) {
        const ZorvDbEntityClass cls = ZorvDbEntityRegistry::Find(type);
        ASSERT_TRUE(cls.create && cls.copy) << type;
        // The create function hands over a new object, as CopyEntity does below, so each result
        // goes straight into an owner.
        std::unique_ptr<CZorvDbEntity> e(cls.create(db.get()));
        EXPECT_TRUE(e->isDimension()) << type;
        // Type 17 creates an object that reports itself as 20; the other types report the number
        // they were looked up with. Code that compares types after creation must allow for this.
        EXPECT_EQ(static_cast<int>(e->classType()), type == 17 ? 20 : type);
        std::unique_ptr<CZorvDbEntity> copy(e->CopyEntity());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->classType(), e->classType());
    }
}

TEST_F(DimensionBaseTest, BlockArrowIsAnInsertTurnedAlongTheArrow)
{
    auto* block = new CZorvDbBlockTableRecord(db.get());
    block->setName(L"PIN");
    block->setOwnerId(db->blockTable()->objectId());
    ASSERT_TRUE(db->blockTable()->add(block));
    // The style stores only a name, so the block is looked up each time an arrow is added, and
    // "pin" has to find PIN.
    ZorvDbSetField(style().arrowBlock, 32, L"pin");
    style().colorDimLine = 6;
    CZorvDbAlignedDimension d(static_cast<CZorvDbDatabase*>(nullptr));
    CZorvGePoint2d at(2, 3);
    ASSERT_EQ(d.addArrowtoSub(at, CZorvGeVector2d(0, -5)), 1);
    const auto* insert = dynamic_cast<const CZorvDbBlockInsert*>(d.subEntities()[0]);
    ASSERT_NE(insert, nullptr);
    EXPECT_EQ(insert->blockTableRecord(), block);
    ExpectPoint(insert->Position(), 2, 3);
    // The vector (0, -5) points straight down. Its angle is given as 270 degrees and not as -90,
    // and its length plays no part.
    EXPECT_NEAR(insert->Rotation(), 3 * M_PI / 2, 1e-12);
    EXPECT_EQ(insert->ColorIndex(), 6);
    // The insert is not scaled to the arrow size or to the vector's length of 5, so the block
    // shows at the size it was drawn.
    EXPECT_EQ(insert->Scale().x, 1.0) << "the insert's default scale";
}
