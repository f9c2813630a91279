#pragma once
// CZorvDbRadialDimension: the radius of a circle or arc (class type 24): one leader line with an arrow at the chord point and the text "R" and the radius along it.
#include "zorvdb/dbobject/dbentity/dimension/zorvdbchorddimension.h"

class ZORVDB_EXPORT CZorvDbRadialDimension : public CZorvDbChordDimension {
public:
    // Centre and chord point at the origin, leader length 0; not marked.
    explicit CZorvDbRadialDimension(CZorvDbDatabase* db = nullptr);
    // Current database; a leader length of 0 is chosen at the next generation; the text is
    // copied (cut to the buffer); marked.
    CZorvDbRadialDimension(const CZorvGePoint2d& center, const CZorvGePoint2d& chord, double leaderLength,
                           const wchar_t* text);
    CZorvDbRadialDimension(const CZorvDbRadialDimension& source);
    ~CZorvDbRadialDimension() override;
    using CZorvDbChordDimension::operator=;

    bool measurement(double& value) override;
    bool formatMeasurement(double& value, CStringW& text) override;
    int GenerateSubEntities() override;
};
