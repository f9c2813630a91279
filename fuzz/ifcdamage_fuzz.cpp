// The damages of the IFC mutation test (tests/quenlo/ifc/ifcdamage.h), chosen by the fuzzer's
// bytes: which sample file, which damages (one to three) and where. Every damaged file must keep
// the promise of tests/quenlo/ifc/ifcdamageoracle.h: the products of the whole file shown where
// the whole file shows them, or named as left out. A broken promise aborts with the damage, so
// the input that found it is kept as a crash.
//
// The samples are those of the mutation test (ifcdamage::kSampleFiles: the IFC fixtures and the
// smaller shared sample files, ZORV_SHARED_DATA given by fuzz/run_ifc_damage_fuzz.sh); each whole
// file is opened once, at start. An input that broke the promise becomes a row of
// DamagesFoundByFuzzing in tests/quenlo/ifc/ifcdamagemutation_test.cpp.
#include "../tests/quenlo/ifc/ifcdamage.h"
#include "../tests/quenlo/ifc/ifcdamageoracle.h"

#include "ifc/ifcinteract.h"
#include "shell/ifcschemapath.h"
#include "shell/messagebox.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct DamageSample {
    std::string name;
    std::string text;
    ifcdamage::ModelState whole;
};

std::unique_ptr<CIfcInteract> DamageOpen(const std::string& path)
{
    auto model = std::make_unique<CIfcInteract>();
    // One thread: the fuzzer's inputs are read the same way each time.
    model->SetParallelBodies(false);
    model->Read(path.c_str());
    return model;
}

std::vector<DamageSample>& DamageSamples()
{
    static std::vector<DamageSample> samples;
    return samples;
}

std::string DamageReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string& DamagePath()
{
    static const std::string path = "/dev/shm/zorv_fuzz_damage_" + std::to_string(::getpid()) + ".ifc";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitIfcSchemaPath(ZORV_SOURCE_DATA);
    MessageBoxRecorder boxes; // a box would wait for nobody
    const std::string fixtures = std::string(ZORV_FIXTURES) + "/ifc/";
    const char* shared = std::getenv("ZORV_SHARED_DATA");
    const std::string sharedIfc = std::string(shared != nullptr ? shared : ZORV_SHARED_DATA_DEFAULT) + "/ifc/";
    // Every sample is needed: an input picks one by its place in the list.
    for (const ifcdamage::SampleFile& file : ifcdamage::kSampleFiles) {
        const std::string path = (file.shared ? sharedIfc : fixtures) + file.name;
        DamageSample sample;
        sample.text = DamageReadFile(path);
        if (sample.text.empty()) {
            std::fprintf(stderr, "ifc damage fuzz: %s cannot be read\n", path.c_str());
            std::exit(1);
        }
        sample.name = file.name;
        sample.whole = ifcdamage::ReadState(*DamageOpen(path));
        DamageSamples().push_back(std::move(sample));
    }
    std::fprintf(stderr, "ifc damage fuzz: %zu sample files\n", DamageSamples().size());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ifcdamage::ByteChooser choose(data, size);
    const DamageSample& sample = DamageSamples()[choose.Pick(DamageSamples().size())];
    const int count = 1 + static_cast<int>(choose.Pick(3));
    const ifcdamage::Damage damage = ifcdamage::Damager::Apply(sample.text, choose, count, 1000000);
    if (damage.what.empty())
        return 0;
    {
        std::ofstream out(DamagePath(), std::ios::binary);
        out << damage.text;
    }
    MessageBoxRecorder boxes;
    const std::string broken = ifcdamage::Compare(sample.whole, ifcdamage::ReadState(*DamageOpen(DamagePath())));
    if (!broken.empty() || !boxes.Boxes().empty()) {
        std::fprintf(stderr, "%s (%s): %s%s\n", sample.name.c_str(), damage.what.c_str(), broken.c_str(),
                     boxes.Boxes().empty() ? "" : ("; a message box: " + boxes.Boxes().front().text).c_str());
        std::abort();
    }
    return 0;
}
