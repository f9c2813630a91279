/*
 * Moves a map position through a table's records in name order and turns it into identifiers or
 * records. The position past the last record is the common end state: done() tests for it, the
 * getters refuse it, and a failed seek stops there.
 */
#include "zorvdb/dbobject/zorvdbtableiterator.h"

CZorvDbTableIterator::CZorvDbTableIterator(const CZorvDbTable* table)
    : m_table(table), m_pos(table->nameMap().begin())
{
}

void CZorvDbTableIterator::start(bool toFirst)
{
    if (toFirst) m_pos = m_table->nameMap().begin();
}

bool CZorvDbTableIterator::done() const { return m_pos == m_table->nameMap().end(); }

void CZorvDbTableIterator::step(bool forward)
{
    const auto& map = m_table->nameMap();
    if (forward) {
        if (m_pos != map.end()) ++m_pos;
    } else if (m_pos == map.begin()) {
        // Stepping back from the first record has to end a backward walk too, so it goes to the
        // same end position that done() recognises.
        m_pos = map.end();
    } else {
        --m_pos;
    }
}

bool CZorvDbTableIterator::getRecordId(CZorvDbObjectId& id) const
{
    if (done()) return false;
    // A null identifier is still copied out, but the answer is false.
    id = m_pos->second;
    return !id.isNull();
}

bool CZorvDbTableIterator::getRecord(CZorvDbTableRecord*& rec, bool includeErased) const
{
    rec = nullptr;
    if (done() || m_pos->second.isNull()) return false;
    auto* r = static_cast<CZorvDbTableRecord*>(m_pos->second.getPObject());
    if (r->isErased() && !includeErased) return false;
    rec = r;
    return true;
}

bool CZorvDbTableIterator::seek(const CZorvDbObjectId& id)
{
    // The search begins at the first record whatever the position was, so a seek that finds
    // nothing loses the former place.
    for (start(true); !done(); step(true))
        if (m_pos->second == id) return true;
    return false;
}

bool CZorvDbTableIterator::seek(const CZorvDbTableRecord* rec)
{
    for (start(true); !done(); step(true))
        if (m_pos->second.getPObject() == rec) return true;
    return false;
}
