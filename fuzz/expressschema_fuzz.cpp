// Any bytes as EXPRESS text: parse them and ask every question the reader asks of a schema.
#include "ifcengine/expressschema.h"

#include <cstdint>
#include <string_view>

// The bytes are taken as a view, with no copy and no terminating zero, so the schema is parsed and
// questioned while the input is still alive.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto schema = CExpressSchema::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!schema)
        return 0;
    // The cap bounds the pairwise kind check below: 64 entities give at most 4096 calls.
    const std::uint32_t n = static_cast<std::uint32_t>(schema->EntityCount() < 64 ? schema->EntityCount() : 64);
    for (std::uint32_t e = 0; e < n; ++e) {
        const auto& entity = schema->GetEntity(e);
        (void)schema->FindEntity(entity.name);
        // Each attribute id goes to its text and back before the lookup.
        for (std::uint32_t a : entity.attributes)
            (void)schema->Lookup(e, schema->FindName(schema->NameOf(a)));
        for (const auto& inv : entity.inverses)
            (void)schema->Lookup(inv.source, inv.sourceAttr);
        for (std::uint32_t s = 0; s < n; ++s)
            (void)schema->IsKindOf(e, s);
    }
    return 0;
}
