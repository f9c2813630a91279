#pragma once
// CZorvDb2LineAngularDimension: the angle between two lines, each given by two points (class
// type 18). Its vertex is the intersection of the lines, kept as the centre; the dimension arc's
// radius is the distance of the arc point from it, and extension lines lead from a line to the
// arc only where the arc ends beyond the line's segment.
#include "zorvdb/dbobject/dbentity/dimension/zorvdbangulardimension.h"

class ZORVDB_EXPORT CZorvDb2LineAngularDimension : public CZorvDbAngularDimension {
public:
    // All points at the origin; not marked.
    explicit CZorvDb2LineAngularDimension(CZorvDbDatabase* db = nullptr);
    // Current database; the centre is computed; the text is copied (cut to the buffer); marked.
    CZorvDb2LineAngularDimension(const CZorvGePoint2d& line1Start, const CZorvGePoint2d& line1End,
                                 const CZorvGePoint2d& line2Start, const CZorvGePoint2d& line2End,
                                 const CZorvGePoint2d& arcPoint, const wchar_t* text);
    CZorvDb2LineAngularDimension(const CZorvDb2LineAngularDimension& source);
    ~CZorvDb2LineAngularDimension() override;

    // The six points; not marked.
    CZorvDb2LineAngularDimension& operator=(const CZorvDb2LineAngularDimension& other);
    using CZorvDbDimension::operator=;

    CZorvGePoint2d Line1Start() const { return m_l1s; }
    CZorvGePoint2d Line1End() const { return m_l1e; }
    CZorvGePoint2d Line2Start() const { return m_l2s; }
    CZorvGePoint2d Line2End() const { return m_l2e; }
    CZorvGePoint2d arcPoint() const { return m_arc; }
    CZorvGePoint2d centerPoint() const { return m_center; }
    // Store the point and recompute the centre; the caller marks the dimension.
    void setLine1Start(const CZorvGePoint2d& p);
    void setLine1End(const CZorvGePoint2d& p);
    void setLine2Start(const CZorvGePoint2d& p);
    void setLine2End(const CZorvGePoint2d& p);
    void setArcPoint(const CZorvGePoint2d& p) { m_arc = p; }
    // The intersection of the two lines, both extended; kept as it was when the lines have no
    // single intersection (parallel, or a line whose points coincide).
    void setCenterPoint();

    // Move the five points and the centre; mark.
    CZorvDb2LineAngularDimension& transformBy(const CZorvGeMatrix2d& m);
    CZorvDb2LineAngularDimension& translateBy(const CZorvGeVector2d& v);
    CZorvDb2LineAngularDimension& rotateBy(double angle, const CZorvGePoint2d& base);
    CZorvDb2LineAngularDimension& scaleBy(double s, const CZorvGePoint2d& base);
    CZorvDb2LineAngularDimension& scaleBy(double sx, double sy, const CZorvGePoint2d& base);
    CZorvDb2LineAngularDimension& mirror(const CZorvGeLine2d& axis);

    // The angle in degrees between the lines as stored; false when a line's points both lie at
    // the origin or the angle is 0.
    bool measurement(double& value) override;
    // Orders each line away from the centre (the stored points stay so), then builds the arc.
    int GenerateSubEntities() override;
    // Text grip, arc point.
    void setGripPoints() override;
    // Object, entity and base parts, then the four line points, arc point and centre (120 bytes).
    void save() override;
    void read() override;

protected:
    void assignKind(const CZorvDbDimension& other) override;
    void addExtensionLines(const CZorvGePoint2d& center, const CZorvGePoint2d& p1, const CZorvGePoint2d& p2,
                           const CZorvGePoint2d& x1, const CZorvGePoint2d& x2) override;

private:
    void setClassInfo();
    bool lineAtOrigin() const;
    template <typename Op>
    CZorvDb2LineAngularDimension& eachPoint(Op op);

    CZorvGePoint2d m_l1s;
    CZorvGePoint2d m_l1e;
    CZorvGePoint2d m_l2s;
    CZorvGePoint2d m_l2e;
    CZorvGePoint2d m_arc;
    CZorvGePoint2d m_center;
};
