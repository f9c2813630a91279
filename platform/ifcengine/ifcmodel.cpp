/*
 * Opens a mapped ISO 10303-21 file, numbers the entities it names and answers queries from its
 * text. Opening has a fixed order: the index build comes first and collects entity names unknown
 * to the schema, then the report, the extent pointers and the inverse numbering are made from its
 * result. A query leads from an instance to the start of an attribute's value, and from there to a
 * number, text, instance or list offset. Extents and inverse tables are shared between threads and
 * built on first use, while recent records, lists, names and texts sit in per-thread caches tagged
 * with the model's serial.
 */
#include "ifcengine/ifcmodel.h"

#include "ifcengine/steplexer.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <utility>
#include <strings.h>

using namespace stepsyntax;

namespace {

std::string UpperAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Fills `starts` with the start of each value of the list whose '(' is at p.
void ScanList(const char* p, const char* limit, std::vector<const char*>& starts)
{
    // The caches reuse their vectors, so old starts must go first. Text that is no list and an
    // empty "()" both leave the vector empty.
    starts.clear();
    if (p >= limit || *p != '(')
        return;
    p = SkipSpace(p + 1, limit);
    if (p < limit && *p == ')')
        return;
    while (p < limit) {
        // Only starts are kept. A nested list is skipped as one value, so (1,(2,3),$) gives three
        // starts: at the 1, at the inner '(' and at the $.
        starts.push_back(p);
        p = SkipSpace(SkipValue(p, limit), limit);
        if (p < limit && *p == ',') {
            p = SkipSpace(p + 1, limit);
            continue;
        }
        break;
    }
}

// One record split into its values. kNone marks an unused slot; it cannot match a request, because
// Attribute() first checks the instance against Count().
struct AttrCache {
    std::uint32_t instance = CIfcModel::kNone;
    std::vector<const char*> starts;
    const char* limit = nullptr;
};
// The all-ones offset marks a slot that holds no list.
struct ListCache {
    std::uint64_t offset = ~UINT64_C(0);
    CIfcModel::Members members;
};
// `text` is the caller's pointer, used as a key and not owned. A hit also needs the name behind
// `id` to equal what the pointer holds now.
struct NameCache {
    const char* text = nullptr;
    std::uint32_t id = CIfcModel::kNone;
};

// Models a thread keeps caches for; a thread that reads from more models in turn drops the
// caches (and the texts) of the one it used least recently.
constexpr std::size_t kModelsPerThread = 8;

// Incremented before use, so the first model gets 1 and the 0 of a fresh ThreadCaches matches no
// model.
std::atomic<std::uint64_t> g_modelSerial{0};

} // namespace

// The caches one thread keeps for one model: recent records split into their values, recent
// lists, attribute names looked up, and the texts handed out.
struct CIfcModel::ThreadCaches {
    std::uint64_t serial = 0;
    std::uint64_t lastUse = 0;
    // The slot is the low six bits of the instance: 5 and 69 share slot 5, and reading one drops
    // the other.
    std::array<AttrCache, 64> attrs;
    // A hint for RecordLimit(): the record whose attribute this thread asked for last.
    std::uint32_t lastAttrInstance = kNone;
    std::array<ListCache, 256> lists;
    // The last long list read, kept apart: its members are mostly read one by one with each
    // member's own lists read in between (a polyline's points, a face set's faces), and in the
    // slots above any of those could push it out, to be scanned again from its start.
    ListCache longList;
    std::array<NameCache, 64> names;
    std::array<NameCache, 64> entities;
    // Used in turn as a ring. The index is masked with size - 1, so the size must stay a power of
    // two.
    std::array<std::string, 256> texts;
    std::size_t nextText = 0;
};

namespace {

// Whether the calling thread made its cache slots, and whether they are gone already (a model
// closed while the process ends, after the thread's own objects).
thread_local bool t_slotsMade = false;
// Plain flags have no destructor, so they can still be read after the slots object itself has been
// destroyed.
thread_local bool t_slotsGone = false;

} // namespace

struct CIfcModel::ThreadCacheSlots {
    std::array<std::unique_ptr<ThreadCaches>, kModelsPerThread> caches;
    std::uint64_t uses = 0;
    // Points into `caches` at the entry used last. Whoever frees that entry must clear or reset
    // this pointer.
    ThreadCaches* last = nullptr;
    ThreadCacheSlots() { t_slotsMade = true; }
    ~ThreadCacheSlots() { t_slotsGone = true; }
};

CIfcModel::CIfcModel() : m_serial(++g_modelSerial) {}

CIfcModel::~CIfcModel()
{
    // Calling Slots() here would build the slots for a thread that never read, or touch them after
    // their destruction, so the flags are asked first.
    if (!t_slotsMade || t_slotsGone)
        return;
    ThreadCacheSlots& slots = Slots();
    for (auto& c : slots.caches) {
        if (c && c->serial == m_serial) {
            if (slots.last == c.get())
                slots.last = nullptr;
            c.reset();
        }
    }
}

CIfcModel::ThreadCacheSlots& CIfcModel::Slots()
{
    thread_local ThreadCacheSlots slots;
    return slots;
}

// Finds this model's caches in the calling thread or makes them, at the cost of the least recently
// used entry when all slots are taken. References into an evicted entry, including texts handed
// out, die with it.
CIfcModel::ThreadCaches& CIfcModel::Caches()
{
    ThreadCacheSlots& slots = Slots();
    auto& caches = slots.caches;
    std::uint64_t& uses = slots.uses;
    ThreadCaches*& last = slots.last;
    if (last != nullptr && last->serial == m_serial) {
        last->lastUse = ++uses;
        return *last;
    }
    std::unique_ptr<ThreadCaches>* slot = nullptr;
    for (auto& c : caches) {
        if (c && c->serial == m_serial) {
            slot = &c;
            break;
        }
        // An empty slot wins over a used one, and among used ones the smallest lastUse wins. The
        // loop goes on after finding a candidate, since the model's own entry may come later.
        if (slot == nullptr || !c || (*slot && c->lastUse < (*slot)->lastUse))
            slot = &c;
    }
    if (!*slot || (*slot)->serial != m_serial) {
        *slot = std::make_unique<ThreadCaches>();
        (*slot)->serial = m_serial;
    }
    (*slot)->lastUse = ++uses;
    // `last` may still point at the entry just replaced, so it has to be set again before the next
    // call reads it.
    last = slot->get();
    return *last;
}

std::unique_ptr<CIfcModel> CIfcModel::Open(const std::string& path,
                                           std::shared_ptr<const CExpressSchema> schema,
                                           std::string* error, const OpenProgress& progress)
{
    if (!schema) {
        if (error)
            *error = "no schema";
        return nullptr;
    }
    std::unique_ptr<CIfcModel> model(new CIfcModel());
    model->m_schema = std::move(schema);
    if (!model->m_file.Open(path, error))
        return nullptr;
    // An exchange file names its standard in its first statement; allow a few lines before it.
    static const char kMagic[] = "ISO-10303-21";
    const std::size_t look = std::min<std::size_t>(model->m_file.Size(), 65536);
    // The size less one leaves out the terminating zero, which the file does not contain.
    if (!memmem(model->m_file.Begin(), look, kMagic, sizeof kMagic - 1)) {
        if (error)
            *error = path + " is not an ISO 10303-21 file";
        return nullptr;
    }
    // Turns entity names into numbers while the index is built. It holds plain pointers to the
    // model and the callback, which both outlive the Build() call below.
    struct Resolver : CStepIndex::Resolver {
        CIfcModel* m = nullptr;
        const OpenProgress* progress = nullptr;
        void Progress(std::size_t indexed) override
        {
            // Calling an empty std::function would throw, and the default argument is one.
            if (*progress)
                (*progress)(indexed, m->m_file.Size());
        }
        std::uint32_t Resolve(std::string_view name) override
        {
            if (const auto it = m->m_nameToEntity.find(name); it != m->m_nameToEntity.end())
                return it->second;
            // Reached once per spelling. FindEntity() ignores case for the names collected so far
            // too, so an unknown name written first as Abc and later as ABC gets one number.
            std::uint32_t id = m->FindEntity(name);
            if (id == kNone) {
                // The number is taken before the name is added: with 600 schema entities and 2
                // other names, the next unknown one becomes 602 and sits at index 2 of
                // m_otherNames.
                id = static_cast<std::uint32_t>(m->m_schema->EntityCount() + m->m_otherNames.size());
                m->m_otherNames.push_back(UpperAscii(name));
            }
            m->m_nameToEntity.emplace(name, id); // the view points into the mapped file
            return id;
        }
    } resolver;
    resolver.m = model.get();
    resolver.progress = &progress;
    model->m_index.Build(model->m_file.Begin(), model->m_file.End(), resolver);
    model->ReadReport();
    // Sized by EntityCount(), which grows while names are resolved, so this has to follow Build().
    // The pointers start as null, meaning not built.
    model->m_extents = std::make_unique<std::atomic<const std::vector<std::uint32_t>*>[]>(model->EntityCount());
    model->NumberInverses();
    return model;
}

void CIfcModel::ReadReport()
{
    const char* begin = m_file.Begin();
    const std::size_t size = m_file.Size();
    static const char kEnd[] = "END-ISO-10303-21";
    const std::size_t tail = std::min<std::size_t>(size, 4096);
    // Only the last 4096 bytes are searched; `tail` is capped at the size, so the start cannot
    // fall before the file.
    m_report.hasEnd = memmem(begin + size - tail, tail, kEnd, sizeof kEnd - 1) != nullptr;
    m_report.unterminated = m_index.LastRecordUnterminated();
    m_report.badRecords = m_index.BadRecordCount();
    if (m_index.FirstBadRecordOffset() < size)
        m_report.firstBadRecordLine =
            static_cast<std::size_t>(std::count(begin, begin + m_index.FirstBadRecordOffset(), '\n')) + 1;
    m_report.duplicates = m_index.DuplicateCount();
    if (m_report.unterminated) {
        if (const char* open = stepsyntax::FindUnclosedString(begin, begin + size))
            m_report.unclosedStringLine = static_cast<std::size_t>(std::count(begin, open, '\n')) + 1;
    }
    // FILE_SCHEMA (('IFC2X3')): the first quoted name after the keyword, in the header.
    static const char kSchema[] = "FILE_SCHEMA";
    const std::size_t head = std::min<std::size_t>(size, 65536);
    const char* at = static_cast<const char*>(memmem(begin, head, kSchema, sizeof kSchema - 1));
    if (at == nullptr)
        return;
    const char* end = begin + head;
    const char* q = static_cast<const char*>(memchr(at, '\'', static_cast<std::size_t>(end - at)));
    const char* semi = static_cast<const char*>(memchr(at, ';', static_cast<std::size_t>(end - at)));
    // A quote after the statement's ';' belongs to something else, so the name is left empty.
    if (q == nullptr || (semi != nullptr && semi < q))
        return;
    const char* close = static_cast<const char*>(memchr(q + 1, '\'', static_cast<std::size_t>(end - q - 1)));
    // Leaves out names of 128 characters or more, which also bounds what a missing closing quote
    // can pull in.
    if (close == nullptr || close - q > 128)
        return;
    m_report.schemaName = UpperAscii(std::string_view(q + 1, static_cast<std::size_t>(close - q - 1)));
}

std::uint32_t CIfcModel::FindName(const char* name)
{
    // Callers pass the same literal again and again: a small cache keyed by its address, checked
    // against the name it found (so a reused address with other text is looked up afresh).
    const auto key = reinterpret_cast<std::uintptr_t>(name);
    auto& names = Caches().names;
    // The shift mixes higher address bits into the six that pick the slot: address 0x1000 gives
    // 0x1000 ^ 0x20, so slot 32. Names that are not found are not cached and are looked up again
    // each time.
    NameCache& c = names[(key ^ (key >> 7)) & (names.size() - 1)];
    if (c.text == name && strcasecmp(name, m_schema->NameOf(c.id).c_str()) == 0)
        return c.id;
    const std::uint32_t id = m_schema->FindName(name);
    if (id != kNone) {
        c.text = name;
        c.id = id;
    }
    return id;
}

std::uint32_t CIfcModel::FindEntityByLiteral(const char* name)
{
    // Entity names asked for by kind (sdaiIsKindOfBN) are literals, asked for again and again: a
    // small cache keyed by the address, checked against the name found, spares looking the name
    // up in capitals each time.
    const auto key = reinterpret_cast<std::uintptr_t>(name);
    NameCache& c = Caches().entities[(key ^ (key >> 7)) & 63];
    if (c.text == name && strcasecmp(name, EntityName(c.id)) == 0)
        return c.id;
    const std::uint32_t id = FindEntity(name);
    if (id != kNone) {
        c.text = name;
        c.id = id;
    }
    return id;
}

const char* CIfcModel::EntityName(std::uint32_t entity) const
{
    const std::size_t n = m_schema->EntityCount();
    if (entity < n)
        return m_schema->GetEntity(entity).name.c_str();
    if (entity - n < m_otherNames.size())
        return m_otherNames[entity - n].c_str();
    return "";
}

// The schema goes first. The other names are stored in capitals, so the argument is raised once
// and compared exactly; their numbers follow the schema's.
std::uint32_t CIfcModel::FindEntity(std::string_view name) const
{
    const std::uint32_t id = m_schema->FindEntity(name);
    if (id != kNone)
        return id;
    const std::string upper = UpperAscii(name);
    for (std::size_t i = 0; i < m_otherNames.size(); ++i)
        if (m_otherNames[i] == upper)
            return static_cast<std::uint32_t>(m_schema->EntityCount() + i);
    return kNone;
}

// The equality test comes first so that an entity outside the schema still counts as its own kind.
bool CIfcModel::IsKindOf(std::uint32_t entity, std::uint32_t ancestor) const
{
    if (entity == ancestor)
        return true;
    return m_schema->IsKindOf(entity, ancestor);
}

bool CIfcModel::Attribute(std::uint32_t instance, std::uint32_t position, Span& out)
{
    if (instance >= m_index.Count())
        return false;
    ThreadCaches& caches = Caches();
    // Set on cache hits as well, so that a list read next finds its record without a search.
    caches.lastAttrInstance = instance;
    AttrCache& c = caches.attrs[instance & 63];
    if (c.instance != instance) {
        const CStepIndex::Instance& rec = m_index.At(instance);
        const char* p = m_file.Begin() + rec.args;
        c.limit = p + rec.length;
        ScanList(p, c.limit, c.starts);
        c.instance = instance;
    }
    if (position >= c.starts.size())
        return false;
    out.begin = c.starts[position];
    // This is the end of the record, not of the value: the conversions must find the value's own
    // end while reading, and never pass this limit.
    out.end = c.limit;
    return true;
}

bool CIfcModel::ToInstance(Span v, std::uint32_t& instance) const
{
    const char* p = SkipSpace(v.begin, v.end);
    std::uint64_t id = 0;
    if (!ParseReference(p, v.end, id))
        return false;
    const std::uint32_t i = m_index.Find(id);
    if (i == kNone)
        return false;
    instance = i;
    return true;
}

// Needs a well-formed reference whose number is missing from the index, so a number, a text or a
// list gives false.
bool CIfcModel::IsUnresolvedReference(Span v) const
{
    const char* p = Unwrap(SkipSpace(v.begin, v.end), v.end);
    std::uint64_t id = 0;
    return Classify(p, v.end) == ValueKind::Reference && ParseReference(p, v.end, id) && m_index.Find(id) == kNone;
}

bool CIfcModel::ToReal(Span v, double& value) const
{
    const char* p = Unwrap(SkipSpace(v.begin, v.end), v.end);
    if (Classify(p, v.end) != ValueKind::Number)
        return false;
    return ParseNumber(p, v.end, value);
}

bool CIfcModel::ToList(Span v, std::uint64_t& offset) const
{
    const char* p = Unwrap(SkipSpace(v.begin, v.end), v.end);
    if (Classify(p, v.end) != ValueKind::List)
        return false;
    // Counted from the start of the file, as ListMembers() expects it.
    offset = static_cast<std::uint64_t>(p - m_file.Begin());
    return true;
}

const char* CIfcModel::ToText(Span v)
{
    const char* p = Unwrap(SkipSpace(v.begin, v.end), v.end);
    ThreadCaches& caches = Caches();
    // Takes the next string of the ring even when nullptr is returned in the end. The 257th call
    // reuses the first string, and its old pointer then no longer holds its text.
    std::string& s = caches.texts[caches.nextText++ & (caches.texts.size() - 1)];
    s.clear();
    switch (Classify(p, v.end)) {
    case ValueKind::String:
        AppendStringContent(p, v.end, s);
        break;
    case ValueKind::Enum:
    case ValueKind::Number:
        s.assign(p, TokenEnd(p, v.end));
        break;
    case ValueKind::List: {
        const char* q = SkipValue(p, v.end);
        // Blanks between the list's end and the next separator may have been skipped too, and are
        // cut off here.
        while (q > p && std::isspace(static_cast<unsigned char>(q[-1])))
            --q;
        s.assign(p, q);
        break;
    }
    case ValueKind::Binary: {
        const char* q = p + 1;
        // Stops at ';' as well, so a missing closing quote does not run into the next record.
        while (q < v.end && *q != '"' && *q != ';')
            ++q;
        s.assign(p + 1, q);
        break;
    }
    default:
        return nullptr;
    }
    return s.c_str();
}

// Finds where the record around `offset` ends, which bounds the scan of a list. `last` is tried
// first; otherwise the index is searched, and an offset in no record gets the end of the file.
const char* CIfcModel::RecordLimit(std::uint64_t offset, std::uint32_t last) const
{
    // Lists are mostly read right after the attribute that holds them.
    if (last < m_index.Count()) {
        const CStepIndex::Instance& rec = m_index.At(last);
        if (offset >= rec.args && offset < rec.args + rec.length)
            return m_file.Begin() + rec.args + rec.length;
    }
    const std::uint32_t i = m_index.FindByOffset(offset);
    if (i == kNone)
        return m_file.End();
    const CStepIndex::Instance& rec = m_index.At(i);
    return m_file.Begin() + rec.args + rec.length;
}

const CIfcModel::Members& CIfcModel::ListMembers(std::uint64_t offset)
{
    // Lists of more members than this are kept in the slot of their own.
    constexpr std::size_t kLongList = 1024;
    ThreadCaches& caches = Caches();
    if (caches.longList.offset == offset)
        return caches.longList.members;
    // Folds the low three bytes into one slot number: offset 0x012345 gives 0x45 ^ 0x23 ^ 0x01 =
    // 0x67, slot 103.
    ListCache& c = caches.lists[(offset ^ (offset >> 8) ^ (offset >> 16)) & (caches.lists.size() - 1)];
    if (c.offset == offset)
        return c.members;
    // The key is stored before the checks, so an offset beyond the file is remembered as an empty
    // list.
    c.offset = offset;
    c.members.starts.clear();
    c.members.limit = m_file.End();
    if (offset >= m_file.Size())
        return c.members;
    c.members.limit = RecordLimit(offset, caches.lastAttrInstance);
    ScanList(m_file.Begin() + offset, c.members.limit, c.members.starts);
    if (c.members.starts.size() <= kLongList)
        return c.members;
    // A list of 1025 members or more moves to longList, and the slot receives the previous long
    // one. Its key is reset along with its members, or that older list would later be found here
    // as empty.
    std::swap(caches.longList, c);
    c.offset = ~UINT64_C(0);
    c.members.starts.clear();
    return caches.longList.members;
}

const std::vector<std::uint32_t>& CIfcModel::Extent(std::uint32_t entity)
{
    static const std::vector<std::uint32_t> none;
    if (entity >= EntityCount())
        return none;
    // Pairs with the release store below: a thread that sees the pointer also sees the finished
    // vector, without taking the lock.
    if (const auto* built = m_extents[entity].load(std::memory_order_acquire))
        return *built;
    std::lock_guard<std::mutex> lock(m_extentMutex);
    // Another thread may have built it while this one waited for the lock.
    if (const auto* built = m_extents[entity].load(std::memory_order_relaxed))
        return *built;
    auto out = std::make_unique<std::vector<std::uint32_t>>();
    // Which entities belong, decided once per entity.
    std::vector<std::int8_t> member(EntityCount(), -1);
    for (std::uint32_t i = 0; i < m_index.Count(); ++i) {
        const std::uint32_t e = EntityOf(i);
        // A number defined twice is the first record's: the later one is no instance.
        if (e >= member.size() || !m_index.IsFirstOfItsNumber(i))
            continue;
        if (member[e] < 0)
            member[e] = IsKindOf(e, entity) ? 1 : 0;
        if (member[e])
            out->push_back(i);
    }
    // The store owns each vector through its own pointer, so growing the store does not move it
    // and references handed out stay valid.
    const std::vector<std::uint32_t>& result = *out;
    m_extentStore.push_back(std::move(out));
    m_extents[entity].store(&result, std::memory_order_release);
    return result;
}

void CIfcModel::NumberInverses()
{
    // One table per pair of source entity and attribute: entities that inherit an inverse
    // share its table.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> ids;
    // Only schema entities get a row, so InverseId() gives kNone for the names outside the schema.
    m_inverseIdOf.resize(m_schema->EntityCount());
    for (std::uint32_t e = 0; e < m_schema->EntityCount(); ++e) {
        for (const CExpressSchema::Inverse& inverse : m_schema->GetEntity(e).inverses) {
            const auto key = std::make_pair(inverse.source, inverse.sourceAttr);
            // A pair seen before keeps its first number, and only a new one is added to
            // m_inverseKeys, so the id is also the index there.
            const auto [it, added] = ids.emplace(key, static_cast<std::uint32_t>(m_inverseKeys.size()));
            if (added)
                m_inverseKeys.push_back(key);
            m_inverseIdOf[e].push_back(it->second);
        }
    }
    m_inverses = std::make_unique<std::atomic<const InverseTable*>[]>(m_inverseKeys.size());
}

std::uint32_t CIfcModel::InverseId(std::uint32_t entity, std::uint32_t inverse) const
{
    if (entity >= m_inverseIdOf.size() || inverse >= m_inverseIdOf[entity].size())
        return kNone;
    return m_inverseIdOf[entity][inverse];
}

// `id` is used unchecked, so a kNone from InverseId() must not be passed on. Building happens
// under m_inverseMutex and takes m_extentMutex through Extent(); the opposite order of locks could
// deadlock.
const CIfcModel::InverseTable& CIfcModel::Inverse(std::uint32_t id)
{
    if (const auto* built = m_inverses[id].load(std::memory_order_acquire))
        return *built;
    std::lock_guard<std::mutex> lock(m_inverseMutex);
    if (const auto* built = m_inverses[id].load(std::memory_order_relaxed))
        return *built;
    std::unique_ptr<InverseTable> table = BuildInverse(m_inverseKeys[id].first, m_inverseKeys[id].second);
    const InverseTable& result = *table;
    m_inverseStore.push_back(std::move(table));
    m_inverses[id].store(&result, std::memory_order_release);
    return result;
}

std::unique_ptr<CIfcModel::InverseTable> CIfcModel::BuildInverse(std::uint32_t source, std::uint32_t attrName)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs; // (target, source), sources in file order
    const std::vector<std::uint32_t>& sources = Extent(source);
    for (std::uint32_t s : sources) {
        // Looked up by the record's own entity, which may be a subtype of `source`. Records where
        // the attribute is not an explicit one are left out.
        const CExpressSchema::Slot slot = m_schema->Lookup(EntityOf(s), attrName);
        Span v;
        if (slot.kind != CExpressSchema::Slot::Explicit || !Attribute(s, slot.index, v))
            continue;
        // Every reference inside the value counts: a single one or the members of a list.
        const char* p = SkipSpace(v.begin, v.end);
        const char* q = SkipValue(p, v.end);
        while (p < q) {
            // A text such as 'see #12' must not count as a reference to 12.
            if (*p == '\'') {
                p = SkipString(p, q);
                continue;
            }
            if (*p == '#') {
                std::uint64_t id = 0;
                if (ParseReference(p, q, id)) {
                    const std::uint32_t t = m_index.Find(id);
                    if (t != kNone)
                        pairs.emplace_back(t, s);
                }
            }
            ++p;
        }
    }
    auto table = std::make_unique<InverseTable>();
    // Counts go one place to the right, so that the running sum turns them into starts. Three
    // instances with pairs (0,3), (2,5), (2,7) give 0,1,0,2, then 0,1,1,3: target 2 owns
    // sources[1] and [2], target 1 none.
    table->start.assign(m_index.Count() + 1, 0);
    for (const auto& pr : pairs)
        ++table->start[pr.first + 1];
    for (std::size_t i = 1; i < table->start.size(); ++i)
        table->start[i] += table->start[i - 1];
    table->sources.resize(pairs.size());
    // A copy of the starts serves as write positions. Pairs are placed in their order, so the
    // sources of one target stay in file order, and one that names it twice appears twice.
    std::vector<std::uint32_t> fill(table->start.begin(), table->start.end() - 1);
    for (const auto& pr : pairs)
        table->sources[fill[pr.first]++] = pr.second;
    return table;
}
