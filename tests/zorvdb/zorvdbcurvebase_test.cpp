// What the curve base gives every curve entity: transforms through the entity base, curve
// queries, the closed test and the property rows of each kind.
#include "entityfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbbox.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbcobweb.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/dbentity/zorvdbspiral.h"
#include "zorvdb/dbobject/dbentity/zorvdbspline.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvgematrix2d.h"

#include <functional>
#include <numbers>
#include <string>

using namespace entitytest;
using CurveBaseTest = EntityTest;

// Moves, scales, mirrors and rotates entities and checks the geometry by hand-worked coordinates.
// A transform drops the cached display points but leaves the grips as they were, so a caller that
// needs grips must rebuild them afterwards.
TEST_F(CurveBaseTest, TransformsReachTheGeometryAndLeaveTheGrips)
{
    CZorvDbArc arc(CZorvGePoint2d(0, 0), 1, 0, std::numbers::pi);
    // Fills the display points first, so the later false shows that the move discarded them.
    arc.InitGrVertexArray();
    EXPECT_TRUE(arc.displayPointsValid());
    arc.TranslateBy(CZorvGeVector2d(5, 0));
    EXPECT_FALSE(arc.displayPointsValid());
    EXPECT_NEAR(arc.Center().x, 5, 1e-12);
    EXPECT_NEAR(arc.gripPoints()[0].x, 0, 1e-12) << "grips are the caller's to rebuild";

    CZorvDbLine line(CZorvGePoint2d(1, 1), CZorvGePoint2d(2, 1));
    // The end point is followed through three steps: (2, 1) scaled by 2 is (4, 2), mirrored in the
    // x axis (4, -2), and moved up by 10 it is (4, 8).
    line.ScaleBy(2, CZorvGePoint2d(0, 0));
    EXPECT_NEAR(line.EndPoint().x, 4, 1e-12);
    line.Mirror(CZorvGeLine2d(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 0)));
    EXPECT_NEAR(line.EndPoint().y, -2, 1e-12);
    CZorvGeMatrix2d m;
    m.setToIdentity();
    m.setToTranslation(CZorvGeVector2d(0, 10));
    line.TransformBy(m);
    EXPECT_NEAR(line.EndPoint().y, 8, 1e-12);

    // Scaling makes the box 8 by 4, with its far corner at (8, 4). A quarter turn about the origin
    // takes (x, y) to (-y, x), which puts that corner at (-4, 8).
    CZorvDbBox box(CZorvGePoint2d(0, 0), 4, 2, 0);
    box.ScaleBy(2, CZorvGePoint2d(0, 0));
    EXPECT_NEAR(box.Width(), 8, 1e-12);
    box.RotateBy(std::numbers::pi / 2, CZorvGePoint2d(0, 0));
    CZorvGePoint2d corner;
    box.GetDiagonPoint(corner);
    EXPECT_NEAR(corner.x, -4, 1e-9);
    EXPECT_NEAR(corner.y, 8, 1e-9);
}

// Parameters of a line run from 0 at its start to 1 at its end: x = 2.5 on a length of 10 is 0.25,
// and 0.5 is the middle, x = 5.
TEST_F(CurveBaseTest, CurveQueries)
{
    CZorvDbLine line(CZorvGePoint2d(0, 0), CZorvGePoint2d(10, 0));
    EXPECT_DOUBLE_EQ(line.length(), 10);
    EXPECT_NEAR(line.paramAtPoint(CZorvGePoint2d(2.5, 0), 1e-9), 0.25, 1e-12);
    EXPECT_NEAR(line.pointAtParam(0.5).x, 5, 1e-12);
    CZorvGePoint2d p(3, 4);
    CZorvGeVector2d v;
    // The foot of the perpendicular from (3, 4) is (3, 0). The vector runs from the line towards
    // the point, so its y is +4 and not -4.
    ASSERT_TRUE(line.PerpVecFromPoint(p, v, 1e-9));
    EXPECT_NEAR(v.y, 4, 1e-12);
    CZorvDbCircle circle(CZorvGePoint2d(0, 0), 1);
    EXPECT_NEAR(circle.length(), 2 * std::numbers::pi, 1e-9);
    // Not a hatch boundary: a change tells nobody.
    EXPECT_EQ(line.IsBoundary(), 0);
    // Called while the boundary value is still 0, so it has nobody to tell; setting the value
    // first would test another path.
    line.OnCurveChanged();
    line.SetBoundary(1);
    EXPECT_EQ(line.IsBoundary(), 1);
}

TEST_F(CurveBaseTest, PropertyRowsOfEachKind)
{
    // Rebuilds the entity's rows and returns the names of the Shape group in stored order.
    // Comparing whole lists therefore catches a missing, an extra and a misplaced row alike.
    auto rows = [](CZorvDbEntity& e) {
        e.makeProperty();
        std::vector<std::wstring> names;
        for (const Property& row : e.propertyLists()[CStringW(L"Shape")]) names.emplace_back(row.m_name.GetString());
        EXPECT_EQ(e.propertyLists().count(CStringW(L"General")), 1u);
        return names;
    };
    using W = std::vector<std::wstring>;
    CZorvDbArc arc(CZorvGePoint2d(1, 2), 3, 0, 1);
    EXPECT_EQ(rows(arc), (W{L"X Center", L"Y Center", L"Radius", L"Start Angle", L"End Angle"}));
    CZorvDbCircle circle(CZorvGePoint2d(1, 2), 3);
    EXPECT_EQ(rows(circle), (W{L"X Center", L"Y Center", L"Radius"}));
    CZorvDbBox box(CZorvGePoint2d(1, 2), 3, 4, 0);
    EXPECT_EQ(rows(box), (W{L"X Base", L"Y Base", L"Width", L"Height", L"Rotation"}));
    CZorvDbPolyline pl;
    pl.AppendVertex(CZorvGePoint2d(1, 2), 0.5);
    pl.AppendVertex(CZorvGePoint2d(3, 2));
    EXPECT_EQ(rows(pl), (W{L"Point Count", L"Bulge", L"Point X", L"Point Y", L"Start Width", L"End Width"}));
    // Relies on the rows made by the call just above. The polyline has two vertices, and the bulge
    // shown is the 0.5 of the first one.
    const std::vector<Property>& r = pl.propertyLists()[CStringW(L"Shape")];
    EXPECT_EQ(std::wstring(r[0].m_value.GetString()), L"2");
    EXPECT_EQ(r[0].m_kind, 2);
    EXPECT_EQ(std::wstring(r[1].m_value.GetString()), L"0.500000");
    EXPECT_EQ(r[1].m_kind, 4);
    // Each row also carries a kind number: 2 for the count, 4 for the bulge and 3 for the
    // coordinate.
    EXPECT_EQ(r[2].m_kind, 3);
    // A row edits the arc's radius in place.
    const std::vector<Property>& a = arc.propertyLists()[CStringW(L"Shape")];
    *reinterpret_cast<double*>(a[2].m_data) = 5;
    EXPECT_DOUBLE_EQ(arc.Radius(), 5);
}

TEST_F(CurveBaseTest, ShapeRowsAreIdentifiedByTheFieldsTheyShow)
{
    // A row names the entity's own field: what the field holds after a later change is read
    // through the row, not a copy taken when the rows were made.
    CZorvDbBox box(CZorvGePoint2d(1, 2), 3, 4, 0.5);
    CZorvDbSpiral spiral(4, CZorvGePoint2d(1, 2), 10, 2, 0, 1, 1);
    CZorvDbSpline spline(0.49);
    CZorvDbCobweb web(CZorvGePoint2d(0, 0), 1, 2, 4, 0);
    // The rows are made once, before any change. Making them again inside the loop would hide a
    // row that holds a copy.
    for (CZorvDbEntity* e : std::initializer_list<CZorvDbEntity*>{&box, &spiral, &spline, &web}) e->makeProperty();
    // Finds a row by its label, or gives null. The result points into the entity's list, so it is
    // good only until the rows are made again.
    auto row = [](CZorvDbEntity& e, const wchar_t* name) -> const Property* {
        for (const Property& r : e.propertyLists()[CStringW(L"Shape")])
            if (r.m_name == CStringW(name)) return &r;
        return nullptr;
    };
    // Two readers, because a data pointer carries no type: Div Num and Wings are read as int, the
    // others as double, and the wrong reader would give a meaningless number.
    auto real = [](const Property* r) { return *reinterpret_cast<const double*>(r->m_data); };
    auto integer = [](const Property* r) { return *reinterpret_cast<const int*>(r->m_data); };
    // One row to check: the entity, the label to look up, the change to make through a setter, the
    // reader that fits the field and the value it must then give. The entity is held by reference
    // and has to outlive the case.
    struct Case {
        const char* name;
        CZorvDbEntity& entity;
        const wchar_t* label;
        std::function<void()> change;
        std::function<double(const Property*)> read;
        double expected;
    };
    // The order matters. The Y Base and Y Center cases change nothing themselves: they read the 8
    // and the 6 that the case with the matching X set when it moved the whole point.
    const Case cases[] = {
        {"box X Base", box, L"X Base", [&] { box.SetBasePoint(CZorvGePoint2d(7, 8)); }, real, 7},
        {"box Y Base", box, L"Y Base", [] {}, real, 8},
        {"box Width", box, L"Width", [&] { box.SetWidth(9); }, real, 9},
        {"box Height", box, L"Height", [&] { box.SetHeight(11); }, real, 11},
        {"box Rotation", box, L"Rotation", [&] { box.SetRotation(0.25); }, real, 0.25},
        {"spiral Max Radius", spiral, L"Max Radius", [&] { spiral.SetMaxRadius(20); }, real, 20},
        {"spiral Min Radius", spiral, L"Min Radius", [&] { spiral.SetMinRadius(3); }, real, 3},
        {"spiral Offset Dist", spiral, L"Offset Dist", [&] { spiral.SetOffsetDist(1.5); }, real, 1.5},
        {"spiral Start Angle", spiral, L"Start Angle", [&] { spiral.SetStartAngle(0.5); }, real, 0.5},
        {"spiral Div Num", spiral, L"Div Num", [&] { spiral.SetDivNum(6); }, integer, 6},
        {"spiral X Center", spiral, L"X Center", [&] { spiral.SetCenter(CZorvGePoint2d(5, 6)); }, real, 5},
        {"spiral Y Center", spiral, L"Y Center", [] {}, real, 6},
        {"spline Fit Param", spline, L"Fit Param", [&] { spline.SetFitParam(0.3); }, real, 0.3},
        {"cobweb Wings", web, L"Wings", [&] { web.SetWings(6); }, integer, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Looked up before the change and read after it through the same pointer, which is what
        // shows that the row follows the field.
        const Property* r = row(c.entity, c.label);
        ASSERT_NE(r, nullptr);
        c.change();
        EXPECT_EQ(c.read(r), c.expected);
    }
}
