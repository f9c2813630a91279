// Extrusions (depths, flip, cuts) and lofts.
#include "parametric/bujea.h"
#include "parametric/extrude.h"
#include "parametric/loft.h"
#include "shell/parametertable.h"
#include "parametric/solid.h"
#include "membertesthelpers.h"
#include "shell/messagebox.h"

#include <gtest/gtest.h>

using membertest::Inner;
using membertest::kPi;
using membertest::PartsFolder;
using membertest::Pt;

namespace {

// A member with one sketch S (alias P): a 100 x 100 square at the origin of a sketch plane with
// the given origin and directions, and one extrusion of it with the given depth elements.
std::string SquarePart(const std::string& origin, const std::string& d1, const std::string& d2,
                       const std::string& extrudeChildren)
{
    // The sketch is drawn under the name S, and the extrusion refers to it through the alias P, so
    // the lookup by alias is exercised too. The polyline lists four corners without repeating the
    // first, and the profile still closes to a full square.
    return "<SKETCH_Open><result_object_name>S</result_object_name></SKETCH_Open>"
           "<CONSTRAINTS_Create_3DReference_CoordSys><origin>" + origin + "</origin><first_direction>" + d1 +
           "</first_direction><second_direction>" + d2 + "</second_direction></CONSTRAINTS_Create_3DReference_CoordSys>"
           "<SKETCH_Create_2D_Polyline><point>" + Pt(0, 0, 0) + "</point><point>" + Pt(100, 0, 0) + "</point><point>" +
           Pt(100, 100, 0) + "</point><point>" + Pt(0, 100, 0) + "</point></SKETCH_Create_2D_Polyline><SKETCH_Close/>"
           "<SELECT_Object><result_object_name>P</result_object_name><selected_entity>S</selected_entity></SELECT_Object>"
           "<SOLID_Create_Protrusion_Extrude><profile_sketch>P</profile_sketch>" + extrudeChildren +
           "</SOLID_Create_Protrusion_Extrude>";
}

}  // namespace

// The depth is the signed end depth minus start depth, before any flip, while zmin and zmax are
// where the prism really lies. The two can disagree in sign: with a flip, a depth of 300 spans
// -300 to 0.
struct DepthCase {
    const char* what;
    const char* children;
    double depth;
    double zmin, zmax;
};

class ExtrudeDepths : public testing::TestWithParam<DepthCase> {};

// The depth is checked before Build, since reading the commands is enough to know it. The volume
// then confirms the size whatever the direction, and the box confirms the side of the sketch plane
// on which the prism lies.
TEST_P(ExtrudeDepths, PrismSpansTheDepthDifferenceFromTheSketchPlane)
{
    const DepthCase& c = GetParam();
    CBuJea member;
    CBuJea::RunCommands(&member, Inner(SquarePart(Pt(0, 0, 0), Pt(1, 0, 0), Pt(0, 1, 0), c.children)));
    ASSERT_EQ(member.GetSolids().size(), 1u);
    // The cast is unchecked and relies on SquarePart making an extrusion as its one solid.
    const auto* extrude = static_cast<const CExtrude*>(member.GetSolids()[0].get());
    EXPECT_DOUBLE_EQ(extrude->GetDepth(), c.depth) << c.what;
    member.Build(nullptr);
    ASSERT_FALSE(member.GetFusedShape().IsNull()) << c.what;
    EXPECT_NEAR(membertest::Volume(member.GetFusedShape()), 100 * 100 * std::abs(c.zmax - c.zmin), 1e-6) << c.what;
    const auto box = membertest::Box(member.GetFusedShape());
    EXPECT_NEAR(box[2], c.zmin, 1e-6) << c.what;
    EXPECT_NEAR(box[5], c.zmax, 1e-6) << c.what;
    EXPECT_NEAR(box[0], 0.0, 1e-6) << c.what;
    EXPECT_NEAR(box[3], 100.0, 1e-6) << c.what;
}

// The start depth shortens the prism but does not move it: 100 to 300 gives 300 - 100 = 200, lying
// at 0 to 200 and not at 100 to 300. From 300 to 100 the depth is -200 and the prism lies at -200
// to 0, and a flip mirrors that to 0 to 200. In the last case "abc" reads as 0 and "75mm" as its
// leading number, so the depth is 75.
INSTANTIATE_TEST_SUITE_P(
    Depths, ExtrudeDepths,
    testing::Values(
        DepthCase{"0 to 300", "<start_depth>0</start_depth><end_depth>300</end_depth>", 300, 0, 300},
        DepthCase{"flip puts it on the other side", "<start_depth>0</start_depth><end_depth>300</end_depth><flip>1</flip>",
                  300, -300, 0},
        DepthCase{"100 to 300 starts at the sketch plane", "<start_depth>100</start_depth><end_depth>300</end_depth>", 200,
                  0, 200},
        DepthCase{"end below start goes against the normal", "<start_depth>300</start_depth><end_depth>100</end_depth>",
                  -200, -200, 0},
        DepthCase{"flip turns a negative depth back",
                  "<start_depth>300</start_depth><end_depth>100</end_depth><flip>1</flip>", -200, 0, 200},
        DepthCase{"flip with element content is not read",
                  "<start_depth>0</start_depth><end_depth>50</end_depth><flip><v>1</v></flip>", 50, 0, 50},
        DepthCase{"texts that are no numbers read 0", "<start_depth>abc</start_depth><end_depth>75mm</end_depth>", 75, 0,
                  75}));

TEST(Extrude, SketchPlaneAndInsertionPointPlaceThePrism)
{
    CBuJea member;
    // A vertical sketch plane through (0, 0, 1000) with its normal along +X.
    CBuJea::RunCommands(&member, Inner(SquarePart(Pt(0, 0, 1000), Pt(0, 1, 0), Pt(0, 0, 1),
                                                  "<start_depth>0</start_depth><end_depth>250</end_depth>")));
    // The insertion point is added to the sketch plane's own position. The normal is the first
    // direction cross the second, (0, 1, 0) x (0, 0, 1) = (1, 0, 0), so the prism runs in x from 0
    // + 10 to 10 + 250 = 260.
    member.SetInsertPoint(CParamPoint(10.0, 20.0, 30.0));
    member.Build(nullptr);
    const auto box = membertest::Box(member.GetFusedShape());
    EXPECT_NEAR(box[0], 10.0, 1e-6);  // x from the sketch plane along the normal
    EXPECT_NEAR(box[3], 260.0, 1e-6);
    // Across the normal the extents are compared and not the positions, which shows that the
    // square lies in the YZ plane.
    EXPECT_NEAR(box[5] - box[2], 100.0, 1e-6);
    EXPECT_NEAR(box[4] - box[1], 100.0, 1e-6);
    EXPECT_NEAR(membertest::Volume(member.GetFusedShape()), 100 * 100 * 250, 1e-6);
}

TEST(Extrude, UpdateRecomputesTheDepthAndKeepsTheTexts)
{
    CParameterTable table;
    // ReadAttributes takes the ATTRIBUTE node itself, while Inner returns a list, hence the
    // item(0).
    table.ReadAttributes(Inner("<ATTRIBUTE name=\"G\"><D>800</D><S>100</S></ATTRIBUTE>")->item(0));
    CExtrude extrude(nullptr);
    // Reading takes the element texts, 300 - 0 = 300, and leaves the expressions in the e
    // attributes for Update.
    extrude.Read(Inner("<start_depth e=\"S\">0</start_depth><end_depth e=\"D\">300</end_depth>"));
    EXPECT_DOUBLE_EQ(extrude.GetDepth(), 300.0);
    // Only D is named as changed, yet the start expression S is evaluated as well: 800 - 100 =
    // 700. Had the start kept its text, the depth would be 800.
    extrude.Update("D", &table);
    EXPECT_DOUBLE_EQ(extrude.GetDepth(), 700.0);
    EXPECT_EQ(extrude.GetEndDepthText(), "300");

    CExtrude plain(nullptr);
    plain.Read(Inner("<start_depth>10</start_depth><end_depth>30</end_depth>"));
    // Without expressions there is nothing to evaluate, so the depth stays at 30 - 10 = 20.
    plain.Update("D", &table);
    EXPECT_DOUBLE_EQ(plain.GetDepth(), 20.0);
}

TEST(Extrude, ProtrusionThenCutGivesTheCutResultAlone)
{
    MessageBoxRecorder boxes;
    CBuJea member;
    CBuJea::LoadPartTemplate(&member, PartsFolder().c_str(), "cut_extrude.xml", nullptr);
    ASSERT_EQ(member.GetSolids().size(), 2u);
    member.Build(nullptr);
    const CSolid* body = member.GetSolids()[0].get();
    const CSolid* bore = member.GetSolids()[1].get();
    // A cut works on the solid before it and takes its place in the result: the body becomes
    // inactive and the bore carries the combined shape. If both stayed active, the uncut body
    // would fill the hole again in the fused shape.
    EXPECT_EQ(bore->GetPreviousSolid(), body);
    EXPECT_FALSE(body->IsActive());
    EXPECT_TRUE(bore->IsActive());
    EXPECT_FALSE(bore->GetPresentation().IsNull());
    // The block of 1000 x 1000 x 500 loses a round hole of radius 100 through its full height of
    // 500, about 15.7 million of 500 million.
    const double expected = 1000.0 * 1000.0 * 500.0 - kPi * 100 * 100 * 500;
    // The tolerance is relative, because an absolute 1e-6 is too fine for volumes of this size.
    EXPECT_NEAR(membertest::Volume(bore->GetShape()), expected, 1e-6 * expected);
    EXPECT_NEAR(membertest::Volume(member.GetFusedShape()), expected, 1e-6 * expected);
    // The protrusion keeps its own shape.
    EXPECT_NEAR(membertest::Volume(body->GetShape()), 1000.0 * 1000.0 * 500.0, 1e-3);
}

TEST(Extrude, CutAsTheFirstSolidIsTheToolAndAddsMaterial)
{
    CBuJea member;
    std::string part = SquarePart(Pt(0, 0, 0), Pt(1, 0, 0), Pt(0, 1, 0), "<start_depth>0</start_depth><end_depth>10</end_depth>");
    const std::string from = "SOLID_Create_Protrusion_Extrude";
    // This renames both the opening and the closing tag. The loop ends because the new name does
    // not contain the old one.
    for (std::size_t at = part.find(from); at != std::string::npos; at = part.find(from))
        part.replace(at, from.size(), "SOLID_Create_Cut_Extrude");
    CBuJea::RunCommands(&member, Inner(part));
    member.Build(nullptr);
    const CSolid* cut = member.GetSolids()[0].get();
    EXPECT_TRUE(cut->IsCut());
    // With no solid before it, the cut has nothing to subtract from. Its tool goes into the fused
    // shape as material, but the cut gets no presentation of its own.
    EXPECT_TRUE(cut->GetPresentation().IsNull());
    EXPECT_NEAR(membertest::Volume(member.GetFusedShape()), 100 * 100 * 10, 1e-6);
}

TEST(Extrude, CutWhosePreviousSolidWasNeverBuiltKeepsTheTool)
{
    CBuJea member;
    // The protrusion is 10 deep and the cuts below are 5 deep, so a cut that works leaves half of
    // the square prism.
    std::string part = SquarePart(Pt(0, 0, 0), Pt(1, 0, 0), Pt(0, 1, 0), "<start_depth>0</start_depth><end_depth>10</end_depth>");
    CBuJea::RunCommands(&member, Inner("<SOLID_Create_Protrusion_Extrude><profile_sketch>none</profile_sketch>"
                                       "<end_depth>5</end_depth></SOLID_Create_Protrusion_Extrude>" + part +
                                       "<SOLID_Create_Cut_Extrude><profile_sketch>P</profile_sketch><end_depth>5</end_depth>"
                                       "</SOLID_Create_Cut_Extrude>"));
    // The cut follows the square protrusion, so it cuts it: rebuild and compare.
    member.Build(nullptr);
    // The cut takes the solid directly before it, not the first one in the list, whose profile
    // does not exist: 100 x 100 x (10 - 5) = 50000.
    EXPECT_NEAR(membertest::Volume(member.GetFusedShape()), 100 * 100 * 5, 1e-6);

    CBuJea unbuiltPrevious;
    // Cutting the text before the protrusion keeps the sketch and its alias P but drops the square
    // prism. The solid before the cut is then the one that cannot be built.
    CBuJea::RunCommands(&unbuiltPrevious, Inner(part.substr(0, part.find("<SOLID_Create_Protrusion_Extrude>")) +
                                                "<SOLID_Create_Protrusion_Extrude><profile_sketch>none</profile_sketch>"
                                                "<end_depth>5</end_depth></SOLID_Create_Protrusion_Extrude>"
                                                "<SOLID_Create_Cut_Extrude><profile_sketch>P</profile_sketch><end_depth>5</end_depth>"
                                                "</SOLID_Create_Cut_Extrude>"));
    unbuiltPrevious.Build(nullptr);
    // The unbuilt solid stays active, since no cut has taken its place. The volume of 50000 equals
    // that of the first half, but here it is the tool itself, 100 x 100 x 5, and not a remainder.
    EXPECT_TRUE(unbuiltPrevious.GetSolids()[0]->IsActive());
    EXPECT_NEAR(membertest::Volume(unbuiltPrevious.GetFusedShape()), 100 * 100 * 5, 1e-6);
}

TEST(Loft, ThroughThreeSectionsGivesTheRuledSolid)
{
    MessageBoxRecorder boxes;
    CBuJea member;
    CBuJea::LoadPartTemplate(&member, PartsFolder().c_str(), "loft_three_sections.xml", nullptr);
    ASSERT_EQ(member.GetSolids().size(), 1u);
    const auto* loft = static_cast<const CLoft*>(member.GetSolids()[0].get());
    EXPECT_EQ(loft->GetSections().GetSize(), 3);
    // The insertion point lifts the whole loft, so z runs from 100 to 2100 instead of 0 to 2000.
    member.SetInsertPoint(CParamPoint(0.0, 0.0, 100.0));
    member.Build(nullptr);
    ASSERT_FALSE(member.GetFusedShape().IsNull());
    // Two square frustums 400 -> 200 -> 400, each 1000 high.
    const double frustum = 1000.0 / 3.0 * (400.0 * 400.0 + 200.0 * 200.0 + 400.0 * 200.0);
    // One frustum is 1000 / 3 x (160000 + 40000 + 80000), about 93.3 million. The sum of two holds
    // only for straight faces between neighbouring sections; a smooth surface through all three
    // would enclose a different volume.
    EXPECT_NEAR(membertest::Volume(member.GetFusedShape()), 2 * frustum, 1e-6 * frustum);
    const auto box = membertest::Box(member.GetFusedShape());
    EXPECT_NEAR(box[2], 100.0, 1e-6);
    EXPECT_NEAR(box[5], 2100.0, 1e-6);
    EXPECT_NEAR(box[0], -200.0, 1e-6);
}

TEST(Loft, SectionWithoutCurvesIsLeftOut)
{
    // Gives one square sketch at height z, together with an alias made of "A" and its name, which
    // the loft uses to refer to it.
    auto square = [](const std::string& name, double z) {
        return "<SKETCH_Open><result_object_name>" + name + "</result_object_name></SKETCH_Open>"
               "<CONSTRAINTS_Create_3DReference_CoordSys><origin>" + Pt(0, 0, z) + "</origin><first_direction>" +
               Pt(1, 0, 0) + "</first_direction><second_direction>" + Pt(0, 1, 0) +
               "</second_direction></CONSTRAINTS_Create_3DReference_CoordSys>"
               "<SKETCH_Create_2D_Polyline><point>" + Pt(0, 0, 0) + "</point><point>" + Pt(100, 0, 0) + "</point><point>" +
               Pt(100, 100, 0) + "</point><point>" + Pt(0, 100, 0) + "</point></SKETCH_Create_2D_Polyline>"
               "<SELECT_Object><result_object_name>A" + name + "</result_object_name><selected_entity>" + name +
               "</selected_entity></SELECT_Object>";
    };
    CBuJea member;
    CBuJea::RunCommands(&member, Inner(square("B", 0) + "<SKETCH_Open><result_object_name>M</result_object_name></SKETCH_Open>"
                                       "<SELECT_Object><result_object_name>AM</result_object_name><entity>M</entity></SELECT_Object>" +
                                       square("T", 300) +
                                       "<SOLID_Create_Protrusion_Loft><section_curves>AB</section_curves>"
                                       "<section_curves>AM</section_curves><section_curves>AT</section_curves>"
                                       "</SOLID_Create_Protrusion_Loft>"));
    member.Build(nullptr);
    // The loft joins the squares at 0 and 300 directly, past the empty middle section, which gives
    // a plain prism of 3000000.
    EXPECT_NEAR(membertest::Volume(member.GetFusedShape()), 100 * 100 * 300, 1e-3);

    // Fewer than two usable sections: no solid, and the build ends normally.
    CBuJea single;
    CBuJea::RunCommands(&single, Inner(square("B", 0) + "<SOLID_Create_Protrusion_Loft><section_curves>AB</section_curves>"
                                       "</SOLID_Create_Protrusion_Loft>"));
    single.Build(nullptr);
    EXPECT_TRUE(single.GetFusedShape().IsNull());
    // The loft stays in the member's list of solids even though it made no shape, so code that
    // walks the list must expect a null presentation.
    EXPECT_TRUE(single.GetSolids()[0]->GetPresentation().IsNull());
}

TEST(Extrude, EqualDepthsMakeNoPrismAndAnUnevaluableDepthKeepsTheLastOne)
{
    CBuJea member;
    CBuJea::RunCommands(&member, Inner(SquarePart(Pt(0, 0, 0), Pt(1, 0, 0), Pt(0, 1, 0),
                                                  "<start_depth>40</start_depth><end_depth>40</end_depth>")));
    // The depth is 40 - 40 = 0, so there is nothing to sweep and the member ends up without a
    // fused shape.
    member.Build(nullptr);
    EXPECT_TRUE(member.GetFusedShape().IsNull());

    MessageBoxRecorder boxes;
    CParameterTable table;  // knows no parameter "Missing"
    CBuJea unknown;
    CBuJea::RunCommands(&unknown, Inner(SquarePart(Pt(0, 0, 0), Pt(1, 0, 0), Pt(0, 1, 0),
                                                   "<start_depth>0</start_depth><end_depth e=\"Missing+\">40</end_depth>")));
    // This first build uses the text 40, as no expression has been evaluated yet. It sets the box
    // that the failed update must not change.
    unknown.Build(nullptr);
    ASSERT_FALSE(unknown.GetFusedShape().IsNull());
    const auto before = membertest::Box(unknown.GetFusedShape());
    // The expression has no value: the prism keeps the depth it had.
    unknown.Update("Missing", &table);
    unknown.Build(nullptr);
    ASSERT_FALSE(unknown.GetFusedShape().IsNull());
    // The boxes are compared exactly, without a tolerance: an unchanged depth has to rebuild the
    // same prism.
    EXPECT_EQ(membertest::Box(unknown.GetFusedShape()), before);
}
