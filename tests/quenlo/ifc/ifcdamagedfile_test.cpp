// Damaged IFC files: copies of the shared samples cut short, or with one quote taken out, open
// as far as they go, show what their read part holds and say what is wrong on the status line.
#include "ifcmodeltesthelpers.h"
#include "support/testtempdir.h"

#include "ifcengine/ifcengine.h"
#include "ifc/ifcbodybuilder.h"
#include "ifc/ifcproject.h"
#include "ifc/ifcread.h"
#include "ifc/ifcunits.h"
#include "ifc/ifcunplacedelements.h"
#include "shell/messagebox.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

using modeltest::DumpTree;
using modeltest::OpenModel;

namespace {

std::string WriteTemp(const std::string& name, const std::string& text)
{
    const std::string path = (zorvtest::TempDir() / name).string();
    std::ofstream out(path, std::ios::binary);
    out << text;
    return path;
}

// The whole records of an exchange file's text ("#12= NAME(...);" up to its ';'): number ->
// the references its attributes make, in order, and the text of its attributes. A record cut
// off by the end of the text is not whole.
struct Record {
    std::string entity;
    std::string arguments;
    std::vector<long> references;
};

std::unordered_map<long, Record> WholeRecords(const std::string& text)
{
    std::unordered_map<long, Record> records;
    std::size_t at = 0;
    while ((at = text.find('#', at)) != std::string::npos) {
        // Only a '#' that starts a line starts a record.
        if (at > 0 && text[at - 1] != '\n') {
            ++at;
            continue;
        }
        char* after = nullptr;
        const long id = std::strtol(text.c_str() + at + 1, &after, 10);
        std::size_t p = static_cast<std::size_t>(after - text.c_str());
        while (p < text.size() && text[p] == ' ')
            ++p;
        if (p >= text.size() || text[p] != '=') {
            ++at;
            continue;
        }
        const std::size_t open = text.find('(', p);
        Record record;
        record.entity = text.substr(p + 1, open == std::string::npos ? 0 : open - p - 1);
        record.entity.erase(0, record.entity.find_first_not_of(' '));
        bool inString = false;
        std::size_t q = open;
        for (; q != std::string::npos && q < text.size(); ++q) {
            const char c = text[q];
            if (c == '\'')
                inString = !inString;
            else if (!inString && c == ';')
                break;
            else if (!inString && c == '#')
                record.references.push_back(std::strtol(text.c_str() + q + 1, nullptr, 10));
        }
        if (q == std::string::npos || q >= text.size())
            break; // cut off
        record.arguments = text.substr(open, q - open);
        records[id] = std::move(record);
        at = q;
    }
    return records;
}

// The n-th attribute (from 0) of a record's argument text "(a,b,(c,d),...)".
std::string Attribute(const std::string& arguments, int n)
{
    int depth = 0;
    int index = 0;
    bool inString = false;
    std::string out;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const char c = arguments[i];
        if (c == '\'')
            inString = !inString;
        if (!inString) {
            if (c == '(')
                ++depth;
            else if (c == ')' && depth-- == 0)
                break;
            else if (c == ',' && depth == 0) {
                ++index;
                continue;
            }
        }
        if (index == n)
            out += c;
    }
    return out;
}

// True when the record and everything it refers to, directly or not, are whole records.
bool WholeClosure(const std::unordered_map<long, Record>& records, long id, std::set<long>& seen)
{
    std::vector<long> pending = {id};
    while (!pending.empty()) {
        const long next = pending.back();
        pending.pop_back();
        if (!seen.insert(next).second)
            continue;
        const auto it = records.find(next);
        if (it == records.end())
            return false;
        pending.insert(pending.end(), it->second.references.begin(), it->second.references.end());
    }
    return true;
}

// The instances of the full model by their numbers.
std::unordered_map<long, SdaiInstance> ProductsByNumber(SdaiModel model)
{
    std::unordered_map<long, SdaiInstance> out;
    const SdaiAggr all = sdaiGetEntityExtentBN(model, "IFCPRODUCT");
    for (SdaiInteger i = 0, n = sdaiGetMemberCount(all); i < n; ++i) {
        const SdaiInstance product = IfcRead::Element(all, i);
        out[static_cast<long>(engiGetInstanceLocalId(product))] = product;
    }
    return out;
}

// The numbers of the elements whose record, placement and body representation all lie in the
// cut text and whose body the full model builds: what the cut copy must show at least.
std::set<long> ProductsBeforeTheCut(const std::string& cutText, SdaiModel full)
{
    const auto records = WholeRecords(cutText);
    const auto products = ProductsByNumber(full);
    CIfcBodyBuilder builder(CIfcUnits::Read(full));
    std::set<long> out;
    for (const auto& [id, record] : records) {
        const auto product = products.find(id);
        if (product == products.end() || !IfcRead::IsKindOf(product->second, "IfcElement") ||
            IfcRead::IsKindOf(product->second, "IfcFeatureElement"))
            continue;
        const std::string placement = Attribute(record.arguments, 5);
        const std::string representation = Attribute(record.arguments, 6);
        if (placement.empty() || placement[0] != '#' || representation.empty() || representation[0] != '#')
            continue;
        std::set<long> seen;
        if (!WholeClosure(records, std::atol(placement.c_str() + 1), seen) ||
            !WholeClosure(records, std::atol(representation.c_str() + 1), seen))
            continue;
        bool body = false;
        for (const long part : seen) {
            const Record& r = records.at(part);
            if (r.entity == "IFCSHAPEREPRESENTATION" &&
                (Attribute(r.arguments, 1) == "'Body'" || Attribute(r.arguments, 1) == "'Model'"))
                body = true;
        }
        TopoDS_Shape shape;
        if (body && builder.BuildShape(shape, product->second))
            out.insert(id);
    }
    return out;
}

// The numbers of the products whose bodies the model shows.
std::set<long> ShownProducts(const CIfcInteract& model)
{
    std::set<long> out;
    for (const auto& element : model.GetElements()) {
        if (element->GetBody().IsNull())
            continue;
        if (element->GetBodyParts().empty()) {
            out.insert(static_cast<long>(engiGetInstanceLocalId(element->GetInstance())));
        } else if (element->GetProductsShown() == static_cast<int>(element->GetBodyParts().size())) {
            for (const SdaiInstance part : element->GetBodyParts())
                out.insert(static_cast<long>(engiGetInstanceLocalId(part)));
        }
    }
    return out;
}

struct DamageCase {
    const char* file;
    int percent;
    std::size_t before; // products whose element, placement and body lie before the cut, at least
};

class IfcCutFile : public testing::TestWithParam<DamageCase> {};

} // namespace

// The spatial relations come last in these files: a copy cut at 30% or 70% of its bytes holds
// elements, placements and bodies but few or none of the relations that place them. Every
// element whose record, placement and body lie before the cut is shown all the same.
TEST_P(IfcCutFile, ShowsTheProductsBeforeTheCut)
{
    const DamageCase c = GetParam();
    const std::string whole = modeltest::ReadBytes(modeltest::SharedIfc(c.file));
    if (whole.empty())
        GTEST_SKIP() << "shared sample missing: " << c.file;
    const std::string cutText = whole.substr(0, whole.size() * static_cast<std::size_t>(c.percent) / 100);
    const std::string name = "cut" + std::to_string(c.percent) + "_" + c.file;
    const std::string path = WriteTemp(name, cutText);

    MessageBoxRecorder boxes;
    const auto full = OpenModel(modeltest::SharedIfc(c.file));
    const std::set<long> expected = ProductsBeforeTheCut(cutText, full->GetModel());
    EXPECT_GE(expected.size(), c.before);

    const auto cut = OpenModel(path);
    ASSERT_NE(cut->GetModel(), 0);
    EXPECT_TRUE(boxes.Boxes().empty());
    const std::set<long> shown = ShownProducts(*cut);
    std::vector<long> missing;
    for (const long id : expected)
        if (shown.count(id) == 0)
            missing.push_back(id);
    EXPECT_TRUE(missing.empty()) << missing.size() << " of " << expected.size()
                                 << " not shown, e.g. #" << missing.front();
    const CIfcLoadReport& report = cut->GetLoadReport();
    EXPECT_GE(report.shown, static_cast<int>(expected.size()));
    EXPECT_EQ(report.shown + report.LeftOutCount(), report.withBody);

    // The status line says the file is damaged and how many products were left out.
    const std::string summary = report.Summary(name);
    EXPECT_NE(summary.find(std::to_string(report.shown) + " products shown"), std::string::npos) << summary;
    EXPECT_NE(summary.find("the file is damaged: it ends early"), std::string::npos) << summary;
    if (report.LeftOutCount() > 0) {
        EXPECT_NE(summary.find(std::to_string(report.LeftOutCount()) + " left out"), std::string::npos) << summary;
    }

    // Whatever no structure reached hangs under the project, in a group named for it.
    CTreeCtrl tree;
    cut->FillTree(&tree);
    const std::vector<std::string> lines = DumpTree(tree);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Project [x]");
    const auto group = std::find(lines.begin(), lines.end(), std::string("  ") + kUnplacedGroupName + " [x]");
    ASSERT_NE(group, lines.end()) << testing::PrintToString(lines);
    ASSERT_NE(group + 1, lines.end());
    EXPECT_EQ((group + 1)->rfind("    ", 0), 0u) << "the group has its categories below it";
}

INSTANTIATE_TEST_SUITE_P(Shared, IfcCutFile,
                         // duplex.ifc writes the origin point and the directions that every placement
                         // and extrusion shares near its end: none of its elements is whole before
                         // a cut at 30% or 70%, and the copy lists them (without bodies), left out.
                         testing::Values(DamageCase{"duplex.ifc", 30, 0}, DamageCase{"duplex.ifc", 70, 0},
                                         DamageCase{"AC11-FZK-Haus-IFC.ifc", 30, 30},
                                         DamageCase{"AC11-FZK-Haus-IFC.ifc", 70, 45}),
                         [](const testing::TestParamInfo<DamageCase>& info) {
                             return std::string(info.param.file[0] == 'd' ? "Duplex" : "Fzk") +
                                    std::to_string(info.param.percent);
                         });

// A whole file places all its elements: no group of unplaced ones.
TEST(IfcDamagedFile, AWholeFileHasNoUnplacedGroup)
{
    const auto model = OpenModel(modeltest::SharedIfc("duplex.ifc"));
    if (model->GetModel() == 0)
        GTEST_SKIP() << "shared sample missing";
    for (const auto& project : model->GetProjects())
        EXPECT_EQ(project->GetUnplaced(), nullptr);
    EXPECT_TRUE(model->GetLoadReport().fileProblems.empty());
}

// One quote taken out of a string in the middle of the file: the report names the line where
// that string starts, not an early end.
TEST(IfcDamagedFile, AMissingQuoteIsNamedByItsLine)
{
    std::string text = modeltest::ReadBytes(modeltest::SharedIfc("duplex.ifc"));
    if (text.empty())
        GTEST_SKIP() << "shared sample missing";
    // The closing quote of the Name of the first wall in the second half of the file.
    const std::size_t record = text.find("IFCWALLSTANDARDCASE('", text.size() / 2);
    ASSERT_NE(record, std::string::npos);
    const std::size_t name = text.find(",'", text.find('\'', record) + 23);
    const std::size_t close = text.find('\'', name + 2);
    ASSERT_NE(close, std::string::npos);
    text.erase(close, 1);
    const long line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(record), '\n') + 1;
    const std::string path = WriteTemp("missing_quote.ifc", text);

    MessageBoxRecorder boxes;
    const auto model = OpenModel(path);
    ASSERT_NE(model->GetModel(), 0);
    const CIfcLoadReport& report = model->GetLoadReport();
    ASSERT_FALSE(report.fileProblems.empty());
    const std::string lineText = "line " + std::to_string(line) + " ";
    EXPECT_NE(report.fileProblems.front().find("the string that starts on " + lineText), std::string::npos)
        << report.fileProblems.front();
    for (const std::string& problem : report.fileProblems)
        EXPECT_EQ(problem.find("ends early"), std::string::npos) << problem;
    const std::string summary = report.Summary("missing_quote.ifc");
    EXPECT_NE(summary.find("the file is damaged: the string on " + lineText + "is not closed"), std::string::npos)
        << summary;
}

// The status line counts what was left out: products, and parts of the bodies still shown.
TEST(IfcDamagedFile, StatusLineCountsBodyPartsLeftOut)
{
    struct Case {
        const char* name;
        int shown;
        std::map<std::string, int> leftOut;
        int bodyParts;
        std::string damage;
        const char* want;
    } cases[] = {
        {"clean", 62, {}, 0, "", "f.ifc: 62 products shown"},
        {"body parts", 62, {}, 8, "", "f.ifc: 62 products shown, 8 body parts left out (see the log)"},
        {"one body part", 1, {}, 1, "", "f.ifc: 1 product shown, 1 body part left out (see the log)"},
        {"products and parts", 60, {{"x", 2}}, 3, "", "f.ifc: 60 products shown, 2 left out, 3 body parts left out (see the log)"},
        {"damaged", 40, {{"x", 5}}, 0, "it ends early",
         "f.ifc: 40 products shown, 5 left out; the file is damaged: it ends early (see the log)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CIfcLoadReport report;
        report.shown = c.shown;
        report.leftOut = c.leftOut;
        report.bodyPartsLeftOut = c.bodyParts;
        report.damage = c.damage;
        if (!c.damage.empty())
            report.fileProblems.push_back(c.damage);
        EXPECT_EQ(report.Summary("f.ifc"), c.want);
    }
}

// The log names the products left out for each reason: number and name, ten at most, then how
// many more.
TEST(IfcDamagedFile, ProductsLeftOutAreNamedTenAtMost)
{
    CIfcLoadReport report;
    for (long i = 1; i <= 12; ++i)
        report.LeaveOut(100 + i, i == 2 ? std::string() : "Beam " + std::to_string(i), "far");
    report.LeaveOut(7, "Wall", "near");
    EXPECT_EQ(report.LeftOutCount(), 13);
    EXPECT_EQ(report.leftOut.at("far"), 12);
    EXPECT_EQ(report.NamesLeftOutFor("near"), "#7 Wall");
    EXPECT_EQ(report.NamesLeftOutFor("far"), "#101 Beam 1, #102, #103 Beam 3, #104 Beam 4, #105 Beam 5, #106 Beam 6, "
                                             "#107 Beam 7, #108 Beam 8, #109 Beam 9, #110 Beam 10 and 2 more");
    EXPECT_EQ(report.NamesLeftOutFor("none"), "");
}

// A wall whose body has two extrusions, one of a profile the program does not read: the wall is
// shown (in the group of unplaced elements: the file places nothing) and the status line counts
// the one body part left out.
TEST(IfcDamagedFile, ABodyPartLeftOutOfAShownWallIsCounted)
{
    const std::string path = WriteTemp("body_part_left_out.ifc",
        "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('p.ifc','',(''),(''),'','','');\n"
        "FILE_SCHEMA(('IFC2X3'));\nENDSEC;\nDATA;\n"
        "#1=IFCCARTESIANPOINT((0.,0.,0.));\n#2=IFCDIRECTION((0.,0.,1.));\n#3=IFCDIRECTION((1.,0.,0.));\n"
        "#4=IFCAXIS2PLACEMENT3D(#1,#2,#3);\n#5=IFCLOCALPLACEMENT($,#4);\n"
        "#6=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05,#4,$);\n"
        "#7=IFCCARTESIANPOINT((0.,0.));\n#8=IFCAXIS2PLACEMENT2D(#7,$);\n"
        "#9=IFCRECTANGLEPROFILEDEF(.AREA.,$,#8,1000.,200.);\n#10=IFCEXTRUDEDAREASOLID(#9,#4,#2,3000.);\n"
        "#11=IFCLSHAPEPROFILEDEF(.AREA.,$,#8,100.,100.,10.,$,$,$,$,$);\n#12=IFCEXTRUDEDAREASOLID(#11,#4,#2,3000.);\n"
        "#13=IFCSHAPEREPRESENTATION(#6,'Body','SweptSolid',(#10,#12));\n#14=IFCPRODUCTDEFINITIONSHAPE($,$,(#13));\n"
        "#15=IFCWALL('w1',$,'Wall',$,$,#5,#14,$);\nENDSEC;\nEND-ISO-10303-21;\n");
    MessageBoxRecorder boxes;
    const auto model = OpenModel(path);
    ASSERT_NE(model->GetModel(), 0);
    const CIfcLoadReport& report = model->GetLoadReport();
    EXPECT_EQ(report.shown, 1);
    EXPECT_EQ(report.bodyPartsLeftOut, 1);
    EXPECT_TRUE(report.fileProblems.empty()) << testing::PrintToString(report.fileProblems);
    EXPECT_EQ(report.Summary("p.ifc"), "p.ifc: 1 product shown, 1 body part left out (see the log)");
    CTreeCtrl tree;
    model->FillTree(&tree);
    const std::vector<std::string> expected = {"Project [x]", std::string("  ") + kUnplacedGroupName + " [x]",
                                               "    Walls [x]", "      Wall [x] *"};
    EXPECT_EQ(DumpTree(tree), expected);
}

// One line of a file of four columns edited: what cannot be read of a column's placement or
// representation leaves that column out with the reason (never at the origin, never silently);
// a member of a representation list that cannot be read beside a body that builds is a body
// part left out; a record behind a NUL byte is a record that does not parse. Numbers that are no
// finite number, or one too large to place anything (1.E308), lists nested a million deep and
// rings leave the columns that use them out, named in the program's own words.
TEST(IfcDamagedFile, UnreadablePlacementsAndRepresentationsAreCountedAndNamed)
{
    const std::string base = modeltest::ReadBytes(modeltest::Fixture("four_products.ifc"));
    ASSERT_FALSE(base.empty());
    const std::string column4 = "#44=IFCCOLUMN('COL4',$,'Column 4',$,$,#39,#24,$);";
    const std::string shape4 = "#24=IFCPRODUCTDEFINITIONSHAPE($,$,(#18));";
    const std::string location4 = "#33=IFCCARTESIANPOINT((2000.,2000.,0.));";
    const std::string placement4 = "#36=IFCAXIS2PLACEMENT3D(#33,$,$);";
    const std::string local4 = "#39=IFCLOCALPLACEMENT(#20,#36);";
    const std::string origin = "#10=IFCCARTESIANPOINT((0.,0.,0.));";
    const std::string profile = "#15=IFCRECTANGLEPROFILEDEF(.AREA.,$,#14,300.,300.);";
    const std::string extrusion = "#16=IFCEXTRUDEDAREASOLID(#15,#12,#11,3000.);";
    struct Case {
        const char* name;
        std::string line;
        std::string edited;
        int shown;
        std::map<std::string, int> leftOut;
        int bodyParts;
        std::string problem;
    } cases[] = {
        {"whole", column4, column4, 4, {}, 0, ""},
        {"missing representation", shape4, "#24=IFCPRODUCTDEFINITIONSHAPE($,$,(#98));", 3,
         {{"representation list refers to a missing instance", 1}}, 0, ""},
        {"missing beside the body", shape4, "#24=IFCPRODUCTDEFINITIONSHAPE($,$,(#98,#18));", 4, {}, 1, ""},
        // The bad member after a good one: a readable axis (no body) and then a missing record.
        {"missing after an axis", shape4,
         "#24=IFCPRODUCTDEFINITIONSHAPE($,$,(#25,#98));\n#25=IFCSHAPEREPRESENTATION(#17,'Axis','Curve2D',(#26));\n"
         "#26=IFCPOLYLINE((#13,#27));\n#27=IFCCARTESIANPOINT((0.,300.));",
         3, {{"representation list refers to a missing instance", 1}}, 0, ""},
        {"list of a text", shape4, "#24=IFCPRODUCTDEFINITIONSHAPE($,$,'#18');", 3,
         {{"product representation's list of representations is not a list", 1}}, 0, ""},
        {"list member not a representation", shape4, "#24=IFCPRODUCTDEFINITIONSHAPE($,$,(#16));", 3,
         {{"representation list holds IFCEXTRUDEDAREASOLID, not a representation", 1}}, 0, ""},
        {"wrong types", column4, "#44=IFCCOLUMN('COL4',$,'Column 4',$,$,'#39',24.,$);", 3,
         {{"placement is a text, not a placement", 1}}, 0, ""},
        {"representation a number", column4, "#44=IFCCOLUMN('COL4',$,'Column 4',$,$,#39,24.,$);", 3,
         {{"representation is a number, not a product representation", 1}}, 0, ""},
        {"swapped references", column4, "#44=IFCCOLUMN('COL4',$,'Column 4',$,$,#24,#39,$);", 3,
         {{"placement is an IFCPRODUCTDEFINITIONSHAPE, not a placement", 1}}, 0, ""},
        {"record too short", column4, "#44=IFCCOLUMN('COL4',$,'Column 4');", 3,
         {{"placement is missing: its record is too short", 1}}, 0, ""},
        {"nul byte", column4, std::string(1, '\0') + column4, 3, {}, 0,
         "1 record(s) do not parse and were skipped (the first on line 41)"},
        // Numbers that give no place leave their product out, named, never a 0 in their place.
        {"location beyond a double", location4, "#33=IFCCARTESIANPOINT((1.E999,2000.,0.));", 3,
         {{"placement: location has a coordinate that is no finite number", 1}}, 0, ""},
        {"location at the edge of a double", location4, "#33=IFCCARTESIANPOINT((1.E308,2000.,0.));", 3,
         {{"placement: location has a coordinate that lies beyond 1e+15", 1}}, 0, ""},
        {"location a text", location4, "#33=IFCCARTESIANPOINT(('2000.',2000.,0.));", 3,
         {{"placement: location has a coordinate that is no finite number", 1}}, 0, ""},
        {"world origin at the edge of a double", origin, "#10=IFCCARTESIANPOINT((1.E308,0.,0.));", 0,
         {{"placement: location has a coordinate that lies beyond 1e+15", 4}}, 0, ""},
        {"point list nested a million deep", location4,
         "#33=IFCCARTESIANPOINT(" + std::string(1000000, '(') + "2000.,2000.,0." + std::string(1000000, ')') + ");", 3,
         {{"placement: location has a coordinate that is no finite number", 1}}, 0, ""},
        {"a million parentheses never closed", location4,
         "#33=IFCCARTESIANPOINT(" + std::string(1000000, '(') + "(2000.,2000.,0.));", 3,
         {{"placement: location has a coordinate that is no finite number", 1}}, 0, ""},
        {"four coordinates", location4, "#33=IFCCARTESIANPOINT((2000.,2000.,0.,1.));", 3,
         {{"placement: location has 4 coordinates, not 2 or 3", 1}}, 0, ""},
        {"axis of zero length", placement4, "#36=IFCAXIS2PLACEMENT3D(#33,#98,$);\n#98=IFCDIRECTION((0.,0.,0.));", 3,
         {{"placement: axis has zero length", 1}}, 0, ""},
        {"axis along the reference direction", placement4,
         "#36=IFCAXIS2PLACEMENT3D(#33,#98,#98);\n#98=IFCDIRECTION((1.,0.,0.));", 3,
         {{"placement: axis and reference direction are parallel", 1}}, 0, ""},
        {"axis a point", placement4, "#36=IFCAXIS2PLACEMENT3D(#33,#33,$);", 3,
         {{"placement: axis is an IFCCARTESIANPOINT, not a direction", 1}}, 0, ""},
        {"location missing from the file", placement4, "#36=IFCAXIS2PLACEMENT3D(#97,$,$);", 3,
         {{"placement: location refers to a missing instance", 1}}, 0, ""},
        {"placement ring", local4, "#39=IFCLOCALPLACEMENT(#39,#36);", 3,
         {{"placement chain returns to itself", 1}}, 0, ""},
        {"profile position missing from the file", profile, "#15=IFCRECTANGLEPROFILEDEF(.AREA.,$,#97,300.,300.);", 0,
         {{"profile IFCRECTANGLEPROFILEDEF: position refers to a missing instance", 4}}, 0, ""},
        {"extrusion depth beyond a double", extrusion, "#16=IFCEXTRUDEDAREASOLID(#15,#12,#11,1.E999);", 0,
         {{"extrusion depth is no finite number", 4}}, 0, ""},
        {"column written twice", column4, column4 + "\n" + column4, 4, {}, 0,
         "1 instance number(s) defined more than once (the first is used)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = base;
        const std::size_t at = text.find(c.line);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.line.size(), c.edited);
        MessageBoxRecorder boxes;
        const auto model = OpenModel(WriteTemp("four.ifc", text));
        ASSERT_NE(model->GetModel(), 0);
        const CIfcLoadReport& report = model->GetLoadReport();
        EXPECT_EQ(report.shown, c.shown);
        EXPECT_EQ(report.leftOut, c.leftOut);
        EXPECT_EQ(report.bodyPartsLeftOut, c.bodyParts);
        if (c.problem.empty())
            EXPECT_TRUE(report.fileProblems.empty()) << testing::PrintToString(report.fileProblems);
        else
            EXPECT_EQ(report.fileProblems, std::vector<std::string>{c.problem});
        EXPECT_TRUE(boxes.Boxes().empty());
        // No column is put at the origin in place of its own place.
        int atOrigin = 0;
        for (const auto& element : model->GetElements())
            if (!element->GetBody().IsNull() && element->GetName() != "Column 1") {
                Bnd_Box box;
                BRepBndLib::Add(element->GetBody(), box);
                atOrigin += box.CornerMin().X() < 1000.0 && box.CornerMin().Y() < 1000.0;
            }
        EXPECT_EQ(atOrigin, 0);
    }
}
