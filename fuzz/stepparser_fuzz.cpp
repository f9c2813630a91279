// Any bytes as an exchange file: open it, then read every attribute of every instance with
// every type code, follow aggregates, inverse attributes and extents, and close it.
#include "ifcengine/expressschema.h"
#include "ifcengine/ifcengine.h"
#include "ifcengine/ifchandles.h"
#include "ifcengine/ifcmodel.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

const SdaiPrimitiveType kTypes[] = {sdaiAGGR, sdaiINSTANCE, sdaiREAL, sdaiSTRING};

// Reads every visited element as each of the four types, whatever it really holds, and descends
// into whatever comes back as an aggregate. A null handle ends the branch.
void ReadAggregate(SdaiAggr aggr, int depth)
{
    if (!aggr)
        return;
    const SdaiInteger n = sdaiGetMemberCount(aggr);
    // Starts below the first index and includes the count itself: with n = 2 the indexes are -1,
    // 0, 1 and 2. Index 63 is the last one tried, however large the aggregate.
    for (SdaiInteger k = -1; k <= n && k < 64; ++k) {
        for (SdaiPrimitiveType t : kTypes) {
            // Zeroed for each call, so a call that writes nothing leaves a null handle for the
            // casts below; the alignment suits a handle or a double.
            alignas(8) unsigned char value[8] = {};
            engiGetAggrElement(aggr, k, t, value);
            // Bounds the recursion even if aggregates nest endlessly: the callers start at depth
            // 0, and depth 8 descends no further.
            if (t == sdaiAGGR && depth < 8)
                ReadAggregate(*reinterpret_cast<SdaiAggr*>(value), depth + 1);
            if (t == sdaiINSTANCE)
                (void)engiGetInstanceClassInfoUC(*reinterpret_cast<SdaiInstance*>(value));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The process id keeps parallel fuzzing processes from overwriting each other's input; within
    // one process every run rewrites the same file.
    static const std::string path = "/dev/shm/zorv_fuzz_step_" + std::to_string(::getpid()) + ".ifc";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    // The stream must be closed before the model is opened by path, or buffered bytes might not
    // have reached the file.
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    const SdaiModel model = sdaiOpenModelBN(0, path.c_str(), ZORV_SCHEMA_FILE);
    if (!model)
        return 0;
    CIfcModel& m = *ifchandles::ModelOf(model);
    const CExpressSchema& schema = m.Schema();
    const std::size_t count = m.Count() < 64 ? m.Count() : 64;
    for (std::uint32_t i = 0; i < count; ++i) {
        const SdaiInstance inst = ifchandles::InstanceHandle(model, i);
        const std::uint32_t entity = m.EntityOf(i);
        (void)engiGetInstanceLocalId(inst);
        (void)sdaiGetInstanceType(inst);
        const char* name = engiGetInstanceClassInfoUC(inst);
        (void)sdaiGetEntityExtentBN(model, name);
        // The calls above still run for an instance whose entity the schema does not know, but its
        // index must not reach GetEntity.
        if (entity >= schema.EntityCount())
            continue;
        const auto& e = schema.GetEntity(entity);
        std::vector<std::string> names;
        for (std::uint32_t a : e.attributes)
            names.push_back(schema.NameOf(a));
        for (const auto& inv : e.inverses)
            names.push_back(schema.NameOf(inv.nameId));
        for (const auto& n : names) {
            for (SdaiPrimitiveType t : kTypes) {
                alignas(8) unsigned char value[8] = {};
                sdaiGetAttrBN(inst, n.c_str(), t, value);
                if (t == sdaiAGGR)
                    ReadAggregate(*reinterpret_cast<SdaiAggr*>(value), 0);
            }
        }
    }
    // Read by name, independent of the instances above, so extents are exercised even when the
    // model has no instances.
    for (const char* extent : {"IFCRELAGGREGATES", "IFCROOT", "IFCCARTESIANPOINT"})
        ReadAggregate(sdaiGetEntityExtentBN(model, extent), 0);
    sdaiCloseModel(model);
    return 0;
}
