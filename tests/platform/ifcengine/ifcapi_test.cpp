// The reading interface: type codes, the zero rules, texts, aggregates, extents, inverse
// attributes and entity handles, on a small hand-written building.
#include "ifctesthelpers.h"
#include "support/testtempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace ifctest;

namespace {

// Reads a small building through the engine's C-style functions and checks both the values and
// what comes back when there is nothing to read. The fixture opens the model anew for each test;
// Get finds an instance by entity name and by its number in the file, and the Text, Real, Inst and
// Aggr helpers read one attribute as the kind they are named for. Handles are plain numbers, with
// 0 standing for no model, instance, aggregate or entity, so a failed step can be passed on to the
// next call and ends as zero or null. The IfcModelOpening tests open their own models to cover
// failed opening, closing and two models side by side.
class MinimalBuilding : public ::testing::Test {
protected:
    // An ASSERT cannot be used in a constructor, so a failed opening is not caught here; the first
    // test checks that the model is not 0.
    MinimalBuilding()
        : model(sdaiOpenModelBN(0, Fixture("minimal_building.ifc").c_str(), SchemaPath().c_str()))
    {
    }
    SdaiInstance Get(const char* entity, SdaiInteger id) const { return model.ById(entity, id); }
    TempModel model;
};

} // namespace

TEST_F(MinimalBuilding, OpensAndNamesInstancesInCapitals)
{
    ASSERT_NE(model.get(), 0);
    const SdaiInstance wall = Get("IFCWALLSTANDARDCASE", 10);
    ASSERT_NE(wall, 0);
    EXPECT_EQ(ClassOf(wall), "IFCWALLSTANDARDCASE");
    EXPECT_EQ(engiGetInstanceLocalId(wall), 10);
    // The class name of instance 0 is an empty string and not a null pointer, so it can be
    // compared without a check.
    EXPECT_STREQ(engiGetInstanceClassInfoUC(0), "");
    EXPECT_EQ(engiGetInstanceLocalId(0), 0);
}

TEST_F(MinimalBuilding, InheritedAttributesByNameInAnyCase)
{
    const SdaiInstance wall = Get("IFCWALLSTANDARDCASE", 10);
    EXPECT_EQ(Text(wall, "GlobalId"), "8YvctVUKr0kugbFTf53O9L");  // IfcRoot
    EXPECT_EQ(Text(wall, "name"), "Wall 'A'");                    // doubled apostrophe made single
    EXPECT_EQ(engiGetInstanceLocalId(Inst(wall, "ObjectPlacement")), 23); // IfcProduct
    const SdaiInstance rel = Get("IFCRELAGGREGATES", 5);
    EXPECT_EQ(engiGetInstanceLocalId(Inst(rel, "RelatingObject")), 1); // IfcRelDecomposes
    const SdaiInstance circleLike = Get("IFCAXIS2PLACEMENT3D", 31);
    EXPECT_EQ(engiGetInstanceLocalId(Inst(circleLike, "Location")), 33); // IfcPlacement
    const SdaiInstance rendering = Get("IFCSURFACESTYLERENDERING", 53);
    EXPECT_EQ(engiGetInstanceLocalId(Inst(rendering, "SurfaceColour")), 54); // IfcSurfaceStyleShading
    const SdaiInstance colour = Inst(rendering, "SurfaceColour");
    // Exact comparison works because 0.5, 0.25 and 1.0 have exact binary forms.
    EXPECT_EQ(Real(colour, "Red"), 0.5);
    EXPECT_EQ(Real(colour, "Green"), 0.25);
    EXPECT_EQ(Real(colour, "Blue"), 1.0);
}

// Every attribute that cannot be read stores 0 whatever the type code.
TEST_F(MinimalBuilding, ZeroForUnsetMissingAndInstanceZero)
{
    const SdaiInstance wall = Get("IFCWALLSTANDARDCASE", 10);
    const SdaiInstance wallB = Get("IFCWALL", 11);
    struct Case {
        SdaiInstance instance;
        const char* attribute;
    } cases[] = {
        {wall, "Description"},     // $
        {wall, "Tag"},             // $
        {wallB, "Representation"}, // $
        {wall, "NoSuchAttribute"}, // the entity lacks it
        {wall, "Coordinates"},     // an attribute of another entity
        {wall, ""},
        {0, "Name"},               // instance 0
        {123456789, "Name"},       // not a handle
        {-5, "Name"},
    };
    // The same four reads run on each row: text gives "<null>", the other three give 0. The result
    // therefore does not tell an unset attribute from a misspelt name or a bad handle.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute);
        EXPECT_EQ(Text(c.instance, c.attribute), "<null>");
        EXPECT_EQ(Real(c.instance, c.attribute), 0.0);
        EXPECT_EQ(Inst(c.instance, c.attribute), 0);
        EXPECT_EQ(Aggr(c.instance, c.attribute), 0);
        SdaiInstance v = 7;
        // The return value is a second signal: it is null when nothing could be read.
        EXPECT_EQ(sdaiGetAttrBN(c.instance, c.attribute, sdaiINSTANCE, &v), nullptr);
    }
    // Starts at 7 so that the 0 expected below proves the call wrote to the target, even though
    // the attribute name is null.
    SdaiInstance v = 7;
    sdaiGetAttrBN(wall, nullptr, sdaiINSTANCE, &v);
    EXPECT_EQ(v, 0);
    // With no target to store into, the call returns null although Name is set.
    EXPECT_EQ(sdaiGetAttrBN(wall, "Name", sdaiSTRING, nullptr), nullptr);
}

TEST_F(MinimalBuilding, ValuesOfOtherKindsReadAsZero)
{
    const SdaiInstance wall = Get("IFCWALLSTANDARDCASE", 10);
    EXPECT_EQ(Real(wall, "Name"), 0.0);          // a string read as a real
    EXPECT_EQ(Inst(wall, "Name"), 0);            // a string read as an instance
    EXPECT_EQ(Aggr(wall, "Name"), 0);
    EXPECT_EQ(Text(wall, "ObjectPlacement"), "<null>"); // a reference read as text
    EXPECT_EQ(Real(wall, "ObjectPlacement"), 0.0);
    EXPECT_EQ(Aggr(wall, "ObjectPlacement"), 0);
    const SdaiInstance context = Get("IFCGEOMETRICREPRESENTATIONCONTEXT", 60);
    EXPECT_EQ(Inst(context, "CoordinateSpaceDimension"), 0); // an integer read as an instance
    // An integer token widens to a real, while the same token read as an instance gives 0: the
    // number 3 must not be taken for a reference to #3.
    EXPECT_EQ(Real(context, "CoordinateSpaceDimension"), 3.0);
    // Compared with the compiler's own value of the literal, so the reader has to arrive at the
    // very same double.
    EXPECT_EQ(Real(context, "Precision"), 1.E-05);
}

TEST_F(MinimalBuilding, TextsAsWrittenWithEscapesLeftAlone)
{
    const SdaiInstance project = Get("IFCPROJECT", 1);
    EXPECT_EQ(Text(project, "Name"), "Demo Project");
    // The doubled backslashes are C++ escapes; the text returned is Caf\X\E9 \X2\AC00\X0\.
    // Decoding these sequences is left to the caller.
    EXPECT_EQ(Text(project, "Description"), "Caf\\X\\E9 \\X2\\AC00\\X0\\");
    const SdaiInstance site = Get("IFCSITE", 2);
    EXPECT_EQ(Text(site, "CompositionType"), ".ELEMENT."); // enumerations keep their dots
    const SdaiInstance storey = Get("IFCBUILDINGSTOREY", 4);
    EXPECT_EQ(Text(storey, "Elevation"), "0.");           // a number read as text
    // As a real, this elevation looks the same as an unset one. The text read above tells them
    // apart: "0." here against "<null>" there.
    EXPECT_EQ(Real(storey, "Elevation"), 0.0);
    const SdaiInstance window = Get("IFCWINDOW", 12);
    EXPECT_EQ(Real(window, "OverallHeight"), 1200.0);
}

TEST_F(MinimalBuilding, TypedValuesReadAsTheirInnerValue)
{
    const SdaiInstance width = Get("IFCPROPERTYSINGLEVALUE", 70);
    EXPECT_EQ(Text(width, "NominalValue"), "200.");
    EXPECT_EQ(Real(width, "NominalValue"), 200.0);
    // A typed value wraps a plain value and is not an instance, so there is no handle to give.
    EXPECT_EQ(Inst(width, "NominalValue"), 0);
    const SdaiInstance external = Get("IFCPROPERTYSINGLEVALUE", 71);
    EXPECT_EQ(Text(external, "NominalValue"), ".T.");
    EXPECT_EQ(Text(external, "Description"), "yes");
    const SdaiInstance grade = Get("IFCPROPERTYENUMERATEDVALUE", 72);
    const SdaiAggr values = Aggr(grade, "EnumerationValues");
    ASSERT_EQ(sdaiGetMemberCount(values), 2);
    // A member read as text loses both its type name and its quotes, giving A. The whole list read
    // as text, checked below, keeps the two as written.
    EXPECT_EQ(TextMember(values, 0), "A");
    EXPECT_EQ(TextMember(values, 1), "B");
    EXPECT_EQ(Text(grade, "EnumerationValues"), "(IFCLABEL('A'),IFCLABEL('B'))"); // a list as text
}

TEST_F(MinimalBuilding, AggregatesOfRealsAndInstances)
{
    const SdaiInstance point = Get("IFCCARTESIANPOINT", 33);
    const SdaiAggr coords = Aggr(point, "Coordinates");
    ASSERT_EQ(sdaiGetMemberCount(coords), 3);
    EXPECT_EQ(RealMember(coords, 0), 1000.0);
    EXPECT_EQ(RealMember(coords, 1), 250.0);
    EXPECT_EQ(RealMember(coords, 2), -3.0); // an integer token read as a real
    // An index outside 0 to 2 gives 0, which a real coordinate may be as well, so the member count
    // has to set the bounds of a loop.
    EXPECT_EQ(RealMember(coords, 3), 0.0);  // past the end
    EXPECT_EQ(RealMember(coords, -1), 0.0);
    EXPECT_EQ(Member(coords, 0), 0);        // a number read as an instance
    const SdaiInstance contains = Get("IFCRELCONTAINEDINSPATIALSTRUCTURE", 8);
    const SdaiAggr elements = Aggr(contains, "RelatedElements"); // written over two lines
    ASSERT_EQ(sdaiGetMemberCount(elements), 4);
    const char* expected[] = {"IFCWALLSTANDARDCASE", "IFCWALL", "IFCWINDOW", "IFCSTAIR"};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(ClassOf(Member(elements, k)), expected[k]);
    // Aggregate 0 counts as empty, which lets a caller loop over the result of a failed read
    // without checking it first.
    EXPECT_EQ(sdaiGetMemberCount(0), 0);
    EXPECT_EQ(Member(0, 0), 0);
}

TEST_F(MinimalBuilding, ExtentsIncludeSubtypesInFileOrder)
{
    const SdaiAggr walls = sdaiGetEntityExtentBN(model.get(), "IFCWALL");
    ASSERT_EQ(sdaiGetMemberCount(walls), 2);
    EXPECT_EQ(engiGetInstanceLocalId(Member(walls, 0)), 10); // the standard-case wall is a wall
    EXPECT_EQ(engiGetInstanceLocalId(Member(walls, 1)), 11);
    // Subtypes go into the extent of their supertype but not the other way round: the plain wall
    // #11 is absent here.
    EXPECT_EQ(sdaiGetMemberCount(sdaiGetEntityExtentBN(model.get(), "IFCWALLSTANDARDCASE")), 1);
    EXPECT_EQ(sdaiGetMemberCount(sdaiGetEntityExtentBN(model.get(), "ifcRelAggregates")), 3);
    // The rows from here on give 0 for different reasons: an entity without instances, an unknown
    // entity, model 0 and a null name. A count of 0 does not show which one applies.
    EXPECT_EQ(sdaiGetMemberCount(sdaiGetEntityExtentBN(model.get(), "IFCBEAM")), 0);
    EXPECT_EQ(sdaiGetMemberCount(sdaiGetEntityExtentBN(model.get(), "NOTANENTITY")), 0);
    EXPECT_EQ(sdaiGetMemberCount(sdaiGetEntityExtentBN(0, "IFCWALL")), 0);
    EXPECT_EQ(sdaiGetMemberCount(sdaiGetEntityExtentBN(model.get(), nullptr)), 0);
}

TEST_F(MinimalBuilding, InverseAttributesInFileOrderOfTheReferringInstances)
{
    const SdaiInstance wall = Get("IFCWALLSTANDARDCASE", 10);
    // The wall's own record does not list its openings. The members are the relations that refer
    // to the wall, so their order follows the records of those relations.
    const SdaiAggr openings = Aggr(wall, "HasOpenings");
    ASSERT_EQ(sdaiGetMemberCount(openings), 2);
    EXPECT_EQ(engiGetInstanceLocalId(Member(openings, 0)), 17); // #17 stands before #16 in the file
    EXPECT_EQ(engiGetInstanceLocalId(Inst(Member(openings, 0), "RelatedOpeningElement")), 15);
    EXPECT_EQ(engiGetInstanceLocalId(Member(openings, 1)), 16);

    const SdaiAggr defined = Aggr(wall, "IsDefinedBy"); // by properties and by type
    ASSERT_EQ(sdaiGetMemberCount(defined), 2);
    EXPECT_EQ(ClassOf(Member(defined, 0)), "IFCRELDEFINESBYPROPERTIES");
    EXPECT_EQ(ClassOf(Member(defined, 1)), "IFCRELDEFINESBYTYPE");
    EXPECT_EQ(sdaiGetMemberCount(Aggr(Get("IFCWALL", 11), "IsDefinedBy")), 1);

    const SdaiInstance solid = Get("IFCEXTRUDEDAREASOLID", 43);
    const SdaiAggr styled = Aggr(solid, "StyledByItem");
    // This inverse holds a single value, yet it can be read as an aggregate too and then has one
    // member.
    ASSERT_EQ(sdaiGetMemberCount(styled), 1);
    EXPECT_EQ(engiGetInstanceLocalId(Member(styled, 0)), 50);
    // Read as an instance, a single-valued inverse gives its member.
    EXPECT_EQ(engiGetInstanceLocalId(Inst(solid, "StyledByItem")), 50);
    // An element without openings: an aggregate with no members.
    EXPECT_EQ(sdaiGetMemberCount(Aggr(Get("IFCWALL", 11), "HasOpenings")), 0);
    EXPECT_EQ(Text(wall, "HasOpenings"), "<null>");
    // The surface colour chain of the styled item, element 0 at each step.
    SdaiInstance x = Member(styled, 0);
    // Three attributes in a row are called Styles: styled item #50 leads to a style assignment,
    // that to a surface style, and that to the rendering. If a step failed, x would become 0 and
    // the class name would be empty.
    for (int step = 0; step < 3; ++step)
        x = Member(Aggr(x, "Styles"), 0);
    EXPECT_EQ(ClassOf(x), "IFCSURFACESTYLERENDERING");
}

TEST_F(MinimalBuilding, EntityHandlesCompareByEntity)
{
    const SdaiInstance wall = Get("IFCWALLSTANDARDCASE", 10);
    const SdaiInstance wallB = Get("IFCWALL", 11);
    // Both calls give the same handle for the same entity, so a plain comparison tests the exact
    // class. To include subtypes, use the extent of the supertype instead.
    EXPECT_EQ(sdaiGetInstanceType(wall), sdaiGetEntity(model.get(), "IFCWALLSTANDARDCASE"));
    EXPECT_EQ(sdaiGetInstanceType(wall), sdaiGetEntity(model.get(), "IfcWallStandardCase"));
    EXPECT_NE(sdaiGetInstanceType(wall), sdaiGetEntity(model.get(), "IFCWALL")); // no subtype match
    EXPECT_EQ(sdaiGetInstanceType(wallB), sdaiGetEntity(model.get(), "IFCWALL"));
    EXPECT_NE(sdaiGetEntity(model.get(), "IFCPROPERTYSET"), 0);
    // An unknown entity gives 0, and so does the type of instance 0 below. Two failed lookups
    // therefore compare equal, and a caller has to rule out 0 before trusting a match.
    EXPECT_EQ(sdaiGetEntity(model.get(), "NOTANENTITY"), 0);
    EXPECT_EQ(sdaiGetEntity(0, "IFCWALL"), 0);
    EXPECT_EQ(sdaiGetInstanceType(0), 0);
}

TEST_F(MinimalBuilding, TextsStayValidWhileLaterTextsAreRead)
{
    const SdaiInstance wall = Get("IFCWALLSTANDARDCASE", 10);
    // Keeps the raw pointer the engine hands out, not a copy, since its lifetime is what is being
    // tested.
    const char* first = nullptr;
    sdaiGetAttrBN(wall, "GlobalId", sdaiSTRING, &first);
    ASSERT_NE(first, nullptr);
    // What this establishes is that a text outlives 200 later reads on the same thread; it sets no
    // promise for longer runs.
    for (int k = 0; k < 200; ++k) {
        const char* other = nullptr;
        sdaiGetAttrBN(wall, "Name", sdaiSTRING, &other);
    }
    EXPECT_STREQ(first, "8YvctVUKr0kugbFTf53O9L");
}

TEST(IfcModelOpening, FailuresGiveModelZero)
{
    const std::string schema = SchemaPath();
    EXPECT_EQ(sdaiOpenModelBN(0, "/no/such/file.ifc", schema.c_str()), 0);
    EXPECT_EQ(sdaiOpenModelBN(0, nullptr, schema.c_str()), 0);
    // The path names a directory, which exists but cannot be read as a file.
    EXPECT_EQ(sdaiOpenModelBN(0, zorvtest::TempDir().c_str(), schema.c_str()), 0);
    EXPECT_EQ(sdaiOpenModelBN(0, WriteTemp("empty.ifc", "").c_str(), schema.c_str()), 0);
    // An instance line is not enough: without the surrounding STEP file structure the text is
    // refused.
    EXPECT_EQ(sdaiOpenModelBN(0, WriteTemp("text.ifc", "just some text\n#1=IFCWALL();\n").c_str(), schema.c_str()), 0);
    // A readable model file, so that the failures below can come from the schema argument alone.
    const std::string good = WriteTemp("good.ifc", StepFile("#1=IFCCARTESIANPOINT((0.,0.));\n"));
    EXPECT_EQ(sdaiOpenModelBN(0, good.c_str(), "/no/such/schema.exp"), 0);
    EXPECT_EQ(sdaiOpenModelBN(0, good.c_str(), nullptr), 0);
    // Well-formed, but it declares no entity, and a schema without entities is refused.
    const std::string badSchema = WriteTemp("bad.exp", "SCHEMA X; TYPE a = REAL; END_TYPE; END_SCHEMA;");
    EXPECT_EQ(sdaiOpenModelBN(0, good.c_str(), badSchema.c_str()), 0);
    // Model 0: every extent empty, every call harmless.
    EXPECT_EQ(sdaiGetMemberCount(sdaiGetEntityExtentBN(0, "IFCRELAGGREGATES")), 0);
    sdaiCloseModel(0);
    sdaiCloseModel(-1);
    sdaiCloseModel(99999);
}

TEST(IfcModelOpening, ClosedModelsHandlesReadAsZero)
{
    // Held as a bare handle and not in a TempModel, because the test closes the model itself.
    const SdaiModel model = sdaiOpenModelBN(0, Fixture("minimal_building.ifc").c_str(), SchemaPath().c_str());
    ASSERT_NE(model, 0);
    SdaiInstance project = 0;
    engiGetAggrElement(sdaiGetEntityExtentBN(model, "IFCPROJECT"), 0, sdaiINSTANCE, &project);
    // Reads an inverse attribute while the model is open, which shows that the handle works before
    // the close.
    EXPECT_EQ(sdaiGetMemberCount(Aggr(project, "IsDecomposedBy")), 1);
    sdaiCloseModel(model);
    sdaiCloseModel(model); // twice is harmless
    // The project handle is now stale. It has to behave like instance 0 and not reach into the
    // closed model.
    EXPECT_EQ(Text(project, "Name"), "<null>");
    EXPECT_STREQ(engiGetInstanceClassInfoUC(project), "");
    EXPECT_EQ(sdaiGetMemberCount(sdaiGetEntityExtentBN(model, "IFCPROJECT")), 0);
}

TEST(IfcModelOpening, TwoModelsAtOnceKeepTheirOwnHandles)
{
    TempModel a(sdaiOpenModelBN(0, Fixture("minimal_building.ifc").c_str(), SchemaPath().c_str()));
    TempModel b("second.ifc", "#1=IFCPROJECT('x',$,'Other',$,$,$,$,$,$);\n");
    ASSERT_NE(a.get(), 0);
    ASSERT_NE(b.get(), 0);
    EXPECT_NE(a.get(), b.get());
    // The project is #1 in both files, so a lookup that mixed up the models would show the wrong
    // name here.
    EXPECT_EQ(Text(a.First("IFCPROJECT"), "Name"), "Demo Project");
    EXPECT_EQ(Text(b.First("IFCPROJECT"), "Name"), "Other");
    // Entity handles belong to one model: the same entity in two models gives different handles,
    // so compare them within a single model.
    EXPECT_NE(sdaiGetEntity(a.get(), "IFCPROJECT"), sdaiGetEntity(b.get(), "IFCPROJECT"));
}

TEST_F(MinimalBuilding, AttributeNamesInReusedBuffers)
{
    // The same buffer holding different names in turn gives each name's value.
    const SdaiInstance wall = Get("IFCWALLSTANDARDCASE", 10);
    // Names have to be matched by their characters. A result remembered by the address of the name
    // would return the wall's name again for GlobalId.
    char name[32];
    std::strcpy(name, "Name");
    EXPECT_EQ(Text(wall, name), "Wall 'A'");
    std::strcpy(name, "GlobalId");
    EXPECT_EQ(Text(wall, name), "8YvctVUKr0kugbFTf53O9L");
    // An unknown name between two known ones must neither repeat the previous value nor spoil the
    // next lookup.
    std::strcpy(name, "NoSuchName");
    EXPECT_EQ(Text(wall, name), "<null>");
    std::strcpy(name, "name");
    EXPECT_EQ(Text(wall, name), "Wall 'A'");
}

// A model that let its file's pages go reads the same values afterwards (they come back from the
// file); a closed model or model 0 has nothing to let go.
TEST_F(MinimalBuilding, ReadsTheSameAfterDroppingTheFilePages)
{
    const SdaiInstance wall = Get("IFCWALLSTANDARDCASE", 10);
    const SdaiInstance rendering = Get("IFCSURFACESTYLERENDERING", 53);
    // Copied into a string before the pages go, so the comparison below does not depend on the
    // engine's own text.
    const std::string name = Text(wall, "Name");
    const double red = Real(Inst(rendering, "SurfaceColour"), "Red");
    EXPECT_EQ(engiDropFilePages(model.get()), 1);
    // Uses the handle obtained before the drop: dropping pages does not invalidate handles, unlike
    // closing the model.
    EXPECT_EQ(Text(wall, "Name"), name);
    EXPECT_EQ(Text(wall, "GlobalId"), "8YvctVUKr0kugbFTf53O9L");
    EXPECT_EQ(Real(Inst(rendering, "SurfaceColour"), "Red"), red);
    EXPECT_EQ(engiGetInstanceLocalId(Get("IFCWALL", 11)), 11);
    EXPECT_EQ(engiDropFilePages(0), 0);
}
