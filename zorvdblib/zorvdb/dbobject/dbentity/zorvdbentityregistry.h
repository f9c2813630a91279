#pragma once
// The entity classes by class type. The concrete entity classes register how to make an empty
// entity for reading and how to copy one; the block record's reader and CopyEntity use them,
// so the database knows no concrete entity class. The attribute definition registers under 29:
// block records read their attribute definitions with it whatever class type the file gives.
#include "zorvdb/zorvdbdefs.h"
#include "zorvdb/zorvexport.h"

struct ZorvDbEntityClass {
    // Makes an empty entity for reading (called with a null database).
    CZorvDbEntity* (*create)(CZorvDbDatabase* db) = nullptr;
    // Makes a complete copy of an entity of the class.
    CZorvDbEntity* (*copy)(const CZorvDbEntity& source) = nullptr;
};

struct ZORVDB_EXPORT ZorvDbEntityRegistry {
    // Registers a class type; answers what was registered before (empty when nothing).
    static ZorvDbEntityClass Register(int classType, ZorvDbEntityClass entry);
    static void Unregister(int classType);
    // Null functions when the class type is not registered.
    static ZorvDbEntityClass Find(int classType);
};
