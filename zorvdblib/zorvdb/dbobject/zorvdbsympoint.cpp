#include "zorvdb/dbobject/zorvdbsympoint.h"

#include "mfc/afxfile.h"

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
    if (file->Read(&mode, 1) == 1) m_penMode = mode;
}
