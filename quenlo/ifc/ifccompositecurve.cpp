/*
 * Reads IFC polylines and composite curves into an ordered list of pieces and turns that list into
 * wires, a point outline or a comparison key. ReadPolyline and Read fill m_curves, each piece with
 * its kind, its geometry and, for arcs and 3D polylines, a flag for running backwards. Join,
 * Outline and Key then walk the list in that order, so reading has to come first. Reading reports
 * trouble as a text, empty when all went well; wire making reports it as false.
 */
#include "ifc/ifccompositecurve.h"

#include "ifc/ifcaxis2placement3d.h"
#include "ifc/ifcread.h"
#include "ifc/ifcunits.h"
#include "ifc/sketchwires.h"
#include "ifc/wirechain.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The trimming value of a Trim1/Trim2 list: a parameter (element 0 read as text, else element
// 1) converted to radians; else the angle of a trimming point seen from the centre, relative to
// the reference angle. False when the list gives neither; a parameter that is no usable number
// or a point that cannot be read gives `fault`.
bool TrimAngle(SdaiAggr trim, const CIfcUnits& units, const CZorvGePoint2d& centre, double refAngle,
               double& angle, std::string& fault)
{
    std::string text;
    // The parameter is looked for before any point, so it wins when the list holds both.
    if (IfcRead::TryTextElement(trim, 0, text) || IfcRead::TryTextElement(trim, 1, text)) {
        // The whole text is the number: a list or a text where it stands is none (read as far as
        // it goes, it gave 0).
        const char* begin = text.data() + (text.rfind('+', 0) == 0 ? 1 : 0);
        const char* end = text.data() + text.size();
        double value = std::numeric_limits<double>::quiet_NaN();
        // from_chars accepts no leading plus sign, hence the step over it above. It stops at the
        // first character that does not fit, so the end is compared too: "1.5abc" stops before
        // "abc" and counts as no number.
        if (const auto read = std::from_chars(begin, end, value); read.ec != std::errc() || read.ptr != end)
            value = std::numeric_limits<double>::quiet_NaN();
        angle = units.AngleToRadians(value);
        if (const char* number = IfcRead::NumberFault(angle))
            fault = std::string("trimming parameter ") + number;
        // True only says that a trimming value was present; the caller must look at `fault` as
        // well.
        return true;
    }
    const SdaiInteger n = sdaiGetMemberCount(trim);
    for (SdaiInteger i = 0; i < n; ++i) {
        const SdaiInstance point = IfcRead::Element(trim, i);
        CZorvGePoint3d p;
        if (IfcRead::IsKindOf(point, "IfcCartesianPoint")) {
            fault = ReadCheckedPoint(point, "trimming point", p);
            // Taking off the reference angle puts a point on the same scale as a parameter. With
            // the centre at (0, 0) and a reference angle of pi/2, the point (0, 5) gives pi/2 -
            // pi/2 = 0. The first cartesian point in the list decides.
            angle = std::atan2(p.y - centre.y, p.x - centre.x) - refAngle;
            return true;
        }
    }
    return false;
}

// Reads the points of a polyline in order into `add`; why one cannot be read, empty when all
// can (a polyline without points included).
template <class Add>
std::string PolylinePoints(SdaiInstance polyline, Add add)
{
    const SdaiAggr points = IfcRead::Aggregate(polyline, "Points");
    const std::vector<SdaiInstance> instances = IfcRead::Instances(points);
    for (std::size_t i = 0; i < instances.size(); ++i) {
        const std::string what = "polyline point " + std::to_string(i + 1);
        CZorvGePoint3d p;
        const std::string fault =
            instances[i] != 0 ? ReadCheckedPoint(instances[i], what, p)
                              : IfcRead::ElementFault(points, static_cast<SdaiInteger>(i), "IfcCartesianPoint", what,
                                                      "a point");
        if (!fault.empty())
            return fault;
        // Points before a faulty one have already been handed over, so a caller has to drop its
        // partial polyline on a fault.
        add(p);
    }
    return std::string();
}

gp_Pnt OnPlane(const CZorvGePoint2d& p) { return gp_Pnt(p.x, p.y, 0.0); }

} // namespace

CIfcCompositeCurve::~CIfcCompositeCurve() = default;

// A 2D polyline takes no direction flag: it is run through from its first vertex to its last.
void CIfcCompositeCurve::Append(std::unique_ptr<CZorvGePolyline2d> polyline)
{
    Curve c;
    c.kind = kPolyline2d;
    c.polyline2d = std::move(polyline);
    m_curves.push_back(std::move(c));
}

// The arc is stored as given; `reversed` only tells the methods that walk the list to take its
// ends the other way round.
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

std::string CIfcCompositeCurve::ReadPolyline(SdaiInstance polyline)
{
    auto result = std::make_unique<CZorvGePolyline2d>();
    const std::string fault = PolylinePoints(
        polyline, [&](const CZorvGePoint3d& p) { result->appendVertex(CZorvGePoint2d(p.x, p.y), 0.0, -1.0, -1.0); });
    if (!fault.empty())
        return fault;
    // PolylinePoints finds no fault in an empty list, so it is caught here. Pieces must have at
    // least one vertex, since FirstPoint and LastPoint read one without asking.
    if (result->numVerts() == 0)
        return "polyline without points";
    Append(std::move(result));
    return std::string();
}

// The first fault stops the reading and is named with its segment, counted from 1, as in "segment
// 3: ...". Pieces appended before it stay in the list.
std::string CIfcCompositeCurve::Read(SdaiInstance compositeCurve, const CIfcUnits& units)
{
    const SdaiAggr segments = IfcRead::Aggregate(compositeCurve, "Segments");
    const SdaiInteger n = sdaiGetMemberCount(segments);
    for (SdaiInteger i = 0; i < n; ++i) {
        const std::string what = "segment " + std::to_string(i + 1);
        const SdaiInstance segment = IfcRead::Element(segments, i);
        std::string fault = IfcRead::ElementFault(segments, i, "IfcCompositeCurveSegment", what, "a segment");
        if (fault.empty())
            fault = IfcRead::ReferenceFault(segment, "ParentCurve", "IfcCurve", "parent curve", "a curve");
        const SdaiInstance parent = IfcRead::Instance(segment, "ParentCurve");
        // A segment that runs against its parent curve is joined from the parent's end.
        const bool sameSense = !IfcRead::EqualNoCase(IfcRead::Text(segment, "SameSense"), ".F.");
        if (fault.empty() && IfcRead::IsKindOf(parent, "IfcPolyline")) {
            auto polyline = std::make_unique<CPolyline3D>();
            fault = PolylinePoints(parent, [&](const CZorvGePoint3d& p) { polyline->appendVertex(p); });
            // The vertices keep the parent's order and only the flag records the direction. An
            // empty polyline is passed over without a fault, unlike in ReadPolyline.
            if (fault.empty() && polyline->numVerts() > 0)
                Append(std::move(polyline), !sameSense);
        } else if (fault.empty() && IfcRead::IsKindOf(parent, "IfcTrimmedCurve")) {
            fault = ReadTrimmedCircle(parent, sameSense, units);
        }
        if (!fault.empty())
            return what + ": " + fault;
    }
    return std::string();
}

std::string CIfcCompositeCurve::ReadTrimmedCircle(SdaiInstance trimmed, bool sameSense, const CIfcUnits& units)
{
    if (std::string fault = IfcRead::ReferenceFault(trimmed, "BasisCurve", "IfcCurve", "basis curve", "a curve");
        !fault.empty())
        return fault;
    const SdaiInstance circle = IfcRead::Instance(trimmed, "BasisCurve");
    // Another basis curve adds no piece and gives no fault.
    if (!IfcRead::IsKindOf(circle, "IfcCircle"))
        return std::string();
    const bool same = IfcRead::Text(trimmed, "SenseAgreement") == ".T.";

    CIfcAxis2Placement3D position;
    position.Read(IfcRead::Instance(circle, "Position"));
    if (std::string fault = PlacementFault(circle, "Position", "circle position", position); !fault.empty())
        return fault;
    // Only x and y are used: the arc is laid out in the plane z = 0.
    const CZorvGePoint2d centre(position.GetLocation().x, position.GetLocation().y);
    CZorvGeVector2d ref(1.0, 0.0);
    // Without a RefDirection the angles count from the x axis, which makes refAngle 0.
    if (IfcRead::Instance(IfcRead::Instance(circle, "Position"), "RefDirection") != 0)
        ref.set(position.GetRefDirection().x, position.GetRefDirection().y);
    // NaN stands in until a radius is read, so that no default can pass for a real one.
    double radius = std::numeric_limits<double>::quiet_NaN();
    IfcRead::TryReal(circle, "Radius", radius);
    if (const char* number = IfcRead::NumberFault(radius))
        return std::string("circle radius ") + number;
    const double refAngle = ref.angle();

    double trim1 = 0.0, trim2 = 0.0;
    std::string fault;
    if (!TrimAngle(IfcRead::Aggregate(trimmed, "Trim1"), units, centre, refAngle, trim1, fault) ||
        !TrimAngle(IfcRead::Aggregate(trimmed, "Trim2"), units, centre, refAngle, trim2, fault))
        return fault;
    if (!fault.empty())
        return fault;
    // The arc is stored counter-clockwise, so a trim against the circle's sense swaps its ends.
    // Trims 0 and pi/2 give the quarter from 0 to pi/2 when the sense agrees. Otherwise the arc
    // starts at pi/2 and ends at 0, which the last step below turns into -3pi/2 to 0, the other
    // three quarters.
    const double start = same ? trim1 : trim2;
    const double end = same ? trim2 : trim1;

    double a1 = refAngle + start;
    double a2 = refAngle + end;
    if (a1 < 0.0)
        a1 += kTwoPi;
    if (a2 < 0.0)
        a2 += kTwoPi;
    // The end must not lie before the start. In degrees, 350 to 10 becomes -10 to 10, a sweep of
    // 20.
    if (a1 > a2)
        a1 -= kTwoPi;
    // Against the circle's sense the composite curve meets the arc at its end angle first.
    Append(std::make_unique<CCircleArc>(centre, radius, a1, a2), same != sameSense);
    return std::string();
}

// The end at which the composite curve enters the piece, in x and y only; a reversed piece is
// entered at its own end.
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
        // The vertex count is unsigned, so an empty polyline would wrap round here.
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

// Adds one piece to the chain. On false the chain is untouched, because each test comes before the
// first call on it; Join relies on this for pieces that give no edge.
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
            // Reversed, the vertices are read from the back: with n = 4, i = 0 reads vertex 3.
            c.polyline3d->getPointAt(c.reversed ? n - 1 - i : i, p);
            points.push_back(gp_Pnt(p.x, p.y, p.z));
        }
    }
    // One that stays on its first point gives no edge.
    const auto away = std::find_if(points.begin(), points.end(), [&](const gp_Pnt& p) {
        // Written as a negation so that a distance that is NaN counts as away, and such a polyline
        // is not taken for a single point.
        return !(p.Distance(points.front()) <= Precision::Confusion());
    });
    // An empty list ends here too, before front() is called on it.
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
        // Set once a piece has given an edge. Pieces before that leave no trace, so `start` is the
        // first point of the first piece with an edge.
        bool any = false;
        for (const Curve& c : m_curves) {
            const CZorvGePoint2d first = FirstPoint(c);
            // Pieces more than 1e-6 apart are bridged by a straight line: an end at (10, 0) and a
            // next start at (10, 5) get a side of length 5. This runs before AddCurve, so a single
            // vertex between two pieces still becomes a corner.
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
        // The closing side is drawn only when the ends are apart; otherwise it would have next to
        // no length.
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
        // Only exact repeats are dropped here, whereas Join treats points within 1e-6 as one.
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
            // Equal angles stand for the full circle, not for an empty arc.
            const double sweep = a1 == a2 ? kTwoPi : a2 - a1;
            // A sweep that is no number of turns a polygon can follow gives its two ends.
            const double turns = std::isfinite(sweep) ? std::min(std::fabs(sweep) / kTwoPi, 1.0) : 0.0;
            // A full turn gets 64 steps: a quarter gives 0.25 * 64 = 16 steps and so 17 points. At
            // least one step is kept, which also keeps the division below from being by zero.
            const int steps = std::max(1, static_cast<int>(std::ceil(turns * 64.0)));
            for (int k = 0; k <= steps; ++k) {
                // Counting down for a reversed arc gives its points in the order the composite
                // curve runs.
                const int j = c.reversed ? steps - k : k;
                const double angle = a1 + sweep * j / steps;
                add(arc.GetCenter().x + arc.GetRadius() * std::cos(angle),
                    arc.GetCenter().y + arc.GetRadius() * std::sin(angle));
            }
            break;
        }
        }
    }
    // The outline closes by itself, so a last point exactly equal to the first is dropped.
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
        // The direction is part of the key: the same arc run the other way gives another one.
        key += c.reversed ? 'r' : 'f';
        switch (c.kind) {
        case kPolyline2d: {
            const unsigned int n = c.polyline2d->numVerts();
            // The count goes before the coordinates, so that the key shows where one polyline ends
            // and the next piece begins.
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
            // One 3D polyline empties the key of the whole curve. A list without pieces gives an
            // empty key as well, so two empty keys do not mean equal curves.
            return std::string();
        }
    }
    return key;
}
