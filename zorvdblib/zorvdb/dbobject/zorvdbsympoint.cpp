/*
 * Gives a pen vertex its zero-size rectangle and its file form, one pen byte after the base
 * point's record.
 */
#include "zorvdb/dbobject/zorvdbsympoint.h"

#include "mfc/afxfile.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"

CZorvDbRect CZorvDbSymPoint::GetOutRect() const
{
    CZorvDbRect r(nullptr);
    r.left = r.right = x;
    r.top = r.bottom = y;
    return r;
}

void CZorvDbSymPoint::save(CFile* file) const
{
    if (!file) return;
    CZorvGePoint2d::save(file);
    file->Write(&m_penMode, 1);
}

void CZorvDbSymPoint::read(CFile* file)
{
    if (!file) return;
    CZorvGePoint2d::read(file);
    std::uint8_t mode = 0;
    // Any non-zero byte reads as 1, so 5 becomes 1; if no byte could be read, the former mode
    // stays.
    if (file->Read(&mode, 1) == 1) m_penMode = mode != 0 ? 1 : 0;
}
