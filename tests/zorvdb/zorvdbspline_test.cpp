// The rounded spline entity: its polyline, drawing with true arcs, editing, record, explosion,
// offset and properties.
#include "entityfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/dbentity/zorvdbspline.h"

#include <cfloat>
#include <cmath>
#include <numbers>

using namespace entitytest;
using SplineTest = EntityTest;

namespace {
// Builds a right-angled corner with legs of 10. The caller owns the result until it passes it to
// add(). updatePoly comes after the last vertex because the tests read the polyline straight away.
CZorvDbSpline* Corner(CZorvDbDatabase* db)
{
    auto* s = new CZorvDbSpline(0.49, db);
    for (const CZorvGePoint2d& p : {CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(10, 10)})
        s->AppendCtrlVertex(p);
    s->updatePoly();
    return s;
}
} // namespace

// The fit parameter is the share of each leg the rounding takes: 0.49 * 10 = 4.9, so the arc runs
// from (5.1, 0) to (10, 4.9). With the two end points that makes four vertices.
TEST_F(SplineTest, ACornerIsRoundedAtTheFitParameter)
{
    std::unique_ptr<CZorvDbSpline> s(Corner(db.get()));
    const CZorvGePolyline2d& pl = s->approximation();
    ASSERT_EQ(pl.numVerts(), 4u);
    CZorvGePoint2d p;
    pl.getPointAt(1, p);
    EXPECT_NEAR(p.x, 5.1, 1e-9);
    EXPECT_NEAR(p.y, 0, 1e-9);
    // A bulge is the tangent of a quarter of the arc's angle, so a 90 degree turn gives tan(22.5
    // degrees), about 0.414.
    EXPECT_NEAR(pl.getBulgeAt(1), std::tan(std::numbers::pi / 8), 1e-9);
    pl.getPointAt(2, p);
    EXPECT_NEAR(p.x, 10, 1e-9);
    EXPECT_NEAR(p.y, 4.9, 1e-9);
    ASSERT_EQ(s->gripPoints().size(), 3u);

    const std::vector<CZorvGdiRecord> recs = record(*s);
    std::size_t lines = 0;
    bool reachedArcEnd = false;
    for (const CZorvGdiRecord& r : recs)
        if (r.call == "LineTo") {
            ++lines;
            // The arc's end (10, 4.9) is (1000, 490) in device units; y may be one unit off
            // through rounding.
            if (r.points.back().x == 1000 && std::abs(r.points.back().y - 490) <= 1) reachedArcEnd = true;
        }
    EXPECT_GT(lines, 10u) << "the arc is drawn through its display points";
    EXPECT_TRUE(reachedArcEnd);

    // Two control vertices leave no corner to round, so a single line is drawn.
    auto* two = new CZorvDbSpline(0.49, db.get());
    std::unique_ptr<CZorvDbSpline> keep(two);
    two->AppendCtrlVertex(CZorvGePoint2d(0, 0));
    two->AppendCtrlVertex(CZorvGePoint2d(3, 4));
    two->updatePoly();
    std::size_t twoLines = 0;
    for (const CZorvGdiRecord& r : record(*two)) twoLines += r.call == "LineTo";
    EXPECT_EQ(twoLines, 1u);
}

TEST_F(SplineTest, EditingFitParameterAndClosedTests)
{
    std::unique_ptr<CZorvDbSpline> s(Corner(db.get()));
    // The call returns true although 1.0 is not taken, so the stored value has to be read to see
    // whether a change held.
    EXPECT_TRUE(s->SetFitParam(1.0));
    EXPECT_EQ(s->GetFitParam(), 0.49);
    // With three vertices, index 3 is out of range for removal but valid for insertion, where it
    // means appending. Index 5 would leave a hole and is refused.
    EXPECT_FALSE(s->RemoveCtrlVertexAt(3));
    EXPECT_EQ(s->NumCtrlVerts(), 3u);
    EXPECT_FALSE(s->AddCtrlVertexAt(5, CZorvGePoint2d(1, 1)));
    EXPECT_TRUE(s->AddCtrlVertexAt(3, CZorvGePoint2d(0, 10)));
    EXPECT_EQ(s->gripPoints().size(), 4u);
    CZorvGePoint2d p(7, 7);
    // A failed lookup leaves the caller's point as it was.
    EXPECT_FALSE(s->GetCtrlVertexAt(4, p));
    EXPECT_EQ(p, CZorvGePoint2d(7, 7));
    EXPECT_FALSE(s->SetCtrlVertexes(nullptr));
    std::vector<CZorvGePoint2d> loop{CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0), CZorvGePoint2d(10, 10),
                                     CZorvGePoint2d(0.0005, 0.0005)};
    EXPECT_TRUE(s->SetCtrlVertexes(&loop));
    s->updatePoly();
    // IsClosed reports the flag set by SetClosed, while Closed compares the end points with a
    // tolerance. The ends lie about 0.0007 apart, so the second holds before the first does.
    EXPECT_FALSE(s->IsClosed());
    EXPECT_TRUE(s->Closed());
    s->SetClosed(true);
    EXPECT_TRUE(s->IsClosed());
    s->Reverse();
    EXPECT_EQ(s->gripPoints().front(), CZorvGePoint2d(0.0005, 0.0005));
}

TEST_F(SplineTest, RecordRoundTripsAndAHugeCountIsRefused)
{
    const std::size_t empty = emptyDrawingSize();
    CZorvDbSpline* s = add(Corner(db.get()));
    const std::vector<unsigned char> bytes = saveBytes(*db);
    // The spline's own part is 12 bytes for fit parameter and count plus 20 per control vertex;
    // the polyline adds 5 and 44 for each of its 4 vertices.
    EXPECT_EQ(bytes.size() - empty, 4u + 13u + 26u + 12u + 20u * 3 + 5u + 44u * 4);
    EXPECT_TRUE(Contains(bytes, Bytes().f64(0.49).u32(3).point(0, 0).point(10, 0).point(10, 10).u32(4).data));
    auto back = readBack(bytes);
    auto* read = dynamic_cast<CZorvDbSpline*>(firstEntity(*back));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetFitParam(), 0.49);
    EXPECT_EQ(read->approximation().numVerts(), 4u);
    EXPECT_EQ(read->gripPoints().size(), 3u);
    _gpDatabase = back.get();
    EXPECT_EQ(saveBytes(*back), bytes);
    _gpDatabase = db.get();

    std::vector<unsigned char> hostile = bytes;
    const std::vector<unsigned char> count = Bytes().f64(0.49).u32(3).data;
    for (std::size_t i = 0; i + count.size() <= hostile.size(); ++i)
        if (std::memcmp(hostile.data() + i, count.data(), count.size()) == 0) {
            std::vector<unsigned char> n = Bytes().u32(0xFFFFFFF0u).data;
            // The offset of 8 skips the fit parameter, so just the count of control vertices is
            // replaced. At 20 bytes each, it would ask for about 86 billion bytes.
            std::memcpy(hostile.data() + i + 8, n.data(), 4);
            break;
        }
    CZorvDbDatabase refused;
    CMemFile in(hostile);
    EXPECT_FALSE(refused.Read(in));
    _gpDatabase = db.get();
    (void)s;
}

TEST_F(SplineTest, ExplodeOffsetAndProperties)
{
    CZorvDbSpline* s = add(Corner(db.get()));
    s->setColor(4);
    undos().clear();
    s->Explode();
    // Four polyline vertices make three segments, and the middle one, which has the bulge, becomes
    // an arc.
    ASSERT_EQ(undos().size(), 3u);
    EXPECT_EQ(undos()[0].nClassType, ZorvDb::kLine);
    EXPECT_EQ(undos()[1].nClassType, ZorvDb::kArc);
    EXPECT_EQ(undos()[2].nClassType, ZorvDb::kLine);
    EXPECT_EQ(undos()[0].bContinue, 0);
    EXPECT_EQ(undos()[2].bContinue, 1);
    EXPECT_EQ(static_cast<CZorvDbEntity*>(undos()[1].idEntity.getPObject())->ColorIndex(), 4);

    CZorvGePoint2d side(0, 5);
    CZorvDbEntity* out = nullptr;
    // The new entity comes back through `out` and belongs to the caller, hence the delete below.
    // It does not take over the source's colour.
    ASSERT_TRUE(s->getOffset(side, out, 1.0));
    auto* off = dynamic_cast<CZorvDbSpline*>(out);
    ASSERT_NE(off, nullptr);
    EXPECT_GT(off->NumCtrlVerts(), 0u);
    EXPECT_NE(off->ColorIndex(), 4);
    delete off;

    s->makeProperty();
    const std::vector<Property>& rows = s->propertyLists()[CStringW(L"Shape")];
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].m_value, CStringW(L"3"));
    EXPECT_EQ(rows[0].m_kind, 2);
    EXPECT_EQ(rows[1].m_value, CStringW(L"0.000000"));
    EXPECT_EQ(rows[3].m_value, CStringW(L"0.490000"));
    CZorvDbSpline bare(0.49, db.get());
    bare.makeProperty();
    // Without control vertices there is no value to show, so the row stays but its text is empty.
    EXPECT_EQ(bare.propertyLists()[CStringW(L"Shape")][1].m_value, CStringW(L""));

    // The cut at x = 5 meets the straight run just before the arc starts at 5.1, so there is
    // exactly one crossing.
    CZorvDbLine cut(CZorvGePoint2d(5, -1), CZorvGePoint2d(5, 1));
    int count = 0;
    std::vector<CZorvGePoint2d> pts;
    EXPECT_TRUE(s->intersectWith(cut, count, pts, CZorvGeEntity2d::kOnBoth, FLT_EPSILON));
    EXPECT_EQ(count, 1);
    CZorvGePoint2d a(-1, -1), b(11, 11);
    EXPECT_TRUE(s->checkInside(a, b));
}
