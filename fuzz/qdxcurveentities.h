/*
 * Gives each curve kind an entity class that holds one curve as a public member and stores it
 * through the database's filer. Registration enters a class's two factories in the entity registry
 * under its type number, and the registry can then create or copy such entities. On save and read
 * the two base classes handle their own fields first; then a temporary CFile adapter lets the
 * curve's own save or read run on the filer from where it stands. The geometric queries answer
 * "nothing found", so these entities only carry data.
 */
#pragma once
// Stand-in drawing entities that embed one curve record each (rectangle under the box type,
// elliptical arc, rounded spline, cubic spline and spiral), with which the seed maker writes
// drawings that hold them (the library's own entities of these kinds read the same records).
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfiler.h"
#include "zorvge/geentity2d/zorvgecspline2d.h"
#include "zorvge/geentity2d/zorvgeelliparc2d.h"
#include "zorvge/geentity2d/zorvgerect2d.h"
#include "zorvge/geentity2d/zorvgespiral.h"
#include "zorvge/geentity2d/zorvgespline.h"

#include <vector>

// The drawing file as a CFile for a curve record: reads and writes go through the filer, which
// buffers, so that the record lands in its place among the entity's other fields.
class CFilerFile : public CFile {
public:
    explicit CFilerFile(CZorvDbFiler* filer) : m_filer(filer) {}
    // All or nothing: either the full count is delivered, or the call returns 0 and sets the
    // short-read flag that CFuzzCurveEntity::read tests after the curve has been read.
    UINT Read(void* buffer, UINT count) override
    {
        if (m_filer->readBytes(buffer, count))
            return count;
        SetShortRead();
        return 0;
    }
    void Write(const void* buffer, UINT count) override { m_filer->writeBytes(buffer, count); }
    ULONGLONG Seek(LONGLONG offset, UINT from) override
    {
        // Only a seek to the very end moves the filer, by skipping what remains. Any other request
        // leaves the position as it is, so callers must look at the returned position.
        if (from == end && offset == 0)
            m_filer->skip(static_cast<std::size_t>(m_filer->remaining()));
        return GetPosition();
    }
    ULONGLONG GetPosition() const override { return m_filer->position(); }
    ULONGLONG GetLength() const override
    {
        // While reading, the end is the position plus what remains: at 100 with 20 bytes left the
        // length is 120. While writing, the position itself counts as the end.
        return m_filer->isReading() ? m_filer->position() + m_filer->remaining() : m_filer->position();
    }

private:
    // Not owned; the filer must outlive this adapter, which the entities create on the stack for
    // one record.
    CZorvDbFiler* m_filer;
};

// Type is both the class type set on the instance and the registry key, so the two cannot drift
// apart.
template <typename Curve, int Type>
class CFuzzCurveEntity : public CZorvDbEntity {
public:
    explicit CFuzzCurveEntity(CZorvDbDatabase* db = nullptr) : CZorvDbEntity(db)
    {
        setClassType(static_cast<ZorvDb::ClassType>(Type));
    }
    CFuzzCurveEntity(const CFuzzCurveEntity&) = default;

    void save() override
    {
        // read() repeats this order exactly: object fields, entity fields, curve. A change on one
        // side needs the same change on the other, or the fields are read from the wrong place.
        CZorvDbObject::save();
        CZorvDbEntity::save();
        if (CZorvDbFiler* f = database() ? database()->filer() : nullptr) {
            CFilerFile file(f);
            curve.save(&file);
        }
    }
    void read() override
    {
        CZorvDbObject::read();
        CZorvDbEntity::read();
        if (CZorvDbFiler* f = database() ? database()->filer() : nullptr) {
            CFilerFile file(f);
            curve.read(&file);
            // The curve's read returns no result here, so a record cut short is noticed through
            // the flag and passed on as a failure of the filer.
            if (file.HadShortRead())
                f->fail(L"curve record does not fit");
        }
    }
    int isOn(const CZorvGePoint2d&, const double&) const override { return 0; }
    bool checkInsideOrCross(CZorvGePoint2d&, CZorvGePoint2d&) override { return false; }
    bool checkInside(CZorvGePoint2d&, CZorvGePoint2d&) override { return false; }
    bool intersectWith(CZorvDbEntity&, int&, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect, double) const override { return false; }
    bool intersectWith(const CZorvGeEllipArc2d&, int&, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect, double) const override { return false; }
    bool intersectWith(const CZorvGeCircArc2d&, int&, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect, double) const override { return false; }
    bool intersectWith(const CZorvGeLine2d&, int&, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect, double) const override { return false; }

    static CZorvDbEntity* Make(CZorvDbDatabase* db) { return new CFuzzCurveEntity(db); }
    // The cast is unchecked, so the argument must be an entity of this same instantiation.
    static CZorvDbEntity* Copy(const CZorvDbEntity& e) { return new CFuzzCurveEntity(static_cast<const CFuzzCurveEntity&>(e)); }
    static void Register() { ZorvDbEntityRegistry::Register(Type, {&Make, &Copy}); }

    Curve curve;
};

using CFuzzBox = CFuzzCurveEntity<CZorvGeRect2d, ZorvDb::kBox>;
using CFuzzEllipse = CFuzzCurveEntity<CZorvGeEllipArc2d, ZorvDb::kEllipse>;
using CFuzzSpline = CFuzzCurveEntity<CZorvGeSpline, ZorvDb::kSpline>;
using CFuzzCSpline = CFuzzCurveEntity<CZorvGeCSpline2d, ZorvDb::kCSpline>;
using CFuzzSpiral = CFuzzCurveEntity<CZorvGeSpiral, ZorvDb::kSpiral>;

inline void RegisterFuzzCurveEntities()
{
    CFuzzBox::Register();
    CFuzzEllipse::Register();
    CFuzzSpline::Register();
    CFuzzCSpline::Register();
    CFuzzSpiral::Register();
}
