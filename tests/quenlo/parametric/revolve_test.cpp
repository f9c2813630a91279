// Revolutions about the model's vertical axis.
#include "parametric/bujea.h"
#include "shell/parametertable.h"
#include "parametric/revolve.h"
#include "membertesthelpers.h"
#include "shell/messagebox.h"

#include <gtest/gtest.h>

using membertest::Inner;
using membertest::kPi;
using membertest::PartsFolder;

namespace {

// The fixtures' profile: a 100 x 100 square from 100 to 200 away from the Z axis on a vertical
// sketch plane through it, 100 high.
const double kFullTurn = kPi * (200.0 * 200.0 - 100.0 * 100.0) * 100.0;

}  // namespace

// Angles given as plain text in the file are taken as radians, and this file's make a full turn.
// Were they read as degrees, the volume would come out far smaller.
TEST(Revolve, TextAnglesAreRadians)
{
    MessageBoxRecorder boxes;
    CBuJea member;
    CBuJea::LoadPartTemplate(&member, PartsFolder().c_str(), "revolve_text.xml", nullptr);
    ASSERT_EQ(member.GetSolids().size(), 1u);
    // The cast is unchecked and relies on the fixture's one solid being a revolution, which is why
    // the count is asserted first.
    const auto* revolve = static_cast<const CRevolve*>(member.GetSolids()[0].get());
    EXPECT_EQ(revolve->GetFlip(), 1);
    EXPECT_EQ(revolve->GetStartCondition(), "blind");
    member.SetInsertPoint(CParamPoint(1000.0, 0.0, 0.0));
    member.Build(nullptr);
    ASSERT_FALSE(member.GetFusedShape().IsNull());
    EXPECT_NEAR(membertest::Volume(member.GetFusedShape()), kFullTurn, 1e-6 * kFullTurn);
    const auto box = membertest::Box(member.GetFusedShape());
    // The outer radius is 200 and the insert point moves the ring to x = 1000, so it spans 800 to
    // 1200 in x and -200 to 200 in y. For z only the height of 100 is compared.
    EXPECT_NEAR(box[0], 800.0, 1e-6);
    EXPECT_NEAR(box[3], 1200.0, 1e-6);
    EXPECT_NEAR(box[1], -200.0, 1e-6);
    EXPECT_NEAR(box[4], 200.0, 1e-6);
    EXPECT_NEAR(box[5] - box[2], 100.0, 1e-6);
}

struct ExpressionCase {
    const char* value;
    // The share of a full turn that the value, in degrees, should give: 90/360 = 0.25.
    double fraction;
};

class RevolveExpression : public testing::TestWithParam<ExpressionCase> {};

TEST_P(RevolveExpression, ExpressionAnglesAreDegreesAfterTheUpdate)
{
    MessageBoxRecorder boxes;
    CBuJea member;
    CParameterTable table;
    CBuJea::LoadPartTemplate(&member, PartsFolder().c_str(), "revolve_expression.xml", &table);
    // Before the first update the file's number (a quarter turn in radians) stands.
    member.Build(nullptr);
    EXPECT_NEAR(membertest::Volume(member.GetFusedShape()), kFullTurn / 4, 1e-6 * kFullTurn);

    // The order matters: the commit makes the new angle current, Update hands it to the member,
    // and only the second Build turns it into a shape.
    ASSERT_TRUE(table.SetValue("A", GetParam().value));
    table.CommitValues();
    member.Update("A", &table);
    member.Build(nullptr);
    EXPECT_NEAR(membertest::Volume(member.GetFusedShape()), kFullTurn * GetParam().fraction, 1e-6 * kFullTurn);
}

INSTANTIATE_TEST_SUITE_P(Angles, RevolveExpression,
                         testing::Values(ExpressionCase{"360", 1.0}, ExpressionCase{"90", 0.25},
                                         ExpressionCase{"180", 0.5}));

TEST(Revolve, OnlyTheAngleDifferenceCounts)
{
    // The sketch's second direction is the model's Z, so a point's first number is its distance
    // from the axis and its second is its height. The square from 100 to 200 both ways has the
    // same measures as the fixtures' profile, and kFullTurn applies here too.
    const std::string profile =
        "<SKETCH_Open><result_object_name>R</result_object_name></SKETCH_Open>"
        "<CONSTRAINTS_Create_3DReference_CoordSys><origin>" + membertest::Pt(0, 0, 0) + "</origin><first_direction>" +
        membertest::Pt(1, 0, 0) + "</first_direction><second_direction>" + membertest::Pt(0, 0, 1) +
        "</second_direction></CONSTRAINTS_Create_3DReference_CoordSys><SKETCH_Create_2D_Polyline><point>" +
        membertest::Pt(100, 100, 0) + "</point><point>" + membertest::Pt(200, 100, 0) + "</point><point>" +
        membertest::Pt(200, 200, 0) + "</point><point>" + membertest::Pt(100, 200, 0) + "</point></SKETCH_Create_2D_Polyline>"
        "<SELECT_Object><result_object_name>P</result_object_name><selected_entity>R</selected_entity></SELECT_Object>";
    // Builds a new member for each pair of angles. It answers -1 when there is no shape, a number
    // no real volume can be mistaken for.
    auto volume = [&](const std::string& angles) {
        CBuJea member;
        CBuJea::RunCommands(&member, Inner(profile + "<SOLID_Create_Protrusion_Revolve><profile_sketch>P</profile_sketch>" +
                                           angles + "</SOLID_Create_Protrusion_Revolve>"));
        member.Build(nullptr);
        return member.GetFusedShape().IsNull() ? -1.0 : membertest::Volume(member.GetFusedShape());
    };
    // A full turn is 2 pi radians, so one radian sweeps 3,000,000 pi / (2 pi) = 1,500,000. The
    // pairs 1 to 2 and 0 to 1 must both give this, wherever the turn begins.
    const double oneRadian = kFullTurn / (2 * kPi);
    EXPECT_NEAR(volume("<start_angle>1</start_angle><end_angle>2</end_angle>"), oneRadian, 1e-6 * kFullTurn);
    EXPECT_NEAR(volume("<start_angle>0</start_angle><end_angle>1</end_angle>"), oneRadian, 1e-6 * kFullTurn);
    // A zero turn makes no solid, and the build ends normally.
    EXPECT_EQ(volume("<start_angle>2</start_angle><end_angle>2</end_angle>"), -1.0);
}
