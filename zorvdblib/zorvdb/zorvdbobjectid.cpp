/*
 * Orders identifiers by the 64-bit handles of the objects they point to and passes a few queries
 * on to those objects. Each function dereferences its pointers untested, so nulls must be caught
 * before the call.
 */
#include "zorvdb/zorvdbobjectid.h"

#include "zorvdb/zorvdbobject.h"

const CZorvDbObjectId CZorvDbObjectId::kNULL;

namespace {
// Reads the handle as it stands: an object whose creation handle is 0 sorts as 0, even when it has
// a saved one.
std::uint64_t HandleOf(const CZorvDbObject* object) { return object->getCreatedTime(); }
} // namespace

// Two different objects with equal handles are neither less nor greater, though operator== tells
// them apart; a set ordered by < keeps just one.
bool CZorvDbObjectId::operator<(const CZorvDbObjectId& o) const { return HandleOf(m_object) < HandleOf(o.m_object); }
bool CZorvDbObjectId::operator>(const CZorvDbObjectId& o) const { return HandleOf(m_object) > HandleOf(o.m_object); }
bool CZorvDbObjectId::operator<=(const CZorvDbObjectId& o) const { return HandleOf(m_object) <= HandleOf(o.m_object); }
bool CZorvDbObjectId::operator>=(const CZorvDbObjectId& o) const { return HandleOf(m_object) >= HandleOf(o.m_object); }
bool CZorvDbObjectId::operator<(const CZorvDbObject* o) const { return HandleOf(m_object) < HandleOf(o); }
bool CZorvDbObjectId::operator>(const CZorvDbObject* o) const { return HandleOf(m_object) > HandleOf(o); }
bool CZorvDbObjectId::operator<=(const CZorvDbObject* o) const { return HandleOf(m_object) <= HandleOf(o); }
bool CZorvDbObjectId::operator>=(const CZorvDbObject* o) const { return HandleOf(m_object) >= HandleOf(o); }

// hardObjectId() may write: it first replaces a creation handle of 0 by the saved one.
bool CZorvDbObjectId::operator<(const std::uint64_t& h) const { return m_object->hardObjectId() < h; }
bool CZorvDbObjectId::operator>(const std::uint64_t& h) const { return m_object->hardObjectId() > h; }
bool CZorvDbObjectId::operator<=(const std::uint64_t& h) const { return m_object->hardObjectId() <= h; }
bool CZorvDbObjectId::operator>=(const std::uint64_t& h) const { return m_object->hardObjectId() >= h; }
bool CZorvDbObjectId::operator==(const std::uint64_t& h) const { return m_object->hardObjectId() == h; }

CZorvDbDatabase* CZorvDbObjectId::database() const { return m_object->database(); }
bool CZorvDbObjectId::isErased() const { return m_object->isErased(); }
bool CZorvDbObjectId::isVisiable() const { return m_object->isVisiable(); }
void CZorvDbObjectId::save() { m_object->save(); }
