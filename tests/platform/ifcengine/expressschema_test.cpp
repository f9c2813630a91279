// Reading entities, attribute order and inverse attributes from EXPRESS text.
#include "ifcengine/expressschema.h"

#include "ifctesthelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Parses EXPRESS schema text and checks which position an entity's attribute takes in a record,
// and which attributes are inverse. Position and IsInverse turn an entity name and an attribute
// name into ids and pass both to Lookup, whose slot tells explicit attributes from the other
// kinds. Position gives -1 for whatever is not explicit, be it derived, inverse or unknown, so the
// tables can list such rows beside the ordinary ones. A small schema held in the code covers the
// grammar, a list of broken texts covers termination, and the IFC2X3 schema file covers real
// positions.
std::int64_t Position(const CExpressSchema& s, const char* entity, const char* attribute)
{
    const auto slot = s.Lookup(s.FindEntity(entity), s.FindName(attribute));
    return slot.kind == CExpressSchema::Slot::Explicit ? static_cast<std::int64_t>(slot.index) : -1;
}

// False covers an explicit attribute, a derived one and an unknown name alike, so a false result
// does not show that the attribute exists.
bool IsInverse(const CExpressSchema& s, const char* entity, const char* attribute)
{
    return s.Lookup(s.FindEntity(entity), s.FindName(attribute)).kind == CExpressSchema::Slot::InverseAttr;
}

// The text holds traps for the tokenizer: a remark nested in a remark, an ENTITY inside a tail
// remark, and a string containing both a semicolon and END_ENTITY. SubThing redeclares an
// inherited attribute through SELF. The raw literal keeps the backslash of that line as written.
const char* kSmall = R"(
(* A schema (* with a nested remark *) to read. *)
SCHEMA SMALL;
TYPE Label = STRING; END_TYPE;
ENTITY Root ABSTRACT SUPERTYPE OF (ONEOF (Thing, Rel));
  Id : Label;   -- a tail remark with ENTITY Fake; inside
  Name, Description : OPTIONAL Label;
UNIQUE
  UR1 : Id;
END_ENTITY;
ENTITY Thing
 SUBTYPE OF (Root);
  Size : REAL;
 DERIVE
  Area : REAL := Size * Size;
 INVERSE
  UsedBy : SET [0:?] OF Rel FOR Targets;
  Owner : Rel FOR Single;
 WHERE
  WR1 : 'text; with END_ENTITY' <> Name;
END_ENTITY;
ENTITY Rel SUBTYPE OF (Root);
  Targets : LIST [1:?] OF Thing;
  Single : OPTIONAL Thing;
END_ENTITY;
ENTITY SubThing SUBTYPE OF (Thing);
  SELF\Thing.Size : Label;
  Extra : INTEGER;
END_ENTITY;
END_SCHEMA;
)";

} // namespace

TEST(ExpressSchema, InheritedAttributesComeFirst)
{
    std::string error;
    const auto s = CExpressSchema::Parse(kSmall, &error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->SchemaName(), "SMALL");
    // Root, Thing, Rel and SubThing. Fake stands in a tail remark and must not be counted.
    EXPECT_EQ(s->EntityCount(), 4u);
    // Positions run from the topmost supertype down. Root takes 0 to 2, so Size, the first
    // attribute of Thing, is 3 and Extra in SubThing is 4. Area is derived and takes no position.
    // The last rows pass unknown names to Lookup, which has to cope with whatever FindName and
    // FindEntity return for them.
    struct Case {
        const char* entity;
        const char* attribute;
        std::int64_t position;
    } cases[] = {
        {"Root", "Id", 0},          {"Root", "Name", 1},          {"Root", "Description", 2},
        {"Thing", "Size", 3},       {"Thing", "Area", -1},        {"SubThing", "Id", 0},
        {"SubThing", "Size", 3},    {"SubThing", "Extra", 4},     {"Rel", "Targets", 3},
        {"rel", "SINGLE", 4},       {"Thing", "Fake", -1},        {"Nothing", "Id", -1},
    };
    // EXPECT rather than ASSERT, so one run reports all the rows that differ.
    for (const auto& c : cases)
        EXPECT_EQ(Position(*s, c.entity, c.attribute), c.position) << c.entity << "." << c.attribute;
    EXPECT_EQ(s->GetEntity(s->FindEntity("SubThing")).attributes.size(), 5u); // the redeclared Size adds no position
    EXPECT_TRUE(s->GetEntity(s->FindEntity("ROOT")).isAbstract);
}

TEST(ExpressSchema, InverseAttributesAreInherited)
{
    const auto s = CExpressSchema::Parse(kSmall);
    ASSERT_TRUE(s);
    EXPECT_TRUE(IsInverse(*s, "Thing", "UsedBy"));
    EXPECT_TRUE(IsInverse(*s, "SubThing", "usedby"));
    EXPECT_TRUE(IsInverse(*s, "SubThing", "Owner"));
    EXPECT_FALSE(IsInverse(*s, "Rel", "UsedBy"));
    const auto& thing = s->GetEntity(s->FindEntity("Thing"));
    // The order of the declarations is kept, which the indexing below depends on.
    ASSERT_EQ(thing.inverses.size(), 2u);
    // Rel is declared after Thing, so the source entity can be resolved only once the later text
    // has been read.
    EXPECT_EQ(thing.inverses[0].source, s->FindEntity("Rel"));
    // The source attribute is held as a name id, not as a position in Rel.
    EXPECT_EQ(thing.inverses[0].sourceAttr, s->FindName("Targets"));
    // Takes two steps, SubThing to Thing to Root. The next check fixes the direction: a supertype
    // is not a kind of its subtype.
    EXPECT_TRUE(s->IsKindOf(s->FindEntity("SubThing"), s->FindEntity("Root")));
    EXPECT_FALSE(s->IsKindOf(s->FindEntity("Root"), s->FindEntity("Thing")));
}

TEST(ExpressSchema, DamagedTextNeverHangs)
{
    const char* texts[] = {
        "",
        "ENTITY",
        "ENTITY A",
        "ENTITY A; x : REAL",
        "ENTITY A SUBTYPE OF (B); END_ENTITY; ENTITY B SUBTYPE OF (A); END_ENTITY;", // a cycle
        "ENTITY A SUBTYPE OF (A); a : REAL; END_ENTITY;",
        "ENTITY A; INVERSE i : SET OF FOR; j : B FOR; END_ENTITY;",
        "(* never closed ENTITY A; END_ENTITY;",
        "ENTITY A; WHERE w : 'never closed; END_ENTITY;",
        "ENTITY A SUBTYPE OF (((((((; END_ENTITY;",
    };
    // Reaching the end of the loop is the test. Whether a text parses is left open here, and a
    // refused one is skipped.
    for (const char* t : texts) {
        const auto s = CExpressSchema::Parse(t);
        if (!s)
            continue;
        // IsKindOf has to climb the supertypes. With A under B and B under A, a climb without a
        // stop would run forever, so all pairs are tried.
        for (std::uint32_t e = 0; e < s->EntityCount(); ++e)
            for (std::uint32_t a = 0; a < s->EntityCount(); ++a)
                (void)s->IsKindOf(e, a);
    }
    // A text that yields no entity is refused, whether it is empty or, as below, a well-formed
    // schema with just a type.
    EXPECT_FALSE(CExpressSchema::Parse(""));
    EXPECT_FALSE(CExpressSchema::Parse("SCHEMA X; TYPE T = REAL; END_TYPE; END_SCHEMA;"));
    // Index 4 is the cycle of A and B, so an entry inserted above it in the list shifts this
    // index. The cycle is accepted with both entities, which means the loop above did run IsKindOf
    // on it.
    const auto cyclic = CExpressSchema::Parse(texts[4]);
    ASSERT_TRUE(cyclic);
    EXPECT_EQ(cyclic->EntityCount(), 2u);
}

// Positions in the public IFC2X3 schema of the attributes the building model reads.
TEST(ExpressSchema, Ifc2x3Positions)
{
    std::string error;
    const auto s = CExpressSchema::Load(ifctest::SchemaPath(), &error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->SchemaName(), "IFC2X3");
    EXPECT_EQ(s->EntityCount(), 653u);
    // Inherited attributes count here too: IfcRoot holds four (GlobalId, OwnerHistory, Name,
    // Description), so the first attribute IfcRelDecomposes adds, RelatingObject, is at 4. The
    // Axis row expects -1 because the 2D placement has no such attribute, which moves RefDirection
    // to 1 against 2 in the 3D one.
    struct Case {
        const char* entity;
        const char* attribute;
        std::int64_t position;
    } cases[] = {
        {"IfcRelAggregates", "RelatingObject", 4},
        {"IfcRelAggregates", "RelatedObjects", 5},
        {"IfcRelContainedInSpatialStructure", "RelatedElements", 4},
        {"IfcRelContainedInSpatialStructure", "RelatingStructure", 5},
        {"IfcWallStandardCase", "GlobalId", 0},
        {"IfcWallStandardCase", "Name", 2},
        {"IfcWallStandardCase", "ObjectPlacement", 5},
        {"IfcWallStandardCase", "Representation", 6},
        {"IfcRelVoidsElement", "RelatedOpeningElement", 5},
        {"IfcAxis2Placement3D", "Location", 0},
        {"IfcAxis2Placement3D", "RefDirection", 2},
        {"IfcAxis2Placement2D", "RefDirection", 1},
        {"IfcAxis2Placement2D", "Axis", -1},
        {"IfcShapeRepresentation", "RepresentationIdentifier", 1},
        {"IfcShapeRepresentation", "Items", 3},
        {"IfcExtrudedAreaSolid", "Depth", 3},
        {"IfcIShapeProfileDef", "FilletRadius", 7},
        {"IfcCircle", "Position", 0},
        {"IfcCircle", "Radius", 1},
        {"IfcTrimmedCurve", "SenseAgreement", 3},
        {"IfcCompositeCurveSegment", "ParentCurve", 2},
        {"IfcMappedItem", "MappingSource", 0},
        {"IfcRepresentationMap", "MappedRepresentation", 1},
        {"IfcBooleanClippingResult", "Operator", 0},
        {"IfcSurfaceStyleRendering", "SurfaceColour", 0},
        {"IfcColourRgb", "Blue", 3},
        {"IfcStyledItem", "Styles", 1},
        {"IfcSurfaceStyle", "Styles", 2},
        {"IfcWallType", "HasPropertySets", 5},
        {"IfcPropertySet", "HasProperties", 4},
        {"IfcComplexProperty", "UsageName", 2},
        {"IfcPropertyTableValue", "DefinedUnit", 6},
        {"IfcPropertyReferenceValue", "PropertyReference", 3},
        {"IfcBoundingBox", "ZDim", 3},
        // Derived in the subcontext (written as *), still a position of the supertype.
        {"IfcGeometricRepresentationSubContext", "Precision", 3},
        {"IfcGeometricRepresentationSubContext", "ParentContext", 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Position(*s, c.entity, c.attribute), c.position) << c.entity << "." << c.attribute;
    // HasOpenings is declared on IfcElement, so the wall gets it through several supertypes. A
    // cartesian point is no element and must not have it.
    EXPECT_TRUE(IsInverse(*s, "IfcWallStandardCase", "HasOpenings"));
    EXPECT_TRUE(IsInverse(*s, "IfcBeam", "IsDefinedBy"));
    EXPECT_TRUE(IsInverse(*s, "IfcFacetedBrep", "StyledByItem"));
    EXPECT_TRUE(IsInverse(*s, "IfcOpeningElement", "VoidsElements"));
    EXPECT_FALSE(IsInverse(*s, "IfcCartesianPoint", "HasOpenings"));
}
