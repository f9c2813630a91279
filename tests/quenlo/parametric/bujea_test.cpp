// The member: the part-file scan, the command interpreter, build and update.
#include "parametric/bujea.h"
#include "parametric/extrude.h"
#include "shell/parameter.h"
#include "shell/parametertable.h"
#include "parametric/sketch.h"
#include "parametric/solid.h"
#include "membertesthelpers.h"
#include "shell/messagebox.h"

#include <gtest/gtest.h>

#include <cmath>

using membertest::Inner;
using membertest::kPi;
using membertest::PartsFolder;
using membertest::Pt;

namespace {

// Commands for a coordinate system at the origin with X and Y as its directions, so circles lie in
// the XY plane and extrusions run along Z. It takes effect only while a sketch is open, so tests
// put it right after Open.
const std::string kCoordSysXY = "<CONSTRAINTS_Create_3DReference_CoordSys><origin>" + Pt(0, 0, 0) +
                                "</origin><first_direction>" + Pt(1, 0, 0) + "</first_direction><second_direction>" +
                                Pt(0, 1, 0) + "</second_direction></CONSTRAINTS_Create_3DReference_CoordSys>";

// The centre is given in the sketch's own system: the same circle sits at z = 500 when the
// coordinate system's origin is there, which TwoProtrusionsAreFused relies on.
std::string Circle(double r)
{
    return "<SKETCH_Create_2D_Circle_CenterPoint><center_point>" + Pt(0, 0, 0) + "</center_point><radius>" +
           std::to_string(r) + "</radius></SKETCH_Create_2D_Circle_CenterPoint>";
}

// Opens a sketch that receives the commands after it until SKETCH_Close or the next Open.
std::string Open(const std::string& name) { return "<SKETCH_Open><result_object_name>" + name + "</result_object_name></SKETCH_Open>"; }

// Gives the sketch named target the extra name alias. Extrude needs this name, because solids look
// up their profile through aliases and not by sketch name.
std::string Alias(const std::string& alias, const std::string& target)
{
    return "<SELECT_Object><result_object_name>" + alias + "</result_object_name><selected_entity>" + target +
           "</selected_entity></SELECT_Object>";
}

// profile is an alias, not a sketch name. The depths are measured along the sketch's normal from
// its origin, so 0 to 500 on a sketch at z = 500 fills z = 500 to 1000.
std::string Extrude(const std::string& profile, double start, double end)
{
    return "<SOLID_Create_Protrusion_Extrude><profile_sketch>" + profile + "</profile_sketch><start_depth>" +
           std::to_string(start) + "</start_depth><end_depth>" + std::to_string(end) +
           "</end_depth></SOLID_Create_Protrusion_Extrude>";
}

// Sums over all stored sketches, so a curve that landed in the wrong sketch is still counted.
std::size_t CurveCount(const CBuJea& member)
{
    std::size_t n = 0;
    for (const auto& entry : member.GetSketches())
        n += entry.second->GetCurves().size();
    return n;
}

}  // namespace

TEST(BuJea, ConstructedMemberHasItsDefaults)
{
    CBuJea member;
    EXPECT_FALSE(member.HasCommands());
    EXPECT_FALSE(member.GetPartScale().has_value());
    EXPECT_DOUBLE_EQ(member.GetRawInsertPoint().x, 0.0);
    EXPECT_TRUE(member.GetFusedShape().IsNull());
    EXPECT_TRUE(member.GetAisShape().IsNull());
    EXPECT_FALSE(member.IsTextured());
    EXPECT_TRUE(member.GetColor().IsEqual(Quantity_Color()));
    // A member without commands builds nothing.
    member.Build(nullptr);
    EXPECT_TRUE(member.GetFusedShape().IsNull());
    EXPECT_TRUE(member.GetDisplayShape().IsNull());
}

TEST(BuJea, CylinderPartGivesOneSketchCurveAliasAndSolid)
{
    MessageBoxRecorder boxes;
    CBuJea member;
    CParameterTable table;
    CBuJea::LoadPartTemplate(&member, PartsFolder().c_str(), "cylinder.xml", &table);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(member.GetXmlName(), "cylinder.xml");
    EXPECT_EQ(member.GetParameterTable(), &table);
    EXPECT_EQ(member.GetSketches().size(), 1u);
    EXPECT_EQ(CurveCount(member), 1u);
    EXPECT_EQ(member.GetAliases().size(), 1u);
    EXPECT_EQ(member.GetAliases().at("P1"), "S1");
    ASSERT_EQ(member.GetSolids().size(), 1u);
    EXPECT_EQ(member.GetSolids()[0]->GetKind(), CJexObject::kExtrude);
    EXPECT_NE(table.FindParameter("H"), nullptr);  // the part's "ATTRIBUTE" group

    // The insert point shifts the finished solid: radius 150 around (1000, 2000) gives x 850 to
    // 1150 and y 1850 to 2150, and height 3000 from z = 500 ends at 3500. The fused shape is thus
    // already placed.
    member.SetInsertPoint(CParamPoint(1000.0, 2000.0, 500.0));
    member.Build(nullptr);
    ASSERT_FALSE(member.GetFusedShape().IsNull());
    EXPECT_TRUE(member.GetDisplayShape().IsSame(member.GetFusedShape()));
    EXPECT_NEAR(membertest::Volume(member.GetFusedShape()), kPi * 150 * 150 * 3000, 1e-6 * kPi * 150 * 150 * 3000);
    const auto box = membertest::Box(member.GetFusedShape());
    EXPECT_NEAR(box[0], 850.0, 1e-6);
    EXPECT_NEAR(box[1], 1850.0, 1e-6);
    EXPECT_NEAR(box[2], 500.0, 1e-6);
    EXPECT_NEAR(box[3], 1150.0, 1e-6);
    EXPECT_NEAR(box[4], 2150.0, 1e-6);
    EXPECT_NEAR(box[5], 3500.0, 1e-6);
}

TEST(BuJea, ParameterChangeThenUpdateAndBuildGivesTheNewSolid)
{
    MessageBoxRecorder boxes;
    CBuJea member;
    CParameterTable table;
    CBuJea::LoadPartTemplate(&member, PartsFolder().c_str(), "cylinder.xml", &table);
    member.Build(nullptr);
    const double before = membertest::Volume(member.GetFusedShape());

    // A change is carried to the solid in four steps: set the value, commit the table, update the
    // member for that parameter, then build again. Doubling H from 3000 to 6000 doubles the
    // volume.
    ASSERT_TRUE(table.SetValue("H", "6000"));
    table.CommitValues();
    member.Update("H", &table);
    member.Build(nullptr);
    EXPECT_NEAR(membertest::Volume(member.GetFusedShape()), 2 * before, 1e-6 * before);
    EXPECT_NEAR(membertest::Box(member.GetFusedShape())[5], 6000.0, 1e-6);

    // The radius expression follows as well.
    ASSERT_TRUE(table.SetValue("R", "300"));
    table.CommitValues();
    member.Update("R", &table);
    member.Build(nullptr);
    // Going from radius 150 to 300 makes the base four times as large, and H is still 6000, so the
    // volume is 4 * 2 = 8 times the first one.
    EXPECT_NEAR(membertest::Volume(member.GetFusedShape()), 8 * before, 1e-6 * before);
}

// hasScale tells a scale of 0 apart from no scale; when it is false, scale is not checked. loads
// says whether the file leads to cylinder.xml, and is independent of hasScale.
struct ScanCase {
    const char* file;
    bool loads;
    bool hasScale;
    double scale;
};

class PartFileScan : public testing::TestWithParam<ScanCase> {};

TEST_P(PartFileScan, FindsThePartXmlAndTheScale)
{
    const ScanCase& c = GetParam();
    MessageBoxRecorder boxes;
    CBuJea member;
    CParameterTable table;
    CBuJea::LoadPartTemplate(&member, PartsFolder().c_str(), c.file, &table);
    EXPECT_EQ(member.GetFolder(), PartsFolder().c_str());
    if (c.loads) {
        EXPECT_TRUE(boxes.Boxes().empty()) << c.file;
        EXPECT_EQ(member.GetXmlName(), "cylinder.xml") << c.file;
        EXPECT_EQ(member.GetSolids().size(), 1u) << c.file;
    } else {
        // A failed scan raises exactly one box and leaves the member without a table and the table
        // without groups. ASSERT stops here on a mismatch, so Boxes()[0] below is not read from an
        // empty list.
        ASSERT_EQ(boxes.Texts(), std::vector<std::string>{"Attribute 파일을 찾을 수 없습니다."}) << c.file;
        EXPECT_EQ(boxes.Boxes()[0].type, static_cast<UINT>(MB_OK));
        EXPECT_FALSE(member.HasCommands()) << c.file;
        EXPECT_TRUE(member.GetSolids().empty());
        EXPECT_EQ(member.GetParameterTable(), nullptr);
        EXPECT_EQ(table.GetGroupCount(), 0);
    }
    // Checked for both outcomes, because a part file with a scale but no XML path, such as
    // scale_only.ifc, fails to load yet keeps its scale of 1.5.
    EXPECT_EQ(member.GetPartScale().has_value(), c.hasScale) << c.file;
    if (c.hasScale && member.GetPartScale())
        EXPECT_DOUBLE_EQ(*member.GetPartScale(), c.scale) << c.file;
}

INSTANTIATE_TEST_SUITE_P(
    Files, PartFileScan,
    testing::Values(ScanCase{"filepath_then_scale.ifc", true, true, 0.5},
                    ScanCase{"scale_then_filepath.IFC", true, true, 2.5},  // upper-case extension is scanned too
                    ScanCase{"filepath_only.ifc", true, false, 0.0},
                    ScanCase{"scale_without_comma.ifc", true, false, 0.0},  // seen, but no scale
                    ScanCase{"scale_only.ifc", false, true, 1.5},
                    ScanCase{"neither.ifc", false, false, 0.0},
                    ScanCase{"both_words_one_line.ifc", false, true, 0.0},  // the scale line only
                    ScanCase{"no_such_part.ifc", false, false, 0.0}));

TEST(BuJea, MissingXmlNamesThePartFileGivenByTheTemplate)
{
    MessageBoxRecorder boxes;
    CBuJea member;
    CBuJea::LoadPartTemplate(&member, PartsFolder().c_str(), "names_missing_xml.ifc", nullptr);
    const auto texts = boxes.Texts();
    ASSERT_EQ(texts.size(), 2u);  // the loader's own box, then the member's
    EXPECT_NE(texts[0].find("At line"), std::string::npos);
    EXPECT_EQ(texts[1], "names_missing_xml.ifc 를 찾을 수 없습니다.");
    EXPECT_FALSE(member.HasCommands());
    // The name read from the part file stays set after the failed load, while the message above
    // names the part file itself, not the XML it points to.
    EXPECT_EQ(member.GetXmlName(), "missing_part.xml");
}

// The extension .ifcx contains .ifc but does not end in it, so the file is not scanned for a path
// and its name goes straight to the XML loader. The two boxes are the loader's own and then the
// member's.
TEST(BuJea, FileNotEndingInIfcIsThePartXmlItself)
{
    MessageBoxRecorder boxes;
    CBuJea member;
    CBuJea::LoadPartTemplate(&member, PartsFolder().c_str(), "cylinder.ifcx", nullptr);
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_EQ(boxes.Texts()[1], "cylinder.ifcx 를 찾을 수 없습니다.");
    EXPECT_EQ(member.GetXmlName(), "cylinder.ifcx");
}

TEST(BuJea, PartXmlWithAnotherRootIsNoPart)
{
    MessageBoxRecorder boxes;
    CBuJea member;
    CBuJea::LoadPartTemplate(&member, (std::string(ZORV_FIXTURES) + "/xml").c_str(), "korean_euckr.xml", nullptr);
    EXPECT_FALSE(member.HasCommands());
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_EQ(boxes.Texts()[1], "korean_euckr.xml 를 찾을 수 없습니다.");
}

// Circle 10 comes before the sketch opens, circle 30 and the line after it closes, so only circle
// 20 is kept. The commands outside are dropped, not held for a later sketch.
TEST(BuJeaCommands, CurvesOutsideAnOpenSketchLeaveNoTrace)
{
    CBuJea member;
    CBuJea::RunCommands(&member, Inner(Circle(10) + Open("S") + kCoordSysXY + Circle(20) + "<SKETCH_Close/>" + Circle(30) +
                                       "<sketch_create_2d_line_2points><start_point>" + Pt(0, 0, 0) +
                                       "</start_point><end_point>" + Pt(1, 0, 0) + "</end_point></sketch_create_2d_line_2points>"));
    ASSERT_EQ(member.GetSketches().size(), 1u);
    EXPECT_EQ(CurveCount(member), 1u);
}

// The system comes after SKETCH_Close, so the sketch's normal keeps its zero length; a tolerance
// of 0.0 accepts nothing but an exact zero vector.
TEST(BuJeaCommands, CoordinateSystemOutsideAnOpenSketchIsIgnored)
{
    CBuJea member;
    CBuJea::RunCommands(&member, Inner(Open("S") + "<SKETCH_Close/>" + kCoordSysXY));
    const CSketch* sketch = member.GetSketches().at("S").get();
    EXPECT_TRUE(sketch->Normal().isZeroLength(0.0));
}

// The comment, the text and the unknown command are passed over without closing the sketch, so the
// circle after them still lands in S.
TEST(BuJeaCommands, CommandNamesAreMatchedWithoutCase)
{
    CBuJea member;
    CBuJea::RunCommands(&member, Inner("<sketch_open><result_object_name>S</result_object_name></sketch_open>"
                                       "<!-- a comment --> text <Unknown_Command/>" +
                                       Circle(5)));
    EXPECT_EQ(member.GetSketches().size(), 1u);
    EXPECT_EQ(CurveCount(member), 1u);
}

// Opening S again starts an empty sketch: circles 5 and 6 go with the old one and just circle 7
// remains, hence one curve and not three.
TEST(BuJeaCommands, LaterSketchOfTheSameNameReplacesTheEarlier)
{
    CBuJea member;
    CBuJea::RunCommands(&member, Inner(Open("S") + Circle(5) + Circle(6) + Open("S") + Circle(7)));
    ASSERT_EQ(member.GetSketches().size(), 1u);
    EXPECT_EQ(CurveCount(member), 1u);
}

TEST(BuJeaCommands, SolidsFindSketchesOnlyThroughAliases)
{
    CBuJea member;
    CBuJea::RunCommands(&member, Inner(Open("S1") + Circle(5) + Alias("P1", "S1") +
                                       "<SELECT_Object><result_object_name>P2</result_object_name><selected_entity>x</selected_entity>"
                                       "<entity>S1</entity></SELECT_Object>"));
    EXPECT_NE(member.FindSketch("P1"), nullptr);
    EXPECT_EQ(member.FindSketch("P2"), member.FindSketch("P1"));  // the last of the two target elements wins
    EXPECT_EQ(member.FindSketch("S1"), nullptr);
    EXPECT_EQ(member.FindSketch("nothing"), nullptr);

    // A sketch without a name is stored under the empty name, which any name without an alias finds.
    CBuJea unnamed;
    CBuJea::RunCommands(&unnamed, Inner("<SKETCH_Open/>" + Circle(5)));
    EXPECT_NE(unnamed.FindSketch("anything"), nullptr);
}

// The first cut has nothing before it and gets null, while the last is linked to the protrusion
// just before it. That link is the plain address of a solid owned by the member's list, so it must
// not be used after another RunCommands has replaced the list.
TEST(BuJeaCommands, CutAsTheFirstSolidHasNoPreviousSolid)
{
    CBuJea member;
    CBuJea::RunCommands(&member, Inner("<SOLID_Create_Cut_Extrude/>" + Extrude("P", 0, 1) + "<SOLID_Create_Cut_Extrude/>"));
    ASSERT_EQ(member.GetSolids().size(), 3u);
    EXPECT_EQ(member.GetSolids()[0]->GetPreviousSolid(), nullptr);
    EXPECT_TRUE(member.GetSolids()[0]->IsCut());
    EXPECT_FALSE(member.GetSolids()[1]->IsCut());
    EXPECT_EQ(member.GetSolids()[2]->GetPreviousSolid(), member.GetSolids()[1].get());
}

// children are the elements inside Color, in any order and letter case; r, g and b are the
// expected components from 0 to 1, so 51 gives 51 / 255 = 0.2.
struct ColorCase {
    const char* children;
    double r, g, b;
};

class BuJeaColor : public testing::TestWithParam<ColorCase> {};

TEST_P(BuJeaColor, ColorIsRgbOver255)
{
    CBuJea member;
    CBuJea::RunCommands(&member, Inner(std::string("<Color>") + GetParam().children + "</Color>"));
    EXPECT_NEAR(member.GetColor().Red(), GetParam().r, 1e-6);
    EXPECT_NEAR(member.GetColor().Green(), GetParam().g, 1e-6);
    EXPECT_NEAR(member.GetColor().Blue(), GetParam().b, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Colors, BuJeaColor,
                         testing::Values(ColorCase{"<RED>255</RED><GREEN>0</GREEN><BLUE>0</BLUE>", 1, 0, 0},
                                         ColorCase{"<blue>51</blue><red>0</red><Green>255</Green>", 0, 1, 0.2},
                                         // A missing component counts as 0.
                                         ColorCase{"<RED>255</RED>", 1, 0, 0},
                                         // Values outside 0 to 255 are held to the range.
                                         ColorCase{"<RED>400</RED><GREEN>-3</GREEN><BLUE>255</BLUE>", 1, 0, 1}));

TEST(BuJeaCommands, ColourAndTextureFromThePartXml)
{
    MessageBoxRecorder boxes;
    CBuJea fromFixture;
    CBuJea::LoadPartTemplate(&fromFixture, PartsFolder().c_str(), "color_texture.xml", nullptr);
    EXPECT_TRUE(fromFixture.GetColor().IsEqual(Quantity_Color(1.0, 0.0, 0.0, Quantity_TOC_RGB)));
    // The texture path is the part folder joined with Data and the file name by backslashes, even
    // where the folder itself is written with slashes.
    EXPECT_EQ(fromFixture.GetTexturePath(), (PartsFolder() + "\\Data\\wood.png").c_str());
}

// P1 survives although its target S1 is gone after the second run, so an alias may point to a
// sketch that no longer exists.
TEST(BuJeaCommands, RunningAgainReplacesSketchesAndSolidsButKeepsAliases)
{
    CBuJea member;
    CBuJea::RunCommands(&member, Inner(Open("S1") + Circle(5) + Alias("P1", "S1") + Extrude("P1", 0, 10)));
    CBuJea::RunCommands(&member, Inner(Open("S2")));
    EXPECT_EQ(member.GetSketches().size(), 1u);
    EXPECT_EQ(member.GetSketches().count("S2"), 1u);
    EXPECT_TRUE(member.GetSolids().empty());
    EXPECT_EQ(member.GetAliases().count("P1"), 1u);
}

TEST(BuJeaPlacement, ScaleAndRotationTakeThreeValues)
{
    CBuJea member;
    member.ReadScale(Inner("<!--s--><x>2</x><y>3</y><!--t--><z>4</z>"));
    EXPECT_DOUBLE_EQ(member.GetScale().x, 2.0);
    EXPECT_DOUBLE_EQ(member.GetScale().y, 3.0);
    EXPECT_DOUBLE_EQ(member.GetScale().z, 4.0);
    member.ReadRotation(Inner("<x a=\"T\">10</x><y>20</y>"));  // ends early: Z stays
    EXPECT_DOUBLE_EQ(member.GetRotationX(), 10.0);
    EXPECT_EQ(member.GetRotationExpressionX(), "T");
    EXPECT_DOUBLE_EQ(member.GetRotationY(), 20.0);
    EXPECT_DOUBLE_EQ(member.GetRotationZ(), 0.0);
}

TEST(BuJeaPlacement, InsertPointReferenceGoesThroughTheResolver)
{
    CBuJea member;
    member.ReadInsertPoint(Inner("<ref>Site\\Conn1</ref>"));
    EXPECT_EQ(member.GetRawInsertPoint().reference, "Site\\Conn1");

    // No active document: the point as read.
    CBuJea::SetConnPointResolver(nullptr);
    EXPECT_DOUBLE_EQ(member.GetInsertPoint().x, 0.0);

    // The resolver belongs to the class, not to one member, so it has to be cleared below or it
    // would stay in place for later tests. The check in between uses EXPECT, which does not leave
    // the test early and skip the clearing.
    CBuJea::SetConnPointResolver([](const CStringA& reference) -> std::optional<CParamPoint> {
        if (reference == "Site\\Conn1")
            return CParamPoint(5.0, 6.0, 7.0);
        return std::nullopt;
    });
    EXPECT_DOUBLE_EQ(member.GetInsertPoint().y, 6.0);
    CBuJea::SetConnPointResolver(nullptr);

    CBuJea plain;
    plain.ReadInsertPoint(Inner("<x>1</x><y>2</y><z>3</z>"));
    EXPECT_DOUBLE_EQ(plain.GetInsertPoint().z, 3.0);
    // Reading without nodes puts the point back to zero instead of keeping the 3 read before.
    plain.ReadInsertPoint();
    EXPECT_DOUBLE_EQ(plain.GetInsertPoint().z, 0.0);
}

TEST(BuJea, TwoProtrusionsAreFused)
{
    CBuJea member;
    // Two cylinders of radius 100, one above the other, touching at z = 500.
    const std::string upper = "<SKETCH_Open><result_object_name>U</result_object_name></SKETCH_Open>"
                              "<CONSTRAINTS_Create_3DReference_CoordSys><origin>" + Pt(0, 0, 500) +
                              "</origin><first_direction>" + Pt(1, 0, 0) + "</first_direction><second_direction>" +
                              Pt(0, 1, 0) + "</second_direction></CONSTRAINTS_Create_3DReference_CoordSys>" + Circle(100);
    CBuJea::RunCommands(&member, Inner(Open("L") + kCoordSysXY + Circle(100) + upper + Alias("PL", "L") + Alias("PU", "U") +
                                       Extrude("PL", 0, 500) + Extrude("PU", 0, 500)));
    member.Build(nullptr);
    // Each cylinder is 500 high, so the fused one has 1000; leaving one out would halve the
    // volume.
    EXPECT_NEAR(membertest::Volume(member.GetFusedShape()), kPi * 100 * 100 * 1000, 1e-3);
    EXPECT_NEAR(membertest::Box(member.GetFusedShape())[5], 1000.0, 1e-6);
}

TEST(BuJea, SolidWithoutAProfileIsNotBuiltAndNotFused)
{
    CBuJea member;
    CBuJea::RunCommands(&member, Inner(Open("S") + kCoordSysXY + Circle(10) + Alias("P", "S") + Extrude("P", 0, 10) +
                                       Extrude("Unknown", 0, 10)));
    member.Build(nullptr);
    ASSERT_EQ(member.GetSolids().size(), 2u);
    EXPECT_TRUE(member.GetSolids()[1]->GetShape().IsNull());
    EXPECT_TRUE(member.GetSolids()[1]->GetPresentation().IsNull());
    // Only the first solid counts: radius 10 squared times height 10 gives pi * 1000. The second
    // names a profile without an alias, and its null shape must not spoil the fused result.
    EXPECT_NEAR(membertest::Volume(member.GetFusedShape()), kPi * 100 * 10, 1e-6);
}

// With no coordinate system the sketch has no normal to extrude along, so Build leaves the fused
// shape null rather than placing the solid at the origin, even though the alias and the circle are
// there.
TEST(BuJea, SketchWithoutACoordinateSystemPlacesNoSolid)
{
    CBuJea member;
    CBuJea::RunCommands(&member, Inner(Open("S") + Circle(10) + Alias("P", "S") + Extrude("P", 0, 10)));
    member.Build(nullptr);
    EXPECT_TRUE(member.GetFusedShape().IsNull());
}
