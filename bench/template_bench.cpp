// Sample house template: reading and building "01_Template.xml", and one bay-width edit of its
// structure followed by the update and the rebuild the document runs after an accepted edit.
#include "shell/parametertable.h"
#include "parametric/template.h"
#include "mfc/cmapstringtoptr.h"
#include "shell/messagebox.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

CStringA SampleFolder() { return CStringA((std::string(ZORV_SOURCE_DIR) + "/data/Sample/01_zud").c_str()); }

// The map holds plain void pointers and frees nothing itself, so this struct owns the table it
// allocates and must delete it through a cast to the real type.
struct House {
    CMapStringToPtr tables;
    CTemplate tpl;
    House()
    {
        tpl.SetName("01_Template.xml");
        tables.SetAt(CStringA("01_Template.xml"), new CParameterTable());
        CTemplate::Load(&tpl, SampleFolder(), "01_Template.xml", &tables);
    }
    ~House()
    {
        // Emptied first, while the tables still exist; the loop then frees them, leaving dangling
        // values in a map that is about to go.
        tpl.RemoveAll();
        for (const auto& entry : tables)
            delete static_cast<CParameterTable*>(entry.value);
    }
};

void Quiet() { SetMessageBoxHandler([](const std::string&, const std::string&, UINT) { return IDOK; }); }

// Each iteration constructs and destroys a whole House, so the time covers loading and teardown as
// well as Build.
void BM_LoadAndBuildHouse(benchmark::State& state)
{
    Quiet();
    for (auto _ : state) {
        House house;
        house.tpl.Build(nullptr);
        benchmark::DoNotOptimize(house.tpl.IsEmpty());
    }
}
BENCHMARK(BM_LoadAndBuildHouse)->Unit(benchmark::kMillisecond);

void BM_BayWidthEditAndRebuild(benchmark::State& state)
{
    Quiet();
    House house;
    house.tpl.Build(nullptr);
    void* found = nullptr;
    // A failed lookup leaves the null that found started with, which the check below turns into a
    // skipped benchmark.
    house.tpl.GetTemplates().Lookup(CStringA("구조부"), found);
    auto* structure = static_cast<CTemplate*>(found);
    if (!structure || !structure->GetParameterTable()) {
        state.SkipWithError("no structure template");
        return;
    }
    CParameterTable* table = structure->GetParameterTable();
    bool wide = false;
    for (auto _ : state) {
        // Flipped before use: passes write 3000, 2400, 3000 and so on, so no pass repeats the
        // previous width.
        wide = !wide;
        table->SetValue("칸너비", wide ? "3000" : "2400");
        table->CommitValues();
        house.tpl.Update("칸너비", table);
        house.tpl.Build(nullptr);
    }
}
BENCHMARK(BM_BayWidthEditAndRebuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
