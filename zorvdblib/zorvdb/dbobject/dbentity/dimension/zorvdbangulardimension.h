#pragma once
// CZorvDbAngularDimension: what the two-line and three-point angular dimensions share: the
// dimension arc between the arms, the arrows along it, the text in degrees over the bisector
// and the measured text. The kinds find the vertex and the arms and draw their own extension
// lines. Not a kind of its own.
#include "zorvdb/dbobject/dbentity/dimension/zorvdbdimension.h"

class ZORVDB_EXPORT CZorvDbAngularDimension : public CZorvDbDimension {
public:
    ~CZorvDbAngularDimension() override;
    // Angular decimals and zero suppression, then "%%d".
    bool formatMeasurement(double& value, CStringW& text) override;

protected:
    explicit CZorvDbAngularDimension(CZorvDbDatabase* db) : CZorvDbDimension(db) {}
    // The angle between u and w in degrees; false for an angle of 0.
    static bool angleBetween(const CZorvGeVector2d& u, const CZorvGeVector2d& w, double& degrees);
    // Arc, extension lines (addExtensionLines), arrows and text for the vertex `center`, the
    // arm directions u1 and u2 and the arc radius; answers the sub-entity count.
    int buildAngle(const CZorvGePoint2d& center, CZorvGeVector2d u1, CZorvGeVector2d u2, double radius);
    // P1 and P2: where the arc meets the arms; X1 and X2: the extension-line ends beyond it.
    virtual void addExtensionLines(const CZorvGePoint2d& center, const CZorvGePoint2d& p1, const CZorvGePoint2d& p2,
                                   const CZorvGePoint2d& x1, const CZorvGePoint2d& x2) = 0;
};
