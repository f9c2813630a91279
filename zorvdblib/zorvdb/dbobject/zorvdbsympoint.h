#pragma once
// CZorvDbSymPoint: one vertex of a symbol outline, a point with a pen mode (up or down).
// It is a CZorvGePoint2d (x, y and the point's word) and extends the point record: the point
// record (20 bytes) followed by the pen mode (1 byte).
#include "zorvdb/zorvexport.h"
#include "zorvge/gemath/zorvgepoint2d.h"

#include <cstdint>

class CFile;

class ZORVDB_EXPORT CZorvDbSymPoint : public CZorvGePoint2d {
public:
    // The origin with pen mode 0.
    CZorvDbSymPoint() = default;
    CZorvDbSymPoint(const CZorvGePoint2d& point, std::uint8_t penMode) : CZorvGePoint2d(point), m_penMode(penMode) {}
    CZorvDbSymPoint(const CZorvDbSymPoint&) = default;
    CZorvDbSymPoint& operator=(const CZorvDbSymPoint&) = default;
    virtual ~CZorvDbSymPoint() = default;

    const CZorvGePoint2d& point() const { return *this; }
    void setPoint(const CZorvGePoint2d& p) { CZorvGePoint2d::operator=(p); }
    std::uint8_t penMode() const { return m_penMode; }
    void setPenMode(std::uint8_t mode) { m_penMode = mode; }

    // The point record, then the pen mode byte.
    void save(CFile* file) const override;
    void read(CFile* file) override;

private:
    std::uint8_t m_penMode = 0;
};

inline constexpr unsigned int kZorvDbSymPointRecordSize = kZorvGePoint2dRecordSize + 1;
