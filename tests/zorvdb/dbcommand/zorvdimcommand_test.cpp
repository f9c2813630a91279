// The dimension command with scripted clicks and typing: each option makes its kind, the text
// step takes, keeps or refuses an override, and the entity picks refuse the wrong kinds.
#include "commandfixture.h"

#include "zorvdb/dbobject/dbentity/dimension/zorvdb2lineangulardimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdb3pointangulardimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbaligneddimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbdiametricdimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbhorizontaldimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbleaderdimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbradialdimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbverticaldimension.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "../entityfixture.h"

#include <memory>

namespace {

// Runs the dimension command with one option number per test row and hands the result to the test.
// The real line and circle classes are registered because the radius, diameter and two-line
// options pick such entities from the drawing.
class ZorvDimCommandTest : public ZorvCommandTest {
protected:
    void SetUp() override
    {
        ZorvCommandTest::SetUp();
        ZorvDbEntityRegistry::Register(ZorvDb::kLine, entitytest::RealClass(ZorvDb::kLine));
        ZorvDbEntityRegistry::Register(ZorvDb::kCircle, entitytest::RealClass(ZorvDb::kCircle));
    }
    // Gives the point a click really produces: Dev rounds to a whole pixel, so the expected value
    // has to take the same way back. Logical units are hundredths of a world unit, so a logical
    // (1234, 567) is (12.34, 5.67).
    CZorvGePoint2d At(double x, double y)
    {
        CPoint p = Dev(x, y);
        dc->DPtoLP(&p);
        return CZorvGePoint2d(p.x / 100.0, p.y / 100.0);
    }
    // The test owns the returned entity, and null means that the command made nothing.
    std::unique_ptr<CZorvDbEntity> Run(unsigned long option)
    {
        return std::unique_ptr<CZorvDbEntity>(handler->DoCommand(ZorvDb::kCmdDim, option));
    }
    template <typename T>
    T* add(T* e)
    {
        CZorvDbObjectId id;
        db->addEntity(e, id);
        return e;
    }
    static void ExpectNear(const CZorvGePoint2d& p, const CZorvGePoint2d& q, double tol = 1e-9)
    {
        EXPECT_NEAR(p.x, q.x, tol);
        EXPECT_NEAR(p.y, q.y, tol);
    }
};

TEST_F(ZorvDimCommandTest, LinearKindsFromThreeClicksAndTheOverrideStep)
{
    struct Row {
        unsigned long option;
        // An empty string is a bare Enter. Both that and Esc leave the override empty, and the
        // dimension is still made.
        const wchar_t* typed; // null: Esc at the text step
        const wchar_t* text;
    } rows[] = {
        {2, L"", L""},
        {3, L"ABC", L"ABC"},
        {4, nullptr, L""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.option);
        CZorvInputScript script;
        // The clicks give, in order, the two measured points and the place of the dimension line.
        Click(script, 5, 5);
        Click(script, 20, 8);
        Click(script, 10, 20);
        if (r.typed) {
            Type(script, r.typed);
            Enter(script);
        } else {
            Esc(script);
        }
        auto e = Run(r.option);
        ASSERT_NE(e, nullptr);
        // One cast serves the three options, since the kinds they make are or derive from
        // CZorvDbAlignedDimension; dimType tells them apart.
        auto* d = dynamic_cast<CZorvDbAlignedDimension*>(e.get());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(static_cast<unsigned long>(d->dimType()), r.option);
        ExpectNear(d->startPoint(), At(5, 5));
        ExpectNear(d->endPoint(), At(20, 8));
        ExpectNear(d->dimLinePoint(), At(10, 20));
        EXPECT_EQ(std::wstring(d->dimensionText()), std::wstring(r.text));
        // The handler must not hold on to the entity, because the test owns it and deletes it at
        // the end of the row.
        EXPECT_EQ(handler->lastCreatedEntity(), nullptr);
    }
    // The text step showed the measured text in its prompt.
    EXPECT_NE(History().find(L"Text<"), std::wstring::npos);
}

TEST_F(ZorvDimCommandTest, OptionsOutsideTheKindsAndCancelMakeNothing)
{
    // Options 1 to 10 each make a kind in the other tests. These lie outside that range and have
    // no script, so they must be refused before a point is asked for.
    for (unsigned long option : {0ul, 11ul, 100ul}) EXPECT_EQ(Run(option), nullptr);
    {
        CZorvInputScript script;
        Click(script, 5, 5);
        Esc(script);
        EXPECT_EQ(Run(2), nullptr);
    }
    {
        // A leader whose text is cancelled.
        CZorvInputScript script;
        Click(script, 5, 5);
        Click(script, 10, 10);
        Click(script, 20, 10);
        // Unlike the linear kinds, which survive Esc at the text step, a leader without its text
        // is dropped.
        Esc(script);
        EXPECT_EQ(Run(1), nullptr);
    }
    // A cancelled command has to give the mouse capture back, or later clicks would still go to
    // its window.
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(ZorvDimCommandTest, LeaderStylesAndAxisModes)
{
    struct Row {
        unsigned long option;
        const wchar_t* text;
        // The larger distance from the second click at (10, 10) chooses the axis. A third point of
        // (25, 11) is 15 across and 1 up, giving the x axis; (11, 25) is 1 across and 15 up,
        // giving the y axis. Esc leaves both off and the leader is still made.
        double x3, y3; // third point; x3 < 0: Esc at the third point
        int style;
        bool xAxis, yAxis;
    } rows[] = {
        {1, L"plain", 25, 11, 0, true, false},
        {1, L"a\\nb", 11, 25, 3, false, true},
        {9, L"a\\nb", 0, 10, 1, true, false},
        {10, L"x", -1, 0, 2, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.option);
        CZorvInputScript script;
        Click(script, 5, 5);
        Click(script, 10, 10);
        if (r.x3 < 0) Esc(script);
        else Click(script, r.x3, r.y3);
        Type(script, r.text);
        Enter(script);
        auto e = Run(r.option);
        ASSERT_NE(e, nullptr);
        auto* l = dynamic_cast<CZorvDbLeaderDimension*>(e.get());
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->textKind(), r.style);
        EXPECT_EQ(l->isUsingXAxis(), r.xAxis);
        EXPECT_EQ(l->isUsingYAxis(), r.yAxis);
        ExpectNear(l->defPoint(), At(5, 5));
        ExpectNear(l->leadEndPoint(), At(10, 10));
        // The override is stored as typed, with the backslash pair unchanged.
        EXPECT_EQ(std::wstring(l->dimensionText()), std::wstring(r.text));
    }
}

TEST_F(ZorvDimCommandTest, RadiusAndDiameterFromACircle)
{
    auto* circle = add(new CZorvDbCircle(CZorvGePoint2d(20, 15), 5.0));
    struct Row {
        unsigned long option;
        double x3, y3;
        // The circle has radius 5 about (20, 15). A third point at x = 32 is 12 from the centre,
        // so the leader length is measured from the centre; at x = 22 it is 2 from the centre,
        // inside, and the length is measured from the chord point.
        bool inside;
    } rows[] = {{5, 32, 15, false}, {5, 22, 15, true}, {6, 32, 15, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.x3);
        CZorvInputScript script;
        // This click picks the circle on its rim, at 20 + 5.
        Click(script, 25, 15);
        Click(script, r.x3, r.y3);
        Enter(script);
        auto e = Run(r.option);
        ASSERT_NE(e, nullptr);
        auto* c = dynamic_cast<CZorvDbChordDimension*>(e.get());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(static_cast<unsigned long>(c->dimType()), r.option);
        ExpectNear(c->center(), CZorvGePoint2d(20, 15));
        // Whatever the third point is, the chord point has to stay on the circle.
        EXPECT_NEAR(c->center().distanceTo(c->chordPoint()), 5.0, 1e-9);
        const CZorvGePoint2d p3 = At(r.x3, r.y3);
        const double expected = r.inside ? c->chordPoint().distanceTo(p3) : c->center().distanceTo(p3);
        EXPECT_NEAR(c->leaderLength(), expected, 1e-9);
    }
    // With the circle erased, the line is the one entity left to pick.
    circle->setErased();
    // A line for a diameter or a radius makes nothing.
    add(new CZorvDbLine(CZorvGePoint2d(5, 25), CZorvGePoint2d(35, 25)));
    for (unsigned long option : {5ul, 6ul}) {
        CZorvInputScript script;
        Click(script, 20, 25);
        EXPECT_EQ(Run(option), nullptr);
    }
}

TEST_F(ZorvDimCommandTest, AnglesFromAVertexAndFromTwoLines)
{
    {
        CZorvInputScript script;
        // The order is vertex, a point on the first side, a point on the second side, then a point
        // the arc passes through.
        Click(script, 10, 10);
        Click(script, 20, 10);
        Click(script, 10, 20);
        Click(script, 15, 15);
        Enter(script);
        auto e = Run(7);
        auto* a = dynamic_cast<CZorvDb3PointAngularDimension*>(e.get());
        ASSERT_NE(a, nullptr);
        ExpectNear(a->centerPoint(), At(10, 10));
        ExpectNear(a->startPoint(), At(20, 10));
        ExpectNear(a->endPoint(), At(10, 20));
        ExpectNear(a->arcPoint(), At(15, 15));
    }
    add(new CZorvDbLine(CZorvGePoint2d(5, 5), CZorvGePoint2d(35, 5)));
    add(new CZorvDbLine(CZorvGePoint2d(5, 5), CZorvGePoint2d(25, 25)));
    // Parallel lines still make a dimension.
    add(new CZorvDbLine(CZorvGePoint2d(5, 28), CZorvGePoint2d(35, 28)));
    struct Row {
        double x2, y2;
    } rows[] = {{15, 15}, {20, 28}};
    for (const Row& r : rows) {
        CZorvInputScript script;
        // The picks lie away from the shared end (5, 5), so each click touches one line: (30, 5)
        // the first, (15, 15) the diagonal and (20, 28) the parallel one.
        Click(script, 30, 5);
        Click(script, r.x2, r.y2);
        Click(script, 20, 10);
        Enter(script);
        auto e = Run(8);
        auto* a = dynamic_cast<CZorvDb2LineAngularDimension*>(e.get());
        ASSERT_NE(a, nullptr);
        // A picked line gives its own end points, so these are exact world values and not the
        // rounded ones of the clicks.
        ExpectNear(a->Line1Start(), CZorvGePoint2d(5, 5));
        ExpectNear(a->Line1End(), CZorvGePoint2d(35, 5));
        ExpectNear(a->arcPoint(), At(20, 10));
    }
}

TEST_F(ZorvDimCommandTest, OverrideOfAHundredAndTwentyEightCharactersIsRefused)
{
    CZorvInputScript script;
    Click(script, 5, 5);
    Click(script, 20, 5);
    Click(script, 10, 15);
    Type(script, std::wstring(128, L'w'));
    Enter(script);
    auto e = Run(3);
    auto* d = dynamic_cast<CZorvDbDimension*>(e.get());
    // Too long a text costs just the override: the dimension is made and shows its measured text.
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isDefaultText());
}

} // namespace
