#pragma once
// CZorvDbSymPoint: one vertex of a symbol outline, a point with a pen mode (1 pen down, 0 pen
// up). It is a CZorvGePoint2d (x, y and the point's word) and extends the point record: the
// point record (20 bytes) followed by the pen mode (1 byte, read as a bool).
#include "zorvdb/zorvexport.h"
#include "zorvge/gemath/zorvgepoint2d.h"

#include <cstdint>

class CFile;
class CZorvDbRect;

class ZORVDB_EXPORT CZorvDbSymPoint : public CZorvGePoint2d {
public:
    // The origin with the pen down (1).
    CZorvDbSymPoint() = default;
    CZorvDbSymPoint(const CZorvGePoint2d& point, int penMode) : CZorvGePoint2d(point), m_penMode(Byte(penMode)) {}
    CZorvDbSymPoint(const CZorvDbSymPoint&) = default;
    CZorvDbSymPoint& operator=(const CZorvDbSymPoint&) = default;
    virtual ~CZorvDbSymPoint() = default;

    void Set(const CZorvGePoint2d& point, int penMode)
    {
        SetPoint(point);
        SetPenMode(penMode);
    }
    // x and y; the word stays.
    void SetPoint(const CZorvGePoint2d& point)
    {
        x = point.x;
        y = point.y;
    }
    void SetPenMode(int penMode) { m_penMode = Byte(penMode); }
    bool GetPenMode() const { return m_penMode != 0; }
    CZorvGePoint2d GetPoint() const { return *this; }
    // A rectangle of no size at the point.
    CZorvDbRect GetOutRect() const;

    // The point record, then the pen mode byte.
    void save(CFile* file) const override;
    void read(CFile* file) override;

private:
    static std::uint8_t Byte(int penMode) { return static_cast<std::uint8_t>(penMode); }

    std::uint8_t m_penMode = 1;
};

inline constexpr unsigned int kZorvDbSymPointRecordSize = kZorvGePoint2dRecordSize + 1;
