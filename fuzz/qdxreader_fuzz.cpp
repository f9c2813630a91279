// The drawing file reader on any bytes: it must refuse or read, never crash, and a drawing it
// reads must save and read back. A small segment entity stands for the line and circle kinds,
// and stand-ins that embed one curve record each for the box, ellipse, spline, cubic-spline and
// spiral kinds.
#include "mfc/afxfile.h"
#include "qdxcurveentities.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfiler.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

class CFuzzSegment : public CZorvDbEntity {
public:
    explicit CFuzzSegment(int type) { setClassType(static_cast<ZorvDb::ClassType>(type)); }
    CFuzzSegment(const CFuzzSegment&) = default;
    void save() override
    {
        CZorvDbObject::save();
        CZorvDbEntity::save();
        if (CZorvDbFiler* f = database() ? database()->filer() : nullptr)
            for (double v : m_v) f->writeF64(v);
    }
    void read() override
    {
        CZorvDbObject::read();
        CZorvDbEntity::read();
        if (CZorvDbFiler* f = database() ? database()->filer() : nullptr)
            for (double& v : m_v) f->readF64(v);
    }
    int isOn(const CZorvGePoint2d&, const double&) const override { return 0; }
    bool checkInsideOrCross(CZorvGePoint2d&, CZorvGePoint2d&) override { return false; }
    bool checkInside(CZorvGePoint2d&, CZorvGePoint2d&) override { return false; }
    bool intersectWith(CZorvDbEntity&, int&, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect, double) const override { return false; }
    bool intersectWith(const CZorvGeEllipArc2d&, int&, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect, double) const override { return false; }
    bool intersectWith(const CZorvGeCircArc2d&, int&, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect, double) const override { return false; }
    bool intersectWith(const CZorvGeLine2d&, int&, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect, double) const override { return false; }

private:
    double m_v[4] = {};
};

CZorvDbEntity* MakeLine(CZorvDbDatabase*) { return new CFuzzSegment(ZorvDb::kLine); }
CZorvDbEntity* MakeCircle(CZorvDbDatabase*) { return new CFuzzSegment(ZorvDb::kCircle); }
CZorvDbEntity* Copy(const CZorvDbEntity& e) { return new CFuzzSegment(static_cast<const CFuzzSegment&>(e)); }

const bool registered = [] {
    ZorvDbEntityRegistry::Register(ZorvDb::kLine, {&MakeLine, &Copy});
    ZorvDbEntityRegistry::Register(ZorvDb::kCircle, {&MakeCircle, &Copy});
    RegisterFuzzCurveEntities();
    return true;
}();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)registered;
    CMemFile in(std::vector<BYTE>(data, data + size));
    CZorvDbDatabase db;
    if (!db.Read(in)) return 0;
    CMemFile out;
    if (!db.Save(out)) std::abort();
    CZorvDbDatabase again;
    CMemFile back(out.Data());
    if (!again.Read(back)) std::abort();
    return 0;
}
