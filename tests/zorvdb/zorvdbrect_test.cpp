// The rectangle entity: the empty bounding rectangle every entity answers by default, its
// record in the drawing file, its transforms, grips and hit tests.
#include "testentity.h"

#include "mfc/afxfile.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvgematrix2d.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cmath>
#include <numbers>

using RectTest = ZorvDbTest;

namespace {

// The edges come in the order top, bottom, left, right, unlike the corner points of the
// constructor. The raw fields are compared, so swapped edges show up.
void ExpectEdges(const CZorvDbRect& r, double top, double bottom, double left, double right, const char* what = "")
{
    EXPECT_NEAR(r.top, top, 1e-9) << what;
    EXPECT_NEAR(r.bottom, bottom, 1e-9) << what;
    EXPECT_NEAR(r.left, left, 1e-9) << what;
    EXPECT_NEAR(r.right, right, 1e-9) << what;
}

// The rectangle is handed over to the database, so the returned pointer is borrowed and must not
// be deleted by the test.
CZorvDbRect* AddRect(CZorvDbDatabase& db, double x1, double y1, double x2, double y2)
{
    auto* rect = new CZorvDbRect(&db);
    rect->setLeftTop(CZorvGePoint2d(x1, y1));
    rect->setRightBottom(CZorvGePoint2d(x2, y2));
    CZorvDbObjectId id;
    db.addEntity(rect, id);
    return rect;
}

} // namespace

TEST_F(RectTest, EntityBaseAnswersTheEmptyRectangle)
{
    CZorvDbDatabase db;
    _gpDatabase = &db;
    CTestSegment* segment = addSegment(db, 1, 2, 30, 40);
    const CZorvDbRect out = segment->GetOutRect();
    // All zero although the segment runs from (1,2) to (30,40): the default answer is not worked
    // out from the geometry.
    ExpectEdges(out, 0, 0, 0, 0);
    EXPECT_EQ(out.classType(), ZorvDb::kRect);
    EXPECT_TRUE(out.isEntity());
    EXPECT_TRUE(out.isRectEmpty());
    // A value: never part of the database.
    EXPECT_FALSE(out.IsDbEntity());
    EXPECT_TRUE(out.ownerId().isNull());
    // Only the segment counts, so building the returned rectangle did not add it to the space.
    EXPECT_EQ(db.blockTable()->currentSpace()->getNumEntity(), 1);
}

TEST_F(RectTest, ConstructionKeepsTheCornersAsReceived)
{
    // The first point sets left and top, the second right and bottom, without sorting: left is 5
    // and right is 1. Code that reads the edges cannot rely on left being the smaller.
    const CZorvDbRect r(CZorvGePoint2d(5, 6), CZorvGePoint2d(1, 2));
    ExpectEdges(r, 6, 2, 5, 1);
    // The size is positive even though right - left is 1 - 5 = -4.
    EXPECT_DOUBLE_EQ(r.Width(), 4);
    EXPECT_DOUBLE_EQ(r.Height(), 4);
    EXPECT_FALSE(r.isRectEmpty());
    const CRect logical = r;
    // The conversion multiplies by 100 and keeps the swapped order too: left 5 becomes 500, right
    // 1 becomes 100.
    EXPECT_EQ(logical, CRect(500, 600, 100, 200));

    // A copy is a rectangle of its own with the same edges and properties.
    const CZorvDbRect copy(r);
    ExpectEdges(copy, 6, 2, 5, 1);
    // The creation time tells two objects apart, so a copy gets its own instead of taking over the
    // source's.
    EXPECT_NE(copy.getCreatedTime(), r.getCreatedTime());
    EXPECT_EQ(copy.LayerId(), r.LayerId());

    // Grips: centre, edge middles (bottom, right, top, left), corners from (left, bottom).
    CZorvDbRect g(CZorvGePoint2d(0, 0), CZorvGePoint2d(4, 2));
    // Bottom is y = 2 here, the second point's y, so the bottom middle (2,2) comes before the top
    // middle (2,0). The order matters to code that picks a grip by index.
    const std::vector<CZorvGePoint2d> expected = {{2, 1}, {2, 2}, {4, 1}, {2, 0}, {0, 1}, {0, 2}, {4, 2}, {4, 0}, {0, 0}};
    ASSERT_EQ(g.gripPoints().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(g.gripPoints()[i].x, expected[i].x) << i;
        EXPECT_DOUBLE_EQ(g.gripPoints()[i].y, expected[i].y) << i;
    }
    EXPECT_EQ(*g.GetEntityRect(), CRect(0, 0, 400, 200));
}

TEST_F(RectTest, TransformsThroughTheEntityBase)
{
    struct Case {
        const char* what;
        // Takes the base class, so each call goes through the entity interface as it would for any
        // other entity.
        void (*apply)(CZorvDbEntity&);
        double top, bottom, left, right;
    } cases[] = {
        {"translate", [](CZorvDbEntity& e) { e.TranslateBy(CZorvGeVector2d(10, -1)); }, -1, 3, 10, 16},
        // The centre (3, 2) turns to (-2, 3); the size stays.
        {"rotate a quarter about the origin", [](CZorvDbEntity& e) { e.RotateBy(std::numbers::pi / 2, CZorvGePoint2d(0, 0)); },
         1, 5, -5, 1},
        {"scale by 2 about the origin", [](CZorvDbEntity& e) { e.ScaleBy(2.0, CZorvGePoint2d(0, 0)); }, 0, 8, 0, 12},
        {"scale by 2 and 3 about (6, 4)", [](CZorvDbEntity& e) { e.ScaleBy(2.0, 3.0, CZorvGePoint2d(6, 4)); }, -8, 4, -6, 6},
        {"mirror about the x axis",
         [](CZorvDbEntity& e) { e.Mirror(CZorvGeLine2d(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 0))); }, 0, -4, 0, 6},
        {"a general matrix does nothing",
         [](CZorvDbEntity& e) {
             // The edges stay at 0, 4, 0, 6 although the matrix is a plain translation. Moving a
             // rectangle takes TranslateBy.
             CZorvGeMatrix2d m;
             e.TransformBy(m.setToTranslation(CZorvGeVector2d(5, 5)));
         },
         0, 4, 0, 6},
    };
    for (const Case& c : cases) {
        // Top 0, bottom 4, left 0, right 6. Scaling by 2 and 3 about (6,4) gives left 6 - 6 * 2 =
        // -6 and top 4 - 4 * 3 = -8, while the fixed corner stays. Mirroring turns bottom into -4
        // and does not swap it with top.
        CZorvDbRect r(CZorvGePoint2d(0, 0), CZorvGePoint2d(6, 4));
        CZorvDbEntity& entity = r;
        c.apply(entity);
        ExpectEdges(r, c.top, c.bottom, c.left, c.right, c.what);
    }
}

TEST_F(RectTest, HitTests)
{
    CZorvDbRect r(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 5));
    const double tol = 0.01;
    EXPECT_EQ(r.isOn(CZorvGePoint2d(5, 0), tol), 1);
    EXPECT_EQ(r.isOn(CZorvGePoint2d(10, 2.5), tol), 1);
    // isOn answers for the outline only. The same inner point counts for isPtInRect below.
    EXPECT_EQ(r.isOn(CZorvGePoint2d(5, 2.5), tol), 0);
    EXPECT_TRUE(r.isPtInRect(CZorvGePoint2d(5, 2.5)));
    EXPECT_FALSE(r.isPtInRect(CZorvGePoint2d(11, 2.5)));

    struct Window {
        CZorvGePoint2d c1, c2;
        // The second window starts at x = 5 and cuts the rectangle, which spans 0 to 10, so it
        // crosses without containing it.
        bool inside, insideOrCross;
    } windows[] = {
        {{-1, -1}, {11, 6}, true, true},
        {{5, -1}, {11, 6}, false, true},
        {{20, 20}, {30, 30}, false, false},
    };
    for (Window& w : windows) {
        EXPECT_EQ(r.checkInside(w.c1, w.c2), w.inside);
        EXPECT_EQ(r.checkInsideOrCross(w.c1, w.c2), w.insideOrCross);
    }

    int count = 0;
    std::vector<CZorvGePoint2d> points;
    EXPECT_TRUE(r.intersectWith(CZorvGeLine2d(CZorvGePoint2d(-5, 2), CZorvGePoint2d(15, 2)), count, points,
                                static_cast<CZorvGeEntity2d::Intersect>(0), 1e-9));
    // The line at y = 2 meets the left edge at (0,2) and the right edge at (10,2).
    EXPECT_EQ(count, 2);
    // The kernel appends to the list: a new query starts from an empty one.
    count = 0;
    points.clear();
    EXPECT_FALSE(r.intersectWith(CZorvGeLine2d(CZorvGePoint2d(-5, 20), CZorvGePoint2d(15, 20)), count, points,
                                 static_cast<CZorvGeEntity2d::Intersect>(0), 1e-9));
    // Another entity without a curve geometry gives nothing.
    CTestSegment segment;
    count = 0;
    points.clear();
    EXPECT_FALSE(r.intersectWith(segment, count, points, static_cast<CZorvGeEntity2d::Intersect>(0), 1e-9));
    EXPECT_TRUE(points.empty());
}

TEST_F(RectTest, PropertiesShowTheEdges)
{
    CZorvDbDatabase db;
    CZorvDbRect* r = AddRect(db, 1, 2, 3, 4);
    r->makeProperty();
    const auto& lists = r->propertyLists();
    ASSERT_EQ(lists.count(CStringW(L"General")), 1u);
    ASSERT_EQ(lists.count(CStringW(L"Shape")), 1u);
    const std::vector<Property>& shape = lists.at(CStringW(L"Shape"));
    ASSERT_EQ(shape.size(), 4u);
    const wchar_t* names[] = {L"Top", L"Bottom", L"Left", L"Right"};
    // The corners (1,2) and (3,4) give top 2 and left 1. Values are shown with six decimals.
    const wchar_t* values[] = {L"2.000000", L"4.000000", L"1.000000", L"3.000000"};
    const double* fields[] = {&r->top, &r->bottom, &r->left, &r->right};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::wstring(shape[i].m_name.GetString()), names[i]);
        EXPECT_EQ(std::wstring(shape[i].m_value.GetString()), values[i]);
        EXPECT_EQ(shape[i].m_kind, 1);
        // The property carries the address of the edge itself, so it is valid only as long as this
        // rectangle lives.
        EXPECT_EQ(shape[i].m_data, reinterpret_cast<std::uintptr_t>(fields[i]));
    }
}

TEST_F(RectTest, RecordRoundTripsThroughTheDrawingFile)
{
    CZorvDbDatabase db;
    CZorvDbRect* r = AddRect(db, -1.5, 2.25, 7, 9.125);
    r->setColor(3);
    CMemFile out;
    ASSERT_TRUE(db.Save(out));
    // Its record: class type, object header, entity part, four edges.
    {
        // A database without the rectangle gives the size of everything else, so the difference is
        // this one record: 4 + 13 + 26 + 32 = 75 bytes, the last 32 being four doubles.
        CZorvDbDatabase withoutRect;
        CMemFile plain;
        ASSERT_TRUE(withoutRect.Save(plain));
        EXPECT_EQ(out.Data().size() - plain.Data().size(), 4u + 13u + 26u + 32u);
    }

    CZorvDbDatabase again;
    CMemFile in(out.Data());
    ASSERT_TRUE(again.Read(in)) << CStringA(CStringW(again.LastFileError().c_str())).GetString();
    const ZorvDbIdSet& entities = again.blockTable()->currentSpace()->entities();
    ASSERT_EQ(entities.size(), 1u);
    auto* back = dynamic_cast<CZorvDbRect*>(entities.begin()->getPObject());
    ASSERT_NE(back, nullptr);
    ExpectEdges(*back, 2.25, 9.125, -1.5, 7);
    EXPECT_EQ(back->ColorIndex(), 3);
    // The grips are there again after reading, though the record counted above has no room for
    // nine points.
    EXPECT_EQ(back->gripPoints().size(), 9u);

    CMemFile second;
    ASSERT_TRUE(again.Save(second));
    // The header's date, path and title are the same for both saves to memory.
    EXPECT_EQ(second.Data(), out.Data());

    // Copies by class type give a rectangle of its own.
    CZorvDbEntity* copy = back->CopyEntity();
    ASSERT_NE(dynamic_cast<CZorvDbRect*>(copy), nullptr);
    ExpectEdges(*static_cast<CZorvDbRect*>(copy), 2.25, 9.125, -1.5, 7);
    EXPECT_NE(copy->getCreatedTime(), back->getCreatedTime());
    // The copy is not in the database, so it is deleted here.
    delete copy;
}
