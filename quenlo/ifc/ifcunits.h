#pragma once
// CIfcUnits: the length and plane-angle units an IFC file assigns to its project.
//
// Read once per model from the project's "UnitsInContext" (or, without a project, the first
// unit assignment of the file). SI units with a prefix (".MILLI.") and conversion-based units
// (a foot, a degree) are understood. A file that assigns no unit of a kind keeps the
// behaviour the geometry readers always had: trimming parameters of circles are degrees, and
// the distance under which face points merge is 10.0 file units.
#include "ifcengine/ifcengine.h"

class CIfcUnits {
public:
    // No units assigned.
    CIfcUnits() = default;

    static CIfcUnits Read(SdaiModel model);

    bool HasLengthUnit() const { return m_lengthInMetres > 0.0; }
    // Metres per file length unit (0.001 for millimetres); 0 when the file assigns none.
    double LengthUnitInMetres() const { return m_lengthInMetres; }
    bool HasPlaneAngleUnit() const { return m_angleInRadians > 0.0; }
    // Radians per file plane-angle unit; 0 when the file assigns none.
    double PlaneAngleUnitInRadians() const { return m_angleInRadians; }

    void SetLengthUnit(double metres) { m_lengthInMetres = metres; }
    void SetPlaneAngleUnit(double radians) { m_angleInRadians = radians; }

    // A plane angle of the file in radians (taken as degrees when the file assigns no unit).
    double AngleToRadians(double value) const;
    // How far apart two points of a face polygon must be to both stay: 10 mm in file units
    // (10.0 when the file assigns no length unit).
    double FacePointDistance() const;

private:
    double m_lengthInMetres = 0.0;
    double m_angleInRadians = 0.0;
};
