/*
 * Walks a set of identifiers with a cursor of the set's own iterator type. start() and step() move
 * it, done() tells when it stands at the end, and the getters read the place it stands on. Both
 * forms of seek() scan from the first identifier and leave the cursor on the match, or at the end
 * when there is none.
 */
#include "zorvdb/dbobject/zorvdbentsetiterator.h"

#include "zorvdb/dbobject/dbentity/zorvdbentity.h"

CZorvDbEntSetIterator::CZorvDbEntSetIterator(const ZorvDbIdSet* set) : m_set(set), m_pos(set->begin()) {}

bool CZorvDbEntSetIterator::make(const ZorvDbIdSet& set, CZorvDbEntSetIterator*& it, bool atStart)
{
    it = new CZorvDbEntSetIterator(&set);
    if (atStart) it->start(true);
    return true;
}

void CZorvDbEntSetIterator::start(bool toFirst)
{
    if (toFirst) m_pos = m_set->begin();
}

bool CZorvDbEntSetIterator::done() const { return m_pos == m_set->end(); }

void CZorvDbEntSetIterator::step(bool forward)
{
    if (forward) {
        if (m_pos != m_set->end()) ++m_pos;
    } else if (m_pos == m_set->begin()) {
        // Stepping back from the first identifier goes to the end, so a backward loop also stops
        // on done().
        m_pos = m_set->end();
    } else {
        --m_pos;
    }
}

bool CZorvDbEntSetIterator::seek(const CZorvDbObjectId& id)
{
    for (start(true); !done(); step(true))
        if (*m_pos == id) return true;
    return false;
}

bool CZorvDbEntSetIterator::seek(const CZorvDbEntity* entity)
{
    for (start(true); !done(); step(true))
        if (m_pos->getPObject() == entity) return true;
    return false;
}

bool CZorvDbEntSetIterator::getEntityId(CZorvDbObjectId& id) const
{
    if (done()) return false;
    id = *m_pos;
    return !id.isNull();
}

bool CZorvDbEntSetIterator::getEntity(CZorvDbEntity*& entity, bool includeErased) const
{
    entity = nullptr;
    if (done() || m_pos->isNull()) return false;
    auto* e = static_cast<CZorvDbEntity*>(m_pos->getPObject());
    if (e->isErased() && !includeErased) return false;
    entity = e;
    return true;
}
