// The drawing file reader on any bytes: it must refuse or read, never crash, and a drawing it
// reads must save and read back. The library's entities read their own records; stand-ins that
// embed one curve record each serve the ellipse, spline, cubic-spline and spiral kinds.
#include "mfc/afxfile.h"
#include "qdxcurveentities.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbdimension.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfiler.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

const bool registered = [] {
    // The library's own entities (line, arc, circle, point, rectangle, box, polyline) read
    // their records; stand-ins embed the curve records of the kinds that have no entity yet.
    const ZorvDbEntityClass box = ZorvDbEntityRegistry::Find(ZorvDb::kBox);
    RegisterFuzzCurveEntities();
    ZorvDbEntityRegistry::Register(ZorvDb::kBox, box);
    return true;
}();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)registered;
    CMemFile in(std::vector<BYTE>(data, data + size));
    CZorvDbDatabase db;
    if (!db.Read(in)) return 0;
    // Dimensions (class types 17 to 25) build their parts from what they read.
    if (CZorvDbBlockTableRecord* space = db.blockTable()->currentSpace()) {
        for (const CZorvDbObjectId& id : space->entities()) {
            if (auto* dim = dynamic_cast<CZorvDbDimension*>(id.getPObject())) {
                dim->GenerateSubEntities();
                dim->GetOutRect();
            }
        }
    }
    CMemFile out;
    if (!db.Save(out)) std::abort();
    CZorvDbDatabase again;
    CMemFile back(out.Data());
    if (!again.Read(back)) std::abort();
    return 0;
}
