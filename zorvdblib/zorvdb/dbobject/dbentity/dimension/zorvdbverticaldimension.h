#pragma once
// CZorvDbVerticalDimension: the vertical distance (difference of the y coordinates) between two points (class type 25): the dimension line runs vertically through the dimension-line point and its text reads upward.
// It keeps the aligned dimension's fields, setters, transforms, grips and measured text; its
// record holds the object, entity and base parts twice (see save).
#include "zorvdb/dbobject/dbentity/dimension/zorvdbaligneddimension.h"

class ZORVDB_EXPORT CZorvDbVerticalDimension : public CZorvDbAlignedDimension {
public:
    // Points at the origin; not marked.
    explicit CZorvDbVerticalDimension(CZorvDbDatabase* db = nullptr);
    // Current database, oblique 0; the text is copied (cut to the buffer); marked.
    CZorvDbVerticalDimension(const CZorvGePoint2d& first, const CZorvGePoint2d& second, const CZorvGePoint2d& dimLinePoint,
                         const wchar_t* text);
    CZorvDbVerticalDimension(const CZorvDbVerticalDimension& source);
    ~CZorvDbVerticalDimension() override;
    using CZorvDbAlignedDimension::operator=;

    bool measurement(double& value) override;
    int GenerateSubEntities() override;
    // Object, entity and base parts, then the whole aligned record, which writes them again.
    void save() override { saveAxisRecord(); }
    void read() override { readAxisRecord(); }
};
