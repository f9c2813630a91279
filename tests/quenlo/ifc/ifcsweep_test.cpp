// Every sample file: the body of every product that has a Body or MODEL representation is
// built (and, in the smaller files, its openings cut) without any failure escaping. The test reports per file how many bodies were built,
// how many stayed empty and why, and fails when the share of built bodies of a file drops below
// what was reached when this test was written.
#include "geomtesthelpers.h"
#include "ifc/ifcbodybuilder.h"
#include "ifc/ifcread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// Bodies built and products with a body representation, per sample file, when this test was
// written. What is not built: profile kinds that are not read (hollow, L-shaped, profiles with
// voids) and "CSG" representations.
struct Reached {
    int built;
    int withBody;
};
const std::map<std::string, Reached> kReached = {
    {"AC11-FZK-Haus-IFC.ifc", {134, 135}},
    {"AC90R1-Jasmin-Sun-105-2x3.ifc", {95, 95}},
    {"BathroomWindow.ifc", {3, 3}},
    {"ISSUE_021_Mini_Project.ifc", {1907, 2636}},
    {"Office_A_20110811.ifc", {1073, 1083}},
    {"TST.ifc", {7, 7}},
    {"WallStandardCase-01A.ifc", {18, 18}},
    {"acad2010_objects.ifc", {69, 69}},
    {"acad2010_walls.ifc", {8, 8}},
    {"duplex.ifc", {286, 286}},
    {"revit2011_wall1.ifc", {2, 2}},
    {"revit2012_janesville_restaurant.ifc", {1660, 1662}},
    {"revit2014_multiple_bounded_halfspaces.ifc", {1, 1}},
    {"tested_sample_project.ifc", {103, 103}},
};

// Openings are cut in the files below this size (cutting takes most of the time in the large
// ones; the fixture tests cover the cutting itself).
constexpr std::uintmax_t kOpeningsUpTo = 1000000;

bool HasBodyRepresentation(SdaiInstance product)
{
    const SdaiAggr representations =
        IfcRead::Aggregate(IfcRead::Instance(product, "Representation"), "Representations");
    const SdaiInteger n = sdaiGetMemberCount(representations);
    for (SdaiInteger i = 0; i < n; ++i) {
        const std::string id = IfcRead::Text(IfcRead::Element(representations, i), "RepresentationIdentifier");
        if (IfcRead::EqualNoCase(id, "BODY") || IfcRead::EqualNoCase(id, "MODEL"))
            return true;
    }
    return false;
}

struct SweepResult {
    int withBody = 0;
    int built = 0;
    int empty = 0;
    int openingsCut = 0;
    std::map<std::string, int> emptyReasons;
    CIfcBuildLog log;
};

SweepResult Sweep(const std::string& path, bool cutOpenings)
{
    SweepResult r;
    geomtest::Model model(path);
    EXPECT_NE(model.get(), 0) << path;
    CIfcBodyBuilder builder(CIfcUnits::Read(model.get()));
    const SdaiAggr products = sdaiGetEntityExtentBN(model.get(), "IFCPRODUCT");
    const SdaiInteger n = sdaiGetMemberCount(products);
    for (SdaiInteger i = 0; i < n; ++i) {
        const SdaiInstance product = IfcRead::Element(products, i);
        if (!HasBodyRepresentation(product))
            continue;
        ++r.withBody;
        builder.GetLog().Clear();
        TopoDS_Shape body;
        bool built = false;
        try {
            built = builder.BuildShape(body, product);
            if (built && cutOpenings && !IfcRead::IsEntity(product, "IfcOpeningElement"))
                r.openingsCut += builder.CutOpenings(product, body);
        } catch (...) {
            ADD_FAILURE() << "a failure escaped for #" << engiGetInstanceLocalId(product) << " in " << path;
        }
        if (built) {
            ++r.built;
        } else {
            ++r.empty;
            const auto& counts = builder.GetLog().GetCounts();
            ++r.emptyReasons[counts.empty() ? std::string("(no reason noted)") : counts.begin()->first];
        }
        r.log.Merge(builder.GetLog());
    }
    return r;
}

TEST(IfcSampleSweep, BuildsTheBodiesOfEveryProduct)
{
    const std::filesystem::path folder = geomtest::SharedIfcFolder();
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no sample folder " << folder;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".ifc")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const auto start = std::chrono::steady_clock::now();
        const SweepResult r = Sweep(file.string(), std::filesystem::file_size(file) <= kOpeningsUpTo);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double share = r.withBody > 0 ? double(r.built) / r.withBody : 1.0;
        std::printf("%-45s bodies %5d built %5d empty %4d share %.3f openings cut %4d (%.1f s)\n",
                    file.filename().c_str(), r.withBody, r.built, r.empty, share, r.openingsCut, seconds);
        for (const auto& [reason, count] : r.emptyReasons)
            std::printf("    empty: %5d  %s\n", count, reason.c_str());
        for (const auto& [reason, count] : r.log.GetCounts())
            std::printf("    noted: %5d  %s\n", count, reason.c_str());
        const auto reached = kReached.find(file.filename().string());
        if (reached != kReached.end()) {
            const double before = double(reached->second.built) / reached->second.withBody;
            EXPECT_GE(share, before - 1e-12) << file.filename();
            EXPECT_GE(r.built, reached->second.built) << file.filename();
        }
    }
}

} // namespace
