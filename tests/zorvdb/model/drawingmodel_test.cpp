// The drawing model: generated drawings and generated sequences of host actions (commands with
// scripted input, grips, undo and redo, the library's public calls); after every action what the
// drawing shows must be what it shows once saved to memory and read into a fresh database. A
// failing seed is printed with the actions that led to the difference; seeds that failed once
// stay below as rows.
#include "modelrun.h"

#include "support/qttestapp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace {

struct ModelCase {
    const char* name;
    std::uint64_t seed;
    int steps;
    bool recordedOnly;
};

// Seeds that once showed a difference, with what they showed; each runs up to the action that
// showed it.
const ModelCase kModelRows[] = {
    {"a hatch moved with its grip selection, undone, moved its boundary back twice", 6031, 6, true},
    {"exploding a hatch with no lines joined the step before; one undo took back both", 7050, 12, true},
    {"the polyline editing command's Open after an explode, undone, kept the new closing arc", 7107, 24, true},
    {"the polyline editing command's Open, undone, kept the new closing arc", 7116, 9, true},
    {"the library's explode of a polyline after an extend, undone", 3039, 19, true},
    {"undoing all 25 actions (break, trim, join, hatches) missed the first drawing", 3052, 25, true},
    // The context menu's Mirror by Line clicked where it started mirrored nothing and recorded a
    // mirror without a direction, which undo made about a vertical line.
    {"Mirror by Line from the context menu of an extended polyline, undone", 3080, 12, true},
    {"Mirror by Line from the context menu of a hatched boundary after Open, undone", 3134, 25, true},
    // A box mirrored and the mirror undone drew its corner one logical unit away from the box
    // read back from its saved record (3499 against 3500): the corner was mirrored on its own.
    {"a mirror after the explode of an insert, undone: a box off by one unit", 3043, 22, true},
};

std::string ModelRunSeed(std::uint64_t seed, int steps, int* actions = nullptr, int* changed = nullptr,
                         bool recordedOnly = false)
{
    ZorvModelHost host(ZORV_SOURCE_DIR);
    ZorvModelChoices choices(seed);
    ZorvModelRun run(host, choices, true, recordedOnly);
    std::string failed = run.Run(steps);
    if (actions) *actions += run.Steps() - 1;
    if (changed) *changed += run.Changed();
    return failed;
}

template <std::size_t N>
void ModelRunRows(const ModelCase (&rows)[N])
{
    for (const ModelCase& c : rows) {
        SCOPED_TRACE(c.name);
        const std::string failed = ModelRunSeed(c.seed, c.steps, nullptr, nullptr, c.recordedOnly);
        EXPECT_TRUE(failed.empty()) << "seed " << c.seed << (c.recordedOnly ? " (recorded actions only) " : " ")
                                    << failed;
    }
}

class DrawingModelTest : public ::testing::Test {
protected:
    void SetUp() override { ZorvTestQtApp(true); }
};

TEST_F(DrawingModelTest, SeedsThatOnceFailed)
{
    ModelRunRows(kModelRows);
}

// Runs the seeds of 25 actions from the first given (ZORV_MODEL_SEEDS and ZORV_MODEL_FIRST_SEED
// widen a run by hand), each with its time; stops after five failing seeds.
void ModelRunSeedRange(int defaultSeeds, std::uint64_t defaultFirst, bool recordedOnly)
{
    const char* count = std::getenv("ZORV_MODEL_SEEDS");
    const char* first = std::getenv("ZORV_MODEL_FIRST_SEED");
    const int seeds = count ? std::atoi(count) : defaultSeeds;
    const std::uint64_t from = first ? std::strtoull(first, nullptr, 10) : defaultFirst;
    const char* const kind = recordedOnly ? " (recorded actions only)" : "";
    int actions = 0, changed = 0, failures = 0;
    for (std::uint64_t seed = from; seed < from + static_cast<std::uint64_t>(seeds); ++seed) {
        const auto start = std::chrono::steady_clock::now();
        const std::string failed = ModelRunSeed(seed, 25, &actions, &changed, recordedOnly);
        std::fprintf(stderr, "drawing model seed %llu%s: %lld ms\n", static_cast<unsigned long long>(seed), kind,
                     static_cast<long long>(
                         std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                             .count()));
        if (!failed.empty()) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << kind << " " << failed;
            if (failures >= 5) break;
        }
    }
    std::fprintf(stderr, "drawing model%s: %d seeds, %d actions, %d of them changed what the drawing shows\n", kind,
                 seeds, actions, changed);
}

TEST_F(DrawingModelTest, WhatIsShownIsWhatIsSavedAfterEveryAction)
{
    ModelRunSeedRange(16, 1000, false);
}

TEST_F(DrawingModelTest, UndoingEveryRecordedActionGivesBackTheDrawing)
{
    ModelRunSeedRange(8, 5000, true);
}

} // namespace
