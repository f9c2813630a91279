// The values behind the document's and the view's commands that need no window: the rounding
// and texts of a dimension, the snap of a chosen colour to a named colour, and the projection
// of each view command.
#include "app/dimensiontext.h"
#include "app/namedcolorsnap.h"
#include "app/projectioncommands.h"

#include <TCollection_AsciiString.hxx>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The pointer from ToCString belongs to a temporary; the returned std::string copies the
// characters before that temporary dies.
std::string Ascii(const TCollection_ExtendedString& text)
{
    return TCollection_AsciiString(text).ToCString();
}

} // namespace

// The halves tell the rule apart from others: 12.25 gives 12.3 where rounding to even would give
// 12.2, and -0.05 gives -0.1, not 0. With 2999.96 the carry runs through all the digits to 3000.
TEST(DimensionText, RoundsToOneDecimalHalfAwayFromZero)
{
    struct Case {
        double in;
        double out;
    };
    const Case cases[] = {
        {12.34, 12.3}, {12.35, 12.4}, {12.25, 12.3}, {0.04, 0.0}, {0.05, 0.1},
        {100.0, 100.0}, {-0.05, -0.1}, {2999.96, 3000.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundDimensionValue(c.in), c.out) << c.in;
}

TEST(DimensionText, MessageAndLabelTexts)
{
    // The message box writes six decimals whatever the value, while the label drops trailing
    // zeros: 100.0 reads "d=100".
    EXPECT_EQ(DimensionValueMessage(12.3), "12.300000");
    EXPECT_EQ(Ascii(DimensionText(12.3)), "d=12.3");
    EXPECT_EQ(Ascii(DimensionText(100.0)), "d=100");
    EXPECT_EQ(Ascii(DimensionText(RoundDimensionValue(12.34))), "d=12.3");
}

TEST(NamedColorSnap, ExactNamedColoursSnapToThemselves)
{
    const Quantity_NameOfColor names[] = {Quantity_NOC_RED, Quantity_NOC_GREEN, Quantity_NOC_BLUE1,
                                          Quantity_NOC_WHITE, Quantity_NOC_BLACK, Quantity_NOC_YELLOW};
    for (Quantity_NameOfColor name : names) {
        // Goes from name to dialog value and back, so a loss in the conversion that favoured a
        // neighbouring name would show.
        COLORREF rgb = ColorRefFromColor(Quantity_Color(name));
        EXPECT_EQ(NearestNamedColor(rgb), name) << Quantity_Color::StringName(name);
    }
}

TEST(NamedColorSnap, ComponentsAreTruncatedDialogValues)
{
    EXPECT_EQ(ColorRefFromColor(Quantity_Color(Quantity_NOC_WHITE)), RGB(255, 255, 255));
    EXPECT_EQ(ColorRefFromColor(Quantity_Color(Quantity_NOC_RED)), RGB(255, 0, 0));
    EXPECT_EQ(ColorRefFromColor(Quantity_Color(Quantity_NOC_BLACK)), RGB(0, 0, 0));
    // The dialog's values come back as they went in (sRGB both ways).
    EXPECT_EQ(ColorRefFromColor(ColorFromColorRef(RGB(12, 200, 77))), RGB(12, 200, 77));
}

TEST(NamedColorSnap, ANearColourTakesTheNamedOne)
{
    // Off pure red by 5, 3 and 2 in the three components, so no exact match can answer here.
    EXPECT_EQ(NearestNamedColor(RGB(250, 3, 2)), Quantity_NOC_RED);
    EXPECT_EQ(NearestNamedColor(RGB(2, 2, 252)), Quantity_NOC_BLUE1);
    EXPECT_EQ(NearestNamedColor(RGB(254, 254, 253)), Quantity_NOC_WHITE);
}

TEST(ProjectionCommands, TenCommandsWithTheirOrientations)
{
    int count = 0;
    const ProjectionCommand* commands = ProjectionCommands(&count);
    ASSERT_EQ(count, 10);
    struct Case {
        UINT id;
        int orientation; // V3d_TypeOfOrientation value
    };
    const Case cases[] = {{32797, 0}, {32798, 3}, {32794, 1},  {32795, 4},  {32839, 2},
                          {32796, 5}, {32900, 24}, {32901, 19}, {32902, 18}, {32903, 21}};
    // The table has ten entries and each of the ten expected ids is found in it, so it holds no
    // duplicate and no further command.
    std::set<UINT> ids;
    for (int i = 0; i < count; ++i)
        ids.insert(commands[i].id);
    for (const Case& c : cases) {
        ASSERT_TRUE(ProjectionOfCommand(c.id).has_value()) << c.id;
        EXPECT_EQ(static_cast<int>(*ProjectionOfCommand(c.id)), c.orientation) << c.id;
        EXPECT_EQ(ids.count(c.id), 1u) << c.id;
    }
    // An id outside the table gives an empty optional, not a default projection.
    EXPECT_FALSE(ProjectionOfCommand(32779).has_value());
    EXPECT_FALSE(ProjectionOfCommand(0).has_value());
}
