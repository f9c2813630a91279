/*
 * Specialises the aligned dimension to measure along y only: the value ignores x, and drawing goes
 * to the base's axis routine with the vertical flag. Each constructor sets the vertical class and
 * dimension type after the base constructor has run, so that the base's own type cannot remain.
 */
#include "zorvdb/dbobject/dbentity/dimension/zorvdbverticaldimension.h"

#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"

#include <cmath>

namespace {
CZorvDbEntity* CreateVerticalDimension(CZorvDbDatabase* db) { return new CZorvDbVerticalDimension(db); }
CZorvDbEntity* CopyVerticalDimension(const CZorvDbEntity& e) { return new CZorvDbVerticalDimension(static_cast<const CZorvDbVerticalDimension&>(e)); }
const bool g_verticalDimensionRegistered = [] {
    ZorvDbEntityRegistry::Register(ZorvDb::kVerticalDimension, {&CreateVerticalDimension, &CopyVerticalDimension});
    return true;
}();
} // namespace

CZorvDbVerticalDimension::CZorvDbVerticalDimension(CZorvDbDatabase* db) : CZorvDbAlignedDimension(db)
{
    setAlignedClassInfo(ZorvDb::kVerticalDimension, kVertical);
}

CZorvDbVerticalDimension::CZorvDbVerticalDimension(const CZorvGePoint2d& first, const CZorvGePoint2d& second,
                                                 const CZorvGePoint2d& dimLinePoint, const wchar_t* text)
    : CZorvDbAlignedDimension(first, second, dimLinePoint, text, 0.0)
{
    setAlignedClassInfo(ZorvDb::kVerticalDimension, kVertical);
}

CZorvDbVerticalDimension::CZorvDbVerticalDimension(const CZorvDbVerticalDimension& source) : CZorvDbAlignedDimension(source)
{
    setAlignedClassInfo(ZorvDb::kVerticalDimension, kVertical);
}

CZorvDbVerticalDimension::~CZorvDbVerticalDimension() = default;

bool CZorvDbVerticalDimension::measurement(double& value)
{
    // Both points at the origin count as not yet set, so the result is 0 and false. One point at
    // the origin is a normal measurement.
    if (m_first == CZorvGePoint2d::kOrigin && m_second == CZorvGePoint2d::kOrigin) {
        value = 0.0;
        return false;
    }
    // The order of the points does not matter: (1,2) and (4,8) give 6 either way. Equal heights
    // give 0 and still true.
    value = std::fabs(m_second.y - m_first.y);
    return true;
}

int CZorvDbVerticalDimension::GenerateSubEntities() { return generateAlongAxis(true); }
