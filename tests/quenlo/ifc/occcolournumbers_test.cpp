// The colour numbers the program uses each stand for one named colour, everywhere.
#include "ifc/occcolournumbers.h"

#include <Quantity_Color.hxx>

#include <gtest/gtest.h>

#include <string>

TEST(OccColourNumbers, EachNumberNamesTheColourItStoodFor)
{
    const struct {
        int number;
        const char* name;
    } cases[] = {{2, "MATRAGRAY"}, {242, "HOTPINK"}, {302, "LIGHTSKYBLUE4"}, {412, "RED"}, {465, "SNOW"}};
    for (const auto& c : cases)
        EXPECT_EQ(std::string(Quantity_Color::StringName(OccColourOfNumber(c.number))), c.name) << c.number;
    // A number the program does not use gives black.
    EXPECT_EQ(OccColourOfNumber(7), Quantity_NOC_BLACK);
}

TEST(OccColourNumbers, TheTableIsAscendingAndGivesEveryColourAReason)
{
    int previous = -1;
    for (const OccColourNumber& entry : kOccColourNumbers) {
        EXPECT_GT(entry.number, previous);
        previous = entry.number;
        ASSERT_NE(entry.why, nullptr);
        EXPECT_GT(std::string(entry.why).size(), 10u);
    }
}
