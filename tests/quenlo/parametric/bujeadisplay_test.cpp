// The member's presentations and the turning of its display shape, without a viewer.
#include "parametric/bujea.h"
#include "shell/parametertable.h"
#include "membertesthelpers.h"
#include "shell/messagebox.h"

#include <AIS_TexturedShape.hxx>
#include <BRepPrimAPI_MakeBox.hxx>

#include <gtest/gtest.h>

#include <string>

using membertest::Inner;

namespace {

// A member whose display shape is the box [0, 10] x [0, 20] x [0, 30].
void GiveBox(CBuJea& member)
{
    // The three extents differ, so a turned box shows which original edge ended up along which
    // axis.
    member.SetDisplayShape(BRepPrimAPI_MakeBox(10.0, 20.0, 30.0).Shape());
}

}  // namespace

// Display runs twice, so a repeated call is covered as well. The plain presentation exists
// afterwards, while a request for a textured one returns false and leaves the caller's handle
// null.
TEST(BuJeaDisplay, WithoutTextureNoTexturedPresentationIsMade)
{
    CBuJea member;
    GiveBox(member);
    EXPECT_FALSE(member.DisplayTexture());
    member.Display(nullptr);
    member.Display(nullptr);
    EXPECT_FALSE(member.GetAisShape().IsNull());
    EXPECT_TRUE(member.GetTexturedShape().IsNull());
    EXPECT_FALSE(member.IsTextured());
    Handle(AIS_InteractiveObject) object;
    EXPECT_FALSE(member.MakeTexturedShape(object, member.GetDisplayShape()));
    EXPECT_TRUE(object.IsNull());
}

TEST(BuJeaDisplay, TexturedPresentationIsMadeOnceUntilTheNextUpdate)
{
    MessageBoxRecorder boxes;
    CBuJea member;
    CBuJea::LoadPartTemplate(&member, membertest::PartsFolder().c_str(), "color_texture.xml", nullptr);
    GiveBox(member);

    Handle(AIS_InteractiveObject) object;
    // The loaded part asks for a texture, but the request is refused until Display has made the
    // textured presentation.
    EXPECT_FALSE(member.MakeTexturedShape(object, member.GetDisplayShape()));  // not displayed yet

    member.Display(nullptr);
    ASSERT_TRUE(member.IsTextured());
    const Handle(AIS_TexturedShape) first = member.GetTexturedShape();
    ASSERT_FALSE(first.IsNull());
    EXPECT_EQ(std::string(first->TextureFile()), membertest::PartsFolder() + "/Data/wood.png");
    EXPECT_TRUE(first->TextureMapState());
    EXPECT_EQ(first->DisplayMode(), 3);
    member.Display(nullptr);
    // Handles compare by the object they point to, so this proves that the second Display reused
    // the presentation instead of making an equal one.
    EXPECT_EQ(member.GetTexturedShape(), first);

    ASSERT_TRUE(member.MakeTexturedShape(object, member.GetDisplayShape()));
    EXPECT_FALSE(Handle(AIS_TexturedShape)::DownCast(object).IsNull());

    // Update clears the textured state but not the wish for a texture: IsTextured turns false
    // while DisplayTexture stays true. Until the next Display, MakeTexturedShape refuses again.
    member.Update("any", nullptr);
    EXPECT_FALSE(member.IsTextured());
    Handle(AIS_InteractiveObject) other;
    EXPECT_FALSE(member.MakeTexturedShape(other, member.GetDisplayShape()));
    EXPECT_TRUE(member.DisplayTexture());
    // The local handle still holds a reference to the old presentation, so its address cannot be
    // reused and the comparison is reliable.
    EXPECT_NE(member.GetTexturedShape(), first);
}

TEST(BuJeaDisplay, MemberWithoutAShapeIsNotShown)
{
    CBuJea member;
    member.Display(nullptr);
    EXPECT_TRUE(member.GetAisShape().IsNull());
}

TEST(RotateShapeXYZ, QuarterTurnAboutTheVerticalThroughTheInsertionPoint)
{
    CBuJea member;
    member.ReadInsertPoint(Inner("<x>100</x><y>0</y><z>0</z>"));
    // A box from (110, 0, 0) to (120, 20, 30), 10 to 20 east of the pivot (100, 0, 0).
    member.SetDisplayShape(BRepPrimAPI_MakeBox(gp_Pnt(110, 0, 0), gp_Pnt(120, 20, 30)).Shape());
    // The pivot is the member's insertion point, although the point passed here is zero. A quarter
    // turn maps (x, y) to (100 - y, x - 100), so y 0 to 20 becomes x 80 to 100, and x 110 to 120
    // becomes y 10 to 20.
    RotateShapeXYZ(&member, CParamPoint(0, 0, 0), 0, 0, 90);
    const auto box = membertest::Box(member.GetDisplayShape());
    // Box gives the three minima at 0 to 2 and the three maxima at 3 to 5, in the order x, y, z.
    EXPECT_NEAR(box[0], 80.0, 1e-6);
    EXPECT_NEAR(box[3], 100.0, 1e-6);
    EXPECT_NEAR(box[1], 10.0, 1e-6);
    EXPECT_NEAR(box[4], 20.0, 1e-6);
    EXPECT_NEAR(box[2], 0.0, 1e-6);
    EXPECT_NEAR(box[5], 30.0, 1e-6);
    EXPECT_TRUE(member.GetFusedShape().IsNull());  // the fused shape is not touched
}

TEST(RotateShapeXYZ, TurnsXThenYThenZ)
{
    // Each call needs its own member, because RotateShapeXYZ replaces the display shape and a
    // second turn would add to the first.
    auto turned = [](double ax, double ay, double az) {
        CBuJea member;
        GiveBox(member);
        RotateShapeXYZ(&member, CParamPoint(0, 0, 0), ax, ay, az);
        return membertest::Box(member.GetDisplayShape());
    };
    const auto a = turned(90, 90, 0);
    const auto b = turned(0, 90, 90);
    // Both results measure 20 x 30 x 10, so their sizes cannot tell them apart. The sum over all
    // six box limits also sees where the boxes lie.
    double difference = 0.0;
    for (int i = 0; i < 6; ++i)
        difference += std::abs(a[i] - b[i]);
    EXPECT_GT(difference, 1.0);
    // (90, 90, 0): the box's 10 / 20 / 30 extents end up along X: 20, Y: 30, Z: 10.
    EXPECT_NEAR(a[3] - a[0], 20.0, 1e-6);
    // The turn about X makes 10 / 20 / 30 into 10 / 30 / 20, and the turn about Y then gives 20 /
    // 30 / 10. Turning about Y first would give 30 / 10 / 20 instead.
    EXPECT_NEAR(a[4] - a[1], 30.0, 1e-6);
    EXPECT_NEAR(a[5] - a[2], 10.0, 1e-6);
}

TEST(RotateShapeXYZ, NextBuildRestoresTheDisplayShape)
{
    CBuJea member;
    CBuJea::RunCommands(&member, Inner("<SKETCH_Open/><CONSTRAINTS_Create_3DReference_CoordSys><origin><x>0</x><y>0</y><z>0</z>"
                                       "</origin><first_direction><x>1</x><y>0</y><z>0</z></first_direction><second_direction>"
                                       "<x>0</x><y>1</y><z>0</z></second_direction></CONSTRAINTS_Create_3DReference_CoordSys>"
                                       "<SKETCH_Create_2D_Circle_CenterPoint><radius>10</radius></SKETCH_Create_2D_Circle_CenterPoint>"
                                       "<SOLID_Create_Protrusion_Extrude><end_depth>100</end_depth></SOLID_Create_Protrusion_Extrude>"));
    member.Build(nullptr);
    RotateShapeXYZ(&member, CParamPoint(0, 0, 0), 90, 0, 0);
    // The cylinder of radius 10 stood 100 high along Z. Turned about X it lies along Y, so its top
    // is now at its radius.
    EXPECT_NEAR(membertest::Box(member.GetDisplayShape())[5], 10.0, 1e-6);
    // Build makes the display shape anew from the solids, so a turn does not survive it and has to
    // be applied again after each build.
    member.Build(nullptr);
    EXPECT_NEAR(membertest::Box(member.GetDisplayShape())[5], 100.0, 1e-6);
}
