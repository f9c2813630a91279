#pragma once
// CExpressSchema: the entities of an EXPRESS schema as the IFC reader needs them: each
// entity's supertypes, its explicit attributes in file order (those of its supertypes first)
// and its inverse attributes, all addressed by name without regard to case.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CExpressSchema {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    struct Inverse {
        std::uint32_t nameId = kNone;     // interned attribute name
        std::uint32_t source = kNone;     // entity whose attribute points back
        std::uint32_t sourceAttr = kNone; // interned name of that attribute
    };
    struct Entity {
        std::string name;                      // in capitals, as files write it
        std::vector<std::uint32_t> supertypes; // direct supertypes
        std::vector<std::uint32_t> attributes; // interned names of every explicit attribute, in order
        std::vector<Inverse> inverses;         // own and inherited inverse attributes
        bool isAbstract = false;
    };
    // What an attribute name means for one entity.
    struct Slot {
        enum Kind : std::uint8_t { Missing, Explicit, InverseAttr } kind = Missing;
        std::uint32_t index = 0; // position among the explicit attributes, or index into inverses
    };

    // Parses EXPRESS text; returns nullptr with `error` set when no entity can be read.
    static std::shared_ptr<const CExpressSchema> Parse(std::string_view text, std::string* error = nullptr);
    // Reads and parses a schema file; shares one parsed copy per path while it is in use.
    static std::shared_ptr<const CExpressSchema> Load(const std::string& path, std::string* error = nullptr);

    std::size_t EntityCount() const { return m_entities.size(); }
    const Entity& GetEntity(std::uint32_t id) const { return m_entities[id]; }
    // Entity id of a name in any case; kNone when unknown.
    std::uint32_t FindEntity(std::string_view name) const;
    // Interned id of an attribute name in any case; kNone when no entity has such an attribute.
    std::uint32_t FindName(std::string_view name) const;
    // The attribute name (in capitals) of an interned id.
    const std::string& NameOf(std::uint32_t nameId) const { return m_names[nameId]; }
    // What `nameId` means for `entity`.
    Slot Lookup(std::uint32_t entity, std::uint32_t nameId) const;
    // True when `entity` is `ancestor` or one of its subtypes.
    bool IsKindOf(std::uint32_t entity, std::uint32_t ancestor) const;
    const std::string& SchemaName() const { return m_schemaName; }

private:
    struct Raw; // declarations as read, before inheritance is resolved
    bool Resolve(std::vector<Raw>& raw, std::string* error);
    std::uint32_t Intern(const std::string& upperName);

    std::string m_schemaName;
    std::vector<Entity> m_entities;
    std::unordered_map<std::string, std::uint32_t> m_entityByName; // capitals
    std::unordered_map<std::string, std::uint32_t> m_nameIds;      // capitals
    std::vector<std::string> m_names;                              // by id
    // Per entity: (nameId, slot) pairs sorted by nameId.
    std::vector<std::vector<std::pair<std::uint32_t, Slot>>> m_slots;
};
