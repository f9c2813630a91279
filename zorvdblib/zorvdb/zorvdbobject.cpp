/*
 * Gives database objects their identity, copying, file header and property lists. A newly
 * constructed object takes a 64-bit handle from a process-wide counter, which is seeded from the
 * clock at first use. save writes that handle with the class type and status through the
 * database's filer, and read takes the same 13 bytes back. m_createdTime holds the handle in use,
 * while m_savedHardId is compared with it on saving to see whether the stored one is out of date.
 * Without a database or filer, no bytes are moved.
 */
#include "zorvdb/zorvdbobject.h"

#include "zorvdb/zorvdbhandlers.h"

#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfiler.h"

#include <chrono>
#include <cstring>
#include <ctime>

// Zero means not seeded yet; TakeHandle tests for it.
std::uint64_t CZorvDbObject::NextHardID = 0;

namespace {

ZorvDbUtcTime SystemUtcNow()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm tm {};
    gmtime_r(&seconds, &tm);
    ZorvDbUtcTime t;
    // The C calendar counts years from 1900 and months from zero.
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    // The remainder is negative for a clock set before the epoch; adding 1000 brings it back into
    // 0 to 999.
    t.millisecond = static_cast<int>(ms < 0 ? ms + 1000 : ms);
    return t;
}

ZorvDbClock g_clock = &SystemUtcNow;

// Once per process: the first handle from the clock (apart, so that making an object stays short).
[[gnu::noinline, gnu::cold]] void SeedHandles() { CZorvDbObject::NextHardID = CZorvDbObject::SeedFromTime(g_clock()); }

std::uint64_t TakeHandle()
{
    if (CZorvDbObject::NextHardID == 0) [[unlikely]]
        SeedHandles();
    // Hands out the current value and leaves the counter at the next free one.
    return CZorvDbObject::NextHardID++;
}

} // namespace

ZorvDbClock CZorvDbObject::SetClock(ZorvDbClock clock)
{
    ZorvDbClock previous = g_clock;
    g_clock = clock ? clock : &SystemUtcNow;
    return previous;
}

// Builds a number with the time parts as base-256 digits, the year counted from 2000. Year 2001,
// month 2, day 3, 04:05:06.007 gives 0x01020304050607. The parts are added, not masked, so
// milliseconds above 255 carry into the seconds digit: 999 adds 3 there and leaves 231.
std::uint64_t CZorvDbObject::SeedFromTime(const ZorvDbUtcTime& t)
{
    std::int64_t v = t.year - 2000;
    v = v * 256 + t.month;
    v = v * 256 + t.day;
    v = v * 256 + t.hour;
    v = v * 256 + t.minute;
    v = v * 256 + t.second;
    v = v * 256 + t.millisecond;
    return static_cast<std::uint64_t>(v);
}

CZorvDbObject::CZorvDbObject(CZorvDbDatabase* db) : CZorvDbObject(db, ZorvDb::kEntity, 0) {}

// A null db attaches the object to the current global database. The id is made from the object's
// own address, and constructing uses up one handle.
CZorvDbObject::CZorvDbObject(CZorvDbDatabase* db, ZorvDb::ClassType type, std::uint8_t status)
    : m_database(db ? db : _gpDatabase),
      m_id(this),
      m_createdTime(TakeHandle()),
      m_classType(type),
      m_status(status)
{
}

// The copy keeps the source's id and handle and takes no new one, so both share an identity until
// renewIdentity is called. m_properties is not copied here, unlike in the assignment.
CZorvDbObject::CZorvDbObject(const CZorvDbObject& src)
    : m_database(src.m_database),
      m_id(src.m_id),
      m_savedHardId(src.m_savedHardId),
      m_ownerId(src.m_ownerId),
      m_attribId(src.m_attribId),
      m_createdTime(src.m_createdTime),
      m_classType(src.m_classType),
      m_status(src.m_status)
{
}

// The derived parts are already gone when this runs, so the hook can rely on the address and this
// base part only.
CZorvDbObject::~CZorvDbObject() { ZorvDbForgetObject(this); }

CZorvDbObject& CZorvDbObject::operator=(const CZorvDbObject& src)
{
    if (this == &src) return *this;
    m_status = src.m_status;
    m_database = src.m_database;
    m_id = src.m_id;
    m_savedHardId = src.m_savedHardId;
    m_ownerId = src.m_ownerId;
    m_attribId = src.m_attribId;
    m_classType = src.m_classType;
    m_createdTime = src.m_createdTime;
    // Copies the contents into this object's own Properties, so the two objects never share one; a
    // source without any clears it here.
    if (src.m_properties) properties() = *src.m_properties;
    else m_properties.reset();
    return *this;
}

// Gives a copied object its own handle and makes its id refer to itself instead of the source.
void CZorvDbObject::renewIdentity()
{
    m_createdTime = TakeHandle();
    m_id = this;
}

void CZorvDbObject::erasedChanged()
{
    if (CZorvDbObject* owner = m_ownerId.getPObject()) owner->ownedObjectErasedChanged(this);
}

bool CZorvDbObject::isVisiable() { return !(m_status & (kErased | kInvisible)); }

CZorvDbFiler* CZorvDbObject::filer() const { return m_database ? m_database->filer() : nullptr; }

// The object header: u64 hard identifier, i32 class type, u8 status.
constexpr std::size_t kObjectHeaderBytes = 13;

void CZorvDbObject::save()
{
    // This step comes before the filer test, so it also happens for an object that has nowhere to
    // be written.
    const std::uint64_t handle = m_createdTime;
    // (Stored only when it changes: an object saved before, or read, keeps its memory clean.)
    if (m_savedHardId != handle) setHardId();
    CZorvDbFiler* f = m_database ? m_database->filer() : nullptr;
    if (!f) return;
    // A fixed four-byte copy keeps the record's width independent of how the enum is stored.
    const std::int32_t type = m_classType;
    const std::uint8_t status = m_status;
    // Handle in bytes 0 to 7, type in 8 to 11, status in 12. read uses the same offsets, so the
    // two must change together.
    f->writeRecord<kObjectHeaderBytes>([&](unsigned char* header) {
        std::memcpy(header, &handle, 8);
        std::memcpy(header + 8, &type, 4);
        header[12] = status;
    });
}

void CZorvDbObject::read()
{
    CZorvDbFiler* f = m_database ? m_database->filer() : nullptr;
    if (!f) return;
    unsigned char gathered[kObjectHeaderBytes];
    // The header is used directly where the filer can offer all 13 bytes in place; otherwise they
    // are gathered into the local buffer. If that fails too, the object stays as it was.
    const unsigned char* header = f->readInPlace(kObjectHeaderBytes);
    if (!header) {
        if (!f->readBytes(gathered, kObjectHeaderBytes)) return;
        header = gathered;
    }
    std::uint64_t handle = 0;
    std::int32_t type = 0;
    // Copied byte by byte because the pointer into the filer's data need not be aligned for these
    // types.
    std::memcpy(&handle, header, 8);
    std::memcpy(&type, header + 8, 4);
    const std::uint8_t status = header[12];
    // An object reads only a record of its own kind: anything else means the file is damaged
    // (or the reader lost its place), and would make the object pose as another class.
    if (type != m_classType) {
        f->fail(L"object header of an unexpected class type");
        return;
    }
    // Members are assigned only from here on, so a rejected header leaves the object unchanged.
    m_savedHardId = handle;
    setCreatedTime(handle);
    m_status = status;
    ReserveHandle(handle);
}

// Allocated at first use, so an object whose properties are never asked for carries just a null
// pointer.
CZorvDbObject::Properties& CZorvDbObject::properties()
{
    if (!m_properties) m_properties = std::make_unique<Properties>();
    return *m_properties;
}

void CZorvDbObject::makePropertyMap()
{
    Properties& p = properties();
    p.byType.emplace(static_cast<int>(m_classType), p.lists);
}

// Rebuilds the lists on every call and returns the map by value. makePropertyMap must come last,
// because it enters p.lists under the class type as the lists stand at that moment.
ZorvDbPropertyMapByType CZorvDbObject::getProperty()
{
    Properties& p = properties();
    _deleteProperty(p.byType, p.lists);
    makeProperty();
    makePropertyMap();
    return p.byType;
}
