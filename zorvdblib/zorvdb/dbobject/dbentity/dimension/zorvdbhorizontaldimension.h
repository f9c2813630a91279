#pragma once
// CZorvDbHorizontalDimension: the horizontal distance (difference of the x coordinates) between two points (class type 22): the dimension line runs horizontally through the dimension-line point.
// It keeps the aligned dimension's fields, setters, transforms, grips and measured text; its
// record holds the object, entity and base parts twice (see save).
#include "zorvdb/dbobject/dbentity/dimension/zorvdbaligneddimension.h"

class ZORVDB_EXPORT CZorvDbHorizontalDimension : public CZorvDbAlignedDimension {
public:
    // Points at the origin; not marked.
    explicit CZorvDbHorizontalDimension(CZorvDbDatabase* db = nullptr);
    // Current database, oblique 0; the text is copied (cut to the buffer); marked.
    CZorvDbHorizontalDimension(const CZorvGePoint2d& first, const CZorvGePoint2d& second, const CZorvGePoint2d& dimLinePoint,
                         const wchar_t* text);
    CZorvDbHorizontalDimension(const CZorvDbHorizontalDimension& source);
    ~CZorvDbHorizontalDimension() override;
    using CZorvDbAlignedDimension::operator=;

    bool measurement(double& value) override;
    int GenerateSubEntities() override;
    // Object, entity and base parts, then the whole aligned record, which writes them again.
    void save() override { saveAxisRecord(); }
    void read() override { readAxisRecord(); }
};
