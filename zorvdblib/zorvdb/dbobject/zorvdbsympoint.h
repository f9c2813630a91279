#pragma once
// CZorvDbSymPoint: one vertex of a symbol outline, a point with a pen mode (up or down).
// Its record is the point record (20 bytes) followed by the pen mode (1 byte).
#include "zorvdb/zorvexport.h"
#include "zorvge/gemath/zorvgepoint2d.h"

#include <cstdint>

class CFile;

class ZORVDB_EXPORT CZorvDbSymPoint {
public:
    CZorvDbSymPoint() = default;
    CZorvDbSymPoint(const CZorvGePoint2d& point, std::uint8_t penMode) : m_point(point), m_penMode(penMode) {}
    CZorvDbSymPoint(const CZorvDbSymPoint&) = default;
    CZorvDbSymPoint& operator=(const CZorvDbSymPoint&) = default;
    virtual ~CZorvDbSymPoint() = default;

    const CZorvGePoint2d& point() const { return m_point; }
    void setPoint(const CZorvGePoint2d& p) { m_point = p; }
    std::uint8_t penMode() const { return m_penMode; }
    void setPenMode(std::uint8_t mode) { m_penMode = mode; }

    virtual void save(CFile* file) const;
    virtual void read(CFile* file);

private:
    CZorvGePoint2d m_point;
    std::uint8_t m_penMode = 0;
};

inline constexpr unsigned int kZorvDbSymPointRecordSize = 21;
