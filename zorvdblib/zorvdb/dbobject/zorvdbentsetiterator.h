#pragma once
// CZorvDbEntSetIterator: walks a set of entity identifiers (creation order). The set belongs
// to the record that made the iterator.
#include "zorvdb/dbobject/zorvdbtablerecord.h"

class ZORVDB_EXPORT CZorvDbEntSetIterator {
public:
    explicit CZorvDbEntSetIterator(const ZorvDbIdSet* set);
    virtual ~CZorvDbEntSetIterator() = default;

    void start(bool toFirst = true);
    bool done() const;
    void step(bool forward = true);
    bool seek(const CZorvDbObjectId& id);
    bool seek(const CZorvDbEntity* entity);
    bool getEntityId(CZorvDbObjectId& id) const;
    bool getEntity(CZorvDbEntity*& entity, bool includeErased = false) const;

    // Makes an iterator over `set`, started when atStart is true; the caller deletes it.
    static bool make(const ZorvDbIdSet& set, CZorvDbEntSetIterator*& it, bool atStart);

private:
    const ZorvDbIdSet* m_set;
    ZorvDbIdSet::const_iterator m_pos;
};
