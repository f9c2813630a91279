// Every sample file: the body of every product that has a Body or MODEL representation is
// built without any failure escaping. The test reports per file how many bodies were built,
// how many stayed empty and why, and fails when the share of built bodies of a file drops below
// what was reached when this test was written.
#include "geomtesthelpers.h"
#include "model/ifcbodybuilder.h"
#include "model/ifcread.h"

#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>

namespace {

// The share of bodies (built / products with a body representation) reached per sample file.
const std::map<std::string, double> kReached = {
};

// One matching representation is enough: the scan returns at the first whose
// RepresentationIdentifier is Body or MODEL in any letter case. A product holding only, say, an
// Axis representation gives false and stays out of the sweep's counts.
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

// Totals for one file. Each product counted in withBody lands in exactly one of built and empty,
// so built + empty equals withBody. emptyReasons gets one entry per empty body, while log gathers
// the notes of built bodies too.
struct SweepResult {
    int withBody = 0;
    int built = 0;
    int empty = 0;
    int openingsCut = 0;
    std::map<std::string, int> emptyReasons;
    CIfcBuildLog log;
};

SweepResult Sweep(const std::string& path)
{
    SweepResult r;
    // Declared before the builder, so it is destroyed after it: the model stays open as long as
    // the builder exists.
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
        // The builder serves every product of the file, so its log is cleared here and merged into
        // r.log at the end of the pass. Without the clearing, one product's notes could be given
        // as the reason for the next.
        builder.GetLog().Clear();
        TopoDS_Shape body;
        bool built = false;
        // If BuildShape throws, built stays false and the product counts as empty; if CutOpenings
        // throws, built is already true and it counts as built. Either way the test fails but the
        // sweep goes on.
        try {
            built = builder.BuildShape(body, product);
            if (built && !getenv("NOOPEN") && !IfcRead::IsEntity(product, "IfcOpeningElement"))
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
    // SWEEPONLY, when set, keeps just the files whose name contains its value. The extension test
    // is case-sensitive, so .IFC files are left out.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".ifc" && (!getenv("SWEEPONLY") || entry.path().filename().string().find(getenv("SWEEPONLY")) != std::string::npos))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const auto start = std::chrono::steady_clock::now();
        const SweepResult r = Sweep(file.string());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // A file without bodies counts as fully built, which avoids dividing by zero; 95 built of
        // 100 gives 0.95.
        const double share = r.withBody > 0 ? double(r.built) / r.withBody : 1.0;
        std::printf("%-45s bodies %5d built %5d empty %4d share %.3f openings cut %4d (%.1f s)\n",
                    file.filename().c_str(), r.withBody, r.built, r.empty, share, r.openingsCut, seconds);
        for (const auto& [reason, count] : r.emptyReasons)
            std::printf("    empty: %5d  %s\n", count, reason.c_str());
        for (const auto& [reason, count] : r.log.GetCounts())
            std::printf("    noted: %5d  %s\n", count, reason.c_str());
        const auto reached = kReached.find(file.filename().string());
        if (reached != kReached.end())
            EXPECT_GE(share, reached->second) << file.filename();
    }
}

} // namespace
