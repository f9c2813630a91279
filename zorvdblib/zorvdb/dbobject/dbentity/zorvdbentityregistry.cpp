#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"

#include <array>
#include <map>

namespace {
// Class types are small numbers: they index a table (the reader asks once per entity); any
// other number a caller registers goes to a map.
struct EntityClassTable {
    std::array<ZorvDbEntityClass, 64> byType {};
    std::map<int, ZorvDbEntityClass> others;
    ZorvDbEntityClass* slot(int type) { return type >= 0 && type < static_cast<int>(byType.size()) ? &byType[type] : nullptr; }
};

EntityClassTable& TheEntityClasses()
{
    static EntityClassTable classes;
    return classes;
}
} // namespace

ZorvDbEntityClass ZorvDbEntityRegistry::Register(int classType, ZorvDbEntityClass entry)
{
    ZorvDbEntityClass previous = Find(classType);
    if (ZorvDbEntityClass* slot = TheEntityClasses().slot(classType)) *slot = entry;
    else TheEntityClasses().others[classType] = entry;
    return previous;
}

void ZorvDbEntityRegistry::Unregister(int classType)
{
    if (ZorvDbEntityClass* slot = TheEntityClasses().slot(classType)) *slot = ZorvDbEntityClass {};
    else TheEntityClasses().others.erase(classType);
}

ZorvDbEntityClass ZorvDbEntityRegistry::Find(int classType)
{
    if (ZorvDbEntityClass* slot = TheEntityClasses().slot(classType)) return *slot;
    const auto& others = TheEntityClasses().others;
    auto it = others.find(classType);
    return it == others.end() ? ZorvDbEntityClass {} : it->second;
}
