/*
 * Checks how a rotation step is read from XML, applied to a bar or to an array of bars, and kept
 * in line with a parameter table. Reading yields one angle for each of X, Y and Z, plus optional
 * expressions; Update turns expressions into angles, and Apply then turns the shape of whichever
 * target pointer was set. The insertion point has to be read before Apply, because it is the
 * centre of the turn. Box results hold the three minima first, then the three maxima.
 */
#include "parametric/bujea.h"
#include "parametric/modifyarray.h"
#include "shell/parametertable.h"
#include "parametric/rotate.h"
#include "membertesthelpers.h"
#include "templatetesthelpers.h"

#include <gtest/gtest.h>

#include <memory>

using namespace templatetest;

TEST(RotateRead, AxisDirectionAngleAndAxes)
{
    // x, y and z are the expected angles in degrees, zero where the XML sets none. The 1.0005 row
    // shows that a direction slightly off unit length still counts as an axis.
    struct Case {
        const char* xml;
        double x, y, z;
    };
    const Case cases[] = {
        {"<axis_direction><x>0</x><y>0</y><z>1</z></axis_direction><angle>90</angle>", 0, 0, 90},
        {"<axis_direction><x>1</x><!--c--><y>0</y><z>0</z></axis_direction><ANGLE>30</ANGLE>", 30, 0, 0},
        {"<axis_direction><x>0</x><y>1.0005</y><z>0</z></axis_direction><angle>15</angle>", 0, 15, 0},
        // An angle before any axis is ignored; so is one after a direction that is no axis.
        {"<angle>45</angle>", 0, 0, 0},
        {"<axis_direction><x>1</x><y>1</y><z>0</z></axis_direction><angle>45</angle>", 0, 0, 0},
        {"<axis_direction><x>0</x><y>0</y><z>1</z></axis_direction><axis_direction><x>1</x><y>1</y><z>0</z>"
         "</axis_direction><angle>45</angle>",
         0, 0, 45},
        {"<x>10</x><Y>20</Y><z>30</z>", 10, 20, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        CRotate r;
        r.Read(membertest::Inner(c.xml));
        EXPECT_DOUBLE_EQ(r.m_angleX, c.x);
        EXPECT_DOUBLE_EQ(r.m_angleY, c.y);
        EXPECT_DOUBLE_EQ(r.m_angleZ, c.z);
    }
    CRotate r;
    r.Read(membertest::Inner("<result_object_name>R</result_object_name><selected_object>S</selected_object>"
                             "<X e='A'>1</X><Y>2</Y><Z e='C'>3</Z>"));
    EXPECT_EQ(r.m_name, "R");
    EXPECT_EQ(r.m_selectedName, "S");
    EXPECT_EQ(r.m_exprX, "A");
    // Y has no e attribute, so its expression stays empty.
    EXPECT_TRUE(r.m_exprY.IsEmpty());
    EXPECT_EQ(r.m_exprZ, "C");
}

TEST(RotateApply, QuarterTurnAboutZThroughTheInsertionPoint)
{
    CBuJea bar;
    CBuJea::LoadPartTemplate(&bar, TemplatesFolder(), "bar.xml", nullptr);
    // Unturned, the bar covers x 500 to 1500 and y 0 to 100, so a turn about the origin would give
    // a different box.
    bar.ReadInsertPoint(membertest::Inner(membertest::Pt(500, 0, 0)));
    CRotate r;
    r.Read(membertest::Inner("<axis_direction><x>0</x><y>0</y><z>1</z></axis_direction><angle>90</angle>"));
    r.m_member = &bar;
    r.Apply(nullptr);
    // Counter-clockwise seen from +Z about (500, 0): the bar now runs from y 0 to y 1000.
    const auto box = Box(bar.GetDisplayShape());
    EXPECT_NEAR(box[0], 400.0, 1e-6);
    EXPECT_NEAR(box[3], 500.0, 1e-6);
    EXPECT_NEAR(box[1], 0.0, 1e-6);
    EXPECT_NEAR(box[4], 1000.0, 1e-6);
    // A second apply turns the freshly built bar, not the turned one.
    r.Apply(nullptr);
    // Had the turns added up, the bar would point along -X and its largest y would be 0.
    EXPECT_NEAR(Box(bar.GetDisplayShape())[4], 1000.0, 1e-6);
}

TEST(RotateApply, ArrayTurnsAboutItsMembersInsertionPoint)
{
    CBuJea bar;
    CBuJea::LoadPartTemplate(&bar, TemplatesFolder(), "bar.xml", nullptr);
    bar.ReadInsertPoint(membertest::Inner(membertest::Pt(0, 0, 0)));
    CModifyArray a;
    a.m_columns = 1;
    a.m_rows = 2;
    a.m_yOffset = 2000;
    a.m_member = &bar;
    CRotate r;
    r.m_angleZ = 180;
    r.m_array = &a;
    r.Apply(nullptr);
    ASSERT_EQ(a.m_copies.size(), 2u);
    const auto second = Box(a.m_copies[1]);
    // The second copy starts at y 2000 to 2100, and the half turn about (0, 0) takes it to y -2100
    // to -2000.
    EXPECT_NEAR(second[3], 0.0, 1e-6);
    EXPECT_NEAR(second[0], -1000.0, 1e-6);
    EXPECT_NEAR(second[4], -2000.0, 1e-6);
}

TEST(RotateUpdate, AnglesFollowTheirExpressions)
{
    CParameterTable table;
    CRotate r;
    r.m_angleX = 5;
    r.m_exprY = "45*2";
    r.Update("a", &table);
    // X has no expression, so the update keeps the 5 that was set directly.
    EXPECT_DOUBLE_EQ(r.m_angleX, 5.0);
    EXPECT_DOUBLE_EQ(r.m_angleY, 90.0);
    // Nothing selected: only the angles change.
    r.Apply(nullptr);
    r.Display(nullptr);
}
