#pragma once
// CZorvDb3PointAngularDimension: the angle at a vertex (the centre) between a start point and an
// end point (class type 19), drawn as an arc whose radius is the distance of the arc point from
// the centre, with extension lines from the centre.
#include "zorvdb/dbobject/dbentity/dimension/zorvdbangulardimension.h"

class ZORVDB_EXPORT CZorvDb3PointAngularDimension : public CZorvDbAngularDimension {
public:
    // All points at the origin; not marked.
    explicit CZorvDb3PointAngularDimension(CZorvDbDatabase* db = nullptr);
    // Current database; the centre comes first; the text is copied (cut to the buffer); marked.
    CZorvDb3PointAngularDimension(const CZorvGePoint2d& center, const CZorvGePoint2d& start, const CZorvGePoint2d& end,
                                  const CZorvGePoint2d& arcPoint, const wchar_t* text);
    CZorvDb3PointAngularDimension(const CZorvDb3PointAngularDimension& source);
    ~CZorvDb3PointAngularDimension() override;

    // The four points; not marked.
    CZorvDb3PointAngularDimension& operator=(const CZorvDb3PointAngularDimension& other);
    using CZorvDbDimension::operator=;

    CZorvGePoint2d startPoint() const { return m_start; }
    CZorvGePoint2d endPoint() const { return m_end; }
    CZorvGePoint2d centerPoint() const { return m_center; }
    CZorvGePoint2d arcPoint() const { return m_arc; }
    // Store the point and mark.
    void setStartPoint(const CZorvGePoint2d& p);
    void setEndPoint(const CZorvGePoint2d& p);
    void setCenterPoint(const CZorvGePoint2d& p);
    void setArcPoint(const CZorvGePoint2d& p);

    // Move all four points; mark.
    CZorvDb3PointAngularDimension& transformBy(const CZorvGeMatrix2d& m);
    CZorvDb3PointAngularDimension& translateBy(const CZorvGeVector2d& v);
    CZorvDb3PointAngularDimension& rotateBy(double angle, const CZorvGePoint2d& base);
    CZorvDb3PointAngularDimension& scaleBy(double s, const CZorvGePoint2d& base);
    CZorvDb3PointAngularDimension& scaleBy(double sx, double sy, const CZorvGePoint2d& base);
    CZorvDb3PointAngularDimension& mirror(const CZorvGeLine2d& axis);

    // The angle in degrees; false when start and end lie at the origin or the angle is 0.
    bool measurement(double& value) override;
    int GenerateSubEntities() override;
    // Text grip, arc point, start, end, centre.
    void setGripPoints() override;
    // Object, entity and base parts, then centre, start, end and arc point (80 bytes).
    void save() override;
    void read() override;

protected:
    void assignKind(const CZorvDbDimension& other) override;
    void addExtensionLines(const CZorvGePoint2d& center, const CZorvGePoint2d& p1, const CZorvGePoint2d& p2,
                           const CZorvGePoint2d& x1, const CZorvGePoint2d& x2) override;

private:
    void setClassInfo();
    // Applies `op` to every point and marks.
    template <typename Op>
    CZorvDb3PointAngularDimension& eachPoint(Op op);

    CZorvGePoint2d m_start;
    CZorvGePoint2d m_end;
    CZorvGePoint2d m_center;
    CZorvGePoint2d m_arc;
};
