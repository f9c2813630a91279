#pragma once
// CZorvDbAlignedDimension: the true distance between two points (class type 20). Its dimension
// line runs parallel to the two points through a picked point, extension lines lead from the
// points to a little beyond it (leaning by the oblique angle), arrows stand at its ends when
// there is room, and the measured text stands over its middle, readable. The horizontal and
// vertical dimensions build on it.
#include "zorvdb/dbobject/dbentity/dimension/zorvdbdimension.h"

class ZORVDB_EXPORT CZorvDbAlignedDimension : public CZorvDbDimension {
public:
    // Points at the origin, oblique 0; not marked.
    explicit CZorvDbAlignedDimension(CZorvDbDatabase* db = nullptr);
    // Current database; the text is copied (cut to the buffer); marked.
    CZorvDbAlignedDimension(const CZorvGePoint2d& first, const CZorvGePoint2d& second,
                            const CZorvGePoint2d& dimLinePoint, const wchar_t* text, double oblique);
    // The source's properties, text data, points and oblique; marked; moved-text flag clear.
    CZorvDbAlignedDimension(const CZorvDbAlignedDimension& source);
    ~CZorvDbAlignedDimension() override;

    // The points, oblique and first extension-line end; the target's sub-entities are dropped.
    CZorvDbAlignedDimension& operator=(const CZorvDbAlignedDimension& other);
    using CZorvDbDimension::operator=;

    CZorvGePoint2d startPoint() const { return m_first; }
    CZorvGePoint2d endPoint() const { return m_second; }
    CZorvGePoint2d dimLinePoint() const { return m_dimLine; }
    double oblique() const { return m_oblique; }
    CZorvGePoint2d extLineEnd() const { return m_extEnd; }
    void setStartPoint(const CZorvGePoint2d& p);
    void setEndPoint(const CZorvGePoint2d& p);
    void setDimLinePoint(const CZorvGePoint2d& p);
    void setOblique(double oblique);

    // Move the three points; mark.
    CZorvDbAlignedDimension& transformBy(const CZorvGeMatrix2d& m);
    CZorvDbAlignedDimension& translateBy(const CZorvGeVector2d& v);
    CZorvDbAlignedDimension& rotateBy(double angle, const CZorvGePoint2d& base);
    CZorvDbAlignedDimension& scaleBy(double s, const CZorvGePoint2d& base);
    CZorvDbAlignedDimension& scaleBy(double sx, double sy, const CZorvGePoint2d& base);
    CZorvDbAlignedDimension& mirror(const CZorvGeLine2d& axis);

    // Distance of the two points; false when both lie at the origin.
    bool measurement(double& value) override;
    // Linear decimals and zero suppression.
    bool formatMeasurement(double& value, CStringW& text) override;
    int GenerateSubEntities() override;
    // Text grip, dimension-line point, first point, second point, and for the aligned kind the
    // first extension-line end.
    void setGripPoints() override;
    // Object, entity and base parts, then oblique and the three points (68 bytes).
    void save() override;
    void read() override;

protected:
    // The aligned kind's fields after the base part, and their reading (marks).
    void saveAlignedFields();
    bool readAlignedFields();
    void assignKind(const CZorvDbDimension& other) override;
    void setAlignedClassInfo(ZorvDb::ClassType type, DimType dimType);
    // The generation of the horizontal (false) and vertical (true) kinds: the dimension line
    // forced along the axis through the dimension-line point.
    int generateAlongAxis(bool vertical);
    // The record of the horizontal and vertical kinds: object, entity and base parts, then the
    // whole aligned record (which repeats them).
    void saveAxisRecord();
    void readAxisRecord();

    CZorvGePoint2d m_first;
    CZorvGePoint2d m_second;
    CZorvGePoint2d m_dimLine;
    double m_oblique = 0.0;
    CZorvGePoint2d m_extEnd;
};
