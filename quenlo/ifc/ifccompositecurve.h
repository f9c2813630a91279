#pragma once
// CIfcCompositeCurve: the ordered curves of one profile, joined into one Open CASCADE wire.
//
// The profile readers put 2D polylines (rectangles, I-shapes, plain polylines) and circles
// into it; Read adds the segments of an IFC composite curve: polylines and arcs trimmed from
// circles. MakeWire joins the curves in order, bridging any gap between the end of one curve
// and the start of the next with a straight edge. Curves lie in the XY plane (z = 0), except
// that the vertices of a 3D polyline keep their own z.
//
// Each curve is taken in the direction in which the composite curve runs through it: an arc
// trimmed against its circle's sense, or a segment that runs against its parent curve, is
// joined from its end to its start.
#include "ifcengine/ifcengine.h"
#include "ifc/circlearc.h"
#include "ifc/polyline3d.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <TopoDS_Wire.hxx>
#include <gp_Pnt2d.hxx>

#include <memory>
#include <string>
#include <vector>

class CIfcUnits;
class CWireChain;

class CIfcCompositeCurve {
public:
    enum CurveKind { kPolyline2d, kCircleArc, kPolyline3d };

    CIfcCompositeCurve() = default;
    ~CIfcCompositeCurve();
    CIfcCompositeCurve(const CIfcCompositeCurve&) = delete;
    CIfcCompositeCurve& operator=(const CIfcCompositeCurve&) = delete;

    // Appends one curve per usable segment of the IfcCompositeCurve: IfcPolyline parents, and
    // IfcTrimmedCurve parents on an IfcCircle. Trimming parameters are plane angles in the
    // file's unit; a trim given only by a point takes the angle of that point seen from the
    // circle's centre. Segments of other curves (and trims with neither) add nothing. Returns
    // why a segment cannot be read ("segment 2: parent curve refers to a missing instance", a
    // point, a circle's position, radius or trim that is no usable number); empty when each
    // can. Left out, such a segment would be bridged by a straight edge: the outline would not
    // be the file's.
    std::string Read(SdaiInstance compositeCurve, const CIfcUnits& units);
    // Appends an IfcPolyline as a 2D polyline (the third coordinate dropped). Returns why it
    // cannot be read: no points, or a point that cannot be read; empty when it is read.
    std::string ReadPolyline(SdaiInstance polyline);

    void Append(std::unique_ptr<CZorvGePolyline2d> polyline);
    void Append(std::unique_ptr<CCircleArc> arc, bool reversed = false);
    void Append(std::unique_ptr<CPolyline3D> polyline, bool reversed = false);

    bool IsEmpty() const { return m_curves.empty(); }
    int GetCount() const { return static_cast<int>(m_curves.size()); }
    CurveKind GetKind(int i) const { return m_curves[i].kind; }
    bool IsReversed(int i) const { return m_curves[i].reversed; }
    const CZorvGePolyline2d* GetPolyline2d(int i) const { return m_curves[i].polyline2d.get(); }
    const CCircleArc* GetArc(int i) const { return m_curves[i].arc.get(); }
    const CPolyline3D* GetPolyline3d(int i) const { return m_curves[i].polyline3d.get(); }

    // Joins the curves in order (gap edges where one curve's end is not within 1e-6 of the
    // next one's start); the end of the last curve is not joined back to the first. False
    // (wire untouched) when the container is empty or the wire cannot be made.
    bool MakeWire(TopoDS_Wire& wire) const;
    // The same, and when the last curve ends away from where the first one starts, a straight
    // edge closes the wire.
    bool MakeClosedWire(TopoDS_Wire& wire) const;

    // The closed outline the curves make, as MakeClosedWire joins them, as a polygon in the XY
    // plane: the polylines' points, arcs and circles by points along them (at most 1/64 of a
    // turn apart), without a closing repeat of the first point.
    void Outline(std::vector<gp_Pnt2d>& points) const;

    // What the curves are, as bytes: two containers with equal keys make equal wires. Empty
    // when a curve is of a kind that is not told (a 3D polyline): such curves are not compared.
    std::string Key() const;

private:
    struct Curve {
        CurveKind kind = kPolyline2d;
        bool reversed = false;
        std::unique_ptr<CZorvGePolyline2d> polyline2d;
        std::unique_ptr<CCircleArc> arc;
        std::unique_ptr<CPolyline3D> polyline3d;
    };

    // Appends the arc of an IfcTrimmedCurve on an IfcCircle (nothing for another curve or trims
    // that give no angle); why it cannot be read, empty when it can.
    std::string ReadTrimmedCircle(SdaiInstance trimmed, bool sameSense, const CIfcUnits& units);
    static CZorvGePoint2d FirstPoint(const Curve& c);
    static CZorvGePoint2d LastPoint(const Curve& c);
    // Continues the wire along the curve; false (nothing added) when it gives no edge.
    static bool AddCurve(const Curve& c, CWireChain& chain);
    bool Join(TopoDS_Wire& wire, bool close) const;

    std::vector<Curve> m_curves;
};
