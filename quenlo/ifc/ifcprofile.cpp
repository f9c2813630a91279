#include "ifc/ifcprofile.h"

#include "ifc/circlearc.h"
#include "ifc/ifcaxis2placement3d.h"
#include "ifc/ifccompositecurve.h"
#include "ifc/ifcread.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cmath>
#include <memory>

namespace {

// The 2D position of a parameterised profile: translation and turning angle (0 when the
// position has no reference direction).
struct ProfilePosition {
    // Applied after the turn, so it is not itself turned.
    CZorvGeVector2d translation;
    double angle = 0.0;
};

// Reads the profile's position; false, with `reason` naming the profile and what is wrong, when
// it gives no place (a reference that cannot be followed, a location or reference direction
// that cannot be read): put at the default, the profile stood elsewhere than the file says.
// An unset position is the origin, unturned. Without `turned` only the location is read (a
// circle's reference direction turns nothing).
bool ReadProfilePosition(SdaiInstance profile, ProfilePosition& result, std::string& reason, bool turned = true)
{
    const SdaiInstance position = IfcRead::Instance(profile, "Position");
    CIfcAxis2Placement3D placement;
    CZorvGePoint3d location;
    std::string fault;
    if (turned) {
        placement.Read(position);
        fault = PlacementFault(profile, "Position", "position", placement);
        location = placement.GetLocation();
    } else {
        fault = IfcRead::ReferenceFault(profile, "Position", "IfcPlacement", "position", "an axis placement");
        // The location is read in any case, but its fault is reported only when the reference
        // itself had none.
        if (const std::string point = ReadPointOf(position, "Location", "location", location);
            fault.empty() && !point.empty())
            fault = "position: " + point;
    }
    if (!fault.empty()) {
        reason = "profile " + IfcRead::EntityName(profile) + ": " + fault;
        return false;
    }
    // An unset position is no fault: `result` keeps its defaults, no shift and no turn.
    if (position == 0)
        return true;
    // Only x and y count, since the profile is flat.
    result.translation.set(location.x, location.y);
    if (turned && IfcRead::Instance(position, "RefDirection") != 0)
        result.angle = CZorvGeVector2d(placement.GetRefDirection().x, placement.GetRefDirection().y).angle();
    return true;
}

std::unique_ptr<CZorvGePolyline2d> MakeOutline(std::initializer_list<CZorvGePoint2d> points,
                                               const ProfilePosition& position)
{
    auto polyline = std::make_unique<CZorvGePolyline2d>();
    for (const CZorvGePoint2d& p : points)
        polyline->appendVertex(p, 0.0, -1.0, -1.0);
    // Turning must come before moving. A corner (1, 0) turned a quarter and moved by (10, 0) ends
    // at (10, 1); the other way round it would end at (0, 11). The callers repeat the first corner
    // at the end to close the line.
    polyline->rotateBy(position.angle, CZorvGePoint2d::kOrigin);
    polyline->translateBy(position.translation);
    return polyline;
}

// Reads a size the profile gives; false, with `reason` saying why, when it is none: no number
// (one too large for the reader included), one beyond kFarthest, or not above zero.
bool ReadSize(SdaiInstance profile, const char* attribute, double& value, std::string& reason)
{
    value = 0.0;
    // The checks run in order and the first fault is the one reported. The last is written as "not
    // above zero" so that a value which is no number would fail it as well.
    const char* fault = nullptr;
    if (!IfcRead::GivenReal(profile, attribute, value))
        fault = "is not given";
    else if (IfcRead::NumberFault(value) != nullptr)
        fault = IfcRead::NumberFault(value);
    else if (!(value > 0.0))
        fault = "is not above zero";
    if (fault == nullptr)
        return true;
    reason = "profile " + IfcRead::EntityName(profile) + ": " + attribute + " " + fault;
    return false;
}

// False, with `reason` naming the profile and what is wrong with it.
bool Refuse(SdaiInstance profile, const char* what, std::string& reason)
{
    // Returns false each time, so a caller can set the reason and leave in one statement.
    reason = "profile " + IfcRead::EntityName(profile) + ": " + what;
    return false;
}

} // namespace

bool ReadIfcOutline(SdaiInstance curve, const CIfcUnits& units, CIfcCompositeCurve& curves, std::string& reason)
{
    if (IfcRead::IsKindOf(curve, "IfcCompositeCurve")) {
        // `curves` may already hold curves, so success is measured by growth: 2 before and 2 after
        // means nothing usable was read.
        const int before = curves.GetCount();
        if (const std::string fault = curves.Read(curve, units); !fault.empty()) {
            reason = "composite curve " + fault;
            return false;
        }
        if (curves.GetCount() == before) {
            reason = "composite curve without usable segments";
            return false;
        }
        return true;
    }
    if (IfcRead::IsKindOf(curve, "IfcPolyline")) {
        // An empty text from ReadPolyline means success; `reason` is then empty too.
        reason = curves.ReadPolyline(curve);
        return reason.empty();
    }
    reason = "curve " + IfcRead::EntityName(curve) + " not supported";
    return false;
}

std::string IfcCurveDamage(SdaiInstance owner, const char* attribute, const std::string& what)
{
    // An empty result means the attribute can be read as a curve. The plain "not given" is tested
    // last, so a broken reference or a wrong kind gets its more exact reason.
    if (IfcRead::IsUnresolved(owner, attribute))
        return what + " refers to a missing instance";
    const std::string wrong = IfcRead::WrongKind(owner, attribute, "IfcCurve");
    if (!wrong.empty())
        return IfcRead::WrongKindReason(what, wrong, "a curve");
    if (IfcRead::Instance(owner, attribute) == 0)
        return what + " not given";
    return std::string();
}

bool ReadIfcProfile(SdaiInstance profile, const CIfcUnits& units, CIfcCompositeCurve& curves, std::string& reason,
                    std::vector<std::unique_ptr<CIfcCompositeCurve>>* holes)
{
    // Hollow rectangles are a kind of rectangle and are handled here too.
    if (IfcRead::IsKindOf(profile, "IfcRectangleProfileDef")) {
        ProfilePosition position;
        if (!ReadProfilePosition(profile, position, reason))
            return false;
        double xDim = 0.0;
        double yDim = 0.0;
        if (!ReadSize(profile, "XDim", xDim, reason) || !ReadSize(profile, "YDim", yDim, reason))
            return false;
        const double x = xDim / 2.0;
        const double y = yDim / 2.0;
        // A caller that passes no `holes` gets the outer outline alone, and the wall thickness is
        // not even read.
        const bool hollow = holes != nullptr && IfcRead::IsKindOf(profile, "IfcRectangleHollowProfileDef");
        double t = 0.0;
        if (hollow && !ReadSize(profile, "WallThickness", t, reason))
            return false;
        // At half the size the hole would shrink to nothing. For 200 by 100 the thickness must
        // stay below 50, the smaller half.
        if (hollow && !(t < x && t < y))
            return Refuse(profile, "WallThickness is not below half of XDim and of YDim", reason);
        // Clockwise from the lower right corner; the fifth point repeats the first.
        curves.Append(MakeOutline({{x, -y}, {-x, -y}, {-x, y}, {x, y}, {x, -y}}, position));
        if (hollow) {
            const double ix = x - t;
            const double iy = y - t;
            auto hole = std::make_unique<CIfcCompositeCurve>();
            // The same path drawn in by the thickness and placed by the same position, so it stays
            // centred. For 200 by 100 with thickness 10 the hole is 180 by 80.
            hole->Append(MakeOutline({{ix, -iy}, {-ix, -iy}, {-ix, iy}, {ix, iy}, {ix, -iy}}, position));
            holes->push_back(std::move(hole));
        }
        return true;
    }
    if (IfcRead::IsKindOf(profile, "IfcArbitraryClosedProfileDef")) {
        // Checked before reading, so that a damaged reference is reported as such and not as an
        // unsupported curve.
        if (const std::string damage = IfcCurveDamage(profile, "OuterCurve", "outer curve"); !damage.empty()) {
            reason = damage;
            return false;
        }
        if (!ReadIfcOutline(IfcRead::Instance(profile, "OuterCurve"), units, curves, reason)) {
            // Puts the place in front of the reader's own reason.
            reason = "outer curve: " + reason;
            return false;
        }
        if (holes != nullptr && IfcRead::IsKindOf(profile, "IfcArbitraryProfileDefWithVoids")) {
            const SdaiAggr inner = IfcRead::Aggregate(profile, "InnerCurves");
            const SdaiInteger n = sdaiGetMemberCount(inner);
            // Each inner curve gets a curve object of its own, handed to `holes` only when it
            // could be read.
            for (SdaiInteger i = 0; i < n; ++i) {
                auto hole = std::make_unique<CIfcCompositeCurve>();
                std::string ignored;
                // An inner curve that cannot be read leaves no hole; the outline stays.
                if (ReadIfcOutline(IfcRead::Element(inner, i), units, *hole, ignored))
                    holes->push_back(std::move(hole));
            }
        }
        return true;
    }
    if (IfcRead::IsKindOf(profile, "IfcIShapeProfileDef")) {
        // The profile's own position places the outline, as for a rectangle; the fillet radius
        // is not drawn (sharp corners).
        ProfilePosition position;
        if (!ReadProfilePosition(profile, position, reason))
            return false;
        double width = 0.0;
        double depth = 0.0;
        double web = 0.0;
        double f = 0.0;
        if (!ReadSize(profile, "OverallWidth", width, reason) || !ReadSize(profile, "OverallDepth", depth, reason) ||
            !ReadSize(profile, "WebThickness", web, reason) || !ReadSize(profile, "FlangeThickness", f, reason))
            return false;
        // Thicker, the web or the flanges would cross the outline over itself.
        if (!(web < width))
            return Refuse(profile, "WebThickness is not below OverallWidth", reason);
        // At half the depth the two flanges would meet and leave no web between them.
        if (!(2.0 * f < depth))
            return Refuse(profile, "FlangeThickness is not below half of OverallDepth", reason);
        const double W = width / 2.0;
        const double D = depth / 2.0;
        const double w = web / 2.0;
        // Counter-clockwise from the lower left corner: twelve corners and the first one again.
        // For width 100, depth 200, web 10 and flange 15, the flanges' inner edges lie at y = -85
        // and 85 and the web's sides at x = -5 and 5.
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
    if (IfcRead::IsKindOf(profile, "IfcCircleProfileDef")) {
        ProfilePosition position;
        // The last argument leaves out the reference direction, so a fault in it does not cost the
        // circle.
        if (!ReadProfilePosition(profile, position, reason, false))
            return false;
        const CZorvGeVector2d centre = position.translation;
        double radius = 0.0;
        if (!ReadSize(profile, "Radius", radius, reason))
            return false;
        const bool hollow = holes != nullptr && IfcRead::IsKindOf(profile, "IfcCircleHollowProfileDef");
        double t = 0.0;
        if (hollow && !ReadSize(profile, "WallThickness", t, reason))
            return false;
        // At the full radius the hole would have radius 0. Radius 50 with thickness 5 gives a hole
        // of radius 45 about the same centre.
        if (hollow && !(t < radius))
            return Refuse(profile, "WallThickness is not below Radius", reason);
        curves.Append(std::make_unique<CCircleArc>(CZorvGePoint2d(centre.x, centre.y), radius, 0.0, 0.0));
        if (hollow) {
            auto hole = std::make_unique<CIfcCompositeCurve>();
            hole->Append(std::make_unique<CCircleArc>(CZorvGePoint2d(centre.x, centre.y), radius - t, 0.0, 0.0));
            holes->push_back(std::move(hole));
        }
        return true;
    }
    // Reached when no kind above matched. A zero instance has no entity name to report, hence the
    // separate text.
    reason = profile == 0 ? std::string("extrusion without profile")
                          : "profile " + IfcRead::EntityName(profile) + " not supported";
    return false;
}
