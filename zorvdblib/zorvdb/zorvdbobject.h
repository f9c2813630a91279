#pragma once
// CZorvDbObject: the base of everything a drawing holds (tables, records, block definitions and
// entities). An object knows its database, its owner, its class type and status bits, and a
// 64-bit creation handle taken from the process-wide counter NextHardID, which is seeded from
// the UTC clock when the first object is made. Objects refer to each other in the drawing file
// by that handle (hardObjectId).
#include "zorvdb/zorvdbdefs.h"
#include "zorvdb/zorvdbobjectid.h"
#include "zorvdb/zorvdbobjectpool.h"
#include "zorvdb/zorvdbproperty.h"
#include "zorvdb/zorvexport.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// A UTC time reading with milliseconds, as the handle seed needs it.
struct ZorvDbUtcTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};
using ZorvDbClock = ZorvDbUtcTime (*)();

class ZORVDB_EXPORT CZorvDbObject {
public:
    enum ObjectStatus : std::uint8_t {
        kInvisible = 1,
        kErased = 2,
        kEntity = 4,
        kHasAttribute = 8,
        kCompoundObject = 16,
        kUseNesting = 32,
        kAttribute = 64,
        kDimension = 128,
    };

    // The handle the next object will take; 0 until the first object seeds it from the clock.
    static std::uint64_t NextHardID;
    // Replaces the clock that seeds NextHardID (null restores the system's UTC clock);
    // answers the clock used before. Tests fix the clock with it.
    static ZorvDbClock SetClock(ZorvDbClock clock);
    // The seed a clock reading gives: ((((((Y-2000)*256+M)*256+D)*256+h)*256+m)*256+s)*256+ms.
    static std::uint64_t SeedFromTime(const ZorvDbUtcTime& time);
    // Makes sure handles created from now on come after `handle` (used for handles read from files).
    // A handle at the very top of the range cannot be followed; the counter then stays.
    static void ReserveHandle(std::uint64_t handle)
    {
        if (handle != UINT64_MAX && NextHardID <= handle) NextHardID = handle + 1;
    }

    virtual ~CZorvDbObject();

    // Objects come from the library's object pool (see zorvdbobjectpool.h).
    static void* operator new(std::size_t bytes) { return ZorvDbObjectPool::Allocate(bytes); }
    static void operator delete(void* p, std::size_t bytes) noexcept { ZorvDbObjectPool::Release(p, bytes); }

    // Writes the object header (hard identifier, class type, status) through the database's file.
    virtual void save();
    // Reads the object header; the handle, class type and status become the stored ones.
    virtual void read();
    virtual bool isVisiable();
    virtual void setDatabase(CZorvDbDatabase* db) { m_database = db; }
    virtual void makeProperty() = 0;

    CZorvDbObjectId objectId() const { return m_id; }
    void setObjectId(const CZorvDbObjectId& id) { m_id = id; }
    CZorvDbObjectId ownerId() const { return m_ownerId; }
    void setOwnerId(const CZorvDbObjectId& id) { m_ownerId = id; }
    CZorvDbObjectId attribId() const { return m_attribId; }
    void setAttribId(const CZorvDbObjectId& id) { m_attribId = id; }
    CZorvDbDatabase* database() const { return m_database; }
    ZorvDb::ClassType classType() const { return m_classType; }

    std::uint64_t getCreatedTime() const { return m_createdTime; }
    void setCreatedTime(std::uint64_t handle) { m_createdTime = handle; }
    std::uint64_t hardObjectId()
    {
        if (m_createdTime == 0) m_createdTime = m_savedHardId;
        return m_createdTime;
    }
    void setHardId() { m_savedHardId = m_createdTime; }
    // Gives the object a new creation handle and an identifier naming itself (used for copies
    // that join a database and for handles that collide).
    void renewIdentity();

    std::uint8_t status() const { return m_status; }
    void setInVisable() { m_status |= kInvisible; }
    void setVisable() { m_status &= static_cast<std::uint8_t>(~kInvisible); }
    void setErased() { setObjectStatus(kErased); }
    bool setObjectStatus(ObjectStatus mask)
    {
        const std::uint8_t before = m_status;
        m_status |= mask;
        if ((before ^ m_status) & kErased) erasedChanged();
        return true;
    }
    void resetObjectStatus(ObjectStatus mask)
    {
        const std::uint8_t before = m_status;
        m_status &= static_cast<std::uint8_t>(~mask);
        if ((before ^ m_status) & kErased) erasedChanged();
    }
    bool isErased() const { return m_status & kErased; }
    bool isEntity() const { return m_status & kEntity; }
    bool hasAttribute() const { return m_status & kHasAttribute; }
    bool isCompoundObject() const { return m_status & kCompoundObject; }
    bool isUseNesting() const { return m_status & kUseNesting; }
    bool isAttribute() const { return m_status & kAttribute; }
    bool isDimension() const { return (m_status & 148) == 148; }

    // Property lists (the grid rows that describe the object).
    void makePropertyMap();
    ZorvDbPropertyMapByType getProperty();
    ZorvDbPropertyMap& propertyLists() { return properties().lists; }

    CZorvDbObject& operator=(const CZorvDbObject& src);

    // An object this one owns was erased or brought back (a block record tells the inserts that
    // show it).
    virtual void ownedObjectErasedChanged(CZorvDbObject* object) { (void)object; }

protected:
    explicit CZorvDbObject(CZorvDbDatabase* db);
    // The same with the class type and status bits the derived class starts with.
    CZorvDbObject(CZorvDbDatabase* db, ZorvDb::ClassType type, std::uint8_t status);
    CZorvDbObject(const CZorvDbObject& src);
    void setClassType(ZorvDb::ClassType type) { m_classType = type; }
    // The filer of the database's current file, or null when no file is open.
    CZorvDbFiler* filer() const;

private:
    // Tells the owner that the erased mark changed.
    void erasedChanged();

    CZorvDbDatabase* m_database = nullptr;
    CZorvDbObjectId m_id;
    std::uint64_t m_savedHardId = 0;
    CZorvDbObjectId m_ownerId;
    CZorvDbObjectId m_attribId;
    std::uint64_t m_createdTime = 0;
    // The property lists exist only once asked for: most objects never show them, and a
    // drawing holds objects by the million.
    struct Properties {
        ZorvDbPropertyMapByType byType;
        ZorvDbPropertyMap lists;
    };
    std::unique_ptr<Properties> m_properties;
    Properties& properties();
    // The small fields last: a derived class's first small fields fill the bytes after them
    // (an entity's drawing flags do), so that a drawing's many objects take fewer cache lines.
    ZorvDb::ClassType m_classType = ZorvDb::kEntity;
    std::uint8_t m_status = 0;
};
