// Broken profiles shared by several members: sizes that are zero, negative or too large to be a
// number, walls and flanges too thick for their section, outlines that cross themselves or
// enclose nothing, voids that do not fit, outer curves that are missing. Each is left out with
// its reason, in the status counts and in the log, never built as a flat or zero-width body
// counted among the products shown.
#include "ifcmodeltesthelpers.h"
#include "support/testtempdir.h"

#include "ifc/ifcbodybuilder.h"
#include "shell/messagebox.h"
#include "shell/zorvlogwriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using modeltest::OpenModel;

namespace {

// One row is one profile that two columns share, so it adds two to the count of its reason.
struct Broken {
    const char* what;
    // Records of the profile, the profile itself numbered #P (#Q, #R... for its helpers).
    std::string records;
    // Compared as a key of the report's leftOut map, so it must match to the letter. Rows may
    // share a reason; their counts then add up.
    const char* reason;
};

// The sizes sit just where one check decides. Flanges of 250 exceed half of 400, and a wall of 60
// exceeds half of the smaller side, 100. 1.E400 overflows a double, while 1.E308 is still finite
// and fails on the 1e+15 limit instead. The first bow-tie has unequal lobes and a signed area of
// -250000, so it is told by its crossing; the second has equal lobes that cancel to zero, so it is
// told by its area. Records #99996 to #99999 must stay undefined.
const Broken kBroken[] = {
    {"zero width", "#P=IFCRECTANGLEPROFILEDEF(.AREA.,$,#8,0.,200.);",
     "profile IFCRECTANGLEPROFILEDEF: XDim is not above zero"},
    {"negative depth", "#P=IFCRECTANGLEPROFILEDEF(.AREA.,$,#8,1000.,-200.);",
     "profile IFCRECTANGLEPROFILEDEF: YDim is not above zero"},
    {"overflowing width", "#P=IFCRECTANGLEPROFILEDEF(.AREA.,$,#8,1.E400,200.);",
     "profile IFCRECTANGLEPROFILEDEF: XDim is no finite number"},
    {"zero radius", "#P=IFCCIRCLEPROFILEDEF(.AREA.,$,#8,0.);", "profile IFCCIRCLEPROFILEDEF: Radius is not above zero"},
    {"negative radius", "#P=IFCCIRCLEPROFILEDEF(.AREA.,$,#8,-50.);",
     "profile IFCCIRCLEPROFILEDEF: Radius is not above zero"},
    {"I-shape of no depth", "#P=IFCISHAPEPROFILEDEF(.AREA.,$,#8,200.,0.,10.,20.,$);",
     "profile IFCISHAPEPROFILEDEF: OverallDepth is not above zero"},
    {"flanges thicker than half the depth", "#P=IFCISHAPEPROFILEDEF(.AREA.,$,#8,200.,400.,10.,250.,$);",
     "profile IFCISHAPEPROFILEDEF: FlangeThickness is not below half of OverallDepth"},
    {"web wider than the flanges", "#P=IFCISHAPEPROFILEDEF(.AREA.,$,#8,200.,400.,300.,20.,$);",
     "profile IFCISHAPEPROFILEDEF: WebThickness is not below OverallWidth"},
    {"rectangle wall thicker than half the section",
     "#P=IFCRECTANGLEHOLLOWPROFILEDEF(.AREA.,$,#8,200.,100.,60.,$,$);",
     "profile IFCRECTANGLEHOLLOWPROFILEDEF: WallThickness is not below half of XDim and of YDim"},
    {"tube wall thicker than its radius", "#P=IFCCIRCLEHOLLOWPROFILEDEF(.AREA.,$,#8,50.,60.);",
     "profile IFCCIRCLEHOLLOWPROFILEDEF: WallThickness is not below Radius"},
    {"bow-tie",
     "#Q1=IFCCARTESIANPOINT((0.,0.));#Q2=IFCCARTESIANPOINT((1000.,1000.));#Q3=IFCCARTESIANPOINT((1000.,0.));"
     "#Q4=IFCCARTESIANPOINT((0.,500.));#Q5=IFCPOLYLINE((#Q1,#Q2,#Q3,#Q4,#Q1));"
     "#P=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#Q5);",
     "profile outline crosses itself"},
    {"bow-tie of two equal halves",
     "#Q1=IFCCARTESIANPOINT((0.,0.));#Q2=IFCCARTESIANPOINT((1000.,1000.));#Q3=IFCCARTESIANPOINT((1000.,0.));"
     "#Q4=IFCCARTESIANPOINT((0.,1000.));#Q5=IFCPOLYLINE((#Q1,#Q2,#Q3,#Q4,#Q1));"
     "#P=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#Q5);",
     "profile outline encloses no area"},
    {"two-point polyline",
     "#Q1=IFCCARTESIANPOINT((0.,0.));#Q2=IFCCARTESIANPOINT((1000.,0.));#Q5=IFCPOLYLINE((#Q1,#Q2));"
     "#P=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#Q5);",
     "profile outline encloses no area"},
    {"collinear polyline",
     "#Q1=IFCCARTESIANPOINT((0.,0.));#Q2=IFCCARTESIANPOINT((500.,0.));#Q3=IFCCARTESIANPOINT((1000.,0.));"
     "#Q5=IFCPOLYLINE((#Q1,#Q2,#Q3,#Q1));#P=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#Q5);",
     "profile outline encloses no area"},
    {"polyline point too large to be a number",
     "#Q1=IFCCARTESIANPOINT((0.,0.));#Q2=IFCCARTESIANPOINT((1.E400,0.));#Q3=IFCCARTESIANPOINT((0.,1000.));"
     "#Q5=IFCPOLYLINE((#Q1,#Q2,#Q3,#Q1));#P=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#Q5);",
     "outer curve: polyline point 2 has a coordinate that is no finite number"},
    {"polyline point nested a list deeper",
     "#Q1=IFCCARTESIANPOINT((0.,0.));#Q2=IFCCARTESIANPOINT((((1000.,0.))));#Q3=IFCCARTESIANPOINT((0.,1000.));"
     "#Q5=IFCPOLYLINE((#Q1,#Q2,#Q3,#Q1));#P=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#Q5);",
     "outer curve: polyline point 2 has a coordinate that is no finite number"},
    {"polyline point missing from the file",
     "#Q1=IFCCARTESIANPOINT((0.,0.));#Q3=IFCCARTESIANPOINT((0.,1000.));"
     "#Q5=IFCPOLYLINE((#Q1,#99996,#Q3,#Q1));#P=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#Q5);",
     "outer curve: polyline point 2 refers to a missing instance"},
    {"composite curve segment on a missing curve",
     "#Q5=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#99997);#Q6=IFCCOMPOSITECURVE((#Q5),.F.);"
     "#P=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#Q6);",
     "outer curve: composite curve segment 1: parent curve refers to a missing instance"},
    {"width at the edge of a double", "#P=IFCRECTANGLEPROFILEDEF(.AREA.,$,#8,1.E308,200.);",
     "profile IFCRECTANGLEPROFILEDEF: XDim lies beyond 1e+15"},
    {"position naming a missing record", "#P=IFCRECTANGLEPROFILEDEF(.AREA.,$,#99998,1000.,200.);",
     "profile IFCRECTANGLEPROFILEDEF: position refers to a missing instance"},
    {"position that is a point", "#Q1=IFCCARTESIANPOINT((0.,0.));#P=IFCRECTANGLEPROFILEDEF(.AREA.,$,#Q1,1000.,200.);",
     "profile IFCRECTANGLEPROFILEDEF: position is an IFCCARTESIANPOINT, not an axis placement"},
    {"position far out", "#Q1=IFCCARTESIANPOINT((1.E308,0.));#Q2=IFCAXIS2PLACEMENT2D(#Q1,$);"
     "#P=IFCRECTANGLEPROFILEDEF(.AREA.,$,#Q2,1000.,200.);",
     "profile IFCRECTANGLEPROFILEDEF: position: location has a coordinate that lies beyond 1e+15"},
    {"position turned by a direction of zero length",
     "#Q1=IFCCARTESIANPOINT((0.,0.));#Q2=IFCDIRECTION((0.,0.));#Q3=IFCAXIS2PLACEMENT2D(#Q1,#Q2);"
     "#P=IFCISHAPEPROFILEDEF(.AREA.,$,#Q3,200.,400.,10.,20.,$);",
     "profile IFCISHAPEPROFILEDEF: position: reference direction has zero length"},
    {"circle centre that is no number",
     "#Q1=IFCCARTESIANPOINT(('0.',0.));#Q2=IFCAXIS2PLACEMENT2D(#Q1,$);#P=IFCCIRCLEPROFILEDEF(.AREA.,$,#Q2,50.);",
     "profile IFCCIRCLEPROFILEDEF: position: location has a coordinate that is no finite number"},
    {"void larger than its outer curve",
     "#Q1=IFCCARTESIANPOINT((0.,0.));#Q2=IFCCARTESIANPOINT((100.,0.));#Q3=IFCCARTESIANPOINT((100.,100.));"
     "#Q4=IFCCARTESIANPOINT((0.,100.));#Q5=IFCPOLYLINE((#Q1,#Q2,#Q3,#Q4,#Q1));"
     "#R1=IFCCARTESIANPOINT((-50.,-50.));#R2=IFCCARTESIANPOINT((150.,-50.));#R3=IFCCARTESIANPOINT((150.,150.));"
     "#R4=IFCCARTESIANPOINT((-50.,150.));#R5=IFCPOLYLINE((#R1,#R2,#R3,#R4,#R1));"
     "#P=IFCARBITRARYPROFILEDEFWITHVOIDS(.AREA.,$,#Q5,(#R5));",
     "profile void larger than its outer curve"},
    {"void outside its outer curve",
     "#Q1=IFCCARTESIANPOINT((0.,0.));#Q2=IFCCARTESIANPOINT((100.,0.));#Q3=IFCCARTESIANPOINT((100.,100.));"
     "#Q4=IFCCARTESIANPOINT((0.,100.));#Q5=IFCPOLYLINE((#Q1,#Q2,#Q3,#Q4,#Q1));"
     "#R1=IFCCARTESIANPOINT((200.,0.));#R2=IFCCARTESIANPOINT((250.,0.));#R3=IFCCARTESIANPOINT((250.,50.));"
     "#R5=IFCPOLYLINE((#R1,#R2,#R3,#R1));#P=IFCARBITRARYPROFILEDEFWITHVOIDS(.AREA.,$,#Q5,(#R5));",
     "profile void lies outside its outer curve"},
    {"void across its outer curve",
     "#Q1=IFCCARTESIANPOINT((0.,0.));#Q2=IFCCARTESIANPOINT((100.,0.));#Q3=IFCCARTESIANPOINT((100.,100.));"
     "#Q4=IFCCARTESIANPOINT((0.,100.));#Q5=IFCPOLYLINE((#Q1,#Q2,#Q3,#Q4,#Q1));"
     "#R1=IFCCARTESIANPOINT((50.,50.));#R2=IFCCARTESIANPOINT((150.,50.));#R3=IFCCARTESIANPOINT((150.,70.));"
     "#R5=IFCPOLYLINE((#R1,#R2,#R3,#R1));#P=IFCARBITRARYPROFILEDEFWITHVOIDS(.AREA.,$,#Q5,(#R5));",
     "profile void crosses its outer curve"},
    {"outer curve not given", "#P=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,$);", "outer curve not given"},
    {"outer curve missing from the file", "#P=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#99999);",
     "outer curve refers to a missing instance"},
};

// Each profile's records with its numbers: #P becomes #<base>, #Qn #<base+n>, #Rn #<base+10+n>.
std::string Numbered(const std::string& records, int base)
{
    // The text is copied character by character, with the placeholders replaced on the way. Plain
    // references such as #8 pass through unchanged, which lets a row use the records that the
    // whole file shares. Quoted strings are not treated apart, so a #P, #Q or #R inside one would
    // be renumbered too.
    std::string out;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const char c = records[i];
        // The length check comes first, so a '#' that ends the text is copied as it is.
        if (c == '#' && i + 1 < records.size() && (records[i + 1] == 'P' || records[i + 1] == 'Q' || records[i + 1] == 'R')) {
            const char kind = records[i + 1];
            // Stays 0 when no digit follows the letter, as in #P.
            int n = 0;
            std::size_t j = i + 2;
            // The cast keeps a negative char from reaching std::isdigit, whose behaviour is
            // undefined for it.
            while (j < records.size() && std::isdigit(static_cast<unsigned char>(records[j])))
                n = n * 10 + (records[j++] - '0');
            // With base 300, #P becomes #300, #Q2 becomes #302 and #R3 becomes #313. #Q numbers
            // must stay below 11, or they run into the #R range: #Q11 and #R1 would both be #311.
            out += "#" + std::to_string(base + (kind == 'P' ? 0 : kind == 'Q' ? n : 10 + n));
            // j already stands behind the last digit; one is taken off because the loop's own ++i
            // adds it again.
            i = j - 1;
            continue;
        }
        out += c;
        // Puts each record on a line of its own, although the table writes several in one string.
        if (c == ';')
            out += '\n';
    }
    return out;
}

// A file of one sound rectangle profile and the broken ones, each profile shared by the
// extrusions of two columns.
std::string BrokenProfilesFile()
{
    // Records #1 to #8 serve every profile and column: #4 places the extrusions, #2 is their
    // direction, #5 is the parent of the column placements and #8 is the position that most
    // profiles name. They stay below 100, where the numbers of the profiles begin.
    std::string data =
        "#1=IFCCARTESIANPOINT((0.,0.,0.));\n#2=IFCDIRECTION((0.,0.,1.));\n#3=IFCDIRECTION((1.,0.,0.));\n"
        "#4=IFCAXIS2PLACEMENT3D(#1,#2,#3);\n#5=IFCLOCALPLACEMENT($,#4);\n"
        "#6=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05,#4,$);\n"
        "#7=IFCCARTESIANPOINT((0.,0.));\n#8=IFCAXIS2PLACEMENT2D(#7,$);\n";
    // The sound profile comes first, as index 0. It shows that broken neighbours in the same file
    // do not keep a good product from being built.
    std::vector<std::string> profiles = {"#P=IFCRECTANGLEPROFILEDEF(.AREA.,$,#8,400.,400.);"};
    for (const Broken& b : kBroken)
        profiles.push_back(b.records);
    // Each profile owns a block of a hundred numbers: the profile and its helpers from the base
    // upwards, the first column from base + 50, the second from base + 60. Helpers must therefore
    // stay below base + 50, which limits #R to numbers under 40.
    int next = 100;
    for (std::size_t p = 0; p < profiles.size(); ++p, next += 100) {
        data += Numbered(profiles[p], next);
        // Both columns have a solid of their own but name the same profile, so a failure met once
        // must still be counted for each of them.
        for (int k = 0; k < 2; ++k) {
            // For the profile at base 200 this gives 250 and 260; the column takes the seven
            // numbers from there, 250 to 256 for the first.
            const int id = next + 50 + 10 * k;
            data += "#" + std::to_string(id) + "=IFCEXTRUDEDAREASOLID(#" + std::to_string(next) + ",#4,#2,3000.);\n";
            data += "#" + std::to_string(id + 1) + "=IFCSHAPEREPRESENTATION(#6,'Body','SweptSolid',(#" +
                    std::to_string(id) + "));\n";
            data += "#" + std::to_string(id + 2) + "=IFCPRODUCTDEFINITIONSHAPE($,$,(#" + std::to_string(id + 1) + "));\n";
            // The dot behind the integer makes it a real, as the STEP format asks of coordinates.
            // Columns stand 2000 apart: profile 1, column 1 lies at (2000., 2000., 0.).
            data += "#" + std::to_string(id + 3) + "=IFCCARTESIANPOINT((" + std::to_string(p * 2000) + ".," +
                    std::to_string(k * 2000) + ".,0.));\n";
            data += "#" + std::to_string(id + 4) + "=IFCAXIS2PLACEMENT3D(#" + std::to_string(id + 3) + ",$,$);\n";
            data += "#" + std::to_string(id + 5) + "=IFCLOCALPLACEMENT(#5,#" + std::to_string(id + 4) + ");\n";
            // The record number in the first attribute, the GlobalId, makes it differ from column
            // to column. The name holds profile index and column index, such as 'Column 1-0'.
            data += "#" + std::to_string(id + 6) + "=IFCCOLUMN('c" + std::to_string(id) + "',$,'Column " +
                    std::to_string(p) + "-" + std::to_string(k) + "',$,$,#" + std::to_string(id + 5) + ",#" +
                    std::to_string(id + 2) + ",$);\n";
        }
    }
    const std::string path = (zorvtest::TempDir() / "zorv_broken_profiles.ifc").string();
    // Binary mode keeps the line ends as written on every platform, and opening the stream
    // replaces a file left by an earlier run.
    std::ofstream out(path, std::ios::binary);
    out << "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('b.ifc','',(''),(''),'','','');\n"
           "FILE_SCHEMA(('IFC2X3'));\nENDSEC;\nDATA;\n"
        << data << "ENDSEC;\nEND-ISO-10303-21;\n";
    // The stream closes when the function returns, so its buffer is on disk before the caller
    // opens the path.
    return path;
}

} // namespace

// One load of one file covers the whole table. The expected counts are derived from kBroken, so a
// new row needs no change here as long as its reason is right.
TEST(IfcBrokenProfiles, EachIsLeftOutWithItsReasonCountedAndLogged)
{
    // Set up before the load, so that message boxes raised while loading are recorded as well; the
    // last check wants none.
    MessageBoxRecorder boxes;
    // Collecting has to start before anything is logged, since the messages are read back further
    // down.
    ZorvLogWriter::GetInstance()->StartCollecting();
    const auto model = OpenModel(BrokenProfilesFile());
    // Without an open model the counts below would say nothing, so the test stops here.
    ASSERT_NE(model->GetModel(), 0);
    const CIfcLoadReport& report = model->GetLoadReport();
    // Added up rather than assigned, because reasons repeat: "profile outline encloses no area"
    // stands in three rows and so expects 6 columns.
    std::map<std::string, int> expected;
    for (const Broken& b : kBroken)
        expected[b.reason] += 2;
    // Only the two columns of the sound profile are shown; each broken profile leaves out both
    // columns that share it, with its reason.
    EXPECT_EQ(report.shown, 2);
    // Broken columns count here too: they carry a body in the file even though none could be built
    // from it.
    EXPECT_EQ(report.withBody, 2 + 2 * static_cast<int>(std::size(kBroken)));
    // The whole maps are compared, so an unexpected reason fails the test just as a missing one or
    // a wrong count does.
    EXPECT_EQ(report.leftOut, expected);
    // Each column has a single solid. Losing it loses the product, which belongs in leftOut and
    // not among the parts missing from a body that is otherwise shown.
    EXPECT_EQ(report.bodyPartsLeftOut, 0);
    // Counted from the elements themselves, so the report cannot claim two shown products while
    // flat bodies sit in the model.
    int bodies = 0;
    for (const auto& element : model->GetElements())
        bodies += element->GetBody().IsNull() ? 0 : 1;
    EXPECT_EQ(bodies, 2);
    // The log the document writes once the model is loaded names every reason with the columns
    // it cost.
    model->LogLoadReport();
    // Has to follow LogLoadReport, which writes the lines searched for below.
    const std::vector<std::string> log = ZorvLogWriter::GetInstance()->GetMessages();
    for (const auto& [reason, count] : expected) {
        // Built as, for example, "6 product(s) left out: profile outline encloses no area". It is
        // searched for within each message, so text before or after it does not matter.
        const std::string line = std::to_string(count) + " product(s) left out: " + reason;
        EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                                [&](const std::string& l) { return l.find(line) != std::string::npos; }))
            << line;
    }
    // The summary adds up the columns over all reasons: with the 29 rows of the table it reads "2
    // products shown, 58 left out".
    EXPECT_NE(report.Summary("b.ifc").find("2 products shown, " + std::to_string(2 * std::size(kBroken)) + " left out"),
              std::string::npos)
        << report.Summary("b.ifc");
    // Broken profiles are reported through the counts and the log; the user is not stopped by a
    // box.
    EXPECT_TRUE(boxes.Boxes().empty());
}
