// The drawing file reader on any bytes: it must refuse or read, never crash, and a drawing it
// reads must save and read back. The library's entities read their own records, the curve
// kinds (ellipse, elliptical arc, spline, cubic spline, spiral), the cobweb and the symbol
// included.
#include "mfc/afxfile.h"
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

// The library registers its entity classes when it is loaded.
const bool registered = ZorvDbEntityRegistry::Find(ZorvDb::kEllipse).create != nullptr;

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
