#pragma once
// How the reader's handles are made: a positive 64-bit number holding the model's slot, the
// kind of thing it stands for and a payload (an instance index, a file offset, an entity...).
#include "ifcengine/ifcengine.h"

#include <cstdint>

class CIfcModel;

namespace ifchandles {

enum Kind : std::uint32_t {
    kInstance = 1,
    kList = 2,    // payload: file offset of the list's '('
    kExtent = 3,  // payload: entity
    kInverse = 4, // payload: inverse table id << 32 | target instance
    kEntity = 5,  // payload: entity
};

constexpr int kSlotBits = 11; // up to 2047 models open at once
constexpr int kKindBits = 4;
constexpr int kPayloadBits = 63 - kSlotBits - kKindBits; // 48
constexpr std::uint64_t kPayloadMask = (UINT64_C(1) << kPayloadBits) - 1;
constexpr std::uint32_t kMaxModels = (1u << kSlotBits) - 1;

inline std::int64_t Make(std::uint32_t slot, Kind kind, std::uint64_t payload)
{
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(slot) << (kKindBits + kPayloadBits)) |
                                     (static_cast<std::uint64_t>(kind) << kPayloadBits) |
                                     (payload & kPayloadMask));
}
inline std::uint32_t SlotOf(std::int64_t h)
{
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(h) >> (kKindBits + kPayloadBits)) & kMaxModels;
}
inline Kind KindOf(std::int64_t h)
{
    return static_cast<Kind>((static_cast<std::uint64_t>(h) >> kPayloadBits) & ((1u << kKindBits) - 1));
}
inline std::uint64_t PayloadOf(std::int64_t h) { return static_cast<std::uint64_t>(h) & kPayloadMask; }

// The model behind a model handle or any handle of it; nullptr for 0, negative or closed handles.
CIfcModel* ModelOf(std::int64_t handle);
// The handle of instance `index` of a model (for tools that walk every instance).
SdaiInstance InstanceHandle(SdaiModel model, std::uint32_t index);

} // namespace ifchandles
