#pragma once
// CZorvDbObjectId: how database objects refer to one another in memory. It holds the object's
// address (not owned) and orders objects by their 64-bit creation handle, so a set of
// identifiers lists objects in the order in which they were created. It is a plain value of
// one pointer (no virtual functions), cheap to copy and to hold in sets by the million.
#include "zorvdb/zorvdbdefs.h"
#include "zorvdb/zorvexport.h"

#include <cstdint>

class ZORVDB_EXPORT CZorvDbObjectId {
public:
    CZorvDbObjectId() = default;
    CZorvDbObjectId(const CZorvDbObjectId&) = default;
    CZorvDbObjectId(const CZorvDbObject* object) : m_object(const_cast<CZorvDbObject*>(object)) {}

    static const CZorvDbObjectId kNULL;

    bool isNull() const { return m_object == nullptr; }
    void setNull() { m_object = nullptr; }
    void setPObject(CZorvDbObject* object) { m_object = object; }
    CZorvDbObject* getPObject() const { return m_object; }

    CZorvDbObjectId& operator=(const CZorvDbObjectId&) = default;
    CZorvDbObjectId& operator=(const CZorvDbObject* object)
    {
        m_object = const_cast<CZorvDbObject*>(object);
        return *this;
    }

    // Identity: the same object.
    bool operator==(const CZorvDbObjectId& other) const { return m_object == other.m_object; }
    bool operator!=(const CZorvDbObjectId& other) const { return m_object != other.m_object; }
    bool operator==(const CZorvDbObject* object) const { return m_object == object; }
    bool operator!=(const CZorvDbObject* object) const { return m_object != object; }

    // Order: the creation handles of the two objects (both must be set).
    bool operator<(const CZorvDbObjectId& other) const;
    bool operator>(const CZorvDbObjectId& other) const;
    bool operator<=(const CZorvDbObjectId& other) const;
    bool operator>=(const CZorvDbObjectId& other) const;
    bool operator<(const CZorvDbObject* object) const;
    bool operator>(const CZorvDbObject* object) const;
    bool operator<=(const CZorvDbObject* object) const;
    bool operator>=(const CZorvDbObject* object) const;

    // Against a stored hard identifier: the object's hardObjectId().
    bool operator<(const std::uint64_t& hardId) const;
    bool operator>(const std::uint64_t& hardId) const;
    bool operator<=(const std::uint64_t& hardId) const;
    bool operator>=(const std::uint64_t& hardId) const;
    bool operator==(const std::uint64_t& hardId) const;

    // Forwarded to the object (the identifier must not be null).
    CZorvDbDatabase* database() const;
    bool isErased() const;
    bool isVisiable() const;
    void save();

private:
    CZorvDbObject* m_object = nullptr;
};
static_assert(sizeof(CZorvDbObjectId) == sizeof(void*));
