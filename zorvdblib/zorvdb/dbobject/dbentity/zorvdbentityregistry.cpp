#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"

#include <map>

namespace {
std::map<int, ZorvDbEntityClass>& Classes()
{
    static std::map<int, ZorvDbEntityClass> classes;
    return classes;
}
} // namespace

ZorvDbEntityClass ZorvDbEntityRegistry::Register(int classType, ZorvDbEntityClass entry)
{
    ZorvDbEntityClass previous = Find(classType);
    Classes()[classType] = entry;
    return previous;
}

void ZorvDbEntityRegistry::Unregister(int classType) { Classes().erase(classType); }

ZorvDbEntityClass ZorvDbEntityRegistry::Find(int classType)
{
    auto it = Classes().find(classType);
    return it == Classes().end() ? ZorvDbEntityClass {} : it->second;
}
