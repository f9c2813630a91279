#pragma once
// CZorvDbDiametricDimension: the diameter of a circle or arc (class type 21): the diameter line, or a longer leader through the centre, with an arrow at each end of the diameter and the diameter sign and the diameter.
#include "zorvdb/dbobject/dbentity/dimension/zorvdbchorddimension.h"

class ZORVDB_EXPORT CZorvDbDiametricDimension : public CZorvDbChordDimension {
public:
    // Centre and chord point at the origin, leader length 0; not marked.
    explicit CZorvDbDiametricDimension(CZorvDbDatabase* db = nullptr);
    // Current database; a leader length of 0 is chosen at the next generation; the text is
    // copied (cut to the buffer); marked.
    CZorvDbDiametricDimension(const CZorvGePoint2d& center, const CZorvGePoint2d& chord, double leaderLength,
                           const wchar_t* text);
    CZorvDbDiametricDimension(const CZorvDbDiametricDimension& source);
    ~CZorvDbDiametricDimension() override;
    using CZorvDbChordDimension::operator=;

    bool measurement(double& value) override;
    bool formatMeasurement(double& value, CStringW& text) override;
    int GenerateSubEntities() override;
};
