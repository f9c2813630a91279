#pragma once
// CStepIndex: one pass over the DATA of an ISO 10303-21 file that records, for every instance
// record "#id = NAME(...);", its number, where its attribute list starts and ends, and its
// entity. Lines that are not instance records (the header, "FILEPATH" and "!SCALE" lines,
// stray text) are skipped. Records are kept in file order.
#include <cstdint>
#include <string_view>
#include <vector>

class CStepIndex {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    struct Instance {
        std::uint64_t id = 0;     // the number after '#'
        std::uint64_t args = 0;   // offset of the '(' that opens the attribute list
        std::uint32_t length = 0; // bytes from that '(' up to the record's ';' (or the end)
        std::uint32_t entity = 0; // as given by the resolver
    };
    // Maps the entity name of a record, as written, to an entity number.
    class Resolver {
    public:
        virtual ~Resolver() = default;
        virtual std::uint32_t Resolve(std::string_view name) = 0;
        // Told about every megabyte how many bytes from the beginning are indexed.
        virtual void Progress(std::size_t /*indexed*/) {}
    };

    void Build(const char* begin, const char* end, Resolver& resolver);

    std::size_t Count() const { return m_instances.size(); }
    const Instance& At(std::size_t i) const { return m_instances[i]; }
    // Index of the record numbered `id` (the first one when a number repeats); kNone if none.
    std::uint32_t Find(std::uint64_t id) const;
    // Index of the record whose attribute list contains `offset`; kNone if none.
    std::uint32_t FindByOffset(std::uint64_t offset) const;
    // Numbers that were defined more than once (the later records keep their place but are
    // reached only by position).
    std::size_t DuplicateCount() const { return m_duplicates; }
    // False for a record whose number an earlier record already defines.
    bool IsFirstOfItsNumber(std::uint32_t i) const { return m_duplicates == 0 || Find(m_instances[i].id) == i; }
    // Statements that start like an instance record ('#') but are not one ("#12 IFCWALL(" without
    // '=', "#x=", a name without its attribute list), and statements that hold a record behind
    // bytes no statement starts with (a NUL, stray text): they are skipped.
    std::size_t BadRecordCount() const { return m_badRecords; }
    // Offset of the first of those statements; kNoOffset when there is none.
    static constexpr std::uint64_t kNoOffset = ~std::uint64_t(0);
    std::uint64_t FirstBadRecordOffset() const { return m_firstBadRecord; }
    // True when the last record runs to the end of the file without its closing ';'.
    bool LastRecordUnterminated() const { return m_unterminated; }

private:
    void BuildLookup();

    std::vector<Instance> m_instances;
    // Dense numbers: m_direct[id - m_minId] is the index. Otherwise an open-addressing table.
    std::vector<std::uint32_t> m_direct;
    std::uint64_t m_minId = 0;
    std::vector<std::uint64_t> m_keys;
    std::vector<std::uint32_t> m_values;
    std::size_t m_duplicates = 0;
    std::size_t m_badRecords = 0;
    std::uint64_t m_firstBadRecord = kNoOffset;
    bool m_unterminated = false;
};
