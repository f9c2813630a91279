#pragma once
// Roles that some entity classes play for the block records and the database, so that these
// can serve them without knowing their classes: a hatch is told when a curve that may bound it
// changed and names its boundaries, a text table is found by its name and lends its texts, a text names its style and a
// block insert its block definition (block files and block copies re-point them by name).
#include "mfc/cstring.h"
#include "zorvdb/dbobject/zorvdbtablerecord.h"
#include "zorvdb/zorvexport.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class CZorvDbCurve;
class CZorvDbEntity;
class CZorvDbBlockTableRecord;

// The entities of a set by hard id, the first of each in set order: how hatches find their
// boundaries once their block is read.
using ZorvDbEntitiesByHardId = std::unordered_map<std::uint64_t, CZorvDbEntity*>;
ZORVDB_EXPORT ZorvDbEntitiesByHardId ZorvDbIndexByHardId(const ZorvDbIdSet& ids);

// Played by the hatch.
class ZORVDB_EXPORT IZorvDbBoundaryOwner {
public:
    virtual ~IZorvDbBoundaryOwner() = default;
    // False when `curve` is not one of its boundaries; otherwise it marks itself for
    // regeneration and answers whether regenerating its pattern succeeded.
    virtual bool OnBoundaryChanged(CZorvDbCurve* curve) = 0;
    // Its boundaries, in the order they were added (an erased one among them still bounds it).
    virtual const std::vector<CZorvDbEntity*>& Boundaries() const
    {
        static const std::vector<CZorvDbEntity*> none;
        return none;
    }
    // After a drawing was read: why it is left out, when boundaries that its record names are
    // not curves of the drawing (a boundary missing from the file, say); empty otherwise.
    virtual std::wstring MissingBoundaries() const { return {}; }
    // Lets go of `entity` (every time it is listed), which is leaving the drawing; false when it
    // was no boundary. The owner regenerates without it.
    virtual bool ReleaseBoundary(CZorvDbEntity* entity)
    {
        (void)entity;
        return false;
    }
    // After its block was read: its boundaries from the ids its record named, found among the
    // block's entities (CZorvDbEntity::LoadLoopEntity does the same from the set, indexing it
    // first: a block of many hatches indexes it once instead).
    virtual void LinkBoundaries(const ZorvDbEntitiesByHardId& byHardId) { (void)byHardId; }
    // Uses `to` (the same curve) wherever it used `from`; false when `from` was no boundary.
    virtual bool ReplaceBoundary(CZorvDbEntity* from, CZorvDbEntity* to)
    {
        (void)from;
        (void)to;
        return false;
    }
};

// Played by the text table (class type 31).
class ZORVDB_EXPORT IZorvDbTextTable {
public:
    virtual ~IZorvDbTextTable() = default;
    // The table's name.
    virtual CStringW GetName() const = 0;
    // The texts the table holds (each with its own style and properties).
    virtual std::vector<CZorvDbEntity*> Texts() const { return {}; }
};

// Played by the text (class type 15).
class ZORVDB_EXPORT IZorvDbStyledText {
public:
    virtual ~IZorvDbStyledText() = default;
    // The text-style record the text is written in.
    virtual CZorvDbObjectId textStyle() const = 0;
    virtual void setTextStyle(const CZorvDbObjectId& style) = 0;
};

// Played by the block insert (class type 12).
class ZORVDB_EXPORT IZorvDbBlockReference {
public:
    virtual ~IZorvDbBlockReference() = default;
    // The block definition the insert shows.
    virtual CZorvDbBlockTableRecord* blockTableRecord() const = 0;
    // Shows another block definition (the insert moves its reference to that block).
    virtual void SetBlockTableRecord(CZorvDbBlockTableRecord* block) = 0;
};
