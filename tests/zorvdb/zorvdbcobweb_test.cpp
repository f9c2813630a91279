// The cobweb: grips, transforms, drawing, record (no point word), refused wing counts, polar
// copy around its wings and explosion.
#include "entityfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbcobweb.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvge.h"
#include "zorvge/gemath/zorvgematrix2d.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <set>

using namespace entitytest;
using CobwebTest = EntityTest;

namespace {
using ZorvGe::kPi;
} // namespace

TEST_F(CobwebTest, DefaultGripsAndExtent)
{
    CZorvDbCobweb web;
    const std::vector<CZorvGePoint2d>& g = web.gripPoints();
    ASSERT_EQ(g.size(), 10u);
    const double expected[10][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}, {-1, 0}, {-2, 0}, {0, -1}, {0, -2}, {2.4, 0}};
    for (std::size_t i = 0; i < 10; ++i) ExpectPoint(g[i], expected[i][0], expected[i][1]);
    const CZorvDbRect r = web.GetOutRect();
    EXPECT_NEAR(r.left, -2, 1e-9);
    EXPECT_NEAR(r.right, 2.4, 1e-9);
    EXPECT_NEAR(r.top, -2, 1e-9);
    EXPECT_NEAR(r.bottom, 2, 1e-9);
    web.SetRotation(kPi / 2);
    ExpectPoint(web.gripPoints()[2], 0, 2, "first wing along +y");
    ExpectPoint(web.gripPoints().back(), 0, 2.4);
    EXPECT_EQ(web.GetWingNum(CZorvGePoint2d(std::cos(kPi / 4), std::sin(kPi / 4)), 1e-6), -1);
    EXPECT_EQ(web.GetWingNum(CZorvGePoint2d(0, 0), 1e-6), 0);
    EXPECT_EQ(web.isOn(CZorvGePoint2d(std::cos(kPi / 4), std::sin(kPi / 4)), 1e-6), 1);
    EXPECT_EQ(web.isOn(CZorvGePoint2d(1.5, 1.5), 1e-6), 0);
}

TEST_F(CobwebTest, TransformsKeepRadiiOrScaleThem)
{
    CZorvDbCobweb web;
    web.scaleBy(2, CZorvGePoint2d(0, 0));
    EXPECT_EQ(web.InnerRadius(), 2);
    EXPECT_EQ(web.OuterRadius(), 4);
    ExpectPoint(web.gripPoints().back(), 4.8, 0);
    web.translateBy(CZorvGeVector2d(1, 1));
    EXPECT_EQ(web.OuterRadius(), 4);
    ExpectPoint(web.Center(), 1, 1);
    web.mirror(CZorvGeLine2d(CZorvGePoint2d(0, 0), CZorvGePoint2d(0, 1)));
    ExpectPoint(web.Center(), -1, 1);
    EXPECT_NEAR(web.Rotation(), kPi, 1e-12);
    // The entity transforms (a block insert places its copies with them) reach the cobweb.
    CZorvDbEntity& asEntity = web;
    asEntity.RotateBy(kPi / 2, CZorvGePoint2d(0, 0));
    ExpectPoint(web.Center(), -1, -1);
    CZorvGeMatrix2d m;
    m.setToIdentity();
    m.setToScaling(3, CZorvGePoint2d(0, 0));
    asEntity.TransformBy(m);
    ExpectPoint(web.Center(), -3, -3);
    EXPECT_NEAR(web.OuterRadius(), 12, 1e-9);
}

TEST_F(CobwebTest, RecordHasNoPointWordAndRoundTrips)
{
    const std::size_t empty = emptyDrawingSize();
    auto* web = add(new CZorvDbCobweb(CZorvGePoint2d(1.5, -2), 0.5, 3, 6, 0.25));
    web->setColor(5);
    const std::vector<unsigned char> bytes = saveBytes(*db);
    EXPECT_EQ(bytes.size() - empty, 4u + 13u + 26u + 44u);
    EXPECT_TRUE(Contains(bytes, Bytes().u32(6).f64(1.5).f64(-2).f64(0.5).f64(3).f64(0.25).data));
    auto back = readBack(bytes);
    auto* read = dynamic_cast<CZorvDbCobweb*>(firstEntity(*back));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Wings(), 6);
    EXPECT_EQ(read->ColorIndex(), 5);
    EXPECT_EQ(read->gripPoints(), web->gripPoints());
    _gpDatabase = back.get();
    EXPECT_EQ(saveBytes(*back), bytes);
}

TEST_F(CobwebTest, HostileWingCountsAndValuesAreRefused)
{
    add(new CZorvDbCobweb(CZorvGePoint2d(1.5, -2), 0.5, 3, 6, 0.25));
    const std::vector<unsigned char> bytes = saveBytes(*db);
    const std::vector<unsigned char> field = Bytes().u32(6).f64(1.5).data;
    std::size_t at = 0;
    for (; at + field.size() <= bytes.size(); ++at)
        if (std::memcmp(bytes.data() + at, field.data(), field.size()) == 0) break;
    ASSERT_LT(at, bytes.size());
    struct Case {
        std::uint32_t wings;
        double x;
    } cases[] = {{0, 1.5}, {0xFFFFFFFFu, 1.5}, {0x7FFFFFFF, 1.5}, {6, std::numeric_limits<double>::quiet_NaN()}};
    for (const Case& c : cases) {
        std::vector<unsigned char> hostile = bytes;
        const std::vector<unsigned char> patch = Bytes().u32(c.wings).f64(c.x).data;
        std::memcpy(hostile.data() + at, patch.data(), patch.size());
        CZorvDbDatabase back;
        CMemFile in(hostile);
        EXPECT_FALSE(back.Read(in)) << c.wings;
        _gpDatabase = db.get();
    }
    CZorvDbCobweb web;
    EXPECT_FALSE(web.SetWings(0));
    EXPECT_FALSE(web.SetWings(-2));
    EXPECT_EQ(web.Wings(), 4);
    CZorvDbCobweb zero(CZorvGePoint2d(0, 0), 1, 2, 0, 0);
    EXPECT_EQ(zero.Wings(), 4);
}

TEST_F(CobwebTest, DrawsTwoCirclesTheWingsAndAMark)
{
    CZorvDbCobweb web(CZorvGePoint2d(1, 1), 1, 2, 3, 0);
    const std::vector<CZorvGdiRecord> recs = record(web);
    std::vector<std::string> calls;
    for (const CZorvGdiRecord& r : recs)
        if (r.call == "LineTo" || r.call == "AngleArc" || r.call == "Ellipse") calls.push_back(r.call);
    const std::vector<std::string> expected{"AngleArc", "AngleArc", "LineTo", "LineTo", "LineTo", "Ellipse"};
    ASSERT_EQ(calls, expected);
    LONG startX = 200;
    for (const CZorvGdiRecord& r : recs)
        if (r.call == "AngleArc") {
            EXPECT_EQ(CPoint(r.points[0]), CPoint(startX, 100)) << "from the circle's point at angle 0";
            EXPECT_EQ(r.points[1].x, 100);
            EXPECT_EQ(r.args[1], 0);
            EXPECT_EQ(r.args[2], 360000);
            startX += 100;
        } else if (r.call == "LineTo") {
            EXPECT_EQ(CPoint(r.points[0]), CPoint(100, 100)) << "wings start at the centre";
        }
}

TEST_F(CobwebTest, PolarCopyAroundTheWings)
{
    auto* web = add(new CZorvDbCobweb(CZorvGePoint2d(0, 0), 1, 2, 6, 0));
    auto* line = add(new CZorvDbLine(CZorvGePoint2d(1, 0), CZorvGePoint2d(2, 0)));
    line->setColor(3);
    std::set<CZorvDbEntity*> ents{line};
    undos().clear();
    web->SetEntity(ents, true);
    ASSERT_EQ(undos().size(), 5u);
    EXPECT_EQ(undos()[0].bContinue, 0);
    for (std::size_t i = 0; i < 5; ++i) {
        auto* copy = dynamic_cast<CZorvDbLine*>(static_cast<CZorvDbEntity*>(undos()[i].idEntity.getPObject()));
        ASSERT_NE(copy, nullptr);
        const double a = (i + 1) * kPi / 3;
        ExpectPoint(copy->EndPoint(), 2 * std::cos(a), 2 * std::sin(a));
        EXPECT_EQ(copy->ColorIndex(), 3);
        if (i > 0) {
            EXPECT_EQ(undos()[i].bContinue, 1);
        }
    }
    undos().clear();
    web->SetEntity2(ents, false);
    ASSERT_EQ(undos().size(), 2u) << "wings 4 and 2";
    auto* first = dynamic_cast<CZorvDbLine*>(static_cast<CZorvDbEntity*>(undos()[0].idEntity.getPObject()));
    ASSERT_NE(first, nullptr);
    ExpectPoint(first->EndPoint(), 2 * std::cos(4 * kPi / 3), 2 * std::sin(4 * kPi / 3));
}

TEST_F(CobwebTest, ExplodeAndCopies)
{
    auto* web = add(new CZorvDbCobweb(CZorvGePoint2d(0, 0), 1, 2, 5, 0));
    web->setColor(6);
    undos().clear();
    web->Explode();
    ASSERT_EQ(undos().size(), 7u);
    EXPECT_EQ(undos()[0].nClassType, ZorvDb::kCircle);
    EXPECT_EQ(undos()[1].nClassType, ZorvDb::kCircle);
    for (std::size_t i = 2; i < 7; ++i) EXPECT_EQ(undos()[i].nClassType, ZorvDb::kLine);
    EXPECT_EQ(undos()[0].bContinue, 0);
    EXPECT_EQ(undos()[6].bContinue, 1);
    EXPECT_EQ(static_cast<CZorvDbEntity*>(undos()[1].idEntity.getPObject())->ColorIndex(), 6);
    std::unique_ptr<CZorvDbEntity> copy(web->CopyEntity());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ColorIndex(), 6) << "a copy keeps the properties";
    EXPECT_EQ(static_cast<CZorvDbCobweb*>(copy.get())->Wings(), 5);
    web->makeProperty();
    const std::vector<Property>& rows = web->propertyLists()[CStringW(L"Shape")];
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].m_value, CStringW(L"5"));
    EXPECT_EQ(rows[5].m_name, CStringW(L"Rotation"));
}
