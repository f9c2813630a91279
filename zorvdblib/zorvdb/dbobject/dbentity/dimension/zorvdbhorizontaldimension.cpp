/*
 * Specialises the aligned dimension to measure along x. Each constructor lets the aligned base set
 * itself up and then stamps its own class type and dimension type over it; that type is what later
 * selects the transforms. A static initialiser registers the create and copy functions, so the
 * registry can build the class without naming it.
 */
#include "zorvdb/dbobject/dbentity/dimension/zorvdbhorizontaldimension.h"

#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"

#include <cmath>

namespace {
CZorvDbEntity* CreateHorizontalDimension(CZorvDbDatabase* db) { return new CZorvDbHorizontalDimension(db); }
// The cast is unchecked: the entity must really be a horizontal dimension.
CZorvDbEntity* CopyHorizontalDimension(const CZorvDbEntity& e) { return new CZorvDbHorizontalDimension(static_cast<const CZorvDbHorizontalDimension&>(e)); }
const bool g_horizontalDimensionRegistered = [] {
    ZorvDbEntityRegistry::Register(ZorvDb::kHorizontalDimension, {&CreateHorizontalDimension, &CopyHorizontalDimension});
    return true;
}();
} // namespace

CZorvDbHorizontalDimension::CZorvDbHorizontalDimension(CZorvDbDatabase* db) : CZorvDbAlignedDimension(db)
{
    setAlignedClassInfo(ZorvDb::kHorizontalDimension, kHorizontal);
}

CZorvDbHorizontalDimension::CZorvDbHorizontalDimension(const CZorvGePoint2d& first, const CZorvGePoint2d& second,
                                                 const CZorvGePoint2d& dimLinePoint, const wchar_t* text)
    : CZorvDbAlignedDimension(first, second, dimLinePoint, text, 0.0)
{
    setAlignedClassInfo(ZorvDb::kHorizontalDimension, kHorizontal);
}

CZorvDbHorizontalDimension::CZorvDbHorizontalDimension(const CZorvDbHorizontalDimension& source) : CZorvDbAlignedDimension(source)
{
    setAlignedClassInfo(ZorvDb::kHorizontalDimension, kHorizontal);
}

CZorvDbHorizontalDimension::~CZorvDbHorizontalDimension() = default;

bool CZorvDbHorizontalDimension::measurement(double& value)
{
    // Both points at the origin count as not yet set, so there is no measurement.
    if (m_first == CZorvGePoint2d::kOrigin && m_second == CZorvGePoint2d::kOrigin) {
        value = 0.0;
        return false;
    }
    // The points (1, 5) and (4, 9) give 3; their order and their y values do not matter.
    value = std::fabs(m_second.x - m_first.x);
    return true;
}

int CZorvDbHorizontalDimension::GenerateSubEntities() { return generateAlongAxis(false); }
