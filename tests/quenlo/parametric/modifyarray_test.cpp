/*
 * Checks the grid copies of a member: reading the counts, offsets and slope from XML, laying out
 * the copies, updating the values from expressions and turning the result. Values come either from
 * Read or straight from the public fields, and Build then fills m_copies from the member that
 * m_member points to. Update recomputes the values that have an expression, and Rotate works on
 * copies already made, so it has to follow Build. The arrays get a plain pointer to the post,
 * which therefore has to outlive their use of it.
 */
#include "parametric/bujea.h"
#include "parametric/modifyarray.h"
#include "shell/parametertable.h"
#include "parametric/rotate.h"
#include "parametric/template.h"
#include "membertesthelpers.h"
#include "shell/messagebox.h"
#include "templatetesthelpers.h"

#include <gtest/gtest.h>

#include <memory>

using namespace templatetest;

namespace {

// A post member (200 x 200, 3000 high, centred on the origin) read from the fixtures.
std::unique_ptr<CBuJea> Post(CParameterTable* table = nullptr)
{
    auto member = std::make_unique<CBuJea>();
    CBuJea::LoadPartTemplate(member.get(), TemplatesFolder(), "post.xml", table);
    member->ReadInsertPoint();
    return member;
}

}  // namespace

TEST(ModifyArrayRead, SynonymsCaseAndExpressions)
{
    struct Case {
        const char* xml;
        int columns, rows;
        double xOffset, yOffset, slope;
    };
    // Element names match in either case, and X and column fill the same field. Counts are read as
    // leading whole numbers: " +4x" gives 4, "2.9" gives 2 and "abc" gives 0. A negative count is
    // kept as read.
    const Case cases[] = {
        {"<column>3</column><row>2</row><column_offset>1000</column_offset><row_offset>500</row_offset>", 3, 2, 1000,
         500, 0},
        {"<X>3</X><y>2</y><X_OFFSET>1000</X_OFFSET><y_offset>500</y_offset><column_slope>100</column_slope>", 3, 2,
         1000, 500, 100},
        {"<column>-2</column><row>abc</row><column_offset>x</column_offset>", -2, 0, 0, 0, 0},
        {"<column> +4x</column><row>2.9</row>", 4, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        CModifyArray a;
        a.Read(membertest::Inner(c.xml));
        EXPECT_EQ(a.m_columns, c.columns);
        EXPECT_EQ(a.m_rows, c.rows);
        EXPECT_DOUBLE_EQ(a.m_xOffset, c.xOffset);
        EXPECT_DOUBLE_EQ(a.m_yOffset, c.yOffset);
        EXPECT_DOUBLE_EQ(a.m_slope, c.slope);
    }
    CModifyArray a;
    // Each expression is a different text, so a value stored in the wrong field would show. Rows
    // are given as row_offset here and columns as x_offset, mixing the two naming styles.
    a.Read(membertest::Inner("<result_object_name>A</result_object_name><selected_object>S</selected_object>"
                             "<type>t</type><column e='C'>1</column><row e='R'>1</row><z e='Z'>1</z>"
                             "<x_offset e='X'>1</x_offset><row_offset e='Y'>1</row_offset>"
                             "<z_offset e='ZO'>7</z_offset><column_slope e='S'>1</column_slope>"));
    EXPECT_EQ(a.m_name, "A");
    EXPECT_EQ(a.m_selectedName, "S");
    EXPECT_EQ(a.m_type, "t");
    EXPECT_EQ(a.m_columnsExpr, "C");
    EXPECT_EQ(a.m_rowsExpr, "R");
    EXPECT_EQ(a.m_zCountExpr, "Z");
    EXPECT_EQ(a.m_xOffsetExpr, "X");
    EXPECT_EQ(a.m_yOffsetExpr, "Y");
    EXPECT_EQ(a.m_zOffsetExpr, "ZO");
    EXPECT_DOUBLE_EQ(a.m_zOffset, 7.0);
    EXPECT_EQ(a.m_slopeExpr, "S");
    EXPECT_EQ(a.GetKind(), CJexObject::kArray);
}

TEST(ModifyArrayBuild, ThreeColumnsTwoRowsWithAndWithoutSlope)
{
    struct Expected {
        double x, y;
    };
    // The copies run column by column with the rows inside, so copy k is column k / 2, row k % 2.
    // For example, copy 3 is column 1, row 1, at (1000, 500).
    const Expected order[] = {{0, 0}, {0, 500}, {1000, 0}, {1000, 500}, {2000, 0}, {2000, 500}};
    for (double slope : {0.0, 100.0}) {
        SCOPED_TRACE(slope);
        auto post = Post();
        CModifyArray a;
        a.m_columns = 3;
        a.m_rows = 2;
        a.m_xOffset = 1000;
        a.m_yOffset = 500;
        a.m_slope = slope;
        a.m_member = post.get();
        a.Build(nullptr);
        ASSERT_EQ(a.m_copies.size(), 6u);
        for (std::size_t k = 0; k < 6; ++k) {
            const auto box = Box(a.m_copies[k]);
            EXPECT_NEAR((box[0] + box[3]) / 2, order[k].x, 1e-6) << k;
            EXPECT_NEAR((box[1] + box[4]) / 2, order[k].y, 1e-6) << k;
            // The slope lifts a copy by its row and not by its column: copy 2 at (1000, 0) stays
            // on the ground, while copy 3 at (1000, 500) starts at 100.
            EXPECT_NEAR(box[2], order[k].y > 0 ? slope : 0.0, 1e-6) << k;
            EXPECT_NEAR(membertest::Volume(a.m_copies[k]), 200.0 * 200.0 * 3000.0, 1e-3);
        }
        // Building again makes the grid afresh.
        a.Build(nullptr);
        EXPECT_EQ(a.m_copies.size(), 6u);
    }
}

TEST(ModifyArrayBuild, NoCopiesWithoutAMemberOrACount)
{
    auto post = Post();
    CTemplate sub;
    CModifyArray a;
    a.m_columns = 3;
    a.m_rows = 2;
    // A template alone is not enough to build from; without a member the grid stays empty.
    a.m_template = &sub;
    a.Build(nullptr);
    EXPECT_TRUE(a.m_copies.empty());

    CModifyArray b;
    // One zero count empties the grid, whatever the other count is.
    b.m_columns = 0;
    b.m_rows = 2;
    b.m_member = post.get();
    b.Build(nullptr);
    EXPECT_TRUE(b.m_copies.empty());

    // A count far beyond any building (a typo or a runaway expression) lays out nothing instead of
    // exhausting memory.
    CModifyArray huge;
    // The product of these counts is about 4.6e18, far beyond a 32-bit int, so a limit on the
    // number of copies must not be computed in that type.
    huge.m_columns = 2147483647;
    huge.m_rows = 2147483647;
    huge.m_member = post.get();
    huge.Build(nullptr);
    EXPECT_TRUE(huge.m_copies.empty());
}

TEST(ModifyArrayUpdate, CountsTruncateTowardZeroAndOffsetsFollow)
{
    MessageBoxRecorder boxes;
    CParameterTable table;
    struct Case {
        const char* expression;
        int rows;
    };
    // -0.5 becomes 0 and not -1, and a value too large for an int is held at 2147483647 instead of
    // overflowing.
    const Case cases[] = {{"2.9", 2}, {"-0.5", 0}, {"7", 7}, {"99999999999", 2147483647}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        CModifyArray a;
        // The start value of 99 matches none of the expected results, so a skipped evaluation
        // cannot pass for a 0.
        a.m_rows = 99;
        a.m_rowsExpr = c.expression;
        // None of the expressions mentions x, yet they are evaluated: the name of the changed
        // parameter does not limit the update.
        a.Update("x", &table);
        EXPECT_EQ(a.m_rows, c.rows);
    }
    CModifyArray a;
    a.m_xOffsetExpr = "2*500";
    a.m_slopeExpr = "50+50";
    a.m_columns = 4;
    a.Update("x", &table);
    EXPECT_DOUBLE_EQ(a.m_xOffset, 1000.0);
    EXPECT_DOUBLE_EQ(a.m_slope, 100.0);
    // The columns have no expression, so the value set by hand survives the update.
    EXPECT_EQ(a.m_columns, 4);
}

TEST(ModifyArrayRotate, CopiesTurnAboutTheCentre)
{
    auto post = Post();
    CModifyArray a;
    a.m_columns = 2;
    a.m_rows = 1;
    a.m_xOffset = 1000;
    a.m_member = post.get();
    a.Build(nullptr);
    // The copies already made are turned about the given centre, not each about its own axis: the
    // second post moves from (1000, 0) to (0, 1000).
    a.Rotate(CParamPoint(0, 0, 0), 0, 0, 90);
    ASSERT_EQ(a.m_copies.size(), 2u);
    const auto second = Box(a.m_copies[1]);
    EXPECT_NEAR((second[0] + second[3]) / 2, 0.0, 1e-6);
    EXPECT_NEAR((second[1] + second[4]) / 2, 1000.0, 1e-6);
}
