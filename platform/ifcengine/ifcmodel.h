#pragma once
// CIfcModel: one opened ISO 10303-21 file read against an EXPRESS schema. The file is mapped
// and indexed once; attribute values are found and converted when they are asked for.
// Extents and inverse attributes are gathered on first use and kept.
//
// Reads may be made from several threads at once: the small caches of recent records, lists,
// names and texts are kept per thread, and extents and inverse tables are built once under a
// lock and never change afterwards.
#include "ifcengine/expressschema.h"
#include "ifcengine/stepindex.h"
#include "ifcengine/stepmappedfile.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class CIfcModel {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    // A value in the file: [begin, end) with leading blanks skipped.
    struct Span {
        const char* begin = nullptr;
        const char* end = nullptr;
    };
    // Members of a list: the start of each member value, and the end of the record they lie in.
    struct Members {
        std::vector<const char*> starts;
        const char* limit = nullptr;
    };
    // Inverse references: for each target instance, the instances that refer to it (file order).
    struct InverseTable {
        std::vector<std::uint32_t> start; // size Count()+1
        std::vector<std::uint32_t> sources;
    };

    // Told while a file is indexed how many of its bytes are done, and its size.
    using OpenProgress = std::function<void(std::size_t done, std::size_t size)>;
    // Opens and indexes `path`; nullptr with `error` set when the file cannot be read or is not
    // an ISO 10303-21 file. `progress`, when set, is told on the calling thread about every
    // megabyte indexed.
    static std::unique_ptr<CIfcModel> Open(const std::string& path,
                                           std::shared_ptr<const CExpressSchema> schema,
                                           std::string* error = nullptr, const OpenProgress& progress = {});
    // The caches the destroying thread kept for the model go with it (those of other threads
    // go when those threads read from other models).
    ~CIfcModel();

    // What the file itself tells about its completeness, found while it was opened.
    struct FileReport {
        bool hasEnd = false;      // "END-ISO-10303-21" closes the file
        bool unterminated = false; // the last record runs to the end without its ';'
        std::size_t badRecords = 0; // statements that start as or hold an instance record but are none
        std::size_t firstBadRecordLine = 0; // line (from 1) of the first of them; 0 when none
        std::size_t duplicates = 0; // instance numbers defined more than once
        // When the last record runs to the end: the line (from 1) where the first string that
        // is never closed starts (a quote is missing there); 0 when none is.
        std::size_t unclosedStringLine = 0;
        std::string schemaName;    // the first name of the header's FILE_SCHEMA; empty when none
    };
    const FileReport& Report() const { return m_report; }

    const CExpressSchema& Schema() const { return *m_schema; }
    const CStepIndex& Index() const { return m_index; }
    std::size_t Count() const { return m_index.Count(); }
    std::size_t FileSize() const { return m_file.Size(); }
    // The file's text stays readable; its pages leave memory until touched again.
    void DropFilePages() { m_file.DropResident(); }

    // Entities: schema entities first, then names the schema does not know (they have no
    // attributes).
    std::uint32_t EntityOf(std::uint32_t instance) const { return m_index.At(instance).entity; }
    const char* EntityName(std::uint32_t entity) const;
    std::uint32_t FindEntity(std::string_view name) const;
    // The same for a zero-terminated name, quicker when the same text is asked for again (a
    // literal): the calling thread keeps the last names found by their address.
    std::uint32_t FindEntityByLiteral(const char* name);
    bool IsKindOf(std::uint32_t entity, std::uint32_t ancestor) const;
    // The schema's id of an attribute name (any case); kNone when no entity has it.
    std::uint32_t FindName(const char* name);

    // The value of explicit attribute `position` of an instance; false when the record has no
    // such value.
    bool Attribute(std::uint32_t instance, std::uint32_t position, Span& out);

    // Conversions of one value; false (nothing stored) when the value is not of that kind.
    bool ToInstance(Span v, std::uint32_t& instance) const;
    // True when the value is a reference to an instance number the file does not define.
    bool IsUnresolvedReference(Span v) const;
    bool ToReal(Span v, double& value) const;
    bool ToList(Span v, std::uint64_t& offset) const;
    // Text of a value (see sdaiGetAttrBN); nullptr for none. Valid for the next 255 texts
    // read by the same thread.
    const char* ToText(Span v);

    // Members of the list whose '(' is at `offset` (a small cache keeps recent lists).
    // The reference stays valid until the same thread's next call.
    const Members& ListMembers(std::uint64_t offset);
    // All instances of `entity` and its subtypes, in file order (of a number defined twice, the
    // first record only).
    const std::vector<std::uint32_t>& Extent(std::uint32_t entity);
    // Id of the table of the inverse attribute `inverse` (index into the entity's inverses) of
    // `entity`, for Inverse(id); kNone when there is no such inverse.
    std::uint32_t InverseId(std::uint32_t entity, std::uint32_t inverse) const;
    // The table (built on first use); `id` below InverseCount().
    const InverseTable& Inverse(std::uint32_t id);
    std::size_t InverseCount() const { return m_inverseKeys.size(); }
    // Number of entities: the schema's and those only the file names.
    std::size_t EntityCount() const { return m_schema->EntityCount() + m_otherNames.size(); }

private:
    struct ThreadCaches;
    struct ThreadCacheSlots;

    CIfcModel();
    // The calling thread's caches, for the few models it read from last.
    static ThreadCacheSlots& Slots();
    // The calling thread's caches for this model.
    ThreadCaches& Caches();
    const char* RecordLimit(std::uint64_t offset, std::uint32_t lastInstance) const;
    std::unique_ptr<InverseTable> BuildInverse(std::uint32_t source, std::uint32_t attrName);

    void ReadReport();
    void NumberInverses();

    std::shared_ptr<const CExpressSchema> m_schema;
    FileReport m_report;
    CStepMappedFile m_file;
    CStepIndex m_index;
    std::vector<std::string> m_otherNames;                              // entities outside the schema
    std::unordered_map<std::string_view, std::uint32_t> m_nameToEntity; // names as written

    // Tells this model's per-thread caches from those of a model opened earlier at the same
    // address.
    const std::uint64_t m_serial;

    // Extents by entity, each built once (m_extentMutex) and published through its pointer.
    std::mutex m_extentMutex;
    std::vector<std::unique_ptr<std::vector<std::uint32_t>>> m_extentStore;
    std::unique_ptr<std::atomic<const std::vector<std::uint32_t>*>[]> m_extents;

    // Inverse tables: one per (source entity, source attribute) the schema names, numbered when
    // the model is opened, each built once (m_inverseMutex) on first use.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_inverseKeys; // by id
    std::vector<std::vector<std::uint32_t>> m_inverseIdOf;              // entity -> inverse -> id
    std::mutex m_inverseMutex;
    std::vector<std::unique_ptr<InverseTable>> m_inverseStore;
    std::unique_ptr<std::atomic<const InverseTable*>[]> m_inverses;
};
