// The SDAI-style functions over CIfcModel.
#include "ifcengine/ifcengine.h"

#include "ifcengine/ifchandles.h"
#include "ifcengine/ifcmodel.h"
#include "ifcengine/steplexer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <mutex>

using namespace ifchandles;

namespace {

// Slot s (1..kMaxModels) holds the model whose handle is s. Slots are handed out round-robin so
// a closed model's handles do not point at the next model at once.
std::array<std::unique_ptr<CIfcModel>, kMaxModels + 1> g_models;
// Stays within 1..kMaxModels. Slot 0 is kept empty, so 0 can mean "no model" in handles.
std::uint32_t g_nextSlot = 1;
// Guards g_models and g_nextSlot while models are opened and closed. The reading functions look
// into g_models without taking it, so they depend on the interface rule that no thread reads a
// model while it is opened or closed.
std::mutex g_modelsMutex;

// A handle taken apart. A null model marks a handle that cannot be used, and this must be tested
// before the other fields are relied on: slot, kind and payload are filled in even when the slot
// holds no model.
struct Decoded {
    CIfcModel* model = nullptr;
    std::uint32_t slot = 0;
    Kind kind{};
    std::uint64_t payload = 0;
};

// Checks only that the handle is positive and its slot is not 0. What the payload means depends on
// the kind, so each caller has to check the kind and compare the payload with the model's own
// counts before using it as an index.
Decoded Decode(std::int64_t h)
{
    Decoded d;
    if (h <= 0)
        return d;
    d.slot = SlotOf(h);
    if (d.slot == 0)
        return d;
    d.model = g_models[d.slot].get();
    d.kind = KindOf(h);
    d.payload = PayloadOf(h);
    return d;
}

// Resolves an instance handle; false for 0, foreign kinds and indices out of range.
bool DecodeInstance(SdaiInstance h, CIfcModel*& model, std::uint32_t& slot, std::uint32_t& index)
{
    const Decoded d = Decode(h);
    // The model is tested first because Count() is called on it. The payload is compared at its
    // full 64 bits, so narrowing it to 32 bits below cannot turn a large value into a valid index.
    if (!d.model || d.kind != kInstance || d.payload >= d.model->Count())
        return false;
    model = d.model;
    slot = d.slot;
    index = static_cast<std::uint32_t>(d.payload);
    return true;
}

// The inverse table and target instance of an inverse aggregate; false when out of range.
bool DecodeInverse(const Decoded& d, std::uint32_t& table, std::uint32_t& target)
{
    // The payload packs two numbers: the inverse table in the upper part and the target instance
    // in the low 32 bits. Table 3 with instance 7 is (3 << 32) | 7 and comes apart here as t = 3
    // and i = 7. sdaiGetAttrBN builds it the same way, so both places must change together.
    const std::uint64_t t = d.payload >> 32;
    const std::uint64_t i = d.payload & 0xFFFFFFFFu;
    if (t >= d.model->InverseCount() || i >= d.model->Count())
        return false;
    table = static_cast<std::uint32_t>(t);
    target = static_cast<std::uint32_t>(i);
    return true;
}

// The caller must have made sure that d.model is not null.
bool ValidEntity(const Decoded& d) { return d.payload < d.model->EntityCount(); }

// Writes exactly as many bytes as the type code promises, since the caller's variable may be no
// larger. With an unknown code the size is not known either, so nothing is written.
void StoreZero(SdaiPrimitiveType type, void* value)
{
    if (!value)
        return;
    switch (type) {
    case sdaiAGGR:
    case sdaiINSTANCE:
        *static_cast<std::int64_t*>(value) = 0;
        break;
    case sdaiREAL:
        *static_cast<double*>(value) = 0.0;
        break;
    case sdaiSTRING:
        *static_cast<const char**>(value) = nullptr;
        break;
    default:
        break;
    }
}

// Converts one value of the file to the asked type and stores it.
void* StoreSpan(CIfcModel& model, std::uint32_t slot, CIfcModel::Span v, SdaiPrimitiveType type, void* value)
{
    // A case that succeeds returns from inside the switch. A failed conversion breaks out to
    // StoreZero below, so the caller's variable does not keep its old content.
    switch (type) {
    case sdaiINSTANCE: {
        std::uint32_t i = 0;
        if (!model.ToInstance(v, i))
            break;
        *static_cast<std::int64_t*>(value) = Make(slot, kInstance, i);
        return value;
    }
    case sdaiAGGR: {
        std::uint64_t offset = 0;
        // A list is identified by its offset, which becomes the handle's payload. An offset wider
        // than the payload mask would not fit there, so such a list is treated as unreadable.
        if (!model.ToList(v, offset) || offset > kPayloadMask)
            break;
        *static_cast<std::int64_t*>(value) = Make(slot, kList, offset);
        return value;
    }
    case sdaiREAL: {
        double d = 0;
        if (!model.ToReal(v, d))
            break;
        *static_cast<double*>(value) = d;
        return value;
    }
    case sdaiSTRING: {
        // Only the pointer is handed out, not a copy, so the caller must not free it and has to
        // copy the text to keep it longer than the interface promises.
        const char* text = model.ToText(v);
        if (!text)
            break;
        *static_cast<const char**>(value) = text;
        return value;
    }
    default:
        return nullptr;
    }
    StoreZero(type, value);
    return nullptr;
}

// Callers test this before anything is stored, so that StoreZero and StoreSpan later meet only
// type codes they can write.
bool KnownType(SdaiPrimitiveType type)
{
    return type == sdaiAGGR || type == sdaiINSTANCE || type == sdaiREAL || type == sdaiSTRING;
}

} // namespace

namespace ifchandles {

// Takes a model handle as well as a handle made from one. A model handle is the bare slot number,
// so values up to kMaxModels index g_models directly and larger ones are decoded. The pointer is
// borrowed: g_models keeps ownership, and closing the model ends its life.
CIfcModel* ModelOf(std::int64_t handle)
{
    if (handle <= 0)
        return nullptr;
    if (handle <= static_cast<std::int64_t>(kMaxModels))
        return g_models[static_cast<std::size_t>(handle)].get();
    return Decode(handle).model;
}

SdaiInstance InstanceHandle(SdaiModel model, std::uint32_t index)
{
    CIfcModel* m = ModelOf(model);
    // ModelOf would also accept an instance or aggregate handle, so the upper bound is tested here
    // too. Without it such a handle would be cut to 32 bits and used as a slot number.
    if (!m || model > static_cast<SdaiModel>(kMaxModels) || index >= m->Count())
        return 0;
    return Make(static_cast<std::uint32_t>(model), kInstance, index);
}

} // namespace ifchandles

extern "C" {

SdaiModel sdaiOpenModelBN(SdaiInteger /*repository*/, const char* fileName, const char* schemaName)
{
    return engiOpenModelBNProgress(fileName, schemaName, nullptr, nullptr);
}

// Loads the schema, reads the file against it and only then looks for a free slot. The lock is
// taken after the reading, so a long read does not hold up another thread that opens or closes a
// different model.
SdaiModel engiOpenModelBNProgress(const char* fileName, const char* schemaName, EngiOpenProgress progress,
                                  void* context)
{
    if (!fileName || !schemaName)
        return 0;
    auto schema = CExpressSchema::Load(schemaName);
    if (!schema)
        return 0;
    // Stays empty when no callback is given. Otherwise the wrapper holds the callback and context
    // by value, and whatever context points to must live until this function returns.
    CIfcModel::OpenProgress tell;
    if (progress) {
        tell = [progress, context](std::size_t done, std::size_t size) {
            progress(context, static_cast<int64_t>(done), static_cast<int64_t>(size));
        };
    }
    std::unique_ptr<CIfcModel> model = CIfcModel::Open(fileName, std::move(schema), nullptr, tell);
    if (!model)
        return 0;
    std::lock_guard<std::mutex> lock(g_modelsMutex);
    // Tries each slot at most once, starting where the last search stopped. With kMaxModels at 4
    // and g_nextSlot at 4, slot 4 is tried first and g_nextSlot becomes 4 % 4 + 1 = 1. It moves on
    // before the slot is tested, so after a success the next search starts behind the slot just
    // used.
    for (std::uint32_t tries = 0; tries < kMaxModels; ++tries) {
        const std::uint32_t slot = g_nextSlot;
        g_nextSlot = g_nextSlot % kMaxModels + 1;
        if (!g_models[slot]) {
            g_models[slot] = std::move(model);
            return slot;
        }
    }
    // The unique_ptr still owns the model here, so the model just read is destroyed on return.
    return 0; // every slot is taken
}

void sdaiCloseModel(SdaiModel model)
{
    if (model <= 0 || model > static_cast<SdaiModel>(kMaxModels))
        return;
    std::lock_guard<std::mutex> lock(g_modelsMutex);
    // Resetting an empty slot does nothing. g_nextSlot is not moved back, so the freed slot is
    // reused only when the round reaches it again.
    g_models[static_cast<std::size_t>(model)].reset();
}

SdaiAggr sdaiGetEntityExtentBN(SdaiModel model, const char* entityName)
{
    CIfcModel* m = (model > 0 && model <= static_cast<SdaiModel>(kMaxModels))
                       ? g_models[static_cast<std::size_t>(model)].get()
                       : nullptr;
    if (!m || !entityName)
        return 0;
    const std::uint32_t entity = m->FindEntity(entityName);
    if (entity == CIfcModel::kNone)
        return 0;
    // The handle carries only the entity id; the instances are looked up when the aggregate is
    // counted or read. A known entity therefore gives a handle even if the file has no instance of
    // it.
    return Make(static_cast<std::uint32_t>(model), kExtent, entity);
}

SdaiInteger sdaiGetMemberCount(SdaiAggr aggregate)
{
    const Decoded d = Decode(aggregate);
    if (!d.model)
        return 0;
    switch (d.kind) {
    case kList:
        return static_cast<SdaiInteger>(d.model->ListMembers(d.payload).starts.size());
    case kExtent:
        if (!ValidEntity(d))
            return 0;
        return static_cast<SdaiInteger>(d.model->Extent(static_cast<std::uint32_t>(d.payload)).size());
    case kInverse: {
        std::uint32_t table = 0;
        std::uint32_t target = 0;
        if (!DecodeInverse(d, table, target))
            return 0;
        const auto& inv = d.model->Inverse(table);
        // The sources of all targets lie in one array, and start[target] to start[target + 1]
        // bounds those of one target. With start = 0, 2, 2, 5, target 0 has two members, target 1
        // none and target 2 three. The table needs one entry more than there are instances, or the
        // last target would read past its end.
        return static_cast<SdaiInteger>(inv.start[target + 1] - inv.start[target]);
    }
    default:
        return 0;
    }
}

void* engiGetAggrElement(SdaiAggr aggregate, SdaiInteger index, SdaiPrimitiveType valueType, void* value)
{
    if (!value || !KnownType(valueType))
        return nullptr;
    const Decoded d = Decode(aggregate);
    // Negative indices end here, so the casts to unsigned further down keep the index's value.
    if (!d.model || index < 0) {
        StoreZero(valueType, value);
        return nullptr;
    }
    // Extents and inverses only set this and share the ending below, while lists return from their
    // own case. kNone means that no member was found.
    std::uint32_t instance = CIfcModel::kNone;
    switch (d.kind) {
    case kList: {
        const CIfcModel::Members& members = d.model->ListMembers(d.payload);
        if (static_cast<std::uint64_t>(index) >= members.starts.size())
            break;
        // The span starts at the member but ends at the limit shared by the whole list, so the end
        // of the value itself has to be found while converting it. A nested list read as sdaiAGGR
        // gets a list handle of its own.
        const CIfcModel::Span v{members.starts[static_cast<std::size_t>(index)], members.limit};
        return StoreSpan(*d.model, d.slot, v, valueType, value);
    }
    case kExtent: {
        if (!ValidEntity(d))
            break;
        const auto& extent = d.model->Extent(static_cast<std::uint32_t>(d.payload));
        if (static_cast<std::uint64_t>(index) < extent.size())
            instance = extent[static_cast<std::size_t>(index)];
        break;
    }
    case kInverse: {
        std::uint32_t table = 0;
        std::uint32_t target = 0;
        if (!DecodeInverse(d, table, target))
            break;
        const auto& inv = d.model->Inverse(table);
        const std::uint64_t n = inv.start[target + 1] - inv.start[target];
        if (static_cast<std::uint64_t>(index) < n)
            instance = inv.sources[inv.start[target] + static_cast<std::size_t>(index)];
        break;
    }
    default:
        break;
    }
    // Members of extents and inverses are instances, so asking for another type gives zero:
    // sdaiSTRING on an extent stores a null text.
    if (instance != CIfcModel::kNone && valueType == sdaiINSTANCE) {
        *static_cast<std::int64_t*>(value) = Make(d.slot, kInstance, instance);
        return value;
    }
    StoreZero(valueType, value);
    return nullptr;
}

void* sdaiGetAttrBN(SdaiInstance instance, const char* attributeName, SdaiPrimitiveType valueType, void* value)
{
    if (!value || !KnownType(valueType))
        return nullptr;
    CIfcModel* model = nullptr;
    std::uint32_t slot = 0;
    std::uint32_t index = 0;
    if (!attributeName || !DecodeInstance(instance, model, slot, index)) {
        StoreZero(valueType, value);
        return nullptr;
    }
    const CExpressSchema& schema = model->Schema();
    const std::uint32_t entity = model->EntityOf(index);
    // The position belongs to this entity, not to the name alone; another entity may hold the same
    // attribute at a different place, so the slot must not be reused across entities.
    const CExpressSchema::Slot s = schema.Lookup(entity, model->FindName(attributeName));
    if (s.kind == CExpressSchema::Slot::Explicit) {
        CIfcModel::Span v;
        // When the record has no value at this position, control falls through to StoreZero at the
        // end.
        if (model->Attribute(index, s.index, v))
            return StoreSpan(*model, slot, v, valueType, value);
    } else if (s.kind == CExpressSchema::Slot::InverseAttr) {
        // For an inverse, s.index counts within the entity's inverses, not within the record;
        // InverseId turns it into the number of a table shared by the model.
        const std::uint32_t table = model->InverseId(entity, s.index);
        if (table != CIfcModel::kNone) {
            // The table number is widened before the shift, because shifting a 32-bit value by 32
            // is undefined. Table 2 with instance 5 gives the payload 8589934597. An inverse
            // without members still gets a handle, and its member count is 0.
            const SdaiAggr aggr = Make(slot, kInverse, (static_cast<std::uint64_t>(table) << 32) | index);
            if (valueType == sdaiAGGR) {
                *static_cast<std::int64_t*>(value) = aggr;
                return value;
            }
            if (valueType == sdaiINSTANCE) // a single-valued inverse: its first member
                return engiGetAggrElement(aggr, 0, sdaiINSTANCE, value);
        }
    }
    StoreZero(valueType, value);
    return nullptr;
}

SdaiEntity sdaiGetInstanceType(SdaiInstance instance)
{
    CIfcModel* model = nullptr;
    std::uint32_t slot = 0;
    std::uint32_t index = 0;
    if (!DecodeInstance(instance, model, slot, index))
        return 0;
    // Built from the same slot, kind and entity id as in sdaiGetEntity, so the two handles can be
    // compared as plain integers within one model. Equal entities of two open models differ by
    // their slot.
    return Make(slot, kEntity, model->EntityOf(index));
}

SdaiEntity sdaiGetEntity(SdaiModel model, const char* entityName)
{
    if (model <= 0 || model > static_cast<SdaiModel>(kMaxModels) || !entityName)
        return 0;
    CIfcModel* m = g_models[static_cast<std::size_t>(model)].get();
    if (!m)
        return 0;
    const std::uint32_t entity = m->FindEntity(entityName);
    if (entity == CIfcModel::kNone)
        return 0;
    // The same id is packed as kExtent by sdaiGetEntityExtentBN. An entity handle is not an
    // aggregate, so sdaiGetMemberCount gives 0 for it.
    return Make(static_cast<std::uint32_t>(model), kEntity, entity);
}

const char* engiGetInstanceClassInfoUC(SdaiInstance instance)
{
    CIfcModel* model = nullptr;
    std::uint32_t slot = 0;
    std::uint32_t index = 0;
    if (!DecodeInstance(instance, model, slot, index))
        return "";
    return model->EntityName(model->EntityOf(index));
}

SdaiInteger engiGetInstanceLocalId(SdaiInstance instance)
{
    CIfcModel* model = nullptr;
    std::uint32_t slot = 0;
    std::uint32_t index = 0;
    if (!DecodeInstance(instance, model, slot, index))
        return 0;
    // The index in the handle is the record's position in the model, whereas the id is the number
    // written after "#".
    return static_cast<SdaiInteger>(model->Index().At(index).id);
}

int sdaiIsKindOfBN(SdaiInstance instance, const char* entityName)
{
    CIfcModel* model = nullptr;
    std::uint32_t slot = 0;
    std::uint32_t index = 0;
    if (!entityName || !DecodeInstance(instance, model, slot, index))
        return 0;
    const std::uint32_t entity = model->FindEntityByLiteral(entityName);
    if (entity == CIfcModel::kNone)
        return 0;
    // The instance's entity goes first and the asked one second; swapped, the call would ask
    // whether the named entity is a subtype of the instance's.
    return model->IsKindOf(model->EntityOf(index), entity) ? 1 : 0;
}

int engiIsUnresolvedReference(SdaiInstance instance, const char* attributeName)
{
    CIfcModel* model = nullptr;
    std::uint32_t slot = 0;
    std::uint32_t index = 0;
    if (!attributeName || !DecodeInstance(instance, model, slot, index))
        return 0;
    const CExpressSchema::Slot s = model->Schema().Lookup(model->EntityOf(index), model->FindName(attributeName));
    CIfcModel::Span v;
    // The kind is tested before Attribute is called because s.index is a record position only for
    // explicit attributes; for an inverse it would pick an unrelated value.
    if (s.kind != CExpressSchema::Slot::Explicit || !model->Attribute(index, s.index, v))
        return 0;
    return model->IsUnresolvedReference(v) ? 1 : 0;
}

int engiGetAttrValueKind(SdaiInstance instance, const char* attributeName)
{
    CIfcModel* model = nullptr;
    std::uint32_t slot = 0;
    std::uint32_t index = 0;
    if (!attributeName || !DecodeInstance(instance, model, slot, index))
        return engiVALUE_NONE;
    const CExpressSchema::Slot s = model->Schema().Lookup(model->EntityOf(index), model->FindName(attributeName));
    // Inverse attributes also end here although sdaiGetAttrBN can read them, because the record
    // itself writes no value for them.
    if (s.kind != CExpressSchema::Slot::Explicit)
        return engiVALUE_NONE;
    CIfcModel::Span v;
    if (!model->Attribute(index, s.index, v))
        return engiVALUE_ABSENT;
    // Looks only at how the value is written and converts nothing. Leading space is skipped so
    // that Classify starts at the value; an empty place then counts as absent, just like a record
    // that ends too early. Without a default case, compilers can warn when a new ValueKind is not
    // handled.
    switch (stepsyntax::Classify(stepsyntax::SkipSpace(v.begin, v.end), v.end)) {
    case stepsyntax::ValueKind::Missing: return engiVALUE_ABSENT;
    case stepsyntax::ValueKind::Unset: return engiVALUE_UNSET;
    case stepsyntax::ValueKind::Derived: return engiVALUE_DERIVED;
    case stepsyntax::ValueKind::Reference: return engiVALUE_REFERENCE;
    case stepsyntax::ValueKind::String: return engiVALUE_STRING;
    case stepsyntax::ValueKind::Enum: return engiVALUE_ENUM;
    case stepsyntax::ValueKind::Number: return engiVALUE_NUMBER;
    case stepsyntax::ValueKind::Binary: return engiVALUE_BINARY;
    case stepsyntax::ValueKind::List: return engiVALUE_LIST;
    case stepsyntax::ValueKind::Typed: return engiVALUE_TYPED;
    case stepsyntax::ValueKind::Bad: break;
    }
    return engiVALUE_BAD;
}

int engiIsUnresolvedAggrElement(SdaiAggr aggregate, SdaiInteger index)
{
    const Decoded d = Decode(aggregate);
    // Only list members are read from the file as written. Extents and inverses hold indices of
    // existing instances, so they have no unresolved members.
    if (!d.model || d.kind != kList || index < 0)
        return 0;
    const CIfcModel::Members& members = d.model->ListMembers(d.payload);
    if (static_cast<std::uint64_t>(index) >= members.starts.size())
        return 0;
    const CIfcModel::Span v{members.starts[static_cast<std::size_t>(index)], members.limit};
    return d.model->IsUnresolvedReference(v) ? 1 : 0;
}

int engiDropFilePages(SdaiModel model)
{
    if (model <= 0 || model > static_cast<SdaiModel>(kMaxModels))
        return 0;
    CIfcModel* m = g_models[static_cast<std::size_t>(model)].get();
    if (!m)
        return 0;
    m->DropFilePages();
    // Tells only that the model is open, not whether any memory was released.
    return 1;
}

int engiGetFileReport(SdaiModel model, EngiFileReport* report)
{
    if (!report)
        return 0;
    *report = EngiFileReport{};
    if (model <= 0 || model > static_cast<SdaiModel>(kMaxModels))
        return 0;
    const CIfcModel* m = g_models[static_cast<std::size_t>(model)].get();
    if (!m)
        return 0;
    const CIfcModel::FileReport& r = m->Report();
    report->hasEnd = r.hasEnd ? 1 : 0;
    report->lastRecordUnterminated = r.unterminated ? 1 : 0;
    report->badRecords = static_cast<SdaiInteger>(r.badRecords);
    report->duplicateIds = static_cast<SdaiInteger>(r.duplicates);
    report->instanceCount = static_cast<SdaiInteger>(m->Count());
    report->unclosedStringLine = static_cast<SdaiInteger>(r.unclosedStringLine);
    report->firstBadRecordLine = static_cast<SdaiInteger>(r.firstBadRecordLine);
    // Leaves room for the closing zero: the field has 64 bytes, so a name of 70 characters is cut
    // to its first 63. An empty name copies nothing and leaves "".
    const std::size_t n = std::min(r.schemaName.size(), sizeof report->schemaName - 1);
    std::memcpy(report->schemaName, r.schemaName.data(), n);
    report->schemaName[n] = '\0';
    return 1;
}

} // extern "C"
