// Reading one open model from several threads at once gives what one thread reads.
#include "ifctesthelpers.h"

#include "ifcengine/ifchandles.h"
#include "ifcengine/ifcmodel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace ifctest;

namespace {

// Every value of one instance as text: each explicit attribute read as instance (its number),
// real, text and list (its members, each as number, real and text), and the members of each
// inverse attribute.
std::string Digest(SdaiModel model, std::uint32_t index)
{
    // The internal model supplies the schema and the entity number of the record; the values
    // themselves are read through the public functions, which are what the threads exercise.
    const CIfcModel* m = ifchandles::ModelOf(model);
    const SdaiInstance instance = ifchandles::InstanceHandle(model, index);
    const CExpressSchema& schema = m->Schema();
    std::string out = engiGetInstanceClassInfoUC(instance);
    const std::uint32_t entity = m->EntityOf(index);
    // An entity number outside the schema has no attribute list to walk, so the class name is the
    // whole digest.
    if (entity >= schema.EntityCount())
        return out;
    const auto text = [](const char* s) { return s ? std::string(s) : std::string("<null>"); };
    for (std::uint32_t name : schema.GetEntity(entity).attributes) {
        const char* attr = schema.NameOf(name).c_str();
        SdaiInstance ref = 0;
        sdaiGetAttrBN(instance, attr, sdaiINSTANCE, &ref);
        double real = 0.0;
        sdaiGetAttrBN(instance, attr, sdaiREAL, &real);
        const char* s = nullptr;
        sdaiGetAttrBN(instance, attr, sdaiSTRING, &s);
        // std::to_string prints six decimals, so two reals that differ further down look alike in
        // that field. The text read beside it holds the token unrounded.
        out += "|" + std::to_string(engiGetInstanceLocalId(ref)) + "," + std::to_string(real) + "," + text(s);
        SdaiAggr list = 0;
        sdaiGetAttrBN(instance, attr, sdaiAGGR, &list);
        // An attribute that is not a list gives aggregate 0 with a count of 0, so the loop is
        // skipped.
        for (SdaiInteger i = 0, n = sdaiGetMemberCount(list); i < n; ++i) {
            SdaiInstance member = 0;
            engiGetAggrElement(list, i, sdaiINSTANCE, &member);
            double value = 0.0;
            engiGetAggrElement(list, i, sdaiREAL, &value);
            const char* t = nullptr;
            engiGetAggrElement(list, i, sdaiSTRING, &t);
            out += ";" + std::to_string(engiGetInstanceLocalId(member)) + "," + std::to_string(value) + "," + text(t);
        }
    }
    for (const CExpressSchema::Inverse& inverse : schema.GetEntity(entity).inverses) {
        SdaiAggr sources = 0;
        sdaiGetAttrBN(instance, schema.NameOf(inverse.nameId).c_str(), sdaiAGGR, &sources);
        // The marker is written even when there are no members, so an empty inverse still leaves a
        // trace in the digest.
        out += "|inv";
        for (SdaiInteger i = 0, n = sdaiGetMemberCount(sources); i < n; ++i) {
            SdaiInstance source = 0;
            engiGetAggrElement(sources, i, sdaiINSTANCE, &source);
            out += "," + std::to_string(engiGetInstanceLocalId(source));
        }
    }
    return out;
}

const char* const kExtents[] = {"IFCPRODUCT", "IFCRELAGGREGATES", "IFCREPRESENTATIONITEM", "IFCCARTESIANPOINT",
                                "IFCRELVOIDSELEMENT", "IFCPROPERTYSET", "IFCSTYLEDITEM", "IFCROOT"};

// Joins the member counts in the order of kExtents. Equal strings mean equal counts; the members
// themselves are not compared here.
std::string ExtentCounts(SdaiModel model)
{
    std::string out;
    for (const char* name : kExtents)
        out += std::to_string(sdaiGetMemberCount(sdaiGetEntityExtentBN(model, name))) + ",";
    return out;
}

} // namespace

TEST(ConcurrentRead, ThreadsReadWhatOneThreadReads)
{
    std::string path = SharedIfc("tested_sample_project.ifc");
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "sample file absent: " << path;

    std::vector<std::string> expected;
    std::string expectedExtents;
    {
        TempModel model(sdaiOpenModelBN(0, path.c_str(), SchemaPath().c_str()));
        ASSERT_NE(model.get(), 0);
        // Record indices run from 0 to count - 1 and are not the numbers written in the file.
        const auto count = static_cast<std::uint32_t>(ifchandles::ModelOf(model.get())->Count());
        for (std::uint32_t i = 0; i < count; ++i)
            expected.push_back(Digest(model.get(), i));
        expectedExtents = ExtentCounts(model.get());
    }

    // A model opened afresh, so that its extents and inverse tables are first built while the
    // threads read. Each thread walks every instance from its own starting point.
    TempModel model(sdaiOpenModelBN(0, path.c_str(), SchemaPath().c_str()));
    ASSERT_NE(model.get(), 0);
    constexpr int kThreads = 4;
    const auto count = static_cast<std::uint32_t>(expected.size());
    // Sized in full before the threads start. Each thread writes to its own row, so no lock is
    // needed and no vector grows while others write.
    std::vector<std::vector<std::string>> got(kThreads, std::vector<std::string>(count));
    std::vector<std::string> extents(kThreads);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it. The rest is captured by
        // reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            ++ready;
            // Spins until all four threads have started, so that their first reads overlap.
            while (ready.load() < kThreads) {
            }
            // Even threads ask for the extents before the instances and odd ones afterwards, so
            // extents are also requested while other threads read attributes.
            if (t % 2 == 0)
                extents[static_cast<std::size_t>(t)] = ExtentCounts(model.get());
            const std::uint32_t start = count / kThreads * static_cast<std::uint32_t>(t);
            for (std::uint32_t k = 0; k < count; ++k) {
                // Even threads walk upwards, odd ones downwards. With 1000 records thread 1 starts
                // at 250: k = 0 gives 1250 % 1000 = 250 and k = 1 gives 249. Adding count first
                // keeps the unsigned value from going below zero, and every index is visited once.
                const std::uint32_t i = (start + (t % 2 ? count - k : k)) % count;
                got[static_cast<std::size_t>(t)][i] = Digest(model.get(), i);
            }
            if (t % 2 != 0)
                extents[static_cast<std::size_t>(t)] = ExtentCounts(model.get());
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(extents[static_cast<std::size_t>(t)], expectedExtents) << "thread " << t;
        // Counts all mismatches, but the condition in the loop prints just the first three, which
        // keeps a broad failure readable.
        std::size_t differing = 0;
        for (std::uint32_t i = 0; i < count; ++i)
            if (got[static_cast<std::size_t>(t)][i] != expected[i] && differing++ < 3)
                ADD_FAILURE() << "thread " << t << ", record " << i << ":\n  " << got[static_cast<std::size_t>(t)][i]
                              << "\n  expected " << expected[i];
        EXPECT_EQ(differing, 0u) << "thread " << t;
    }
}

TEST(ConcurrentRead, TextsStayValidPerThreadWhileOtherThreadsRead)
{
    // A thread's texts are its own: texts read by other threads do not push them out.
    TempModel model("texts.ifc", "#1=IFCWALL('a',$,'first',$,$,$,$,$);\n#2=IFCWALL('b',$,'second',$,$,$,$,$);\n");
    ASSERT_NE(model.get(), 0);
    const SdaiInstance first = model.ById("IFCWALL", 1);
    const SdaiInstance second = model.ById("IFCWALL", 2);
    // The raw pointer is held across the other thread's whole life; a copy would prove nothing
    // about the engine's storage.
    const char* mine = nullptr;
    sdaiGetAttrBN(first, "Name", sdaiSTRING, &mine);
    ASSERT_NE(mine, nullptr);
    std::thread other([&] {
        for (int i = 0; i < 1000; ++i) {
            const char* s = nullptr;
            sdaiGetAttrBN(second, "Name", sdaiSTRING, &s);
            // A failed ASSERT leaves just this lambda, not the test; the failure is still
            // recorded, and the join below runs either way.
            ASSERT_NE(s, nullptr);
            ASSERT_STREQ(s, "second");
        }
    });
    // Joined before the check, so all 1000 reads are over and the other thread has ended by the
    // time the held text is compared.
    other.join();
    EXPECT_STREQ(mine, "first");
}
