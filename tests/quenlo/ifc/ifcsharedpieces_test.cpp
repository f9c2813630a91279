// Pieces that many elements share (one profile definition, one extrusion, one mapped
// representation) stay as they were made however many elements use them: building another
// element adds nothing to them, so the thousandth element costs what the first did.
#include "geomtesthelpers.h"
#include "ifcmodeltesthelpers.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// How the members of a model share their bodies.
enum class Sharing {
    kProfile,   // one profile definition, every member's own extrusion of a length of its own
    kExtrusion, // one extrusion, every member's own representation of it
    kMapped,    // one representation map, every member's own mapped item
    kClipped,   // one extrusion, every member's own clipping of it by one slanted half-space
    kOpening,   // one extrusion, every member with an opening of its own (one round one shared)
};

struct SharingCase {
    const char* name;
    Sharing sharing;
};

// A project with one storey (#11, placed by #8), its context #4, in millimetres; #1 the origin,
// #2 upwards, #3 the placement at the origin.
std::string StoreyModel()
{
    return "#1=IFCCARTESIANPOINT((0.,0.,0.));\n"
        "#2=IFCDIRECTION((0.,0.,1.));\n"
        "#3=IFCAXIS2PLACEMENT3D(#1,$,$);\n"
        "#4=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05,#3,$);\n"
        "#5=IFCSIUNIT(*,.LENGTHUNIT.,.MILLI.,.METRE.);\n"
        "#6=IFCUNITASSIGNMENT((#5));\n"
        "#7=IFCPROJECT('project',$,'Frame',$,$,$,$,(#4),#6);\n"
        "#8=IFCLOCALPLACEMENT($,#3);\n"
        "#9=IFCSITE('site',$,'Site',$,$,#8,$,$,.ELEMENT.,$,$,$,$,$);\n"
        "#10=IFCBUILDING('building',$,'Building',$,$,#8,$,$,.ELEMENT.,$,$,$);\n"
        "#11=IFCBUILDINGSTOREY('storey',$,'Level',$,$,#8,$,$,.ELEMENT.,0.);\n"
        "#12=IFCRELAGGREGATES('a1',$,$,$,#7,(#9));\n"
        "#13=IFCRELAGGREGATES('a2',$,$,$,#9,(#10));\n"
        "#14=IFCRELAGGREGATES('a3',$,$,$,#10,(#11));\n";
}

// A storey of `n` hollow-section members, placed side by side, sharing their bodies as told.
std::string SharingModel(Sharing sharing, int n)
{
    std::string data = StoreyModel() +
        // The shared pieces: a profile, an extrusion of it, a map of that, a slanted half-space,
        // and a round opening's extrusion across the member (along its local y).
        "#20=IFCCARTESIANPOINT((0.,0.));\n"
        "#21=IFCAXIS2PLACEMENT2D(#20,$);\n"
        "#22=IFCRECTANGLEHOLLOWPROFILEDEF(.AREA.,'RHS',#21,200.,100.,8.,$,$);\n"
        "#23=IFCEXTRUDEDAREASOLID(#22,#3,#2,1000.);\n"
        "#24=IFCSHAPEREPRESENTATION(#4,'Body','SweptSolid',(#23));\n"
        "#25=IFCREPRESENTATIONMAP(#3,#24);\n"
        "#26=IFCCARTESIANPOINT((0.,0.,900.));\n"
        "#27=IFCDIRECTION((0.3,0.,1.));\n"
        "#28=IFCAXIS2PLACEMENT3D(#26,#27,$);\n"
        "#29=IFCPLANE(#28);\n"
        "#30=IFCHALFSPACESOLID(#29,.F.);\n"
        "#31=IFCCIRCLEPROFILEDEF(.AREA.,'hole',#21,30.);\n"
        "#32=IFCCARTESIANPOINT((0.,-100.,500.));\n"
        "#33=IFCDIRECTION((0.,1.,0.));\n"
        "#34=IFCDIRECTION((1.,0.,0.));\n"
        "#35=IFCAXIS2PLACEMENT3D(#32,#33,#34);\n"
        "#36=IFCEXTRUDEDAREASOLID(#31,#35,#2,200.);\n";
    std::string members;
    for (int i = 0; i < n; ++i) {
        const int id = 100 + 20 * i;
        const auto ref = [&](int k) { return "#" + std::to_string(id + k); };
        const auto line = [&](int k, const std::string& text) { data += ref(k) + "=" + text + ";\n"; };
        line(0, "IFCCARTESIANPOINT((" + std::to_string(300 * i) + ".,0.,0.))");
        line(1, "IFCAXIS2PLACEMENT3D(" + ref(0) + ",$,$)");
        line(2, "IFCLOCALPLACEMENT(#8," + ref(1) + ")");
        switch (sharing) {
        case Sharing::kProfile:
            line(3, "IFCEXTRUDEDAREASOLID(#22,#3,#2," + std::to_string(1000 + i) + ".)");
            line(4, "IFCSHAPEREPRESENTATION(#4,'Body','SweptSolid',(" + ref(3) + "))");
            break;
        case Sharing::kExtrusion:
        case Sharing::kOpening:
            line(4, "IFCSHAPEREPRESENTATION(#4,'Body','SweptSolid',(#23))");
            break;
        case Sharing::kMapped:
            line(3, "IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$,#1,$,$)");
            line(5, "IFCMAPPEDITEM(#25," + ref(3) + ")");
            line(4, "IFCSHAPEREPRESENTATION(#4,'Body','MappedRepresentation',(" + ref(5) + "))");
            break;
        case Sharing::kClipped:
            line(3, "IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#23,#30)");
            line(4, "IFCSHAPEREPRESENTATION(#4,'Body','Clipping',(" + ref(3) + "))");
            break;
        }
        line(6, "IFCPRODUCTDEFINITIONSHAPE($,$,(" + ref(4) + "))");
        line(7, "IFCBEAM('beam" + std::to_string(i) + "',$,'Beam " + std::to_string(i) + "',$,$," + ref(2) + "," +
                    ref(6) + ",$)");
        if (sharing == Sharing::kOpening) {
            line(8, "IFCLOCALPLACEMENT(" + ref(2) + ",#3)");
            line(9, "IFCSHAPEREPRESENTATION(#4,'Body','SweptSolid',(#36))");
            line(10, "IFCPRODUCTDEFINITIONSHAPE($,$,(" + ref(9) + "))");
            line(11, "IFCOPENINGELEMENT('hole" + std::to_string(i) + "',$,$,$,$," + ref(8) + "," + ref(10) + ",$)");
            line(12, "IFCRELVOIDSELEMENT('void" + std::to_string(i) + "',$,$,$," + ref(7) + "," + ref(11) + ")");
        }
        members += (members.empty() ? "" : ",") + ref(7);
    }
    data += "#15=IFCRELCONTAINEDINSPATIALSTRUCTURE('contained',$,$,$,(" + members + "),#11);\n";
    return data;
}

// What opening a model of `n` members sharing their bodies gives.
struct OpenedModel {
    int bodies = 0;
    int valid = 0;
    double volume = 0.0;
    int longestCurveList = 0; // the most curve representations any edge of any body has
};

OpenedModel OpenShared(Sharing sharing, int n)
{
    const std::string path =
        geomtest::WriteTempIfc("shared_" + std::to_string(static_cast<int>(sharing)) + "_" + std::to_string(n) + ".ifc",
                               SharingModel(sharing, n));
    const std::unique_ptr<CIfcInteract> model = modeltest::OpenModel(path);
    model->Build(Handle(AIS_InteractiveContext)());
    model->MeshForDisplay();
    OpenedModel out;
    for (const auto& element : model->GetElements()) {
        const TopoDS_Shape& body = element->GetBody();
        if (body.IsNull())
            continue;
        ++out.bodies;
        out.valid += BRepCheck_Analyzer(body).IsValid() ? 1 : 0;
        out.volume += geomtest::Volume(body);
        for (TopExp_Explorer edges(body, TopAbs_EDGE); edges.More(); edges.Next()) {
            const auto edge = Handle(BRep_TEdge)::DownCast(edges.Current().TShape());
            out.longestCurveList = std::max(out.longestCurveList, edge->Curves().Extent());
        }
    }
    return out;
}

} // namespace

class SharedPieces : public ::testing::TestWithParam<SharingCase> {};

TEST_P(SharedPieces, GatherNothingFromTheMembersThatUseThem)
{
    // With 4N members every edge carries as many curves as with N: a member adds no curve to
    // the edges it shares with the others (which every later member would walk through).
    constexpr int kFew = 6;
    constexpr int kMany = 4 * kFew;
    const OpenedModel few = OpenShared(GetParam().sharing, kFew);
    const OpenedModel many = OpenShared(GetParam().sharing, kMany);
    ASSERT_EQ(few.bodies, kFew);
    ASSERT_EQ(many.bodies, kMany);
    EXPECT_EQ(few.valid, kFew);
    EXPECT_EQ(many.valid, kMany);
    EXPECT_GT(few.longestCurveList, 0);
    EXPECT_EQ(many.longestCurveList, few.longestCurveList);
    // The members are whole: 4N of them take four times the volume of N (and a little more
    // where each is a millimetre longer than the one before).
    if (GetParam().sharing == Sharing::kProfile) {
        const double area = 200.0 * 100.0 - 184.0 * 84.0;
        const auto lengths = [](int n) { return 1000.0 * n + n * (n - 1) / 2.0; };
        EXPECT_NEAR(few.volume, area * lengths(kFew), 1e-6 * few.volume);
        EXPECT_NEAR(many.volume, area * lengths(kMany), 1e-6 * many.volume);
    } else {
        EXPECT_NEAR(many.volume, 4.0 * few.volume, 1e-9 * many.volume);
    }
}

INSTANTIATE_TEST_SUITE_P(Sharing, SharedPieces,
                         ::testing::Values(SharingCase{"ProfileWithLengthsOfTheirOwn", Sharing::kProfile},
                                           SharingCase{"Extrusion", Sharing::kExtrusion},
                                           SharingCase{"MappedRepresentation", Sharing::kMapped},
                                           SharingCase{"ExtrusionClippedByAHalfSpace", Sharing::kClipped},
                                           SharingCase{"ExtrusionWithARoundOpening", Sharing::kOpening}),
                         [](const ::testing::TestParamInfo<SharingCase>& info) { return info.param.name; });

namespace {

// A fluted column's section of `corners` points (a circle of radius 300 with 24 flutes).
std::vector<std::pair<double, double>> FlutedSection(int corners)
{
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < corners; ++i) {
        const double a = 2.0 * std::numbers::pi * i / corners;
        const double r = 300.0 - 12.0 * std::pow(std::max(0.0, std::cos(24.0 * a)), 2);
        points.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return points;
}

// `n` columns sharing one arbitrary profile whose outline is one closed polyline of the given
// points, every other column twice as tall.
std::string FlutedColumns(const std::vector<std::pair<double, double>>& section, int n)
{
    std::string data = StoreyModel();
    std::string refs;
    for (std::size_t i = 0; i < section.size(); ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "#%zu=IFCCARTESIANPOINT((%.17g,%.17g));\n", 1000 + i, section[i].first,
                      section[i].second);
        data += line;
        refs += "#" + std::to_string(1000 + i) + ",";
    }
    data += "#20=IFCPOLYLINE((" + refs + "#1000));\n";
    data += "#21=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,'Fluted',#20);\n";
    std::string members;
    for (int i = 0; i < n; ++i) {
        const int id = 100 + 10 * i;
        const auto ref = [&](int k) { return "#" + std::to_string(id + k); };
        const auto line = [&](int k, const std::string& text) { data += ref(k) + "=" + text + ";\n"; };
        line(0, "IFCCARTESIANPOINT((" + std::to_string(700 * i) + ".,0.,0.))");
        line(1, "IFCAXIS2PLACEMENT3D(" + ref(0) + ",$,$)");
        line(2, "IFCLOCALPLACEMENT(#8," + ref(1) + ")");
        line(3, "IFCEXTRUDEDAREASOLID(#21,#3,#2," + std::string(i % 2 ? "6000." : "3000.") + ")");
        line(4, "IFCSHAPEREPRESENTATION(#4,'Body','SweptSolid',(" + ref(3) + "))");
        line(5, "IFCPRODUCTDEFINITIONSHAPE($,$,(" + ref(4) + "))");
        line(6, "IFCCOLUMN('column" + std::to_string(i) + "',$,$,$,$," + ref(2) + "," + ref(5) + ",$)");
        members += (members.empty() ? "" : ",") + ref(6);
    }
    data += "#15=IFCRELCONTAINEDINSPATIALSTRUCTURE('contained',$,$,$,(" + members + "),#11);\n";
    return data;
}

} // namespace

TEST(SharedPieces, AProfileOfThousandsOfCornersIsMadeOnceAndTriangulatedHere)
{
    // Columns sharing a profile of more corners than the general mesher copes with quickly: the
    // profile's face is made once, every column's cap is that face's one triangulation, and
    // nothing goes to the general mesher.
    constexpr int kColumns = 4;
    const auto section = FlutedSection(2500);
    const std::string path = geomtest::WriteTempIfc("fluted_columns.ifc", FlutedColumns(section, kColumns));
    const std::unique_ptr<CIfcInteract> model = modeltest::OpenModel(path);
    model->Build(Handle(AIS_InteractiveContext)());
    model->MeshForDisplay();
    double twice = 0.0;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const auto& [x0, y0] = section[i];
        const auto& [x1, y1] = section[(i + 1) % section.size()];
        twice += x0 * y1 - x1 * y0;
    }
    double volume = 0.0;
    int bodies = 0;
    std::set<const TopoDS_TShape*> caps;
    std::set<const Poly_Triangulation*> capMeshes;
    for (const auto& element : model->GetElements()) {
        const TopoDS_Shape& body = element->GetBody();
        if (body.IsNull())
            continue;
        ++bodies;
        volume += geomtest::Volume(body);
        for (TopExp_Explorer faces(body, TopAbs_FACE); faces.More(); faces.Next()) {
            const TopoDS_Face& face = TopoDS::Face(faces.Current());
            TopLoc_Location location;
            const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(face, location);
            ASSERT_FALSE(mesh.IsNull());
            if (mesh->NbNodes() > 4) { // a cap, not a side
                caps.insert(face.TShape().get());
                capMeshes.insert(mesh.get());
                EXPECT_EQ(mesh->NbTriangles(), static_cast<int>(section.size()) - 2);
            }
        }
    }
    EXPECT_EQ(bodies, kColumns);
    EXPECT_EQ(model->GetMeshCounts().meshed, 0);
    // Whatever their lengths, the columns share the sweep's bottom and its lid (moved up by
    // each length), and both draw the same triangles.
    EXPECT_EQ(caps.size(), 2u);
    EXPECT_EQ(capMeshes.size(), 1u);
    EXPECT_NEAR(volume, twice / 2.0 * (3000.0 + 6000.0) * kColumns / 2, 1e-6 * volume);
}
