// bench_ifcparse [folder of .ifc files] [schema file] [runs]
//
// For each file: the time to open and index it, the time to open it and read every attribute
// of every instance through the reading interface (each value once, with the type code of what
// it holds, aggregates member by member), and the floor: a plain count of the newlines in the
// same mapped bytes. Each figure is the best of `runs` runs with the file in the page cache.
#include "ifcengine/expressschema.h"
#include "ifcengine/ifcengine.h"
#include "ifcengine/ifchandles.h"
#include "ifcengine/ifcmodel.h"
#include "ifcengine/steplexer.h"
#include "ifcengine/stepmappedfile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Filled by Consume. A list adds nothing itself: only the members read from it are counted.
struct Totals {
    std::uint64_t values = 0;
    double sum = 0; // keeps the reads from being optimised away
};

// Picks the type code to ask for from the first characters of the value's text. A result of 0
// means that nothing is to be read, and both callers skip such a value before they touch the
// interface.
SdaiPrimitiveType TypeOf(const char* p, const char* end)
{
    using namespace stepsyntax;
    p = Unwrap(SkipSpace(p, end), end);
    switch (Classify(p, end)) {
    case ValueKind::Reference:
        return sdaiINSTANCE;
    case ValueKind::Number:
        return sdaiREAL;
    case ValueKind::List:
        return sdaiAGGR;
    case ValueKind::String:
    case ValueKind::Enum:
    case ValueKind::Binary:
        return sdaiSTRING;
    default:
        return static_cast<SdaiPrimitiveType>(0);
    }
}

// The value must have been read with this same type, since the type alone decides whether the
// eight bytes are taken as an instance handle, a double or a string pointer. A null string is
// counted but adds nothing to the sum.
void Consume(SdaiPrimitiveType type, const void* value, Totals& t)
{
    ++t.values;
    switch (type) {
    case sdaiINSTANCE:
        t.sum += static_cast<double>(*static_cast<const SdaiInstance*>(value) & 1);
        break;
    case sdaiREAL:
        t.sum += *static_cast<const double*>(value);
        break;
    case sdaiSTRING:
        if (const char* s = *static_cast<const char* const*>(value))
            t.sum += static_cast<double>(std::strlen(s));
        break;
    default:
        break;
    }
}

// Walks one list in two forms side by side: the member texts at offset give each member's type,
// and aggr gives its value through the interface. Both must stand for the same list, so that index
// k means the same member in each.
void ReadAggregate(CIfcModel& model, SdaiAggr aggr, std::uint64_t offset, Totals& t, int depth)
{
    // What each member holds, decided once per aggregate (a caller knows it from the schema).
    const CIfcModel::Members& members = model.ListMembers(offset);
    const char* limit = members.limit;
    // Each level has its own buffer because the nested call fills the next one while this level's
    // loop is still using its starts. Being static, the buffers keep their capacity between lists,
    // and they serve one thread only.
    static std::vector<const char*> buffers[66]; // one per nesting level, reused
    std::vector<const char*>& starts = buffers[depth];
    starts.assign(members.starts.begin(), members.starts.end());
    const SdaiInteger n = sdaiGetMemberCount(aggr);
    for (SdaiInteger k = 0; k < n && static_cast<std::size_t>(k) < starts.size(); ++k) {
        const char* start = starts[static_cast<std::size_t>(k)];
        const SdaiPrimitiveType type = TypeOf(start, limit);
        if (type == sdaiAGGR) {
            SdaiAggr inner = 0;
            engiGetAggrElement(aggr, k, sdaiAGGR, &inner);
            std::uint64_t innerOffset = 0;
            // Recursion stops here at depth 64, which stays inside the 66 buffers: a call at depth
            // 63 still descends, one at 64 does not, and lists nested deeper are left unread.
            if (inner && depth < 64 && model.ToList({start, limit}, innerOffset))
                ReadAggregate(model, inner, innerOffset, t, depth + 1);
            continue;
        }
        if (type == 0)
            continue;
        alignas(8) unsigned char value[8];
        engiGetAggrElement(aggr, k, type, value);
        Consume(type, value, t);
    }
}

// Visits the instances by index. Position a picks both the attribute's name in the schema and its
// text in the record, so the two orders have to agree.
Totals ReadEverything(SdaiModel handle)
{
    Totals t;
    CIfcModel& model = *ifchandles::ModelOf(handle);
    const CExpressSchema& schema = model.Schema();
    for (std::uint32_t i = 0; i < model.Count(); ++i) {
        const SdaiInstance inst = ifchandles::InstanceHandle(handle, i);
        const std::uint32_t entity = model.EntityOf(i);
        // Must come before GetEntity, as an index outside the schema has no attribute list to
        // walk.
        if (entity >= schema.EntityCount())
            continue;
        const auto& attributes = schema.GetEntity(entity).attributes;
        for (std::uint32_t a = 0; a < attributes.size(); ++a) {
            CIfcModel::Span v;
            // The first position without a value ends the instance; later attributes are not
            // tried.
            if (!model.Attribute(i, a, v))
                break;
            const SdaiPrimitiveType type = TypeOf(v.begin, v.end);
            if (type == 0)
                continue;
            const char* name = schema.NameOf(attributes[a]).c_str();
            alignas(8) unsigned char value[8];
            sdaiGetAttrBN(inst, name, type, value);
            if (type == sdaiAGGR) {
                std::uint64_t offset = 0;
                if (model.ToList(v, offset))
                    ReadAggregate(model, *reinterpret_cast<SdaiAggr*>(value), offset, t, 0);
            } else {
                Consume(type, value, t);
            }
        }
    }
    return t;
}

// Calls f runs times, so whatever f adds to captured variables adds up over all of them. With runs
// below 1 the result would stay at 1e300; main passes at least 1.
template <class F>
double BestMs(int runs, F&& f)
{
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        const auto t0 = Clock::now();
        f();
        const auto t1 = Clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return best;
}

std::string BesideExecutable(const char* name)
{
    char buf[4096];
    // readlink writes no terminating zero, so one byte is held back for it. If the link cannot be
    // read, the bare name is returned and resolves against the current directory.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return name;
    buf[n] = 0;
    return (fs::path(buf).parent_path() / name).string();
}

} // namespace

int main(int argc, char** argv)
{
    // An empty argument counts as absent, so a later one can be given while this keeps its
    // default.
    const std::string folder = argc > 1 && argv[1][0] ? argv[1] : std::string(ZORV_SHARED_DATA) + "/ifc";
    const std::string schema = argc > 2 && argv[2][0] ? argv[2] : BesideExecutable("IFC2X3_TC1.exp");
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;

    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code, a folder that cannot be opened yields no entries instead of an
    // exception and ends in the message below.
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".ifc")
            files.push_back(e.path());
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return fs::file_size(a) < fs::file_size(b);
    });
    if (files.empty()) {
        std::fprintf(stderr, "no .ifc files in %s\n", folder.c_str());
        return 1;
    }
    std::printf("%-44s %9s %9s %9s %9s %9s %8s %8s %8s\n", "file", "MB", "instances", "floor ms",
                "index ms", "read ms", "MB/s", "idx/flr", "read/flr");
    int failures = 0;
    for (const auto& path : files) {
        CStepMappedFile mapped;
        if (!mapped.Open(path.string())) {
            ++failures;
            continue;
        }
        std::size_t lines = 0;
        // The sum runs over all repetitions and is divided when printed: 5 runs over 1,000
        // newlines give 5,000, shown as 1,000.
        const double floorMs = BestMs(runs, [&] { lines += static_cast<std::size_t>(std::count(mapped.Begin(), mapped.End(), '\n')); });
        std::size_t instances = 0;
        bool ok = true;
        // Closing the model is timed along with opening it. One failed open in any run marks the
        // whole file as failed.
        const double indexMs = BestMs(runs, [&] {
            const SdaiModel m = sdaiOpenModelBN(0, path.c_str(), schema.c_str());
            ok = ok && m != 0;
            if (m)
                instances = ifchandles::ModelOf(m)->Count();
            sdaiCloseModel(m);
        });
        Totals totals;
        const double readMs = BestMs(runs, [&] {
            const SdaiModel m = sdaiOpenModelBN(0, path.c_str(), schema.c_str());
            if (m)
                totals = ReadEverything(m);
            sdaiCloseModel(m);
        });
        if (!ok) {
            std::printf("%-44s cannot be opened\n", path.filename().c_str());
            ++failures;
            continue;
        }
        // Megabytes are millions of bytes: 50 MB read in 250 ms prints as 200 MB/s.
        const double mb = static_cast<double>(mapped.Size()) / 1e6;
        std::printf("%-44s %9.2f %9zu %9.3f %9.3f %9.3f %8.0f %8.1f %8.1f   (%llu values, %zu lines)\n",
                    path.filename().c_str(), mb, instances, floorMs, indexMs, readMs, mb / (readMs / 1000.0),
                    indexMs / floorMs, readMs / floorMs, static_cast<unsigned long long>(totals.values),
                    lines / static_cast<std::size_t>(runs));
    }
    return failures ? 1 : 0;
}
