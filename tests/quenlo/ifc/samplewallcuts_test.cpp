// The sample files' walls with their openings cut without a boolean: the boolean's solid, wall
// for wall, whichever of the fast cuts takes the wall.
#include "geomtesthelpers.h"
#include "ifc/ifcbodybuilder.h"
#include "ifc/ifcboxopenings.h"
#include "ifc/ifcconvexopenings.h"
#include "ifc/ifcprismopenings.h"
#include "ifc/ifcread.h"
#include "openingcuttests.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// Cuts the openings out of the elements in a few sample IFC files and compares each fast cut's
// solid with the boolean's. A relation scan gathers the openings of an element, the body builder
// makes the shapes, and the first cut that accepts them supplies the solid to compare. The counts
// kept on the way must reach the minimums of the sample's row.
struct SampleCase {
    std::string name;
    // How many walls each cut takes at least: mitred walls, convex (gable) walls.
    int prisms;
    int convex;
};

void PrintTo(const SampleCase& c, std::ostream* os)
{
    *os << c.name;
}

class SampleWallCuts : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleWallCuts, GiveTheBooleanResult)
{
    const SampleCase& c = GetParam();
    const std::string path = geomtest::SharedIfcFolder() + "/" + c.name;
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no sample " << path;
    geomtest::Model model(path);
    ASSERT_NE(model.get(), 0);
    CIfcBodyBuilder builder(CIfcUnits::Read(model.get()));
    // An element with several openings has one relation for each, so they are gathered first and
    // cut in one go.
    std::map<SdaiInstance, std::vector<SdaiInstance>> openingsOf;
    const SdaiAggr voids = sdaiGetEntityExtentBN(model.get(), "IFCRELVOIDSELEMENT");
    for (SdaiInteger i = 0; i < sdaiGetMemberCount(voids); ++i) {
        const SdaiInstance relation = IfcRead::Element(voids, i);
        openingsOf[IfcRead::Instance(relation, "RelatingBuildingElement")].push_back(
            IfcRead::Instance(relation, "RelatedOpeningElement"));
    }
    int prisms = 0;
    int convex = 0;
    for (const auto& [element, openingElements] : openingsOf) {
        TopoDS_Shape body;
        if (!builder.BuildShape(body, element))
            continue;
        std::vector<TopoDS_Shape> openings;
        for (const SdaiInstance opening : openingElements) {
            TopoDS_Shape shape;
            if (builder.BuildShape(shape, opening))
                openings.push_back(shape);
        }
        // In the order the body builder tries them.
        TopoDS_Shape cut;
        // A box cut is compared but not counted. The later cuts are tried when the earlier ones
        // refuse, so no wall is counted twice.
        if (IfcBoxOpenings::Cut(body, openings, cut)) {
        } else if (IfcPrismOpenings::Cut(body, openings, cut)) {
            ++prisms;
        } else if (IfcConvexOpenings::Cut(body, openings, cut)) {
            ++convex;
        } else {
            // No fast cut took this element, so there is nothing to compare.
            continue;
        }
        SCOPED_TRACE("element #" + std::to_string(element));
        cuttest::ExpectSameSolid(cut, cuttest::BooleanCut(body, openings), 1e-6);
    }
    // Without these minimums the test would pass even if the cuts refused every wall.
    EXPECT_GE(prisms, c.prisms);
    EXPECT_GE(convex, c.convex);
}

const SampleCase kSamples[] = {
    {"AC11-FZK-Haus-IFC.ifc", 5, 0},
    {"AC90R1-Jasmin-Sun-105-2x3.ifc", 5, 2},
    {"acad2010_objects.ifc", 6, 0},
    {"duplex.ifc", 4, 0},
    {"revit2011_wall1.ifc", 0, 1},
};

INSTANTIATE_TEST_SUITE_P(Samples, SampleWallCuts, ::testing::ValuesIn(kSamples), cuttest::CaseName<SampleCase>);

} // namespace
