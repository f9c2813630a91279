#include "ifc/ifccompositecurve.h"

#include "ifc/ifcaxis2placement3d.h"
#include "ifc/ifcread.h"
#include "ifc/ifcunits.h"
#include "shell/numbertext.h"
#include "ifc/sketchwires.h"
#include "ifc/wirechain.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The trimming value of a Trim1/Trim2 list: a parameter (element 0 read as text, else element
// 1) converted to radians; else the angle of a trimming point seen from the centre, relative to
// the reference angle. False when the list gives neither.
bool TrimAngle(SdaiAggr trim, const CIfcUnits& units, const CZorvGePoint2d& centre, double refAngle,
               double& angle)
{
    std::string text;
    if (IfcRead::TryTextElement(trim, 0, text) || IfcRead::TryTextElement(trim, 1, text)) {
        angle = units.AngleToRadians(CNumberText::ToDouble(text));
        return true;
    }
    const SdaiInteger n = sdaiGetMemberCount(trim);
    for (SdaiInteger i = 0; i < n; ++i) {
        const SdaiInstance point = IfcRead::Element(trim, i);
        CZorvGePoint3d p;
        if (IfcRead::IsKindOf(point, "IfcCartesianPoint") && ReadIfcPoint(point, p)) {
            angle = std::atan2(p.y - centre.y, p.x - centre.x) - refAngle;
            return true;
        }
    }
    return false;
}

gp_Pnt OnPlane(const CZorvGePoint2d& p) { return gp_Pnt(p.x, p.y, 0.0); }

} // namespace

CIfcCompositeCurve::~CIfcCompositeCurve() = default;

void CIfcCompositeCurve::Append(std::unique_ptr<CZorvGePolyline2d> polyline)
{
    Curve c;
    c.kind = kPolyline2d;
    c.polyline2d = std::move(polyline);
    m_curves.push_back(std::move(c));
}

void CIfcCompositeCurve::Append(std::unique_ptr<CCircleArc> arc, bool reversed)
{
    Curve c;
    c.kind = kCircleArc;
    c.reversed = reversed;
    c.arc = std::move(arc);
    m_curves.push_back(std::move(c));
}

void CIfcCompositeCurve::Append(std::unique_ptr<CPolyline3D> polyline, bool reversed)
{
    Curve c;
    c.kind = kPolyline3d;
    c.reversed = reversed;
    c.polyline3d = std::move(polyline);
    m_curves.push_back(std::move(c));
}

bool CIfcCompositeCurve::ReadPolyline(SdaiInstance polyline)
{
    const std::vector<SdaiInstance> points = IfcRead::Instances(IfcRead::Aggregate(polyline, "Points"));
    if (points.empty())
        return false;
    auto result = std::make_unique<CZorvGePolyline2d>();
    for (const SdaiInstance point : points) {
        CZorvGePoint3d p;
        // A point with fewer than two coordinates has no vertex; a coordinate that is no number
        // makes the outline one that is refused.
        if (ReadIfcPointOrNaN(point, p))
            result->appendVertex(CZorvGePoint2d(p.x, p.y), 0.0, -1.0, -1.0);
    }
    if (result->numVerts() == 0)
        return false;
    Append(std::move(result));
    return true;
}

void CIfcCompositeCurve::Read(SdaiInstance compositeCurve, const CIfcUnits& units)
{
    const SdaiAggr segments = IfcRead::Aggregate(compositeCurve, "Segments");
    const SdaiInteger n = sdaiGetMemberCount(segments);
    for (SdaiInteger i = 0; i < n; ++i) {
        const SdaiInstance segment = IfcRead::Element(segments, i);
        const SdaiInstance parent = IfcRead::Instance(segment, "ParentCurve");
        // A segment that runs against its parent curve is joined from the parent's end.
        const bool sameSense = !IfcRead::EqualNoCase(IfcRead::Text(segment, "SameSense"), ".F.");
        if (IfcRead::IsKindOf(parent, "IfcPolyline")) {
            auto polyline = std::make_unique<CPolyline3D>();
            for (const SdaiInstance point : IfcRead::Instances(IfcRead::Aggregate(parent, "Points"))) {
                CZorvGePoint3d p;
                if (ReadIfcPointOrNaN(point, p))
                    polyline->appendVertex(p);
            }
            if (polyline->numVerts() > 0)
                Append(std::move(polyline), !sameSense);
        } else if (IfcRead::IsKindOf(parent, "IfcTrimmedCurve")) {
            ReadTrimmedCircle(parent, sameSense, units);
        }
    }
}

bool CIfcCompositeCurve::ReadTrimmedCircle(SdaiInstance trimmed, bool sameSense, const CIfcUnits& units)
{
    const SdaiInstance circle = IfcRead::Instance(trimmed, "BasisCurve");
    if (!IfcRead::IsKindOf(circle, "IfcCircle"))
        return false;
    const bool same = IfcRead::Text(trimmed, "SenseAgreement") == ".T.";

    const SdaiInstance position = IfcRead::Instance(circle, "Position");
    CZorvGePoint3d location;
    ReadIfcPoint(IfcRead::Instance(position, "Location"), location);
    const CZorvGePoint2d centre(location.x, location.y);
    CZorvGeVector2d ref(1.0, 0.0);
    const SdaiInstance refDirection = IfcRead::Instance(position, "RefDirection");
    if (refDirection != 0) {
        const std::vector<double> ratios = IfcRead::Reals(IfcRead::Aggregate(refDirection, "DirectionRatios"));
        if (ratios.size() >= 2)
            ref.set(ratios[0], ratios[1]);
    }
    const double radius = IfcRead::Real(circle, "Radius");
    const double refAngle = ref.angle();

    double trim1 = 0.0, trim2 = 0.0;
    if (!TrimAngle(IfcRead::Aggregate(trimmed, "Trim1"), units, centre, refAngle, trim1) ||
        !TrimAngle(IfcRead::Aggregate(trimmed, "Trim2"), units, centre, refAngle, trim2))
        return false;
    const double start = same ? trim1 : trim2;
    const double end = same ? trim2 : trim1;

    double a1 = refAngle + start;
    double a2 = refAngle + end;
    if (a1 < 0.0)
        a1 += kTwoPi;
    if (a2 < 0.0)
        a2 += kTwoPi;
    if (a1 > a2)
        a1 -= kTwoPi;
    // Against the circle's sense the composite curve meets the arc at its end angle first.
    Append(std::make_unique<CCircleArc>(centre, radius, a1, a2), same != sameSense);
    return true;
}

CZorvGePoint2d CIfcCompositeCurve::FirstPoint(const Curve& c)
{
    CZorvGePoint2d p;
    switch (c.kind) {
    case kPolyline2d:
        c.polyline2d->getPointAt(0, p);
        break;
    case kCircleArc:
        p = c.reversed ? c.arc->EndPoint2d() : c.arc->StartPoint2d();
        break;
    case kPolyline3d: {
        CZorvGePoint3d q;
        c.polyline3d->getPointAt(c.reversed ? c.polyline3d->numVerts() - 1 : 0, q);
        p.set(q.x, q.y);
        break;
    }
    }
    return p;
}

CZorvGePoint2d CIfcCompositeCurve::LastPoint(const Curve& c)
{
    CZorvGePoint2d p;
    switch (c.kind) {
    case kPolyline2d:
        c.polyline2d->getPointAt(c.polyline2d->numVerts() - 1, p);
        break;
    case kCircleArc:
        p = c.reversed ? c.arc->StartPoint2d() : c.arc->EndPoint2d();
        break;
    case kPolyline3d: {
        CZorvGePoint3d q;
        c.polyline3d->getPointAt(c.reversed ? 0 : c.polyline3d->numVerts() - 1, q);
        p.set(q.x, q.y);
        break;
    }
    }
    return p;
}

bool CIfcCompositeCurve::AddCurve(const Curve& c, CWireChain& chain)
{
    if (c.kind == kCircleArc) {
        TopoDS_Wire arc;
        if (!MakeCircleWire(*c.arc, arc))
            return false;
        TopoDS_Iterator edge(arc);
        if (!edge.More())
            return false;
        chain.Add(TopoDS::Edge(edge.Value()), c.reversed);
        return true;
    }
    // A polyline's points in the order the composite curve runs through them.
    std::vector<gp_Pnt> points;
    if (c.kind == kPolyline2d) {
        points.reserve(c.polyline2d->numVerts());
        for (unsigned int i = 0; i < c.polyline2d->numVerts(); ++i) {
            CZorvGePoint2d p;
            c.polyline2d->getPointAt(i, p);
            points.push_back(OnPlane(p));
        }
    } else {
        const unsigned int n = c.polyline3d->numVerts();
        points.reserve(n);
        for (unsigned int i = 0; i < n; ++i) {
            CZorvGePoint3d p;
            c.polyline3d->getPointAt(c.reversed ? n - 1 - i : i, p);
            points.push_back(gp_Pnt(p.x, p.y, p.z));
        }
    }
    // One that stays on its first point gives no edge.
    const auto away = std::find_if(points.begin(), points.end(), [&](const gp_Pnt& p) {
        return !(p.Distance(points.front()) <= Precision::Confusion());
    });
    if (away == points.end())
        return false;
    // Once the wire has an end, it stands for the curve's first point (the join is within 1e-6).
    chain.MoveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        chain.LineTo(points[i]);
    return true;
}

bool CIfcCompositeCurve::Join(TopoDS_Wire& wire, bool close) const
{
    if (m_curves.empty())
        return false;
    try {
        CWireChain chain;
        CZorvGePoint2d start;
        CZorvGePoint2d last;
        bool any = false;
        for (const Curve& c : m_curves) {
            const CZorvGePoint2d first = FirstPoint(c);
            if (any && !first.isEqualTo(last, 1e-6))
                chain.LineTo(OnPlane(first));
            // A curve that gives no edge (a single vertex) leaves only its end point behind.
            if (AddCurve(c, chain)) {
                if (!any)
                    start = first;
                any = true;
            } else if (!any) {
                continue;
            }
            last = LastPoint(c);
        }
        if (!any)
            return false;
        if (close && !start.isEqualTo(last, 1e-6))
            chain.LineTo(OnPlane(start));
        if (!chain.IsDone())
            return false;
        wire = chain.Wire();
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

void CIfcCompositeCurve::Outline(std::vector<gp_Pnt2d>& points) const
{
    points.clear();
    const auto add = [&points](double x, double y) {
        if (points.empty() || points.back().X() != x || points.back().Y() != y)
            points.emplace_back(x, y);
    };
    for (const Curve& c : m_curves) {
        switch (c.kind) {
        case kPolyline2d:
            for (unsigned int i = 0; i < c.polyline2d->numVerts(); ++i) {
                CZorvGePoint2d p;
                c.polyline2d->getPointAt(i, p);
                add(p.x, p.y);
            }
            break;
        case kPolyline3d: {
            const unsigned int n = c.polyline3d->numVerts();
            for (unsigned int i = 0; i < n; ++i) {
                CZorvGePoint3d p;
                c.polyline3d->getPointAt(c.reversed ? n - 1 - i : i, p);
                add(p.x, p.y);
            }
            break;
        }
        case kCircleArc: {
            const CCircleArc& arc = *c.arc;
            const double a1 = arc.GetStartAngle();
            const double a2 = arc.GetEndAngle();
            const double sweep = a1 == a2 ? kTwoPi : a2 - a1;
            // A sweep that is no number of turns a polygon can follow gives its two ends.
            const double turns = std::isfinite(sweep) ? std::min(std::fabs(sweep) / kTwoPi, 1.0) : 0.0;
            const int steps = std::max(1, static_cast<int>(std::ceil(turns * 64.0)));
            for (int k = 0; k <= steps; ++k) {
                const int j = c.reversed ? steps - k : k;
                const double angle = a1 + sweep * j / steps;
                add(arc.GetCenter().x + arc.GetRadius() * std::cos(angle),
                    arc.GetCenter().y + arc.GetRadius() * std::sin(angle));
            }
            break;
        }
        }
    }
    if (points.size() > 1 && points.front().IsEqual(points.back(), 0.0))
        points.pop_back();
}

bool CIfcCompositeCurve::MakeWire(TopoDS_Wire& wire) const { return Join(wire, false); }

bool CIfcCompositeCurve::MakeClosedWire(TopoDS_Wire& wire) const { return Join(wire, true); }

namespace {

void AddBytes(std::string& key, double value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); }

} // namespace

std::string CIfcCompositeCurve::Key() const
{
    std::string key;
    for (const Curve& c : m_curves) {
        key += static_cast<char>(c.kind);
        key += c.reversed ? 'r' : 'f';
        switch (c.kind) {
        case kPolyline2d: {
            const unsigned int n = c.polyline2d->numVerts();
            AddBytes(key, static_cast<double>(n));
            for (unsigned int i = 0; i < n; ++i) {
                CZorvGePoint2d p;
                c.polyline2d->getPointAt(i, p);
                AddBytes(key, p.x);
                AddBytes(key, p.y);
            }
            break;
        }
        case kCircleArc:
            AddBytes(key, c.arc->GetCenter().x);
            AddBytes(key, c.arc->GetCenter().y);
            AddBytes(key, c.arc->GetRadius());
            AddBytes(key, c.arc->GetStartAngle());
            AddBytes(key, c.arc->GetEndAngle());
            break;
        case kPolyline3d:
            return std::string();
        }
    }
    return key;
}
