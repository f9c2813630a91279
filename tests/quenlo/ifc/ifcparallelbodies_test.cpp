// Bodies built on several threads are those built one after the other.
#include "geomtesthelpers.h"
#include "ifcmodeltesthelpers.h"

#include "ifc/ifcbodybuilder.h"
#include "ifc/ifcunits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The elements are declared after the model, so when an Opened goes out of scope its hold on them
// is released first, while the model still exists.
struct Opened {
    std::unique_ptr<CIfcInteract> model;
    std::vector<std::shared_ptr<CIfcObject>> elements;
};

Opened Open(const std::string& path, bool parallel)
{
    modeltest::UseSchema();
    Opened out;
    out.model = std::make_unique<CIfcInteract>();
    // Set before Open, so that the choice is already in force while the file is read.
    out.model->SetParallelBodies(parallel);
    out.model->Open(path.c_str());
    out.elements = out.model->GetElements();
    return out;
}

// Turns a colour into text with the six decimals of std::to_string, so that a mismatch shows all
// three channels at once. Channels that round to the same six decimals count as equal.
std::string Rgb(const Quantity_Color& c)
{
    return std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," + std::to_string(c.Blue());
}

} // namespace

class ParallelBodies : public ::testing::TestWithParam<const char*> {};

// Opens one sample twice, with the serial run as the reference, and compares the two models
// element by element, then their logs and load reports.
TEST_P(ParallelBodies, EqualThoseBuiltOneAfterTheOther)
{
    const std::string path = modeltest::SharedIfc(GetParam());
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "sample file absent: " << path;
    const Opened serial = Open(path, false);
    const Opened parallel = Open(path, true);
    // With no elements the loop below would compare nothing and the test would pass without having
    // tested anything.
    ASSERT_FALSE(serial.elements.empty());
    // The loop reads both lists with one index, so their lengths must agree first.
    ASSERT_EQ(parallel.elements.size(), serial.elements.size());
    for (std::size_t i = 0; i < serial.elements.size(); ++i) {
        const CIfcObject& a = *serial.elements[i];
        const CIfcObject& b = *parallel.elements[i];
        const std::string what = std::string("element ") + std::to_string(i) + " " + a.GetLabel().GetString();
        // The elements must come in the same order whichever thread finished first. If the ids
        // differ, the checks that follow would compare different elements, hence ASSERT.
        ASSERT_EQ(engiGetInstanceLocalId(b.GetInstance()), engiGetInstanceLocalId(a.GetInstance())) << what;
        EXPECT_EQ(Rgb(b.GetColour()), Rgb(a.GetColour())) << what;
        EXPECT_EQ(b.GetTransparency(), a.GetTransparency()) << what;
        EXPECT_EQ(b.GetProductsWithBody(), a.GetProductsWithBody()) << what;
        EXPECT_EQ(b.GetProductsShown(), a.GetProductsShown()) << what;
        EXPECT_EQ(b.GetLeftOutReasons(), a.GetLeftOutReasons()) << what;
        EXPECT_EQ(b.GetOpeningsCut(), a.GetOpeningsCut()) << what;
        // Once both are known to agree, looking at a alone is enough to pass over elements without
        // a body.
        ASSERT_EQ(b.GetBody().IsNull(), a.GetBody().IsNull()) << what;
        if (a.GetBody().IsNull())
            continue;
        const double volume = geomtest::Volume(a.GetBody());
        // The tolerance is relative for large volumes and absolute for small ones: a volume of 2e9
        // may differ by 2, one of 0.5 by 1e-9. The fabs keeps this true for a volume measured as
        // negative.
        EXPECT_NEAR(geomtest::Volume(b.GetBody()), volume, 1e-9 * std::max(1.0, std::fabs(volume))) << what;
        EXPECT_EQ(geomtest::Count(b.GetBody(), TopAbs_SOLID), geomtest::Count(a.GetBody(), TopAbs_SOLID)) << what;
    }
    // Equal counts show that merging the logs of several threads neither loses a note nor adds one
    // twice.
    EXPECT_EQ(parallel.model->GetBuildLog().GetCounts(), serial.model->GetBuildLog().GetCounts());
    const CIfcLoadReport& rs = serial.model->GetLoadReport();
    const CIfcLoadReport& rp = parallel.model->GetLoadReport();
    EXPECT_EQ(rp.withBody, rs.withBody);
    EXPECT_EQ(rp.shown, rs.shown);
    EXPECT_EQ(rp.bodies, rs.bodies);
    EXPECT_EQ(rp.leftOut, rs.leftOut);
}

// A window file with shared (mapped) representations and many openings, a file of mapped
// furniture and a small one; the large samples are left to the benchmark.
INSTANTIATE_TEST_SUITE_P(SharedFiles, ParallelBodies,
                         ::testing::Values("duplex.ifc", "AC11-FZK-Haus-IFC.ifc", "tested_sample_project.ifc"));

// Both products refer to the same definition shape #8. From there the way leads through #7, the
// mapped item #6 and the map #4 to #3, the representation that gives no shape.
TEST(MappedRepresentations, EveryProductMappingOneTakesItsFailureAndWorkersShareIt)
{
    // Two products map one representation that gives no shape: both are left out for its
    // reason, whichever of them (or of the builders sharing its shapes) builds it first.
    const std::string data =
        "#1=IFCCARTESIANPOINT((0.,0.,0.));\n"
        "#2=IFCAXIS2PLACEMENT3D(#1,$,$);\n"
        "#3=IFCSHAPEREPRESENTATION($,'Body','Curve2D',(#1));\n"
        "#4=IFCREPRESENTATIONMAP(#2,#3);\n"
        "#5=IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$,#1,$,$);\n"
        "#6=IFCMAPPEDITEM(#4,#5);\n"
        "#7=IFCSHAPEREPRESENTATION($,'Body','MappedRepresentation',(#6));\n"
        "#8=IFCPRODUCTDEFINITIONSHAPE($,$,(#7));\n"
        "#9=IFCBUILDINGELEMENTPROXY('a',$,'first',$,$,$,#8,$,$);\n"
        "#10=IFCBUILDINGELEMENTPROXY('b',$,'second',$,$,$,#8,$,$);\n";
    geomtest::Model model(geomtest::WriteTempIfc("mapped_failure.ifc", data));
    ASSERT_NE(model.get(), 0);
    const SdaiInstance first = model.ById("IFCPRODUCT", 9);
    const SdaiInstance second = model.ById("IFCPRODUCT", 10);
    CIfcBodyBuilder builder(CIfcUnits::Read(model.get()));
    // Made before anything is built, so it cannot have been given the failure when it was created.
    const std::unique_ptr<CIfcBodyBuilder> worker = builder.MakeWorker();
    TopoDS_Shape shape;
    ASSERT_FALSE(builder.BuildShape(shape, first));
    // Kept as a copy, so the builds that follow cannot alter the text they are compared with.
    const std::string reason = builder.GetLastFailure();
    // The reason names the type of the mapped representation #3, not MappedRepresentation, which
    // is the type of #7.
    EXPECT_EQ(reason, "representation type Curve2D not built");
    ASSERT_FALSE(builder.BuildShape(shape, second));
    EXPECT_EQ(builder.GetLastFailure(), reason);
    ASSERT_FALSE(worker->BuildShape(shape, second));
    EXPECT_EQ(worker->GetLastFailure(), reason);
    // Every item that maps it repeats its note; the worker's notes join the builder's.
    builder.MergeWorker(*worker);
    // Two builds by the builder and one by the worker, each passing the one mapped item #6, make 2
    // + 1 = 3.
    EXPECT_EQ(builder.GetLog().GetCounts().at(reason), 3);
}
