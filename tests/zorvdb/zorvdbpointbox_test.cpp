// Point and box entities: records, grips, hit tests, transforms, offsets and conversion.
#include "entityfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbbox.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpoint.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/zorvdblayertable.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <cfloat>
#include <cmath>

using namespace entitytest;
using PointBoxTest = EntityTest;

TEST_F(PointBoxTest, PointRecordKeepsAllButTheDisplayMode)
{
    // The size of a drawing without the entity, subtracted below so that only the bytes the entity
    // adds are counted.
    const std::size_t empty = emptyDrawingSize();
    auto* p = add(new CZorvDbPoint(CZorvGePoint2d(3, -4)));
    p->SetSize(2.5);
    p->SetFillMode(true);
    unsigned char flag = 7;
    EXPECT_EQ(p->SetFlag(flag), 0);
    // Set to a value other than 0 to show that it is not stored: the point read back has 0.
    p->SetPdMode(12);
    const std::vector<unsigned char> bytes = saveBytes(*db);
    // The last term is the point's own data: 8 bytes for the size, 1 for the fill mode and 1 for
    // the flag, which leaves 20 for the position.
    EXPECT_EQ(bytes.size() - empty, 4u + 13u + 26u + 30u);
    EXPECT_TRUE(Contains(bytes, Bytes().f64(2.5).u8(1).u8(7).point(3, -4).data));
    auto back = readBack(bytes);
    auto* q = dynamic_cast<CZorvDbPoint*>(firstEntity(*back));
    ASSERT_NE(q, nullptr);
    EXPECT_DOUBLE_EQ(q->Size(), 2.5);
    EXPECT_TRUE(q->FillMode());
    EXPECT_EQ(q->GetFlag(), 7);
    EXPECT_EQ(q->PdMode(), 0);
    ExpectPoint(q->Position(), 3, -4);
    // Reading has to make the grip too, as nothing here asks for it to be set.
    ASSERT_EQ(q->gripPoints().size(), 1u);
    _gpDatabase = back.get();
    EXPECT_EQ(saveBytes(*back), bytes);
}

TEST_F(PointBoxTest, PointHitsAndTransforms)
{
    CZorvDbPoint p(CZorvGePoint2d(0, 0));
    // The tolerance is inclusive: a distance of 0.5 is a hit at 0.5 but not at 0.4.
    EXPECT_EQ(p.isOn(CZorvGePoint2d(0.5, 0), 0.5), 1);
    EXPECT_EQ(p.isOn(CZorvGePoint2d(0.5, 0), 0.4), 0);
    CZorvGePoint2d a(-1, -1), b(1, 1), c(0, 0), d(2, 2);
    EXPECT_TRUE(p.checkInside(a, b));
    // The window's corners may come in either order.
    EXPECT_TRUE(p.checkInsideOrCross(b, a));
    EXPECT_FALSE(p.checkInside(c, d)) << "points on the lower and left edge are outside";
    CZorvDbPoint q(CZorvGePoint2d(1, 1));
    q.SetSize(0.5);
    // Scaling moves the position away from the base point, 1 * 2 = 2, but leaves the size as it
    // was.
    q.ScaleBy(2, CZorvGePoint2d(0, 0));
    ExpectPoint(q.Position(), 2, 2);
    EXPECT_DOUBLE_EQ(q.Size(), 0.5);
    q.TranslateBy(CZorvGeVector2d(1, 0));
    ExpectPoint(q.Position(), 3, 2);
    q.setGripPoints();
    const CZorvDbRect r = q.GetOutRect();
    // The rectangle has no width: it holds the position alone and takes no account of the size
    // 0.5.
    EXPECT_DOUBLE_EQ(r.left, 3);
    EXPECT_DOUBLE_EQ(r.right, 3);
    int count = 0;
    std::vector<CZorvGePoint2d> pts;
    CZorvDbLine line(CZorvGePoint2d(0, 0), CZorvGePoint2d(5, 5));
    EXPECT_FALSE(q.intersectWith(line, count, pts, CZorvGeEntity2d::kOnBoth, 1e-6));
    EXPECT_FALSE(line.intersectWith(q, count, pts, CZorvGeEntity2d::kOnBoth, 1e-6));
    EXPECT_TRUE(pts.empty());
}

TEST_F(PointBoxTest, BoxRecordGripsAndAccessors)
{
    const std::size_t empty = emptyDrawingSize();
    // The width is signed. From (1, 1) the box runs left to x = 1 - 3 = -2 and up to y = 1 + 2 =
    // 3.
    auto* box = add(new CZorvDbBox(CZorvGePoint2d(1, 1), -3, 2, 0));
    EXPECT_DOUBLE_EQ(box->Width(), -3);
    EXPECT_DOUBLE_EQ(box->Diagonal(), std::sqrt(13.0));
    const std::vector<CZorvGePoint2d>& g = box->gripPoints();
    ASSERT_EQ(g.size(), 8u);
    // Corners have the even indices and edge middles the odd ones, starting at the box's own point
    // and going along the width first: 1 - 3 / 2 = -0.5 for the first middle.
    ExpectPoint(g[0], 1, 1);
    ExpectPoint(g[1], -0.5, 1);
    ExpectPoint(g[2], -2, 1);
    ExpectPoint(g[3], -2, 2);
    ExpectPoint(g[4], -2, 3);
    ExpectPoint(g[6], 1, 3);
    ExpectPoint(g[7], 1, 2);
    EXPECT_TRUE(box->IsClosedCurve());
    const std::vector<unsigned char> bytes = saveBytes(*db);
    // The box's own 44 bytes are 20 for the corner and 8 each for width, height and rotation.
    EXPECT_EQ(bytes.size() - empty, 4u + 13u + 26u + 44u);
    EXPECT_TRUE(Contains(bytes, Bytes().point(1, 1).f64(-3).f64(2).f64(0).data));
    auto back = readBack(bytes);
    auto* read = dynamic_cast<CZorvDbBox*>(firstEntity(*back));
    ASSERT_NE(read, nullptr);
    CZorvGePoint2d corner;
    read->GetDiagonPoint(corner);
    // The opposite corner comes out right only if the negative width kept its sign in the file.
    ExpectPoint(corner, -2, 3);
    EXPECT_EQ(read->gripPoints().size(), 8u);
    _gpDatabase = back.get();
    EXPECT_EQ(saveBytes(*back), bytes);
}

TEST_F(PointBoxTest, BoxSettersPolylineAndOffset)
{
    CZorvDbBox box(CZorvGePoint2d(1, 1), 4, 2, 0.5);
    // The new size is measured from the box's own point: -1 - 1 = -2 and 0 - 1 = -1. The rotation
    // of 0.5 is dropped.
    box.SetDiagonalPoint(CZorvGePoint2d(-1, 0));
    EXPECT_DOUBLE_EQ(box.Rotation(), 0);
    EXPECT_DOUBLE_EQ(box.Width(), -2);
    EXPECT_DOUBLE_EQ(box.Height(), -1);
    CZorvGePolyline2d pl;
    // A vertex already there must be replaced: the result has 4 vertices, not 5.
    pl.appendVertex(CZorvGePoint2d(9, 9), 0, -1, -1);
    box.GetPolyline(pl);
    EXPECT_EQ(pl.numVerts(), 4u);
    EXPECT_TRUE(pl.isClosed());

    CZorvDbLayerTableRecord* rec = nullptr;
    db->layerTable()->getRecord(L"Dimension", rec);
    CZorvDbBox square(CZorvGePoint2d(0, 0), 4, 4, 0);
    // A layer other than "0" shows which results inherit it: the converted polyline does, the
    // offset box does not.
    square.setLayer(rec->objectId());
    CZorvDbPolyline target;
    square.ConvertToPolyline(target);
    EXPECT_EQ(target.NumVerts(), 4u);
    EXPECT_EQ(std::wstring(target.Layer().GetString()), L"Dimension");
    CZorvDbEntity* result = nullptr;
    // A point outside the box makes it grow. Each side moves out by 1, so 4 becomes 4 + 2 * 1 = 6.
    CZorvGePoint2d outside(10, 2);
    ASSERT_TRUE(square.getOffset(outside, result, 1));
    auto* grown = dynamic_cast<CZorvDbBox*>(result);
    ASSERT_NE(grown, nullptr);
    EXPECT_NEAR(grown->Width(), 6, 1e-9);
    EXPECT_NEAR(grown->Height(), 6, 1e-9);
    EXPECT_EQ(std::wstring(grown->Layer().GetString()), L"0");
    // The offset box was not added to the drawing, so it is freed here.
    delete result;
}

TEST_F(PointBoxTest, BoxWindowsAndIntersections)
{
    CZorvDbBox box(CZorvGePoint2d(0, 0), 10, 10, 0);
    CZorvGePoint2d a(2, 2), b(8, 8), c(-1, -1), d(11, 11), e(5, -1), f(15, 1);
    EXPECT_FALSE(box.checkInsideOrCross(a, b)) << "inside the box, holding no corner";
    EXPECT_TRUE(box.checkInside(c, d));
    // This window holds the corner (10, 0) and cuts two edges, enough for a crossing but not for
    // the whole box.
    EXPECT_TRUE(box.checkInsideOrCross(e, f));
    EXPECT_FALSE(box.checkInside(e, f));
    CZorvDbRect text(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 1));
    int count = 0;
    std::vector<CZorvGePoint2d> pts;
    CZorvDbPoint point(CZorvGePoint2d(1, 1));
    EXPECT_FALSE(box.intersectWith(point, count, pts, CZorvGeEntity2d::kOnBoth, 1e-6));
    // The boxes overlap from 5 to 10 both ways, so their outlines cut at (10, 5) and (5, 10).
    CZorvDbBox other(CZorvGePoint2d(5, 5), 10, 10, 0);
    EXPECT_TRUE(box.intersectWith(other, count, pts, CZorvGeEntity2d::kOnBoth, 1e-6));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(pts.size(), 2u);
}
