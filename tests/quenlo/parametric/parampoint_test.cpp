/*
 * Checks how a point is read from a list of XML nodes and later recalculated from a parameter
 * table. Reading takes the nodes by position and keeps an expression beside its number without
 * evaluating it. UpdateParamPoint then replaces just those coordinates that have an expression,
 * and leaves a point that refers to another one as it is.
 */
#include "shell/parametertable.h"
#include "ifc/parampointread.h"
#include "membertesthelpers.h"

#include <gtest/gtest.h>

using membertest::Inner;

struct PointCase {
    const char* what;
    const char* children;
    double x, y, z;
    const char* exprX;
    // Filled when the list has a single child, whose text is then kept as a name and not read as
    // x.
    const char* reference;
};

class ReadParamPointTable : public testing::TestWithParam<PointCase> {};

TEST_P(ReadParamPointTable, ReadsValuesExpressionsAndReferences)
{
    const PointCase& c = GetParam();
    // Starting from zero means that a coordinate the list does not reach is expected as 0 in the
    // table below.
    CParamPoint point(0.0, 0.0, 0.0);
    ReadParamPoint(point, Inner(c.children));
    EXPECT_DOUBLE_EQ(point.x, c.x) << c.what;
    EXPECT_DOUBLE_EQ(point.y, c.y) << c.what;
    EXPECT_DOUBLE_EQ(point.z, c.z) << c.what;
    EXPECT_EQ(point.exprX, c.exprX) << c.what;
    EXPECT_EQ(point.reference, c.reference) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Points, ReadParamPointTable,
    testing::Values(
        PointCase{"three values, the first with an expression", "<a e=\"W/2\">150</a><b>0</b><c>0</c>", 150, 0, 0,
                  "W/2", ""},
        PointCase{"names are not looked at", "<z>1</z><y>2</y><x>3</x>", 1, 2, 3, "", ""},
        PointCase{"a comment before and between the values", "<!--c--><a>1</a><!--d--><b>2</b><c>3</c>", 1, 2, 3,
                  "", ""},
        PointCase{"one child is a reference", "<ref>Model\\Conn1</ref>", 0, 0, 0, "", "Model\\Conn1"},
        PointCase{"a text that is no number reads 0", "<a>abc</a><b>-2.5e1</b><c> 7x</c>", 0, -25, 7, "", ""},
        PointCase{"a list that ends early keeps the rest", "<a>4</a><b>5</b>", 4, 5, 0, "", ""},
        // Only one comment is skipped: the second is taken as the value (its text read as a number).
        PointCase{"two comments in a row", "<!--1--><!--2--><a>4</a><b>5</b>", 2, 4, 5, "", ""},
        PointCase{"no children", "", 0, 0, 0, "", ""}));

TEST(UpdateParamPoint, EvaluatesOnlyTheCoordinatesWithAnExpression)
{
    auto attrs = Inner("<ATTRIBUTE name=\"G\"><W>300</W></ATTRIBUTE>");
    CParameterTable table;
    table.ReadAttributes(attrs->item(0));

    CParamPoint point(0.0, 0.0, 0.0);
    // The expressions sit in attributes with different names, e and f, and both count. With W =
    // 300, x becomes 300/2 = 150 and z becomes 300, while y has no expression and keeps its 2.
    ReadParamPoint(point, Inner("<a e=\"W/2\">1</a><b>2</b><c f=\"W\">3</c>"));
    UpdateParamPoint("W", point, &table);
    EXPECT_DOUBLE_EQ(point.x, 150.0);
    EXPECT_DOUBLE_EQ(point.y, 2.0);
    EXPECT_DOUBLE_EQ(point.z, 300.0);

    CParamPoint reference(1.0, 2.0, 3.0);
    reference.exprX = "W";
    reference.reference = "M\\P";
    UpdateParamPoint("W", reference, &table);
    // The reference wins over the expression: x stays 1 although exprX would give 300.
    EXPECT_DOUBLE_EQ(reference.x, 1.0);

    UpdateParamPoint("W", point, nullptr);  // no table: nothing changes, nothing fails
    EXPECT_DOUBLE_EQ(point.x, 150.0);
}

TEST(ReadThreeValues, SkipsOneCommentBeforeEachValueAndStopsAtTheEnd)
{
    // 9 appears in none of the lists, so a value that is still 9 was not written.
    double x = 9, y = 9, z = 9;
    ReadThreeValues(Inner("<!--c--><a>1</a><!--d--><b>2</b><!--e--><c>3</c>"), x, y, z);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(z, 3);
    x = y = z = 9;
    ReadThreeValues(Inner("<a>1</a>"), x, y, z);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 9);
    EXPECT_EQ(z, 9);
    // A null list writes nothing, so x keeps the 1 from the call before.
    ReadThreeValues(nullptr, x, y, z);
    EXPECT_EQ(x, 1);
}
