// The spiral entity: its polyline, grips, record (the ratio is not stored), descriptions that
// give no polyline, explosion, conversion and properties.
#include "entityfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/dbentity/zorvdbspiral.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvge.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>

using namespace entitytest;
using SpiralTest = EntityTest;

namespace {
using ZorvGe::kPi;
// Returns vertex i of the polyline the spiral currently holds. The result of getPointAt isn't
// looked at, so callers keep i below numVerts().
CZorvGePoint2d SpiralVertex(const CZorvDbSpiral& s, unsigned int i)
{
    CZorvGePoint2d p;
    s.approximation().getPointAt(i, p);
    return p;
}
// Overwrites the first match of `from` with `to` and returns false if there is none. The vector
// keeps its length: a shorter `to` changes just the front of the match, and a longer one runs on
// over the bytes behind it, which must exist.
bool PatchSpiralBytes(std::vector<unsigned char>& bytes, const std::vector<unsigned char>& from, const std::vector<unsigned char>& to)
{
    for (std::size_t i = 0; i + from.size() <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, from.data(), from.size()) == 0) {
            std::memcpy(bytes.data() + i, to.data(), to.size());
            return true;
        }
    return false;
}
} // namespace

// The gap is the growth in radius over a full turn, so a gap of 4 over 4 divisions adds 1 per
// vertex while the angle grows by 90 degrees. Vertex 2 therefore lies at (-2, 0) and vertex 4 at
// (4, 0), where the maximum radius ends the polyline.
TEST_F(SpiralTest, FourDivisionsGiveAVertexAQuarterTurnAndFourGrips)
{
    // The kernel keeps radii from the minimum radius on: the centre itself is vertex 0.
    CZorvDbSpiral s(4, CZorvGePoint2d(0, 0), 4, 0, 0, 4, 1.0);
    ASSERT_EQ(s.approximation().numVerts(), 5u);
    for (unsigned int i = 0; i < 5; ++i) {
        EXPECT_NEAR(SpiralVertex(s, i).x, i * std::cos(i * kPi / 2), 1e-9) << i;
        EXPECT_NEAR(SpiralVertex(s, i).y, i * std::sin(i * kPi / 2), 1e-9) << i;
    }
    const std::vector<CZorvGePoint2d>& g = s.gripPoints();
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[0], CZorvGePoint2d(0, 0));
    EXPECT_EQ(g[1], SpiralVertex(s, 0));
    EXPECT_EQ(g[2], SpiralVertex(s, 4)) << "the vertex at the division count";
    EXPECT_EQ(g[3], SpiralVertex(s, 4));
    // Without a vertex at the division count the grip repeats the point before it.
    CZorvDbSpiral few(8, CZorvGePoint2d(0, 0), 2, 0.5, 0, 4, 1.0);
    // The radius grows by 4 / 8 = 0.5 per vertex here, so it reaches the maximum of 2 long before
    // a vertex 8 could exist. Grip 2 then falls back to the point of grip 1, which is vertex 0.
    ASSERT_LT(few.approximation().numVerts(), 9u);
    EXPECT_EQ(few.gripPoints()[2], SpiralVertex(few, 0));
    // A quarter turn of the start angle turns the whole polyline.
    CZorvDbSpiral q(4, CZorvGePoint2d(0, 0), 4, 0, kPi / 2, 4, 1.0);
    // Vertex 4 is one full turn past the start angle, so it points along 90 degrees at radius 4.
    EXPECT_NEAR(SpiralVertex(q, 4).x, 0, 1e-9);
    EXPECT_NEAR(SpiralVertex(q, 4).y, 4, 1e-9);

    std::vector<CZorvGdiRecord> recs = record(s);
    std::size_t polylines = 0;
    for (const CZorvGdiRecord& r : recs)
        if (r.call == "Polyline") {
            ++polylines;
            ASSERT_EQ(r.points.size(), 5u);
            // The recorded points are in device units, 100 to a drawing unit, so x = 4 arrives as
            // 400.
            EXPECT_EQ(r.points[4].x, 400);
        }
    EXPECT_EQ(polylines, 1u);
}

// Each case has to return from updatePoly as well as fail. With a gap of 0 the radius would never
// grow towards the maximum, so a loop that waits for the maximum would not finish.
TEST_F(SpiralTest, DescriptionsWithoutAPolylineDrawNothingAndEnd)
{
    struct Case {
        const char* what;
        int div;
        double maxR, offset;
        // The default lets the other cases leave the minimum radius out. In the first case a step
        // is 4 / 4 = 1, which already exceeds the maximum of 0.5.
        double minR = 0;
    } cases[] = {
        {"max below the first radius beyond the minimum", 4, 0.5, 4, 0.25},
        {"zero divisions", 0, 4, 1},
        {"negative divisions", -3, 4, 1},
        {"zero gap", 4, 4, 0},
    };
    for (const Case& c : cases) {
        CZorvDbSpiral s(c.div, CZorvGePoint2d(0, 0), c.maxR, c.minR, 0, c.offset, 1.0);
        EXPECT_FALSE(s.updatePoly()) << c.what;
        EXPECT_EQ(s.approximation().numVerts(), 0u) << c.what;
        // Up to two recorded calls are tolerated, as long as none of them is a Polyline.
        EXPECT_TRUE(record(s).empty() || record(s).size() < 3) << c.what;
        for (const CZorvGdiRecord& r : record(s)) EXPECT_NE(r.call, "Polyline") << c.what;
    }
    CZorvDbSpiral fresh(db.get());
    EXPECT_FALSE(fresh.updatePoly());
    EXPECT_TRUE(fresh.GetOutRect().isRectEmpty());
}

TEST_F(SpiralTest, RecordKeepsThePolylineButNotTheRatio)
{
    const std::size_t empty = emptyDrawingSize();
    auto* s = add(new CZorvDbSpiral(6, CZorvGePoint2d(1, 1), 10, 0, 0.5, 1.5, 2.0));
    const unsigned int n = s->approximation().numVerts();
    ASSERT_GT(n, 3u);
    const std::vector<unsigned char> bytes = saveBytes(*db);
    // The spiral's own fields take 56 bytes: four doubles (32), the division count (4) and the
    // centre (20). The polyline follows with 5 bytes and 44 per vertex. A newly stored field
    // changes this sum, and the ratio has no share in it.
    EXPECT_EQ(bytes.size() - empty, 4u + 13u + 26u + 56u + 5u + 44u * n);
    EXPECT_TRUE(Contains(bytes, Bytes().f64(10).f64(0).f64(1.5).f64(0.5).u32(6).point(1, 1).data));
    auto back = readBack(bytes);
    auto* read = dynamic_cast<CZorvDbSpiral*>(firstEntity(*back));
    ASSERT_NE(read, nullptr);
    // The spiral was made with a ratio of 2.0, which the record doesn't hold, so the reader comes
    // back with 1.0.
    EXPECT_EQ(read->Ratio(), 1.0);
    ASSERT_EQ(read->approximation().numVerts(), n);
    EXPECT_EQ(SpiralVertex(*read, n - 1), SpiralVertex(*s, n - 1));
    EXPECT_EQ(read->gripPoints().size(), 4u);
    // The global current database is switched to the drawing that was read before that drawing is
    // saved.
    _gpDatabase = back.get();
    EXPECT_EQ(saveBytes(*back), bytes);
}

// Each block patches its own copy of a good drawing. `head` is the 36 bytes of maximum radius,
// minimum radius, gap, start angle and division count, in stored order.
TEST_F(SpiralTest, HostileRecordsAreRefusedOrGiveAnEmptyRebuild)
{
    add(new CZorvDbSpiral(6, CZorvGePoint2d(1, 1), 10, 0, 0.5, 1.5, 1.0));
    const std::vector<unsigned char> bytes = saveBytes(*db);
    const std::vector<unsigned char> head = Bytes().f64(10).f64(0).f64(1.5).f64(0.5).u32(6).data;
    {
        // Zero divisions: read as stored, rebuilt into nothing.
        std::vector<unsigned char> zero = bytes;
        // Gap and division count become 0, but the stored polyline is untouched. Reading takes its
        // vertices from the record instead of rebuilding them, so they are there until updatePoly
        // is called and fails.
        ASSERT_TRUE(PatchSpiralBytes(zero, head, Bytes().f64(10).f64(0).f64(0).f64(0.5).u32(0).data));
        auto back = readBack(zero);
        auto* read = dynamic_cast<CZorvDbSpiral*>(firstEntity(*back));
        ASSERT_NE(read, nullptr);
        EXPECT_GT(read->approximation().numVerts(), 0u);
        EXPECT_FALSE(read->updatePoly());
    }
    {
        std::vector<unsigned char> nan = bytes;
        // The replacement is a single double, so just the maximum radius turns into NaN and the
        // other head fields stay valid.
        ASSERT_TRUE(PatchSpiralBytes(nan, head, Bytes().f64(std::numeric_limits<double>::quiet_NaN()).data));
        CZorvDbDatabase back;
        CMemFile in(nan);
        EXPECT_FALSE(back.Read(in));
        // Whatever the refused read did to the global, it names the fixture's drawing again before
        // the next block.
        _gpDatabase = db.get();
    }
    {
        // A vertex count far beyond the bytes.
        std::vector<unsigned char> huge = bytes;
        // The centre is matched and written back unchanged; the four extra bytes land on the
        // polyline's vertex count behind it. At 44 bytes per vertex that count would need about 94
        // billion bytes.
        ASSERT_TRUE(PatchSpiralBytes(huge, Bytes().point(1, 1).data, Bytes().point(1, 1).u32(0x7FFFFFFF).data));
        CZorvDbDatabase back;
        CMemFile in(huge);
        EXPECT_FALSE(back.Read(in));
        _gpDatabase = db.get();
    }
}

TEST_F(SpiralTest, ExplodeGivesALinePerSegmentWithOneUndoGroup)
{
    auto* s = add(new CZorvDbSpiral(4, CZorvGePoint2d(0, 0), 4, 0, 0, 4, 1.0));
    s->setColor(2);
    // Cleared so that the indices below count from the first record Explode makes.
    undos().clear();
    const std::size_t before = db->blockTable()->currentSpace()->entities().size();
    s->Explode();
    // Five vertices give four lines. The spiral itself still counts in the space's set, so the
    // size grows by the full four.
    EXPECT_EQ(db->blockTable()->currentSpace()->entities().size(), before + 4) << "n - 1 lines";
    ASSERT_EQ(undos().size(), 4u);
    // A record with bContinue 0 opens the undo group, and the following pieces carry 1 to join it.
    EXPECT_EQ(undos()[0].bContinue, 0);
    EXPECT_EQ(undos()[1].bContinue, 1);
    EXPECT_EQ(undos()[3].bContinue, 1);
    for (const tagUndoEditEntity& r : undos()) {
        EXPECT_EQ(r.nEditKind, ZorvDbUndo::kAddedEntity);
        EXPECT_EQ(r.nClassType, ZorvDb::kLine);
        auto* piece = static_cast<CZorvDbEntity*>(r.idEntity.getPObject());
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->ColorIndex(), 2);
    }
}

TEST_F(SpiralTest, SettersConversionPropertiesAndTests)
{
    CZorvDbSpiral s(12, CZorvGePoint2d(0, 0), 4, 0, 0, 1, 1.0);
    // The maximum radius is 4 and the minimum 0, so a gap of 4 is turned down and the old value of
    // 1 stays, without any error to the caller.
    s.SetOffsetDist(4);
    EXPECT_EQ(s.OffsetDist(), 1) << "a gap equal to max - min radius is not kept";
    s.SetOffsetDist(2);
    EXPECT_EQ(s.OffsetDist(), 2);
    // The division count is handed out as a double, which is why its property row reads 12.000000.
    EXPECT_EQ(s.DivNum(), 12.0);
    s.makeProperty();
    const std::vector<Property>& rows = s.propertyLists()[CStringW(L"Shape")];
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[4].m_name, CStringW(L"Div Num"));
    EXPECT_EQ(rows[4].m_value, CStringW(L"12.000000"));
    EXPECT_EQ(rows[7].m_name, CStringW(L"Raito"));

    auto* src = add(new CZorvDbSpiral(8, CZorvGePoint2d(0, 0), 5, 0, 0, 1, 1.0));
    src->setColor(3);
    CZorvDbPolyline pl;
    src->ConvertToPolyline(pl);
    EXPECT_EQ(pl.NumVerts(), src->approximation().numVerts());
    EXPECT_EQ(pl.ColorIndex(), 3);
    // IsVertex gives an index, where 0 is a valid hit, and -1 for a miss.
    EXPECT_GE(src->IsVertex(SpiralVertex(*src, 2), 1e-9), 0);
    EXPECT_EQ(src->IsVertex(CZorvGePoint2d(100, 100), 1e-9), -1);

    CZorvGePoint2d a(-6, -6), b(6, 6), c(-0.1, 4), d(0.1, 6);
    // The spiral reaches out to radius 5, so the box from -6 to 6 holds all of it, while the
    // narrow second box holds a small part at most.
    EXPECT_TRUE(src->checkInside(a, b));
    EXPECT_FALSE(src->checkInside(c, d));
    CZorvDbLine cut(CZorvGePoint2d(0, 0), CZorvGePoint2d(6, 0.1));
    int count = 0;
    std::vector<CZorvGePoint2d> pts;
    EXPECT_TRUE(src->intersectWith(cut, count, pts, CZorvGeEntity2d::kOnBoth, FLT_EPSILON));
    EXPECT_GT(count, 0);
    src->Reverse();
    // Reverse has to refresh the grips too: grip 1 is compared with the new vertex 0.
    EXPECT_EQ(src->gripPoints()[1], SpiralVertex(*src, 0));
}
