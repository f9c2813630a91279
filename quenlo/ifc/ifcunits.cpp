/*
 * Reduces the project's units to two factors, metres per length unit and radians per angle unit,
 * and converts with them. Read picks the units and UnitFactor resolves each, following
 * conversion-based units down to an SI unit. A factor of 0 means both unassigned and unreadable,
 * and either way the defaults apply.
 */
#include "ifc/ifcunits.h"

#include "ifc/ifcread.h"

#include <cmath>
#include <numbers>

namespace {

// Factor of an SI prefix (".MILLI."); 1 for none, 0 for an unknown one.
double PrefixFactor(const std::string& prefix)
{
    static const struct {
        const char* name;
        double factor;
    } kPrefixes[] = {
        {".EXA.", 1e18},  {".PETA.", 1e15}, {".TERA.", 1e12},  {".GIGA.", 1e9},   {".MEGA.", 1e6},   {".KILO.", 1e3},
        {".HECTO.", 1e2}, {".DECA.", 1e1},  {".DECI.", 1e-1},  {".CENTI.", 1e-2}, {".MILLI.", 1e-3}, {".MICRO.", 1e-6},
        {".NANO.", 1e-9}, {".PICO.", 1e-12}, {".FEMTO.", 1e-15}, {".ATTO.", 1e-18},
    };
    if (prefix.empty())
        return 1.0;
    for (const auto& p : kPrefixes) {
        if (IfcRead::EqualNoCase(prefix, p.name))
            return p.factor;
    }
    // The 0 makes a unit with an unknown prefix count as unassigned instead of passing with a
    // wrong scale.
    return 0.0;
}

// The size of a unit in SI base units (metres, radians); 0 when it cannot be told.
double UnitFactor(SdaiInstance unit, int depth)
{
    // The depth limit ends a chain of conversion units that leads back to itself.
    if (unit == 0 || depth > 8)
        return 0.0;
    const std::string entity = IfcRead::EntityName(unit);
    if (entity == "IFCSIUNIT")
        return PrefixFactor(IfcRead::Text(unit, "Prefix"));
    if (entity == "IFCCONVERSIONBASEDUNIT") {
        const SdaiInstance measure = IfcRead::Instance(unit, "ConversionFactor");
        if (measure == 0)
            return 0.0;
        const double value = IfcRead::Real(measure, "ValueComponent");
        const double base = UnitFactor(IfcRead::Instance(measure, "UnitComponent"), depth + 1);
        // A foot given as 304.8 of a millimetre unit yields 304.8 * 0.001 = 0.3048 metres.
        const double factor = value * base;
        // Zero, negative, infinite and NaN results all become 0, so a stored factor can be divided
        // by once it is above 0.
        return std::isfinite(factor) && factor > 0.0 ? factor : 0.0;
    }
    return 0.0;
}

} // namespace

CIfcUnits CIfcUnits::Read(SdaiModel model)
{
    CIfcUnits units;
    SdaiInstance assignment = IfcRead::Instance(IfcRead::First(model, "IFCPROJECT"), "UnitsInContext");
    if (assignment == 0)
        assignment = IfcRead::First(model, "IFCUNITASSIGNMENT");
    const SdaiAggr list = IfcRead::Aggregate(assignment, "Units");
    const SdaiInteger n = sdaiGetMemberCount(list);
    for (SdaiInteger i = 0; i < n; ++i) {
        const SdaiInstance unit = IfcRead::Element(list, i);
        const std::string type = IfcRead::Text(unit, "UnitType");
        // The first usable unit of a kind wins; one that resolves to 0 leaves the place open for a
        // later one.
        if (IfcRead::EqualNoCase(type, ".LENGTHUNIT.") && !units.HasLengthUnit())
            units.m_lengthInMetres = UnitFactor(unit, 0);
        else if (IfcRead::EqualNoCase(type, ".PLANEANGLEUNIT.") && !units.HasPlaneAngleUnit())
            units.m_angleInRadians = UnitFactor(unit, 0);
    }
    return units;
}

double CIfcUnits::AngleToRadians(double value) const
{
    // Without a unit, 90 becomes 90 * pi / 180, about 1.571.
    return value * (HasPlaneAngleUnit() ? m_angleInRadians : std::numbers::pi / 180.0);
}

double CIfcUnits::FacePointDistance() const
{
    // For millimetres this is 0.010 / 0.001 = 10, the same as the default; for metres it is 0.010.
    return HasLengthUnit() ? 0.010 / m_lengthInMetres : 10.0;
}
