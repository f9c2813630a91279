// Generated damages to small IFC files (the fixtures and the smaller shared samples): every
// product of the whole file is shown where the whole file shows it, or named as left out with a
// reason (ifcdamageoracle.h); nothing else. Each damage comes from a seed; a failure prints the
// file, the seed and the damage, and a seed that once failed stays a row of
// DamagesThatOnceFailed. ZORV_DAMAGE_SEED moves the first seed, ZORV_DAMAGE_COUNT scales the
// number of damages per file (fuzz/run_ifc_damage_fuzz.sh drives the same damages longer).
#include "ifcdamage.h"
#include "ifcdamageoracle.h"
#include "ifcmodeltesthelpers.h"
#include "support/testtempdir.h"

#include "shell/messagebox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

// The name and the flag belong together: with the wrong flag the same name resolves to the other
// folder. The path may point at a file that is not there, so the tests check the bytes they read
// for emptiness before using a sample.
std::string DamagePath(const std::string& file, bool shared)
{
    return shared ? modeltest::SharedIfc(file) : modeltest::Fixture(file);
}

// Nesting of the generated damages; deeper ones have rows of their own.
constexpr std::size_t kDamageDeepest = 100000;

// Damage number i of a file uses this seed plus i. Setting ZORV_DAMAGE_SEED to the seed of a
// failure message therefore makes that damage the first one tried for each file.
std::uint64_t DamageFirstSeed()
{
    const char* seed = std::getenv("ZORV_DAMAGE_SEED");
    // The value is read as decimal. Text that does not begin with a number gives 0, which is then
    // used as the first seed, not the default of 1.
    return seed != nullptr ? std::strtoull(seed, nullptr, 10) : 1;
}

double DamageCountFactor()
{
    const char* factor = std::getenv("ZORV_DAMAGE_COUNT");
    // The factor is multiplied with each file's own number of damages, so 0.5 halves them.
    // Negative values are raised to 0, and text that is not a number also reads as 0; both mean
    // that no damage is tried.
    return factor != nullptr ? std::max(0.0, std::atof(factor)) : 1.0;
}

// Opens the damaged text and compares; empty when it keeps the promise, else a message naming
// the file, the damage and what broke (`which` tells the seed or the input).
std::string CheckDamagedText(const std::string& file, const ifcdamage::Damage& damage,
                             const ifcdamage::ModelState& wholeState, const std::string& which)
{
    // An empty description means that nothing was damaged. That counts as a kept promise, and no
    // file is written or opened.
    if (damage.what.empty())
        return std::string();
    // The name carries the sample but not the seed, so only the returned message tells two damages
    // of one sample apart.
    const std::string path = (zorvtest::TempDir() / ("damaged_" + file)).string();
    {
        // The inner block closes the stream, so that all bytes are on disk before the model is
        // opened from the path. Binary mode keeps line ends and damaged bytes exactly as the
        // damager wrote them.
        std::ofstream out(path, std::ios::binary);
        out << damage.text;
    }
    // The recorder has to exist before the model is opened, since the boxes raised during opening
    // are looked at below.
    MessageBoxRecorder boxes;
    const auto model = modeltest::OpenModel(path);
    std::string broken = ifcdamage::Compare(wholeState, ifcdamage::ReadState(*model));
    // A message box breaks the promise even when every product is accounted for. It is looked at
    // only after a clean comparison, so a broken comparison is reported first and the box does not
    // replace it.
    if (broken.empty() && !boxes.Boxes().empty())
        broken = "a message box: " + boxes.Boxes().front().text;
    if (broken.empty())
        return std::string();
    return file + " " + which + " (" + damage.what + "): " + broken;
}

// The damage of `seed` (one damage, sometimes two) to the file, checked.
std::string CheckDamage(const std::string& file, const std::string& whole, const ifcdamage::ModelState& wholeState,
                        std::uint64_t seed, std::size_t deepest)
{
    // The number of damages and the damages themselves are drawn from this one chooser, in this
    // order. Another draw added before or between them would give each seed a different damage,
    // and the rows of DamagesThatOnceFailed would no longer replay what they describe.
    ifcdamage::SeededChooser choose(seed);
    // Pick(4) gives 0 to 3. The integer division turns 0, 1 and 2 into 0, so one damage, and 3
    // into 1, so two damages.
    const int count = 1 + static_cast<int>(choose.Pick(4) / 3); // mostly one, sometimes two
    return CheckDamagedText(file, ifcdamage::Damager::Apply(whole, choose, count, deepest), wholeState,
                            "seed " + std::to_string(seed));
}

} // namespace

TEST(IfcDamageMutation, EveryProductShownInPlaceOrNamed)
{
    const std::uint64_t first = DamageFirstSeed();
    const double factor = DamageCountFactor();
    int tried = 0;
    int skipped = 0;
    const auto started = std::chrono::steady_clock::now();
    for (const ifcdamage::SampleFile& file : ifcdamage::kSampleFiles) {
        const std::string whole = modeltest::ReadBytes(DamagePath(file.name, file.shared));
        // An absent sample is counted for the closing line and does not fail the test; the other
        // samples still run.
        if (whole.empty()) {
            ++skipped;
            continue;
        }
        MessageBoxRecorder boxes;
        // The model is a temporary that is gone after this statement, while the state is compared
        // with every damage of this file. The state must therefore not refer back into the model.
        const ifcdamage::ModelState wholeState = ifcdamage::ReadState(*modeltest::OpenModel(DamagePath(file.name, file.shared)));
        // Without an opened whole file there is nothing to compare damages with. A failed
        // assertion here ends the whole test, not just this file.
        ASSERT_TRUE(wholeState.opened) << file.name;
        // The undamaged file must satisfy the comparison against itself; otherwise every damage
        // would be reported for something the damage did not cause.
        ASSERT_EQ(ifcdamage::Compare(wholeState, wholeState), "") << file.name;
        // The cast drops the fraction: a file with 40 damages and a factor of 0.01 gives 0.4, so
        // none are tried.
        const int damages = static_cast<int>(file.damages * factor);
        const auto fileStarted = std::chrono::steady_clock::now();
        // The index starts again at 0 for each file, so all files get the same run of seeds, while
        // the total runs on across files. With a first seed of 1 and three damages, the seeds are
        // 1, 2 and 3.
        for (int i = 0; i < damages; ++i, ++tried) {
            const std::string broken = CheckDamage(file.name, whole, wholeState, first + static_cast<std::uint64_t>(i),
                                                   kDamageDeepest);
            // The message is compared with an empty string so that a failure prints it in full.
            // The loop goes on after a failure, so one run lists all broken seeds.
            EXPECT_EQ(broken, "");
        }
        std::printf("%-45s %4d damages in %5.1f s\n", file.name, damages,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - fileStarted).count());
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%d damaged files opened in %.1f s (seeds from %llu; %d sample files absent)\n", tried, seconds,
                static_cast<unsigned long long>(first), skipped);
}

// Damages that once broke the promise, one row each: the file, the seed, and what went wrong
// before it was mended.
TEST(IfcDamageMutation, DamagesThatOnceFailed)
{
    // The last field only labels a failure and is not checked. A row replays its damage only while
    // the sample's bytes, the order of draws and the nesting limit stay the same.
    const struct {
        const char* file;
        bool shared;
        std::uint64_t seed;
        const char* then;
    } rows[] = {
        {"four_products.ifc", false, 7, "the shared origin at 1.E308: a column shown at x = inf"},
        {"four_products.ifc", false, 15, "a direction of zero length named in Open CASCADE's words only"},
        {"model_building.ifc", false, 1, "a point at -1.E308: a body reaching 1e+100"},
        {"model_building.ifc", false, 3, "a coordinate written as a text read as 0: a footing moved by 3000"},
        {"model_building.ifc", false, 4, "a location pointed at a missing record read as the origin"},
        {"model_building.ifc", false, 5, "a coordinate of 1.E999 read as 0: a column moved by 5000"},
        {"model_building.ifc", false, 7, "the origin at 1.E308: a wall shown at z = 1e+308"},
        {"model_building.ifc", false, 16, "a column written twice under its number: shown twice"},
        {"model_building.ifc", false, 21, "a face point pointed at the face's bound: read as the origin"},
        {"model_building.ifc", false, 23, "a profile position pointed at a record of another type: put at the default"},
        {"model_building.ifc", false, 24, "a coordinate nested 35,000 lists deep read as the origin"},
        {"model_building.ifc", false, 27, "a coordinate written () read as 0"},
        {"model_building.ifc", false, 28, "a face point nested in lists read as the origin"},
        {"model_building.ifc", false, 32, "a location pointed at a missing record: the beam moved down"},
        {"model_building.ifc", false, 36, "a coordinate written as a text read as 0"},
        {"model_building.ifc", false, 1039, "the bounding box corner nested in a list: the model moved"},
        {"model_building.ifc", false, 1040, "the bounding box corner pointed at a direction: the model moved"},
        {"model_building.ifc", false, 1064, "the bounding box corner nested in a list: the model moved"},
        {"model_building.ifc", false, 1138, "the bounding box corner at 1.E308: every element at 1e+308"},
        {"model_building.ifc", false, 1209, "the bounding box corner written (): the model moved"},
        {"geom_bodies.ifc", false, 6, "a clipping made into a ring and a point nested deep: the body moved down"},
        {"geom_bodies.ifc", false, 7, "a direction at 1.E308: parallel axes named in Open CASCADE's words"},
        {"geom_bodies.ifc", false, 24, "a coordinate nested 35,000 deep read as the origin"},
        {"mapped_chairs.ifc", false, 1, "a point at -1.E308: a chair at y = -1e+308"},
        {"mapped_chairs.ifc", false, 3, "a coordinate written as a text read as 0: a chair moved by 5000"},
        {"mapped_chairs.ifc", false, 6, "direction ratios nested in a list: zero norm in Open CASCADE's words"},
        {"mapped_chairs.ifc", false, 7, "the origin at 1.E308: a chair at x = inf"},
        {"mapped_chairs.ifc", false, 15, "a point at 1.E308: a chair at x = 1e+308"},
        {"BathroomWindow.ifc", true, 1, "a point at -1.E308: a wall reaching 1e+100"},
        {"BathroomWindow.ifc", true, 6, "direction ratios nested in a list: zero norm in Open CASCADE's words"},
        {"BathroomWindow.ifc", true, 34, "a direction ratio of 1.E308 taken as a direction: the window turned"},
        {"revit2014_multiple_bounded_halfspaces.ifc", true, 7, "a direction ratio of 1.E308: the slab turned"},
        {"revit2014_multiple_bounded_halfspaces.ifc", true, 14, "a direction ratio of -1.E999: zero norm in Open CASCADE's words"},
        {"revit2014_multiple_bounded_halfspaces.ifc", true, 19, "an axis pointed at another direction's ring: the slab turned"},
        {"acad2010_walls.ifc", true, 1, "a direction ratio of -1.E308: a wall turned"},
        {"acad2010_walls.ifc", true, 15, "a point at 1.E308 and a coordinate nested: a wall at the origin"},
        {"TST.ifc", true, 4, "a profile position pointed at another record and a coordinate of -1.E999: a slab cut short"},
        {"TST.ifc", true, 7, "a direction ratio of 1.E308: parallel axes in Open CASCADE's words"},
        {"WallStandardCase-01A.ifc", true, 1, "a point at -1.E308: a wall at y = -1e+308"},
        {"WallStandardCase-01A.ifc", true, 15, "direction ratios nested: zero norm in Open CASCADE's words"},
        {"WallStandardCase-01A.ifc", true, 24, "a coordinate nested 35,000 deep read as 0: a wall moved"},
    };
    // Holds the bytes and state of each whole file, so that many rows on one sample open it
    // undamaged only once. The key is the name alone, so all rows of one name must carry the same
    // shared flag.
    std::map<std::string, std::pair<std::string, ifcdamage::ModelState>> wholes;
    for (const auto& row : rows) {
        auto found = wholes.find(row.file);
        if (found == wholes.end()) {
            const std::string path = DamagePath(row.file, row.shared);
            MessageBoxRecorder boxes;
            found = wholes.emplace(row.file, std::make_pair(modeltest::ReadBytes(path),
                                                            ifcdamage::ReadState(*modeltest::OpenModel(path))))
                        .first;
        }
        // The empty text is kept in the map too, so further rows of an absent sample end here
        // without another attempt to open it.
        if (found->second.first.empty())
            continue; // a shared sample that is not there
        SCOPED_TRACE(row.then);
        EXPECT_EQ(CheckDamage(row.file, found->second.first, found->second.second, row.seed, kDamageDeepest), "");
    }
}

// Inputs of the damage fuzz target (fuzz/ifcdamage_fuzz.cpp) that once broke the promise, as
// hexadecimal bytes, replayed as the target reads them: the sample file, the number of damages
// and each damage.
TEST(IfcDamageMutation, DamagesFoundByFuzzing)
{
    const struct {
        const char* bytes;
        const char* then;
    } rows[] = {
        {"ddbc9c1a1a1a1a1a1a1a1a1a1a1a1a",
         "a second damage on the token the first one wrote, a placement pointed at a local placement and then at "
         "another placement: a sound file, the chair moved (the damages now keep off what they wrote)"},
        {"a393494649503258434c53413d434e54344c062666",
         "a circle's trimming parameter nested 200,000 lists deep read as 0: a wall's arc cut short"},
        {"c4c04baa622b2b2b39000008b4aa62410000000008b4aa624158eb",
         "the parts of a wall nested a list deeper in their aggregation: the wall could not read them, and they "
         "were taken for its parts all the same, shown by nothing and named by nothing"},
        {"6ace348fa2513e1d396c6eb5d9",
         "a clipping result made an operand of a clipping of itself: built down to the nesting bound, the slab "
         "came out an empty shape, counted as shown"},
    };
    // A sample's position here must equal its position in kSampleFiles, because the recorded bytes
    // choose the sample by index.
    std::vector<std::pair<std::string, ifcdamage::ModelState>> samples;
    for (const ifcdamage::SampleFile& file : ifcdamage::kSampleFiles) {
        const std::string path = DamagePath(file.name, file.shared);
        std::string text = modeltest::ReadBytes(path);
        // One absent sample skips the whole test. Leaving it out would shift the later indexes and
        // change the range of the first draw, so the rows would damage other files.
        if (text.empty())
            GTEST_SKIP() << "shared sample missing: " << file.name;
        MessageBoxRecorder boxes;
        samples.emplace_back(std::move(text), ifcdamage::ReadState(*modeltest::OpenModel(path)));
    }
    for (const auto& row : rows) {
        SCOPED_TRACE(row.then);
        std::vector<std::uint8_t> bytes;
        // Two digits make one byte: "6a" becomes 106. An odd digit at the end is ignored, and a
        // pair that does not start as a hexadecimal number makes std::stoi throw.
        for (const char* p = row.bytes; p[0] != '\0' && p[1] != '\0'; p += 2)
            bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(p, 2), nullptr, 16)));
        ifcdamage::ByteChooser choose(bytes.data(), bytes.size());
        // The order and the ranges of these draws give the recorded bytes their meaning; they must
        // change only together with the fuzz target.
        const std::size_t sample = choose.Pick(samples.size());
        // Gives one to three damages, unlike the seeded tests, which stop at two.
        const int count = 1 + static_cast<int>(choose.Pick(3));
        // The nesting limit is higher than kDamageDeepest: the row with 200,000 nested lists lies
        // above 100,000 and needs the larger bound.
        const ifcdamage::Damage damage = ifcdamage::Damager::Apply(samples[sample].first, choose, count, 1000000);
        EXPECT_EQ(CheckDamagedText(ifcdamage::kSampleFiles[sample].name, damage, samples[sample].second,
                                   std::string("input ") + row.bytes),
                  "");
    }
}
