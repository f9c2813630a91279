#pragma once
// CZorvDbBlockTableRecord: a block record owns drawing entities: one of the two spaces
// ("MODEL_SPACE", "PAPER_SPACE") or a named block definition that inserts show. In the drawing
// file it carries its entities, each preceded by its class type; the reader rebuilds them
// through the entity class registry.
#include "zorvdb/dbobject/zorvdbentsetiterator.h"
#include "zorvdb/dbobject/zorvdbtablerecord.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CZorvDbCurve;
class CZorvDbDisplayTableRecord;

class ZORVDB_EXPORT CZorvDbBlockTableRecord : public CZorvDbTableRecord {
public:
    explicit CZorvDbBlockTableRecord(CZorvDbDatabase* db = nullptr);
    // Deletes every entity it owns, erased ones included.
    ~CZorvDbBlockTableRecord() override;
    // A record owns its entities: two records never share them.
    CZorvDbBlockTableRecord(const CZorvDbBlockTableRecord&) = delete;
    // Fills this record with copies of the other record's entities (erased ones included), in
    // set order. Whatever layer, linetype, colour, text style or block definition a copy uses
    // is taken by name from this record's database, copied from the source when missing. The
    // name, the references and the display record are not copied; the display table's current
    // record stays as it was. Assigning a record to itself changes nothing.
    CZorvDbBlockTableRecord& operator=(const CZorvDbBlockTableRecord& src);

    // One of the spaces ("MODEL_SPACE", any case, or a name starting "PAPER_SPACE"), not a block
    // definition.
    bool isSpace() const;
    // The display record of this block's name (made when missing; a space's becomes current).
    void initDisplayRec();
    CZorvDbDisplayTableRecord* getDispRecord() const { return m_display; }

    // Class type 29 goes to the attribute definitions, everything else to the entities; the
    // record becomes the owner. Answers the number of entities.
    int addEntity(const CZorvDbObjectId& id);
    // The same as addEntity() of each of `count` identifiers in turn; `ascending` as
    // CZorvDbIdSet::addAll takes it.
    void addEntities(const CZorvDbObjectId* ids, std::size_t count, bool ascending = false);
    int removeEntity(const CZorvDbObjectId& id);
    int getNumEntity() const { return static_cast<int>(m_entities.size()); }
    // Grows whenever an entity joins or leaves the record or is erased or brought back: an insert
    // of the block rebuilds its copies once it has moved on since they were made.
    std::uint64_t contentRevision() const { return m_contentRevision; }
    void ownedObjectErasedChanged(CZorvDbObject* object) override;
    const ZorvDbIdSet& entities() const { return m_entities; }
    const ZorvDbIdSet& attributeDefinitions() const { return m_attdefs; }
    bool newIterator(CZorvDbEntSetIterator*& it, bool atStart = true) const;
    // Takes every entity out of the database and deletes those not erased; -1 when empty.
    int ClearEntity();
    int addReference(const CZorvDbObjectId& insertId);
    int removeReference(const CZorvDbObjectId& insertId);
    int ClearReferenceSet();
    const ZorvDbIdSet& references() const { return m_references; }
    // Appends the text tables (class type 31) of the entity set, erased ones included.
    void GetTextTable(std::vector<CZorvDbEntity*>& tables) const;
    // The first text table of the entity set whose name equals `name` without regard to
    // letter case; null when none.
    CZorvDbEntity* GetTextTable(const CStringW& name) const;
    // A curve changed: with mode 1, every hatch of the database that is not erased is told;
    // when one of them was bounded by the curve and regenerated, this block's view is
    // invalidated (erased and repainted). Other modes change nothing.
    void OnCurveChanged(CZorvDbCurve* curve, int mode);
    // Takes every entity out of the database's sets and deletes all of them (used before the
    // record itself is deleted while the database lives on).
    void releaseEntities();

    void save() override;
    void read() override;

private:
    // An entity joined or left the record, or was erased or brought back.
    void contentChanged();
    // An erased entity left a set, or one of the set was brought back: one fewer erased.
    void erasedLeft(std::size_t& erased);
    // The entities of `set` (the entities or the attribute definitions) that are not erased,
    // from the counts of the erased ones kept as they join, leave, are erased and brought back
    // (counted anew when they are not known).
    std::size_t liveCount(const ZorvDbIdSet& set);
    // When a live hatch of the record still has erased curves as its boundaries: stores in
    // `kept` the live entities and those curves, in set order (the file keeps the curves with
    // their erased mark), and answers true. Answers false, leaving `kept` alone, otherwise.
    bool keepHatchBoundaries(std::vector<CZorvDbObject*>& kept) const;
    // Before all of `ids` leave the database: the hatches among them leave first, so that their
    // boundaries then go with no hatch of the drawing to let go of them (which would be one
    // walk of the boundary's hatches, and a note in the log, for every boundary).
    void removeHatchesFirst(const ZorvDbIdSet& ids);

    ZorvDbIdSet m_attdefs;
    ZorvDbIdSet m_entities;
    CZorvDbDisplayTableRecord* m_display = nullptr;
    ZorvDbIdSet m_references;
    std::uint64_t m_contentRevision = 0;
    // The erased entities and attribute definitions of the sets, while known.
    std::size_t m_erasedEntities = 0, m_erasedAttdefs = 0;
    bool m_erasedKnown = true;
};
