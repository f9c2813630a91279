#include "ifc/ifcprofile.h"

#include "ifc/circlearc.h"
#include "ifc/ifcaxis2placement3d.h"
#include "ifc/ifccompositecurve.h"
#include "ifc/ifcread.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <memory>

namespace {

// The 2D position of a parameterised profile: translation and turning angle (0 when the
// position has no reference direction).
struct ProfilePosition {
    CZorvGeVector2d translation;
    double angle = 0.0;
};

ProfilePosition ReadProfilePosition(SdaiInstance profile)
{
    ProfilePosition result;
    const SdaiInstance position = IfcRead::Instance(profile, "Position");
    const std::vector<double> location =
        IfcRead::Reals(IfcRead::Aggregate(IfcRead::Instance(position, "Location"), "Coordinates"));
    if (location.size() >= 2)
        result.translation.set(location[0], location[1]);
    const SdaiInstance refDirection = IfcRead::Instance(position, "RefDirection");
    if (refDirection != 0) {
        const std::vector<double> ratios = IfcRead::Reals(IfcRead::Aggregate(refDirection, "DirectionRatios"));
        if (ratios.size() >= 2)
            result.angle = CZorvGeVector2d(ratios[0], ratios[1]).angle();
    }
    return result;
}

std::unique_ptr<CZorvGePolyline2d> MakeOutline(std::initializer_list<CZorvGePoint2d> points,
                                               const ProfilePosition& position)
{
    auto polyline = std::make_unique<CZorvGePolyline2d>();
    for (const CZorvGePoint2d& p : points)
        polyline->appendVertex(p, 0.0, -1.0, -1.0);
    polyline->rotateBy(position.angle, CZorvGePoint2d::kOrigin);
    polyline->translateBy(position.translation);
    return polyline;
}

} // namespace

bool ReadIfcOutline(SdaiInstance curve, const CIfcUnits& units, CIfcCompositeCurve& curves, std::string& reason)
{
    if (IfcRead::IsEntity(curve, "IfcCompositeCurve")) {
        const int before = curves.GetCount();
        curves.Read(curve, units);
        if (curves.GetCount() == before) {
            reason = "composite curve without usable segments";
            return false;
        }
        return true;
    }
    if (IfcRead::IsEntity(curve, "IfcPolyline")) {
        if (!curves.ReadPolyline(curve)) {
            reason = "polyline without points";
            return false;
        }
        return true;
    }
    reason = "outer curve " + IfcRead::EntityName(curve) + " not supported";
    return false;
}

bool ReadIfcProfile(SdaiInstance profile, const CIfcUnits& units, CIfcCompositeCurve& curves, std::string& reason)
{
    if (IfcRead::IsEntity(profile, "IfcRectangleProfileDef")) {
        const ProfilePosition position = ReadProfilePosition(profile);
        const double x = IfcRead::Real(profile, "XDim") / 2.0;
        const double y = IfcRead::Real(profile, "YDim") / 2.0;
        curves.Append(MakeOutline({{x, -y}, {-x, -y}, {-x, y}, {x, y}, {x, -y}}, position));
        return true;
    }
    if (IfcRead::IsEntity(profile, "IfcArbitraryClosedProfileDef"))
        return ReadIfcOutline(IfcRead::Instance(profile, "OuterCurve"), units, curves, reason);
    if (IfcRead::IsEntity(profile, "IfcIShapeProfileDef")) {
        // The profile's own position places the outline, as for a rectangle; the fillet radius
        // is not drawn (sharp corners).
        const ProfilePosition position = ReadProfilePosition(profile);
        const double W = IfcRead::Real(profile, "OverallWidth") / 2.0;
        const double D = IfcRead::Real(profile, "OverallDepth") / 2.0;
        const double w = IfcRead::Real(profile, "WebThickness") / 2.0;
        const double f = IfcRead::Real(profile, "FlangeThickness");
        curves.Append(MakeOutline({{-W, -D},
                                   {W, -D},
                                   {W, f - D},
                                   {w, f - D},
                                   {w, D - f},
                                   {W, D - f},
                                   {W, D},
                                   {-W, D},
                                   {-W, D - f},
                                   {-w, D - f},
                                   {-w, f - D},
                                   {-W, f - D},
                                   {-W, -D}},
                                  position));
        return true;
    }
    if (IfcRead::IsEntity(profile, "IfcCircleProfileDef")) {
        CZorvGePoint3d centre;
        ReadIfcPoint(IfcRead::Instance(IfcRead::Instance(profile, "Position"), "Location"), centre);
        const double radius = IfcRead::Real(profile, "Radius");
        curves.Append(std::make_unique<CCircleArc>(CZorvGePoint2d(centre.x, centre.y), radius, 0.0, 0.0));
        return true;
    }
    reason = profile == 0 ? std::string("extrusion without profile")
                          : "profile " + IfcRead::EntityName(profile) + " not supported";
    return false;
}
