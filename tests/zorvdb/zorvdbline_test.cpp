// The line entity: its record, grips, window tests, trim, extend and offset with their undo
// records.
#include "entityfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/zorvdblayertable.h"

#include <cfloat>

using namespace entitytest;
using LineTest = EntityTest;

TEST_F(LineTest, RecordIsTheSharedCurveRecordAndRoundTrips)
{
    // Measured before the line is added, so that the difference below is what this one line adds
    // to the file.
    const std::size_t empty = emptyDrawingSize();
    auto* line = add(new CZorvDbLine(CZorvGePoint2d(1.5, -2), CZorvGePoint2d(7, 9.25)));
    line->setColor(5);
    const std::vector<unsigned char> bytes = saveBytes(*db);
    // The four parts come to 83 bytes. A field added to the record or dropped from it fails here,
    // even when reading back still works.
    EXPECT_EQ(bytes.size() - empty, 4u + 13u + 26u + 40u);
    // The two end points stand next to each other in the file, start first.
    EXPECT_TRUE(Contains(bytes, Bytes().point(1.5, -2).point(7, 9.25).data));
    auto back = readBack(bytes);
    auto* read = dynamic_cast<CZorvDbLine*>(firstEntity(*back));
    ASSERT_NE(read, nullptr);
    ExpectPoint(read->StartPoint(), 1.5, -2);
    ExpectPoint(read->EndPoint(), 7, 9.25);
    EXPECT_EQ(read->ColorIndex(), 5);
    ASSERT_EQ(read->gripPoints().size(), 3u);
    // The global database is switched to the drawing read back before that one is saved in its
    // turn.
    _gpDatabase = back.get();
    EXPECT_EQ(saveBytes(*back), bytes);
}

TEST_F(LineTest, GripsBoundsAndSetWithoutRegrip)
{
    CZorvDbLine line(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 4));
    ASSERT_EQ(line.gripPoints().size(), 3u);
    // The order of the grips is fixed: the midpoint first, (0 + 10) / 2 and (0 + 4) / 2, then the
    // start, then the end.
    ExpectPoint(line.gripPoints()[0], 5, 2, "midpoint");
    ExpectPoint(line.gripPoints()[1], 0, 0, "start");
    ExpectPoint(line.gripPoints()[2], 10, 4, "end");
    CZorvDbRect r = line.GetOutRect();
    EXPECT_DOUBLE_EQ(r.right, 10);
    // Bottom is the larger y here, since the line runs from y 0 to y 4.
    EXPECT_DOUBLE_EQ(r.bottom, 4);
    // The rectangle follows the grips and not the end points, so it still ends at 10 after set and
    // reaches 20 once setEndPoint has renewed the grips.
    line.set(CZorvGePoint2d(0, 0), CZorvGePoint2d(20, 20));
    EXPECT_DOUBLE_EQ(line.GetOutRect().right, 10) << "set leaves the grips";
    line.setEndPoint(CZorvGePoint2d(20, 20));
    EXPECT_DOUBLE_EQ(line.GetOutRect().right, 20);
    // A line without grips has the empty rectangle.
    CZorvDbLine bare(db.get());
    EXPECT_TRUE(bare.GetOutRect().isRectEmpty());
    EXPECT_FALSE(bare.IsClosedCurve());
    EXPECT_TRUE(bare.IsCurveEntity());
}

TEST_F(LineTest, WindowAndCrossingTests)
{
    // The grips lie at x 0, 50 and 100, and the windows are laid around them: 40 to 60 holds the
    // midpoint alone, 70 to 80 holds none.
    CZorvDbLine line(CZorvGePoint2d(0, 0), CZorvGePoint2d(100, 0));
    struct Case {
        double x1, y1, x2, y2;
        bool inside, cross;
    } cases[] = {
        {-1, -1, 101, 1, true, true},   // holds both ends
        {40, -1, 60, 1, false, true},   // only the midpoint
        {70, -1, 80, 1, false, true},   // neither grip: an edge crosses the line
        {70, 1, 80, 2, false, false},   // above the line
        {101, 1, -1, -1, true, true},   // corners in any order
    };
    for (const Case& c : cases) {
        CZorvGePoint2d a(c.x1, c.y1), b(c.x2, c.y2);
        EXPECT_EQ(line.checkInside(a, b), c.inside) << c.x1 << "," << c.y1;
        EXPECT_EQ(line.checkInsideOrCross(a, b), c.cross) << c.x1 << "," << c.y1;
    }
    // The second argument is the tolerance: a point 0.001 off the line is within 0.01, one 0.1 off
    // is not.
    EXPECT_EQ(line.isOn(CZorvGePoint2d(50, 0.001), 0.01), 1);
    EXPECT_EQ(line.isOn(CZorvGePoint2d(50, 0.1), 0.01), 0);
}

TEST_F(LineTest, TrimAtEndsAndBetweenCuts)
{
    // Each boundary crosses y = 0 at (x, 0), so on a line from 0 to 10 the cut's number is also
    // its distance from the start.
    auto vertical = [&](double x) { return add(new CZorvDbLine(CZorvGePoint2d(x, -5), CZorvGePoint2d(x, 5))); };
    // sx and ex are the ends the line keeps, px1 and px2 those of the second piece, and which is
    // the end that moved: 0 the start, 1 the end. With cuts at 3 and 6 and a pick at 5, the part
    // between the cuts goes: the line keeps 0 to 3 and the piece is 6 to 10.
    struct Case {
        std::vector<double> cuts;
        double pick;
        double sx, ex;
        bool piece;
        double px1, px2;
        int which;
    } cases[] = {
        {{4}, 2, 4, 10, false, 0, 0, 0},
        {{4}, 7, 0, 4, false, 0, 0, 1},
        {{3, 6}, 5, 0, 3, true, 6, 10, 1},
        {{3, 3}, 1, 3, 10, false, 0, 0, 0}, // two boundaries at one parameter: one cut
        {{4}, 4, 4, 10, false, 0, 0, 0},    // a pick on the cut counts as before it
    };
    for (const Case& c : cases) {
        // Emptied before the line is made, so the single record expected below also shows that
        // adding and colouring the line record nothing.
        undos().clear();
        auto* line = add(new CZorvDbLine(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0)));
        ASSERT_TRUE(line->setLayer(CStringW(L"0")));
        line->setColor(3);
        std::vector<CZorvDbEntity*> boundaries;
        for (double x : c.cuts) boundaries.push_back(vertical(x));
        // The pick lies half a unit above the line, so the trim has to go by its position along
        // the line.
        CZorvGePoint2d pick(c.pick, 0.5);
        CZorvDbEntity* piece = line->Trim(pick, boundaries, FLT_EPSILON);
        ExpectPoint(line->StartPoint(), c.sx, 0, "start");
        ExpectPoint(line->EndPoint(), c.ex, 0, "end");
        // One record is made even when the line falls into two pieces.
        ASSERT_EQ(undos().size(), 1u);
        EXPECT_EQ(undos()[0].nEditKind, 18);
        EXPECT_EQ(undos()[0].bContinue, 0);
        EXPECT_EQ(undos()[0].nIndex, c.which);
        EXPECT_TRUE(undos()[0].idEntity == line->objectId());
        EXPECT_EQ(piece != nullptr, c.piece);
        // Without a piece the cast of null gives null, and these checks are skipped.
        if (auto* l = dynamic_cast<CZorvDbLine*>(piece)) {
            ExpectPoint(l->StartPoint(), c.px1, 0);
            ExpectPoint(l->EndPoint(), c.px2, 0);
            EXPECT_EQ(l->ColorIndex(), 3);
            // The piece has the line's colour but is not in the drawing, which is why the test
            // deletes it itself.
            EXPECT_FALSE(l->IsDbEntity());
            // The record holds the displacement of the end that moved.
            EXPECT_NEAR(undos()[0].xyValue.x, 3 - 10, 1e-9);
        }
        delete piece;
    }
    // No boundary meets it: nothing changes, nothing recorded.
    undos().clear();
    CZorvDbLine line(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0));
    // The boundary stands at x 50, well past the end at 10, so there is no cut to trim to.
    std::vector<CZorvDbEntity*> far{vertical(50)};
    CZorvGePoint2d pick(5, 0);
    EXPECT_EQ(line.Trim(pick, far, FLT_EPSILON), nullptr);
    EXPECT_TRUE(undos().empty());
}

TEST_F(LineTest, ExtendMovesTheNearerEndToTheNearestCrossing)
{
    auto* wall = add(new CZorvDbLine(CZorvGePoint2d(12, -5), CZorvGePoint2d(12, 5)));
    auto* farWall = add(new CZorvDbLine(CZorvGePoint2d(20, -5), CZorvGePoint2d(20, 5)));
    // The farther wall comes first in the list, so taking the first crossing found would end the
    // line at 20 instead of 12.
    std::vector<CZorvDbEntity*> boundaries{farWall, wall};
    CZorvDbLine line(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0));
    CZorvGePoint2d pick(9, 0);
    ASSERT_TRUE(line.Extend(pick, boundaries, FLT_EPSILON));
    ExpectPoint(line.EndPoint(), 12, 0);
    ASSERT_EQ(undos().size(), 1u);
    // The same kind as for a trim; nIndex again names the moved end, and xyValue is its
    // displacement, 12 - 10 = 2.
    EXPECT_EQ(undos()[0].nEditKind, 18);
    EXPECT_EQ(undos()[0].nIndex, 1);
    EXPECT_NEAR(undos()[0].xyValue.x, 2, 1e-9);
    // Picked near the start: the start goes to the wall, turning the line around.
    CZorvDbLine other(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0));
    // The pick at 1 is nearer to the start, so the start jumps past the end at 10 to the wall at
    // 12.
    CZorvGePoint2d nearStart(1, 0);
    std::vector<CZorvDbEntity*> one{wall};
    ASSERT_TRUE(other.Extend(nearStart, one, FLT_EPSILON));
    ExpectPoint(other.StartPoint(), 12, 0);
    // A boundary that only meets the segment itself is no target.
    auto* across = add(new CZorvDbLine(CZorvGePoint2d(5, -5), CZorvGePoint2d(5, 5)));
    std::vector<CZorvDbEntity*> onIt{across};
    CZorvDbLine third(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0));
    EXPECT_FALSE(third.Extend(pick, onIt, FLT_EPSILON));
}

TEST_F(LineTest, OffsetTakesTheCurrentLayer)
{
    CZorvDbLayerTableRecord* rec = nullptr;
    db->layerTable()->getRecord(L"Dimension", rec);
    ASSERT_NE(rec, nullptr);
    CZorvDbLine line(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0));
    // The source is put on a layer other than the current one, so the result's layer shows which
    // of the two was taken.
    line.setLayer(rec->objectId());
    CZorvDbEntity* result = nullptr;
    // The side point lies above the line, so the offset goes to y 2 and not to y -2.
    CZorvGePoint2d side(3, 5);
    ASSERT_TRUE(line.getOffset(side, result, 2));
    auto* off = dynamic_cast<CZorvDbLine*>(result);
    ASSERT_NE(off, nullptr);
    ExpectPoint(off->StartPoint(), 0, 2);
    ExpectPoint(off->EndPoint(), 10, 2);
    EXPECT_EQ(std::wstring(off->Layer().GetString()), L"0");
    // Distance 0 takes the side point's distance.
    CZorvDbEntity* second = nullptr;
    ASSERT_TRUE(line.getOffset(side, second, 0));
    // The side point is 5 above the line, and so is the result.
    ExpectPoint(static_cast<CZorvDbLine*>(second)->StartPoint(), 0, 5);
    delete result;
    delete second;
}

TEST_F(LineTest, CopiesByClassTypeAndProperties)
{
    auto* line = add(new CZorvDbLine(CZorvGePoint2d(1, 2), CZorvGePoint2d(3, 4)));
    line->setColor(4);
    CZorvDbEntity* copy = line->CopyEntity();
    auto* l = dynamic_cast<CZorvDbLine*>(copy);
    ASSERT_NE(l, nullptr);
    ExpectPoint(l->EndPoint(), 3, 4);
    EXPECT_EQ(l->ColorIndex(), 4);
    delete copy;
    // The rows are made by this call, so it has to come before the lists are read.
    line->makeProperty();
    const std::vector<Property>& rows = line->propertyLists()[CStringW(L"Shape")];
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(std::wstring(rows[0].m_name.GetString()), L"X Start");
    // The last row is the end's y, 4, written with six decimals.
    EXPECT_EQ(std::wstring(rows[3].m_value.GetString()), L"4.000000");
    EXPECT_EQ(std::wstring(rows[3].m_caption.GetString()), L"Change Y End");
}
