/*
 * Walks the text of an exchange file once and notes for each instance record its number, its
 * entity and where its arguments lie. Build() skips other statements, counts those that look like
 * broken records, and asks the resolver for entity numbers. BuildLookup() then makes either a
 * plain table or a hash table from instance number to record, and Find() reads whichever was
 * filled. FindByOffset() relies on the records staying in file order.
 */
#include "ifcengine/stepindex.h"

#include "ifcengine/steplexer.h"

#include <algorithm>
#include <limits>

namespace {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDigit(c) || c == '_';
}

// The table masks off the low bits, and multiplying carries only upwards; the shifts bring the
// high bits down, so regularly spaced numbers spread out.
inline std::uint64_t Mix(std::uint64_t k)
{
    k ^= k >> 33;
    k *= UINT64_C(0xff51afd7ed558ccd);
    k ^= k >> 33;
    return k;
}

} // namespace

void CStepIndex::Build(const char* begin, const char* end, CStepIndex::Resolver& resolver)
{
    using namespace stepsyntax;
    m_instances.clear();
    m_instances.reserve(static_cast<std::size_t>(end - begin) / 48 + 16); // records average 50-60 bytes
    m_duplicates = 0;
    m_badRecords = 0;
    m_firstBadRecord = kNoOffset;
    m_unterminated = false;
    const auto badRecord = [&](const char* at) {
        if (m_badRecords++ == 0)
            m_firstBadRecord = static_cast<std::uint64_t>(at - begin);
    };
    // Records of one entity often follow each other: the last name is remembered.
    std::string_view lastName;
    std::uint32_t lastEntity = 0;
    constexpr std::size_t kProgressStep = std::size_t(1) << 20;
    const char* nextProgress = begin + kProgressStep;
    const char* p = begin;
    while (p < end) {
        if (p >= nextProgress) {
            resolver.Progress(static_cast<std::size_t>(p - begin));
            // Counted from here and not from the last mark, so a record several megabytes long
            // causes one report, not a burst.
            nextProgress = p + kProgressStep;
        }
        p = SkipSpace(p, end);
        if (p >= end)
            break;
        if (*p != '#') {
            bool holdsRecord = false;
            const char* statement = p;
            p = SkipOtherStatement(p, end, holdsRecord);
            if (holdsRecord)
                badRecord(statement);
            continue;
        }
        // "#id = NAME (" or "#id = (" for a complex instance.
        const char* q = p + 1;
        std::uint64_t id = 0;
        bool ok = q < end && IsDigit(*q);
        while (ok && q < end && IsDigit(*q)) {
            // Keeps numbers below 2^63: the largest value let through, 922337203685477579, becomes
            // at most 9223372036854775799. The all-ones key of the hash table can thus never be a
            // real number. A longer number makes the record a bad one.
            if (id > (std::numeric_limits<std::uint64_t>::max() >> 1) / 10 - 1)
                ok = false;
            id = id * 10 + static_cast<std::uint64_t>(*q - '0');
            ++q;
        }
        if (ok) {
            q = SkipSpace(q, end);
            ok = q < end && *q == '=';
        }
        std::string_view name;
        if (ok) {
            q = SkipSpace(q + 1, end);
            const char* n = q;
            while (q < end && IsNameChar(*q))
                ++q;
            name = std::string_view(n, static_cast<std::size_t>(q - n));
            q = SkipSpace(q, end);
            ok = q < end && *q == '(';
        }
        if (!ok) {
            badRecord(p);
            // Skips from the '#' again, not from where parsing stopped.
            p = SkipOtherStatement(p, end);
            continue;
        }
        const char* recEnd = RecordEnd(q, end);
        if (recEnd >= end)
            m_unterminated = true;
        Instance inst;
        inst.id = id;
        inst.args = static_cast<std::uint64_t>(q - begin);
        const std::uint64_t len = static_cast<std::uint64_t>(recEnd - q);
        // Caps the length instead of letting it wrap; the walk still continues from the real end.
        inst.length = len > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(len);
        // An empty name equals a default string_view, so the null pointer tells that nothing was
        // resolved yet. Without it a first record "#1=(" would take entity 0 unasked.
        if (name != lastName || lastName.data() == nullptr) {
            lastEntity = resolver.Resolve(name);
            lastName = name;
        }
        inst.entity = lastEntity;
        m_instances.push_back(inst);
        p = recEnd < end ? recEnd + 1 : end;
    }
    BuildLookup();
}

// Fills one of the two tables; in both the first record of a number wins. Duplicates are only
// added up here, as Build() sets the count to zero.
void CStepIndex::BuildLookup()
{
    m_direct.clear();
    m_keys.clear();
    m_values.clear();
    const std::size_t n = m_instances.size();
    std::uint64_t maxId = 0;
    std::uint64_t minId = std::numeric_limits<std::uint64_t>::max();
    for (const auto& inst : m_instances) {
        maxId = std::max(maxId, inst.id);
        minId = std::min(minId, inst.id);
    }
    m_minId = n ? minId : 0;
    // Numbers in a dense range (they need not start at 1) are looked up in a plain table.
    if (n == 0 || maxId - minId <= 4 * static_cast<std::uint64_t>(n) + 1024) {
        // With 1000 records numbered 5000 to 9000 the range 4000 is within 5024, so 4001 entries
        // are made and 5003 sits at index 3.
        m_direct.assign(n ? static_cast<std::size_t>(maxId - minId) + 1 : 0, kNone);
        for (std::size_t i = 0; i < n; ++i) {
            auto& slot = m_direct[static_cast<std::size_t>(m_instances[i].id - m_minId)];
            if (slot == kNone)
                slot = static_cast<std::uint32_t>(i);
            else
                ++m_duplicates;
        }
        return;
    }
    std::size_t cap = 16;
    // At least twice as many slots as records, for example 2048 for 1000. Probing therefore always
    // meets an empty slot, which is what ends the loops here and in Find().
    while (cap < 2 * n)
        cap <<= 1;
    m_keys.assign(cap, std::numeric_limits<std::uint64_t>::max());
    m_values.assign(cap, kNone);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t key = m_instances[i].id;
        std::size_t h = static_cast<std::size_t>(Mix(key)) & (cap - 1);
        while (m_keys[h] != std::numeric_limits<std::uint64_t>::max() && m_keys[h] != key)
            h = (h + 1) & (cap - 1);
        if (m_keys[h] == key) {
            ++m_duplicates;
            continue;
        }
        m_keys[h] = key;
        m_values[h] = static_cast<std::uint32_t>(i);
    }
}

std::uint32_t CStepIndex::Find(std::uint64_t id) const
{
    // With no records both tables are empty, and this branch answers kNone.
    if (!m_direct.empty() || m_keys.empty())
        return id >= m_minId && id - m_minId < m_direct.size() ? m_direct[static_cast<std::size_t>(id - m_minId)] : kNone;
    const std::size_t cap = m_keys.size();
    std::size_t h = static_cast<std::size_t>(Mix(id)) & (cap - 1);
    while (m_keys[h] != std::numeric_limits<std::uint64_t>::max()) {
        if (m_keys[h] == id)
            return m_values[h];
        h = (h + 1) & (cap - 1);
    }
    return kNone;
}

std::uint32_t CStepIndex::FindByOffset(std::uint64_t offset) const
{
    // Finds the first record that starts after the offset, then steps back one. With arguments at
    // 100 (length 40) and 200, offset 120 gives the first record, while 160 lies past 140 and
    // gives kNone.
    auto it = std::upper_bound(m_instances.begin(), m_instances.end(), offset,
                               [](std::uint64_t off, const Instance& inst) { return off < inst.args; });
    if (it == m_instances.begin())
        return kNone;
    --it;
    if (offset > it->args + it->length)
        return kNone;
    return static_cast<std::uint32_t>(it - m_instances.begin());
}
