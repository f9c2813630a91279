// Files as they come from the field: extra lines, odd layout, damage and hostile content. The
// reader gives a model of what it can read, or model 0, and never crashes or hangs.
#include "ifctesthelpers.h"

#include "ifcengine/ifchandles.h"
#include "ifcengine/ifcmodel.h"

#include <gtest/gtest.h>

#include <string>

using namespace ifctest;

namespace {

std::size_t CountOf(const TempModel& m)
{
    const CIfcModel* model = ifchandles::ModelOf(m.get());
    return model ? model->Count() : 0;
}

} // namespace

TEST(IfcRobustness, FilepathAndScaleLinesAreSkipped)
{
    TempModel m(sdaiOpenModelBN(0, Fixture("part_with_filepath.ifc").c_str(), SchemaPath().c_str()));
    ASSERT_NE(m.get(), 0);
    EXPECT_EQ(CountOf(m), 3u);
    const SdaiAggr points = sdaiGetEntityExtentBN(m.get(), "IFCCARTESIANPOINT");
    ASSERT_EQ(sdaiGetMemberCount(points), 2);
    EXPECT_EQ(RealMember(Aggr(Member(points, 1), "Coordinates"), 1), 5.0);
    EXPECT_EQ(sdaiGetMemberCount(sdaiGetEntityExtentBN(m.get(), "IFCDIRECTION")), 1);
}

TEST(IfcRobustness, LayoutVariants)
{
    struct Case {
        const char* name;
        std::string data;
    } cases[] = {
        {"cr_only.ifc", "#1=IFCCARTESIANPOINT((1.,2.));\r#2=IFCCARTESIANPOINT((3.,4.));\r"},
        {"one_line.ifc", "#1=IFCCARTESIANPOINT((1.,2.));#2=IFCCARTESIANPOINT((3.,4.));\n"},
        {"spaced.ifc", "#1 = IFCCARTESIANPOINT ( ( 1. , 2. ) ) ;\n  #2\t=\tIFCCARTESIANPOINT((3.,\n4.));\n"},
        {"comments.ifc", "/* a; #9=IFCWALL(); */#1=IFCCARTESIANPOINT(/* x */(1.,/*y*/2.));\n#2=IFCCARTESIANPOINT((3.,4.))/*z*/;\n"},
        {"lower_case.ifc", "#1=IfcCartesianPoint((1.,2.));\n#2=ifccartesianpoint((3.,4.));\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempModel m(c.name, c.data);
        ASSERT_NE(m.get(), 0);
        EXPECT_EQ(CountOf(m), 2u);
        const SdaiAggr points = sdaiGetEntityExtentBN(m.get(), "IFCCARTESIANPOINT");
        ASSERT_EQ(sdaiGetMemberCount(points), 2);
        EXPECT_EQ(ClassOf(Member(points, 0)), "IFCCARTESIANPOINT");
        const SdaiAggr a = Aggr(Member(points, 0), "Coordinates");
        const SdaiAggr b = Aggr(Member(points, 1), "Coordinates");
        EXPECT_EQ(RealMember(a, 0), 1.0);
        EXPECT_EQ(RealMember(a, 1), 2.0);
        EXPECT_EQ(RealMember(b, 0), 3.0);
        EXPECT_EQ(RealMember(b, 1), 4.0);
    }
}

TEST(IfcRobustness, StringsHoldingRecordSyntax)
{
    TempModel m("strings.ifc",
                "#1=IFCPROJECT('a;b',$,'#2=IFCWALL(); it''s (here)',$,$,$,$,$,$);\n"
                "#2=IFCCARTESIANPOINT((1.,2.));\n");
    ASSERT_NE(m.get(), 0);
    EXPECT_EQ(CountOf(m), 2u);
    const SdaiInstance p = m.First("IFCPROJECT");
    EXPECT_EQ(Text(p, "GlobalId"), "a;b");
    EXPECT_EQ(Text(p, "Name"), "#2=IFCWALL(); it's (here)");
    EXPECT_EQ(sdaiGetMemberCount(sdaiGetEntityExtentBN(m.get(), "IFCWALL")), 0);
}

TEST(IfcRobustness, UnknownEntitiesAreCountedButHaveNoAttributes)
{
    TempModel m("unknown.ifc", "#1=IFCFUTURETHING('x',#2);\n#2=IFCCARTESIANPOINT((1.,2.));\n"
                               "#3=(IFCA('1')IFCB('2'));\n");
    ASSERT_NE(m.get(), 0);
    EXPECT_EQ(CountOf(m), 3u);
    const SdaiInstance thing = m.ById("IFCCARTESIANPOINT", 2);
    ASSERT_NE(thing, 0);
    const SdaiEntity future = sdaiGetEntity(m.get(), "IfcFutureThing");
    EXPECT_NE(future, 0);
    const SdaiAggr extent = sdaiGetEntityExtentBN(m.get(), "IFCFUTURETHING");
    ASSERT_EQ(sdaiGetMemberCount(extent), 1);
    const SdaiInstance x = Member(extent, 0);
    EXPECT_EQ(ClassOf(x), "IFCFUTURETHING");
    EXPECT_EQ(sdaiGetInstanceType(x), future);
    EXPECT_EQ(Text(x, "Name"), "<null>");
}

TEST(IfcRobustness, DanglingCyclicAndDuplicateReferences)
{
    TempModel m("refs.ifc",
                "#1=IFCLOCALPLACEMENT(#2,#99);\n"  // #99 does not exist
                "#2=IFCLOCALPLACEMENT(#1,$);\n"    // a cycle of placements
                "#3=IFCCARTESIANPOINT((1.,2.));\n"
                "#3=IFCCARTESIANPOINT((5.,6.));\n" // a number given twice: the first record answers
                "#4=IFCLOCALPLACEMENT(#123456789012345678901234567890,$);\n");
    ASSERT_NE(m.get(), 0);
    EXPECT_EQ(CountOf(m), 5u);
    const SdaiInstance p1 = m.ById("IFCLOCALPLACEMENT", 1);
    EXPECT_EQ(Inst(p1, "RelativePlacement"), 0);
    // Following the cycle goes round and round without harm.
    SdaiInstance p = p1;
    for (int k = 0; k < 10; ++k)
        p = Inst(p, "PlacementRelTo");
    EXPECT_EQ(engiGetInstanceLocalId(p), 1);
    // The second record of a number is no instance: the extent lists the first only (it listed
    // both, and a product written twice was shown twice).
    const SdaiAggr points = sdaiGetEntityExtentBN(m.get(), "IFCCARTESIANPOINT");
    EXPECT_EQ(sdaiGetMemberCount(points), 1);
    EXPECT_EQ(RealMember(Aggr(Member(points, 0), "Coordinates"), 0), 1.0);
    EXPECT_EQ(ifchandles::ModelOf(m.get())->Index().DuplicateCount(), 1u);
    // A reference to #3 reaches the first record of that number.
    TempModel r("dup_ref.ifc", "#3=IFCCARTESIANPOINT((1.,2.));\n#3=IFCCARTESIANPOINT((5.,6.));\n"
                               "#4=IFCAXIS2PLACEMENT3D(#3,$,$);\n");
    const SdaiInstance loc = Inst(r.First("IFCAXIS2PLACEMENT3D"), "Location");
    EXPECT_EQ(RealMember(Aggr(loc, "Coordinates"), 0), 1.0);
    const SdaiInstance p4 = m.ById("IFCLOCALPLACEMENT", 4);
    EXPECT_EQ(Inst(p4, "PlacementRelTo"), 0);
}

TEST(IfcRobustness, HugeAndMalformedNumbers)
{
    TempModel m("numbers.ifc", "#1=IFCCARTESIANPOINT((1.E999999,-1.E999999,1.E-999999,+2.5,12abc,.5,-));\n"
                               "#9999999999=IFCCARTESIANPOINT((1.,2.));\n"
                               "#9999999999=IFCCARTESIANPOINT((3.,4.));\n");
    ASSERT_NE(m.get(), 0);
    const SdaiAggr c = Aggr(m.ById("IFCCARTESIANPOINT", 1), "Coordinates");
    ASSERT_EQ(sdaiGetMemberCount(c), 7);
    EXPECT_EQ(RealMember(c, 0), 0.0); // out of range: not read
    EXPECT_EQ(TextMember(c, 0), "1.E999999");
    EXPECT_EQ(RealMember(c, 3), 2.5);
    EXPECT_EQ(RealMember(c, 6), 0.0);
    const SdaiInstance big = m.ById("IFCCARTESIANPOINT", 9999999999);
    ASSERT_NE(big, 0);
    EXPECT_EQ(engiGetInstanceLocalId(big), 9999999999);
    // Numbers far apart are found through a hash table; a repeated number answers with its first record.
    EXPECT_EQ(ifchandles::ModelOf(m.get())->Index().DuplicateCount(), 1u);
    EXPECT_EQ(ifchandles::ModelOf(m.get())->Index().Find(9999999999), 1u);
    EXPECT_EQ(ifchandles::ModelOf(m.get())->Index().Find(5), CStepIndex::kNone);
}

TEST(IfcRobustness, DeepNestingIsReadWithoutRecursion)
{
    const int depth = 200000;
    std::string data = "#1=IFCCARTESIANPOINT(" + std::string(depth, '(') + "1." + std::string(depth, ')') + ");\n";
    data += "#2=IFCLABEL" + std::string(50000, '(') + ";\n"; // never closed
    data += "#3=IFCPROPERTYSINGLEVALUE('n',$," ;
    for (int k = 0; k < 50000; ++k)
        data += "IFCLABEL(";
    data += "'deep'" + std::string(50000, ')') + ",$);\n";
    data += "#4=IFCCARTESIANPOINT((7.,8.));\n";
    TempModel m("deep.ifc", data);
    ASSERT_NE(m.get(), 0);
    EXPECT_EQ(CountOf(m), 4u);
    SdaiAggr a = Aggr(m.ById("IFCCARTESIANPOINT", 1), "Coordinates");
    for (int k = 0; k < 1000 && a; ++k) {
        SdaiAggr inner = 0;
        engiGetAggrElement(a, 0, sdaiAGGR, &inner);
        a = inner;
    }
    EXPECT_NE(a, 0);
    EXPECT_EQ(Text(m.ById("IFCPROPERTYSINGLEVALUE", 3), "NominalValue"), "deep");
    EXPECT_EQ(RealMember(Aggr(m.ById("IFCCARTESIANPOINT", 4), "Coordinates"), 1), 8.0);
}

TEST(IfcRobustness, TruncatedFilesGiveWhatWasWritten)
{
    const std::string full = StepFile("#1=IFCPROJECT('g',$,'Name; with semicolon',$,$,$,$,$,$);\n"
                                      "#2=IFCCARTESIANPOINT((1.,2.,3.));\n"
                                      "#3=IFCPROPERTYSINGLEVALUE('p',$,IFCLABEL('v'),$);\n");
    // Cut the file at every position: each prefix opens or fails cleanly.
    for (std::size_t n = 0; n <= full.size(); ++n) {
        const std::string path = WriteTemp("cut.ifc", full.substr(0, n));
        const SdaiModel model = sdaiOpenModelBN(0, path.c_str(), SchemaPath().c_str());
        if (!model)
            continue;
        const SdaiAggr pts = sdaiGetEntityExtentBN(model, "IFCCARTESIANPOINT");
        for (SdaiInteger k = 0; k < sdaiGetMemberCount(pts); ++k) {
            const SdaiAggr c = Aggr(Member(pts, k), "Coordinates");
            for (SdaiInteger j = 0; j < 4; ++j)
                (void)RealMember(c, j);
        }
        SdaiInstance project = 0;
        engiGetAggrElement(sdaiGetEntityExtentBN(model, "IFCPROJECT"), 0, sdaiINSTANCE, &project);
        (void)Text(project, "Name");
        SdaiInstance psv = 0;
        engiGetAggrElement(sdaiGetEntityExtentBN(model, "IFCPROPERTYSINGLEVALUE"), 0, sdaiINSTANCE, &psv);
        (void)Text(psv, "NominalValue");
        sdaiCloseModel(model);
    }
}

TEST(IfcRobustness, UnterminatedStringsAndCommentsEndTheModel)
{
    TempModel a("open_string.ifc", "#1=IFCCARTESIANPOINT((1.,2.));\n#2=IFCPROJECT('never closed,$);\n#3=IFCCARTESIANPOINT((3.,4.));\n");
    ASSERT_NE(a.get(), 0);
    EXPECT_EQ(CountOf(a), 2u); // the open string swallows the rest of the file
    EXPECT_EQ(Text(a.First("IFCPROJECT"), "GlobalId"), "never closed,$);\n#3=IFCCARTESIANPOINT((3.,4.));\nENDSEC;\nEND-ISO-10303-21;\n");
    TempModel b("open_comment.ifc", "#1=IFCCARTESIANPOINT((1.,2.));\n/* never closed\n#3=IFCCARTESIANPOINT((3.,4.));\n");
    ASSERT_NE(b.get(), 0);
    EXPECT_EQ(CountOf(b), 1u);
}

// A quote missing from one string makes every later quote open a string instead of closing
// one; the report names the line where the first string that never closes starts (the
// records start on line 8 of StepFile).
TEST(IfcRobustness, TheReportNamesTheLineOfAStringThatIsNeverClosed)
{
    const std::string before = "#1=IFCCARTESIANPOINT((1.,2.));\n#2=IFCOWNERHISTORY($,$,$,.ADDED.,$,$,$,0);\n";
    const std::string after = "#4=IFCWALL('b',#2,'Second',$,$,$,$,$);\n#5=IFCWALL('c',#2,'Third',$,$,$,$,$);\n";
    struct Case {
        const char* name;
        std::string data;
        SdaiInteger line; // 0: no string left open
    } cases[] = {
        {"closing quote missing", before + "#3=IFCWALL('a,#2,'First',$,$,$,$,$);\n" + after, 10},
        {"opening quote missing", before + "#3=IFCWALL('a',#2,First',$,$,$,$,$);\n" + after, 10},
        {"last string of the line", before + "#3=IFCWALL('a',#2,'First,$,$,$,$,$);\n" + after, 10},
        {"in the last record", before + after + "#6=IFCWALL('d,#2,$,$,$,$,$,$);\n", 12},
        {"doubled quotes and a record start inside one line", before + "#3=IFCWALL('it''s #9=',#2,'x',$,$,$,$,$);\n" + after, 0},
        {"a string over two lines", before + "#3=IFCWALL('a\nb',#2,'x',$,$,$,$,$);\n" + after, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempModel m("unclosed_string.ifc", c.data);
        ASSERT_NE(m.get(), 0);
        EngiFileReport report;
        ASSERT_EQ(engiGetFileReport(m.get(), &report), 1);
        EXPECT_EQ(report.unclosedStringLine, c.line);
        EXPECT_EQ(report.lastRecordUnterminated != 0, c.line != 0);
        EXPECT_EQ(report.hasEnd, 1);
    }
}

TEST(IfcRobustness, BinaryGarbageAfterTheHeader)
{
    std::string junk;
    unsigned x = 12345;
    for (int k = 0; k < 200000; ++k) {
        x = x * 1103515245u + 12345u;
        junk.push_back(static_cast<char>(x >> 16));
    }
    TempModel m("garbage.ifc", "#1=IFCCARTESIANPOINT((1.,2.));\n" + junk + "\n#2=IFCCARTESIANPOINT((3.,4.));\n");
    ASSERT_NE(m.get(), 0);
    EXPECT_GE(CountOf(m), 1u);
    const SdaiAggr all = sdaiGetEntityExtentBN(m.get(), "IFCCARTESIANPOINT");
    for (SdaiInteger k = 0; k < sdaiGetMemberCount(all); ++k)
        (void)TextMember(Aggr(Member(all, k), "Coordinates"), 0);
}

TEST(IfcRobustness, ForgedHandlesAreRejected)
{
    TempModel m(sdaiOpenModelBN(0, Fixture("minimal_building.ifc").c_str(), SchemaPath().c_str()));
    ASSERT_NE(m.get(), 0);
    const SdaiInstance wall = m.First("IFCWALL");
    // Handles of the wrong kind, or with payloads out of range, read as nothing.
    const SdaiAggr extent = sdaiGetEntityExtentBN(m.get(), "IFCWALL");
    EXPECT_EQ(Text(extent, "Name"), "<null>");             // an aggregate used as an instance
    EXPECT_EQ(sdaiGetMemberCount(wall), 0);                // an instance used as an aggregate
    EXPECT_EQ(sdaiGetMemberCount(wall + (1LL << 40)), 0);
    EXPECT_EQ(Text(wall + (1LL << 40), "Name"), "<null>"); // an index beyond the model
    EXPECT_EQ(Text(INT64_MAX, "Name"), "<null>");
    // Payloads beyond what the model holds: an inverse table, an entity, a file offset.
    const SdaiAggr openings = Aggr(m.ById("IFCWALLSTANDARDCASE", 10), "HasOpenings");
    ASSERT_EQ(sdaiGetMemberCount(openings), 2);
    EXPECT_EQ(sdaiGetMemberCount(openings + (SdaiAggr{1} << 40)), 0);
    EXPECT_EQ(Member(openings + (SdaiAggr{1} << 40), 0), 0);
    EXPECT_EQ(sdaiGetMemberCount(extent + 100000), 0);
    EXPECT_EQ(Member(extent + 100000, 0), 0);
    const SdaiAggr coords = Aggr(m.ById("IFCCARTESIANPOINT", 33), "Coordinates");
    for (SdaiAggr delta : {SdaiAggr{1}, SdaiAggr{-1}, SdaiAggr{1} << 30, SdaiAggr{1} << 44}) {
        (void)sdaiGetMemberCount(coords + delta);
        (void)TextMember(coords + delta, 0);
    }
    for (std::int64_t bits = 1; bits > 0 && bits < INT64_MAX / 2; bits = bits * 3 + 1) {
        (void)sdaiGetMemberCount(bits);
        (void)TextMember(bits, 0);
        (void)engiGetInstanceClassInfoUC(bits);
    }
}

// A record behind bytes that no statement starts with (a NUL, stray text, the rest of a line
// after another record) cannot be read: it is counted among the records that do not parse, and
// the report names the line of the first one. Strings, comments and the lines a part file adds
// are no records.
TEST(IfcRobustness, ARecordBehindStrayBytesIsCountedWithItsLine)
{
    struct Case {
        const char* name;
        std::string data;
        std::size_t records;
        SdaiInteger bad;
        SdaiInteger line; // of the first, counting the 7 lines of the header
    } cases[] = {
        {"nul", "#1=IFCCARTESIANPOINT((1.,2.));\n" + std::string(1, '\0') + "#2=IFCCARTESIANPOINT((3.,4.));\n", 1, 1, 9},
        {"text", "#1=IFCCARTESIANPOINT((1.,2.));\nxx #2=IFCCARTESIANPOINT((3.,4.));\n", 1, 1, 9},
        {"two", "\x01#1=IFCCARTESIANPOINT((1.,2.));\n#2=IFCCARTESIANPOINT((3.,4.)); x #3=IFCDIRECTION((1.,0.));\n",
         1, 2, 8},
        {"clean", "FILEPATH, 'a.xml'\n!SCALE, '2'\n/* #5=IFCWALL(); */#1=IFCCARTESIANPOINT((1.,2.));\n", 1, 0, 0},
        {"string", "#1=IFCPROJECT('#2=IFCWALL();',$,$,$,$,$,$,$,$);\n", 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempModel m(std::string(c.name) + "_stray.ifc", c.data);
        ASSERT_NE(m.get(), 0);
        EXPECT_EQ(CountOf(m), c.records);
        EngiFileReport report;
        ASSERT_EQ(engiGetFileReport(m.get(), &report), 1);
        EXPECT_EQ(report.badRecords, c.bad);
        EXPECT_EQ(report.firstBadRecordLine, c.line);
    }
}

// What an attribute holds as written, and list members that name missing instances.
TEST(IfcRobustness, ValueKindsAndMissingListMembers)
{
    TempModel m("kinds.ifc",
                "#1=IFCCARTESIANPOINT((0.,0.,0.));\n#2=IFCAXIS2PLACEMENT3D(#1,$,$);\n"
                "#3=IFCLOCALPLACEMENT($,#2);\n#4=IFCPRODUCTDEFINITIONSHAPE($,$,(#9,#3,'x'));\n"
                "#5=IFCWALL('a',*,'w',.X.,IFCLABEL('t'),'#3',12.,\"0F\");\n#6=IFCWALL('b',$,'v');\n");
    ASSERT_NE(m.get(), 0);
    const SdaiInstance wall = m.ById("IFCWALL", 5);
    const SdaiInstance shortWall = m.ById("IFCWALL", 6);
    struct Case {
        SdaiInstance instance;
        const char* attribute;
        int kind;
    } cases[] = {
        {wall, "GlobalId", engiVALUE_STRING},       {wall, "OwnerHistory", engiVALUE_DERIVED},
        {wall, "Description", engiVALUE_ENUM},      {wall, "ObjectType", engiVALUE_TYPED},
        {wall, "ObjectPlacement", engiVALUE_STRING}, {wall, "Representation", engiVALUE_NUMBER},
        {wall, "Tag", engiVALUE_BINARY},            {wall, "Width", engiVALUE_NONE},
        {shortWall, "OwnerHistory", engiVALUE_UNSET}, {shortWall, "ObjectPlacement", engiVALUE_ABSENT},
        {m.ById("IFCPRODUCTDEFINITIONSHAPE", 4), "Representations", engiVALUE_LIST},
        {m.ById("IFCLOCALPLACEMENT", 3), "RelativePlacement", engiVALUE_REFERENCE},
        {0, "Name", engiVALUE_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        EXPECT_EQ(engiGetAttrValueKind(c.instance, c.attribute), c.kind);
    }
    SdaiAggr list = 0;
    sdaiGetAttrBN(m.ById("IFCPRODUCTDEFINITIONSHAPE", 4), "Representations", sdaiAGGR, &list);
    ASSERT_EQ(sdaiGetMemberCount(list), 3);
    EXPECT_EQ(engiIsUnresolvedAggrElement(list, 0), 1);
    EXPECT_EQ(engiIsUnresolvedAggrElement(list, 1), 0);
    EXPECT_EQ(engiIsUnresolvedAggrElement(list, 2), 0);
    EXPECT_EQ(engiIsUnresolvedAggrElement(list, 3), 0);
    EXPECT_EQ(engiIsUnresolvedAggrElement(sdaiGetEntityExtentBN(m.get(), "IFCWALL"), 0), 0);
}
