// The reader against real IFC2X3 files written by eleven authoring tools.
#include "ifctesthelpers.h"

#include "ifcengine/ifchandles.h"
#include "ifcengine/ifcmodel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace ifctest;

namespace {

// Opens real sample files and compares what the reader returns with values noted in two tables.
// SampleCount rows check that the index holds the expected records, while Spot rows follow one
// element through its own, inherited and inverse attributes; two further tests read trims and
// clipping operators from fixed records. Each test opens its own model, so no state passes between
// them. An absent file skips its test, so a run without the samples can succeed having checked
// nothing.
struct SampleCount {
    const char* file;
    SdaiInteger records; // "#n=" records in the file
};

// Each row becomes one test. The number is compared exactly with Count(), so editing a sample file
// means recounting its records here.
const SampleCount kSamples[] = {
    {"BathroomWindow.ifc", 163},
    {"revit2011_wall1.ifc", 199},
    {"revit2014_multiple_bounded_halfspaces.ifc", 399},
    {"acad2010_walls.ifc", 490},
    {"TST.ifc", 611},
    {"WallStandardCase-01A.ifc", 861},
    {"tested_sample_project.ifc", 14119},
    {"acad2010_objects.ifc", 16296},
    {"duplex.ifc", 38898},
    {"AC90R1-Jasmin-Sun-105-2x3.ifc", 55163},
    {"ISSUE_021_Mini_Project.ifc", 49044},
    {"Office_A_20110811.ifc", 62930},
    {"AC11-FZK-Haus-IFC.ifc", 82335},
    {"revit2012_janesville_restaurant.ifc", 453586},
};

// A missing path gives false, but this overload throws on other file system errors, which would
// fail the test rather than skip it.
bool Exists(const std::string& path) { return std::filesystem::exists(path); }

} // namespace

// Carries nothing but the parameter. Its name ties TEST_P to the instantiation below, so both must
// change together.
class SampleFile : public ::testing::TestWithParam<SampleCount> {};

TEST_P(SampleFile, OpensWithEveryRecordIndexed)
{
    const std::string path = SharedIfc(GetParam().file);
    if (!Exists(path))
        GTEST_SKIP() << "sample file absent: " << path;
    TempModel model(sdaiOpenModelBN(0, path.c_str(), SchemaPath().c_str()));
    ASSERT_NE(model.get(), 0);
    const CIfcModel* m = ifchandles::ModelOf(model.get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(static_cast<SdaiInteger>(m->Count()), GetParam().records);
    // Count() also includes a record that repeats an earlier number, so a matching total alone
    // would not show that two records share one.
    EXPECT_EQ(m->Index().DuplicateCount(), 0u);
    // Every entity name in these files is one of the schema's.
    for (std::size_t i = 0; i < m->Count(); ++i)
        ASSERT_LT(m->EntityOf(static_cast<std::uint32_t>(i)), m->Schema().EntityCount()) << "record " << i;
    const SdaiAggr projects = sdaiGetEntityExtentBN(model.get(), "IFCPROJECT");
    // Exactly one project is required, which also makes First("IFCPROJECT") in the spot checks
    // unambiguous.
    EXPECT_EQ(sdaiGetMemberCount(projects), 1);
}

// The generated names look like Ifc/SampleFile.OpensWithEveryRecordIndexed/duplex_ifc, which is
// the form a test filter has to match.
INSTANTIATE_TEST_SUITE_P(Ifc, SampleFile, ::testing::ValuesIn(kSamples),
                         [](const auto& info) {
                             std::string n = info.param.file;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs unique names: "duplex.ifc" becomes "duplex_ifc". Two files
                             // differing only in punctuation would collide.
                             return n;
                         });

namespace {

// Values read by hand from each file. 0 means "not checked in this file".
struct Spot {
    const char* file;
    const char* projectName;
    // Used both to look the element up and to compare with ClassOf, so it must be in capitals, the
    // form ClassOf returns.
    const char* elementClass;
    SdaiInteger element;
    const char* elementName; // as written, escapes undecoded
    SdaiInteger placement;   // ObjectPlacement, inherited from IfcProduct
    SdaiInteger representation;
    // Compared even when 0: such a row asserts an empty list, and firstVoid and firstOpening are
    // then not read.
    SdaiInteger openings;    // HasOpenings, inverse of IfcRelVoidsElement.RelatingBuildingElement
    SdaiInteger firstVoid;
    SdaiInteger firstOpening;
    // Also compared when 0, as in the BathroomWindow row, where the element must have no such
    // relations.
    SdaiInteger definedBy;   // IsDefinedBy, inverse of IfcRelDefines.RelatedObjects
    // May be nullptr only while item is 0, because the lookup by class runs behind that check.
    const char* itemClass;
    SdaiInteger item;        // a representation item ...
    SdaiInteger styledBy;    // ... and the IfcStyledItem in its StyledByItem
    // 0 skips the coordinates, so x, y and z in such a row mean nothing.
    SdaiInteger point;
    double x, y, z;
    // 0 keeps the two texts below from being read. They are nullptr in those rows, and comparing a
    // std::string with a null pointer is undefined.
    SdaiInteger property;    // an IfcPropertySingleValue
    const char* propertyName;
    const char* nominalValue; // its typed NominalValue read as text
};

// Rows are filled by position, and neighbouring numbers share a type, so a swapped pair still
// compiles. In the first row wall #945 has placement #942, shape #1016 and 3 openings, the first
// through relation #1085 to opening #1064; solid #212 is styled by #221, and point #98 is (-3, 13,
// 0).
const Spot kSpots[] = {
    {"AC11-FZK-Haus-IFC.ifc", "Projekt-FZK-Haus", "IFCWALLSTANDARDCASE", 945, "Wand-Ext-ERDG-1", 942, 1016, 3, 1085, 1064, 3,
     "IFCFACETEDBREP", 212, 221, 98, -3., 13., 0., 83, "ConstructionMode", "Massivhaus"},
    {"AC90R1-Jasmin-Sun-105-2x3.ifc", "Jasmin-Sun-105", "IFCWALLSTANDARDCASE", 268438767, "IfcWall-6", 268438764, 268438847, 2,
     268438917, 268438895, 3, nullptr, 0, 0, 268437072, 8.01, 8.01, 0., 268438709, "IsExternal", ".T."},
    {"BathroomWindow.ifc", "Default Project", "IFCWALL", 45, "Front Wall", 46, 51, 1, 91, 84, 0, nullptr, 0, 0, 0, 0, 0, 0, 0,
     nullptr, nullptr},
    {"ISSUE_021_Mini_Project.ifc", "Undefined", "IFCSLAB", 1267, "TRIMEX_OVAAL", 1219, 1266, 0, 0, 0, 5,
     "IFCEXTRUDEDAREASOLID", 76, 78, 60, 26197.8878194206, 17330., 4632.33537608376, 52, "Assembly/Cast unit weight", "5.6"},
    {"Office_A_20110811.ifc", "Project Number", "IFCWALLSTANDARDCASE", 65, "Basic Wall:Interior - Partition (92mm Stud):229387",
     1788, 39601, 5, 61232, 12431, 10, "IFCEXTRUDEDAREASOLID", 12155, 53466, 935, 0.05866458266973496, 0.03874121233820915,
     0.07799036800861359, 5, "InstallationDate", "InstallationDate"},
    {"TST.ifc", "Project Number", "IFCSLAB", 473, "Floor:TUC_floor:198943", 424, 471, 0, 0, 0, 9, "IFCEXTRUDEDAREASOLID", 460,
     467, 69, 0., 0., -1.35, 390, "Level", "Level: Level 1"},
    {"WallStandardCase-01A.ifc", "*Project*", "IFCWALLSTANDARDCASE", 452, "Walls--glass brick", 466, 430, 0, 0, 0, 0,
     "IFCEXTRUDEDAREASOLID", 328, 236, 490, 0., 0., -2400., 0, nullptr, nullptr},
    {"acad2010_objects.ifc", "00500", "IFCWALLSTANDARDCASE", 48, "WALL | Standard(1)", 54, 92, 1, 137, 121, 2, "IFCFACETEDBREP",
     169, 174, 50, 2489.999999999998, 33350., 0., 26, "ACA_DISPLAY_CONFIG_ON_EXPORT", "Medium Detail"},
    {"acad2010_walls.ifc", "2", "IFCWALLSTANDARDCASE", 48, "WALL | Standard(1)", 54, 108, 0, 0, 0, 2, nullptr, 0, 0, 50,
     2732.800418703211, 1689.466304360888, 0., 26, "ACA_DISPLAY_CONFIG_ON_EXPORT", "Medium Detail"},
    {"duplex.ifc", "0001", "IFCWALLSTANDARDCASE", 3999, "Basic Wall:Exterior - Brick on Block:138157", 3986, 3998, 2, 6570, 6569,
     10, "IFCEXTRUDEDAREASOLID", 59, 64, 44, 0., 0., -1.25, 159, "Reference", ""},
    {"revit2011_wall1.ifc", "number", "IFCWALLSTANDARDCASE", 86, "Basic Wall:150 THK PANELED WALL:331096", 46, 85, 1, 99, 98, 8,
     "IFCEXTRUDEDAREASOLID", 54, 59, 40, 0., 0., 9600., 100, "Reference", "Basic Wall:150 THK PANELED WALL"},
    {"revit2012_janesville_restaurant.ifc", "Project Number", "IFCWALLSTANDARDCASE", 1457,
     "Basic Wall:J_Wall_Brick_Exterior:158587", 1437, 1456, 2, 1479, 1478, 9, "IFCEXTRUDEDAREASOLID", 85, 90, 50, 0., 0.,
     12.29166666666543, 97, "Reference", ""},
    {"revit2014_multiple_bounded_halfspaces.ifc", "Project Number", "IFCSLAB", 251,
     "Floor:Beam and Block 225mm Susp Ground:217606", 107, 247, 0, 0, 0, 11, "IFCEXTRUDEDAREASOLID", 129, 241, 100, 0., 0.,
     4000., 260, "Height Offset From Level", "0."},
    {"tested_sample_project.ifc", "0001", "IFCWALLSTANDARDCASE", 186,
     "Muro b\\X2\\00E1\\X0\\sico:Partici\\X2\\00F3\\X0\\n con capa de yeso:163541", 155, 182, 9, 25082, 25079, 4,
     "IFCEXTRUDEDAREASOLID", 169, 176, 140, 0., 0., 3., 234, "Reference", "Partici\\X2\\00F3\\X0\\n con capa de yeso"},
};

} // namespace

class SampleSpots : public ::testing::TestWithParam<Spot> {};

TEST_P(SampleSpots, NamedInheritedAndInverseAttributes)
{
    const Spot& s = GetParam();
    const std::string path = SharedIfc(s.file);
    if (!Exists(path))
        GTEST_SKIP() << "sample file absent: " << path;
    TempModel model(sdaiOpenModelBN(0, path.c_str(), SchemaPath().c_str()));
    ASSERT_NE(model.get(), 0);

    const SdaiInstance project = model.First("IFCPROJECT");
    EXPECT_EQ(Text(project, "Name"), s.projectName);
    // An IFC GlobalId packs 128 bits into 6-bit characters: 21 of them hold 126 bits, and one more
    // holds the last 2, giving 22.
    EXPECT_EQ(Text(project, "GlobalId").size(), 22u);

    const SdaiInstance e = model.ById(s.elementClass, s.element);
    // Stops here on a wrong number or class, since everything below starts from this handle.
    ASSERT_NE(e, 0);
    EXPECT_EQ(ClassOf(e), s.elementClass);
    // Entity handles are compared by value, so the type reached from the instance and the one
    // looked up by name must be the same handle.
    EXPECT_EQ(sdaiGetInstanceType(e), sdaiGetEntity(model.get(), s.elementClass));
    EXPECT_EQ(Text(e, "Name"), s.elementName);
    // Inst returns a handle, not the number in the file; the local id turns it back into the "#n"
    // that the table holds.
    EXPECT_EQ(engiGetInstanceLocalId(Inst(e, "ObjectPlacement")), s.placement);
    EXPECT_EQ(ClassOf(Inst(e, "ObjectPlacement")), "IFCLOCALPLACEMENT");
    EXPECT_EQ(engiGetInstanceLocalId(Inst(e, "Representation")), s.representation);

    // The wall's own record does not list its openings. They come from the relations that point at
    // the wall, so this checks the reverse lookup.
    const SdaiAggr openings = Aggr(e, "HasOpenings");
    EXPECT_EQ(sdaiGetMemberCount(openings), s.openings);
    if (s.openings > 0) {
        // Member 0 is compared with a fixed number, so the order of the inverse list matters here,
        // not just its length.
        const SdaiInstance rel = Member(openings, 0);
        EXPECT_EQ(engiGetInstanceLocalId(rel), s.firstVoid);
        EXPECT_EQ(ClassOf(rel), "IFCRELVOIDSELEMENT");
        const SdaiInstance opening = Inst(rel, "RelatedOpeningElement");
        EXPECT_EQ(engiGetInstanceLocalId(opening), s.firstOpening);
        EXPECT_EQ(ClassOf(opening), "IFCOPENINGELEMENT");
    }
    EXPECT_EQ(sdaiGetMemberCount(Aggr(e, "IsDefinedBy")), s.definedBy);

    if (s.item) {
        const SdaiInstance item = model.ById(s.itemClass, s.item);
        ASSERT_NE(item, 0);
        const SdaiAggr styled = Aggr(item, "StyledByItem");
        // The row must name an item with exactly one style; the assertion also guards the read of
        // member 0.
        ASSERT_EQ(sdaiGetMemberCount(styled), 1);
        EXPECT_EQ(engiGetInstanceLocalId(Member(styled, 0)), s.styledBy);
    }
    if (s.point) {
        const SdaiInstance pt = model.ById("IFCCARTESIANPOINT", s.point);
        const SdaiAggr coords = Aggr(pt, "Coordinates");
        // Only a point with three coordinates will do for a row; a 2D point would stop the test
        // here.
        ASSERT_EQ(sdaiGetMemberCount(coords), 3);
        // Allows a difference of 4 units in the last place, so the table needs the file's full
        // digits, as in 0.05866458266973496.
        EXPECT_DOUBLE_EQ(RealMember(coords, 0), s.x);
        EXPECT_DOUBLE_EQ(RealMember(coords, 1), s.y);
        EXPECT_DOUBLE_EQ(RealMember(coords, 2), s.z);
    }
    if (s.property) {
        const SdaiInstance p = model.ById("IFCPROPERTYSINGLEVALUE", s.property);
        EXPECT_EQ(Text(p, "Name"), s.propertyName);
        EXPECT_EQ(Text(p, "NominalValue"), s.nominalValue);
        // A reference read as text also gives "<null>", so this does not by itself prove that the
        // unit is unset.
        EXPECT_EQ(Text(p, "Unit"), "<null>");
    }
}

INSTANTIATE_TEST_SUITE_P(Ifc, SampleSpots, ::testing::ValuesIn(kSpots),
                         [](const auto& info) {
                             // The name comes from the file alone, so a second row for the same
                             // file would produce a duplicate test name.
                             std::string n = info.param.file;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });

// Type codes and the texts the building model compares, in files that carry them.
TEST(SampleValues, EnumerationsTrimsAndClippingOperators)
{
    const std::string path = SharedIfc("ISSUE_021_Mini_Project.ifc");
    if (!Exists(path))
        GTEST_SKIP() << "sample file absent: " << path;
    TempModel model(sdaiOpenModelBN(0, path.c_str(), SchemaPath().c_str()));
    ASSERT_NE(model.get(), 0);
    // #1224= IFCTRIMMEDCURVE(#1223,(IFCPARAMETERVALUE(0.)),(IFCPARAMETERVALUE(1.5707963267949)),.T.,.PARAMETER.);
    const SdaiInstance trim = model.ById("IFCTRIMMEDCURVE", 1224);
    // Logical values and enumerations keep their dots when read as text, so code comparing them
    // must include the dots.
    EXPECT_EQ(Text(trim, "SenseAgreement"), ".T.");
    EXPECT_EQ(Text(trim, "MasterRepresentation"), ".PARAMETER.");
    // The IFCPARAMETERVALUE wrapper is dropped, but the number stays as written: "0.", not "0".
    EXPECT_EQ(TextMember(Aggr(trim, "Trim1"), 0), "0.");
    EXPECT_EQ(TextMember(Aggr(trim, "Trim2"), 0), "1.5707963267949");
    // The same member read as a number, showing that the wrapper is passed through for both kinds
    // of read.
    EXPECT_DOUBLE_EQ(RealMember(Aggr(trim, "Trim2"), 0), 1.5707963267949);
    EXPECT_EQ(ClassOf(Inst(trim, "BasisCurve")), "IFCCIRCLE");
    // The circle's Position is declared on IfcConic.
    EXPECT_EQ(ClassOf(Inst(Inst(trim, "BasisCurve"), "Position")), "IFCAXIS2PLACEMENT2D");
    // #3301= IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#3296,#3300);
    const SdaiInstance clip = model.ById("IFCBOOLEANCLIPPINGRESULT", 3301);
    EXPECT_EQ(Text(clip, "Operator"), ".DIFFERENCE.");
    EXPECT_EQ(engiGetInstanceLocalId(Inst(clip, "FirstOperand")), 3296);
    EXPECT_EQ(engiGetInstanceLocalId(Inst(clip, "SecondOperand")), 3300);
    EXPECT_EQ(Text(clip, "FirstOperand"), "<null>"); // a reference read as text
}

TEST(SampleValues, TrimGivenAsPointReadsNullAsText)
{
    const std::string path = SharedIfc("acad2010_objects.ifc");
    if (!Exists(path))
        GTEST_SKIP() << "sample file absent: " << path;
    TempModel model(sdaiOpenModelBN(0, path.c_str(), SchemaPath().c_str()));
    // #9415=IFCTRIMMEDCURVE(#9412,(#9413),(#9414),.T.,.CARTESIAN.);
    const SdaiInstance trim = model.ById("IFCTRIMMEDCURVE", 9415);
    const SdaiAggr trim1 = Aggr(trim, "Trim1");
    // Fixes the length at one, which makes index 1 below a read past the end.
    ASSERT_EQ(sdaiGetMemberCount(trim1), 1);
    // The member is the reference #9413, which has no text of its own.
    EXPECT_EQ(TextMember(trim1, 0), "<null>");
    // Past the end gives the same text as a reference, so "<null>" cannot tell the two apart.
    EXPECT_EQ(TextMember(trim1, 1), "<null>");
    // Reading the member as an instance does tell them apart: this trim is a point, where the
    // other sample gives a parameter value.
    EXPECT_EQ(ClassOf(Member(trim1, 0)), "IFCCARTESIANPOINT");
}
