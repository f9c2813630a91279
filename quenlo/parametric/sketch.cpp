/*
 * Holds a sketch: its placement, read from XML, and an owned list of curves in the order they were
 * added. Update refreshes the origin and the curves from parameters, after which the sketch can be
 * written into a geometry key or joined into one wire. Each operation on a curve switches on its
 * kind and casts to the matching class, so a new kind must be added to every one of those
 * switches. The wire is made from the curves alone, and placing it by origin and directions is
 * left to the caller.
 */
#include "parametric/sketch.h"

#include "ifc/circlearc.h"
#include "parametric/line3d.h"
#include "ifc/parampointread.h"
#include "ifc/polyline3d.h"
#include "parametric/spline3d.h"
#include "shell/xmlnodeaccess.h"
#include "msxml/msxml6.h"

#include <BRepBuilderAPI_MakeWire.hxx>
#include <Standard_Failure.hxx>

CSketch::CSketch(CBuJea* member) : m_member(member), m_origin(0.0, 0.0, 0.0) {}

// The sketch owns its curves and frees them here.
CSketch::~CSketch()
{
    for (CSktech2D* curve : m_curves)
        DestroyCurve(curve);
    m_curves.clear();
}

// The delete goes through the concrete class, so it does not depend on a virtual destructor in the
// base. A curve's kind must therefore match its real class.
void CSketch::DestroyCurve(CSktech2D* curve)
{
    if (!curve)
        return;
    switch (curve->GetSketchKind()) {
    case CSktech2D::kCircleArc:
        delete static_cast<CCircleArc*>(curve);
        break;
    case CSktech2D::kPolyline:
        delete static_cast<CPolyline3D*>(curve);
        break;
    case CSktech2D::kLine:
        delete static_cast<CLine3D*>(curve);
        break;
    case CSktech2D::kSpline:
        delete static_cast<CSpline3D*>(curve);
        break;
    default:
        break;  // AddCurve accepts no other kind
    }
}

// On true the sketch takes ownership; on false the curve stays with the caller. A curve must be
// added once only, because the destructor deletes each entry of the list.
bool CSketch::AddCurve(CSktech2D* curve)
{
    if (!curve)
        return false;
    switch (curve->GetSketchKind()) {
    case CSktech2D::kCircleArc:
    case CSktech2D::kPolyline:
    case CSktech2D::kLine:
    case CSktech2D::kSpline:
        m_curves.push_back(curve);
        return true;
    default:
        return false;
    }
}

void CSketch::Read(const IXMLDOMNodeListPtr& list)
{
    const long n = XmlNodeAccess::Length(list);
    for (long i = 0; i < n; ++i) {
        const IXMLDOMNodePtr node = list->item(i);
        if (XmlNodeAccess::NameIs(node, "result_object_name"))
            m_name = XmlNodeAccess::Text(node);
        else if (XmlNodeAccess::NameIs(node, "reference_edit"))
            m_referencePlaneName = XmlNodeAccess::Text(node);
    }
}

// Fills the placement of the given sketch; a null sketch is ignored, and an absent child leaves
// its value unchanged.
void CSketch::ReadCoordSys(CSketch* sketch, const IXMLDOMNodeListPtr& list)
{
    if (!sketch)
        return;
    const long n = XmlNodeAccess::Length(list);
    for (long i = 0; i < n; ++i) {
        const IXMLDOMNodePtr node = list->item(i);
        if (XmlNodeAccess::NameIs(node, "origin")) {
            ReadParamPoint(sketch->m_origin, XmlNodeAccess::Children(node));
        } else if (XmlNodeAccess::NameIs(node, "first_direction")) {
            // The reference lets the reader write straight into the sketch's direction.
            CZorvGeVector3d& d = sketch->m_firstDirection;
            ReadThreeValues(XmlNodeAccess::Children(node), d.x, d.y, d.z);
        } else if (XmlNodeAccess::NameIs(node, "second_direction")) {
            CZorvGeVector3d& d = sketch->m_secondDirection;
            ReadThreeValues(XmlNodeAccess::Children(node), d.x, d.y, d.z);
        }
    }
}

// The result is not scaled to length one: (2, 0, 0) and (0, 1, 0) give (0, 0, 2). Parallel or zero
// directions give a zero vector, so a caller has to check before using it as a direction.
CZorvGeVector3d CSketch::Normal() const
{
    return m_firstDirection.crossProduct(m_secondDirection);
}

void CSketch::Update(const CStringA& name, CParameterTable* table)
{
    UpdateParamPoint(name, m_origin, table);
    // The reference plane takes no part in the geometry; the directions have no expressions.
    for (CSktech2D* curve : m_curves) {
        switch (curve->GetSketchKind()) {
        case CSktech2D::kCircleArc:
            static_cast<CCircleArc*>(curve)->Update(name, table);
            break;
        case CSktech2D::kPolyline:
            static_cast<CPolyline3D*>(curve)->Update(name, table);
            break;
        case CSktech2D::kLine:
            static_cast<CLine3D*>(curve)->Update(name, table);
            break;
        case CSktech2D::kSpline:
            static_cast<CSpline3D*>(curve)->Update(name, table);
            break;
        default:
            break;
        }
    }
}

void AppendGeometryKeyNumber(std::string& key, double value)
{
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Writes the placement and every curve so that sketches with different data get different keys. On
// false, for an unknown kind, the key already holds part of the sketch and must not be used.
bool CSketch::AppendGeometryKey(std::string& key) const
{
    const auto point = [&key](const CParamPoint& p) {
        for (const double v : {p.x, p.y, p.z})
            AppendGeometryKeyNumber(key, v);
    };
    // The mark opens the sketch's part of the key. With the origin and the two directions it takes
    // 1 + 24 + 48 = 73 bytes for 8-byte doubles, before the first curve.
    key += 'K';
    point(m_origin);
    for (const CZorvGeVector3d* d : {&m_firstDirection, &m_secondDirection})
        for (const double v : {d->x, d->y, d->z})
            AppendGeometryKeyNumber(key, v);
    for (const CSktech2D* curve : m_curves) {
        // The kind goes in front of the curve's data, so equal numbers from curves of different
        // kinds do not look the same.
        key += static_cast<char>(curve->GetSketchKind());
        switch (curve->GetSketchKind()) {
        case CSktech2D::kCircleArc: {
            const auto* arc = static_cast<const CCircleArc*>(curve);
            point(arc->GetCenter());
            for (const double v : {arc->GetRadius(), arc->GetStartAngle(), arc->GetEndAngle()})
                AppendGeometryKeyNumber(key, v);
            // The angles are written for a full circle too; this letter separates it from an arc
            // with the same numbers.
            key += arc->IsArc() ? 'a' : 'c';
            break;
        }
        case CSktech2D::kPolyline: {
            // Its vertices (a profile's) or its points (a sketch's); bulges are not drawn.
            const auto* polyline = static_cast<const CPolyline3D*>(curve);
            // The count in front of each list marks where it ends, so a vertex cannot be taken for
            // a point or for the start of the next curve.
            AppendGeometryKeyNumber(key, polyline->numVerts());
            for (unsigned int i = 0; i < polyline->numVerts(); ++i) {
                CZorvGePoint3d p;
                polyline->getPointAt(i, p);
                for (const double v : {p.x, p.y, p.z})
                    AppendGeometryKeyNumber(key, v);
            }
            AppendGeometryKeyNumber(key, static_cast<double>(polyline->GetPoints().size()));
            for (const auto& p : polyline->GetPoints())
                point(*p);
            break;
        }
        case CSktech2D::kLine: {
            const auto* line = static_cast<const CLine3D*>(curve);
            for (const CParamPoint* p : {line->GetStartPoint(), line->GetEndPoint()}) {
                // The mark tells which end is missing: a line without its start writes '-' and
                // then 'p' with three numbers, one without its end the reverse. A complete line
                // takes 1 + 2 × 25 = 51 bytes with its kind.
                key += p ? 'p' : '-';
                if (p)
                    point(*p);
            }
            break;
        }
        case CSktech2D::kSpline: {
            const auto* spline = static_cast<const CSpline3D*>(curve);
            AppendGeometryKeyNumber(key, static_cast<double>(spline->GetNodes().size()));
            for (const auto& p : spline->GetNodes())
                point(*p);
            // An open and a closed spline through the same nodes are different curves, so the key
            // has to tell them apart.
            key += spline->GetClosed() != 0 ? 'c' : 'o';
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

// Joins the curves into one wire in their own coordinates; the sketch's origin and directions are
// not applied. `wire` is assigned on success alone, so after false it holds what the caller passed
// in.
bool BuildSketchWire(const CSketch* sketch, TopoDS_Wire& wire)
{
    if (!sketch || sketch->GetCurves().empty())
        return false;
    try {
        BRepBuilderAPI_MakeWire builder;
        // The order of the curves matters: Open CASCADE connects each piece to the wire made so
        // far, and a piece that touches none of it is not joined.
        for (CSktech2D* curve : sketch->GetCurves()) {
            TopoDS_Wire part;
            bool made = false;
            switch (curve->GetSketchKind()) {
            case CSktech2D::kCircleArc:
                made = static_cast<CCircleArc*>(curve)->MakeWire(part);
                break;
            case CSktech2D::kPolyline:
                made = static_cast<CPolyline3D*>(curve)->MakeWire(part);
                break;
            case CSktech2D::kLine:
                made = static_cast<CLine3D*>(curve)->MakeWire(part);
                break;
            case CSktech2D::kSpline:
                made = static_cast<CSpline3D*>(curve)->MakeWire(part);
                break;
            default:
                break;
            }
            // A curve that has no edge to give (a line without its points, a circle without a
            // positive radius, a spline that cannot be fitted) is left out.
            if (made)
                builder.Add(part);
        }
        // This also covers a sketch whose curves all gave nothing, such as a single line without
        // its points: the builder is then empty and not done.
        if (!builder.IsDone())
            return false;
        wire = builder.Wire();
        return true;
    } catch (const Standard_Failure&) {
        // An Open CASCADE exception becomes the same false as a wire that could not be joined, so
        // callers have one failure to handle.
        return false;
    }
}
