#pragma once
// CPolyline3D: the sketch polyline.
//
// Two kinds are in use. A sketch polyline (made by its modelling command) has parameter points
// and one bulge per point, and no kernel vertices; its wire is always closed. A polyline of an
// IFC profile has kernel vertices (appended with CZorvGePolyline3d::appendVertex) and no
// points; its wire runs from vertex to vertex and is not closed here. Wires are made of
// straight segments only: bulges are kept, not drawn.
#include "ifc/parampoint.h"
#include "ifc/sktech2d.h"
#include "msxml/xmldomtypes.h"
#include "zorvge/curves3d/zorvgepolyline3d.h"

#include <TopoDS_Wire.hxx>

#include <memory>
#include <vector>

class CParameterTable;
class CSketch;

class CPolyline3D : public CSktech2D, public CZorvGePolyline3d {
public:
    // A polyline of an IFC profile: kind 6, no vertices, an empty point list, no owner.
    CPolyline3D();
    // A sketch polyline of the given sketch: kind 6, no points yet.
    explicit CPolyline3D(CSketch* owner);
    ~CPolyline3D() override;
    CPolyline3D(const CPolyline3D&) = delete;
    CPolyline3D& operator=(const CPolyline3D&) = delete;

    CSketch* GetOwner() const { return m_owner; }
    // The sketch polyline's points in file order (owned), and one bulge per point.
    std::vector<std::unique_ptr<CParamPoint>>& GetPoints() { return m_points; }
    const std::vector<std::unique_ptr<CParamPoint>>& GetPoints() const { return m_points; }
    std::vector<double>& GetBulges() { return m_bulges; }
    const std::vector<double>& GetBulges() const { return m_bulges; }

    // With kernel vertices: one straight edge from each vertex to the next (a step between two
    // coinciding vertices adds nothing), not closed. Without vertices: the closed wire through
    // the points (steps shorter than 0.001 skipped, a closing edge back to the first point).
    // False (wire untouched) when no edge results. A bulge list that does not match the points
    // is replaced by zeros first.
    bool MakeWire(TopoDS_Wire& wire);

private:
    bool MakeVertexWire(TopoDS_Wire& wire) const;
    bool MakePointWire(TopoDS_Wire& wire) const;

    CSketch* m_owner = nullptr;
    std::vector<std::unique_ptr<CParamPoint>> m_points;
    std::vector<double> m_bulges;

public:
    // Reads a "SKETCH_Create_2D_Polyline" element's child nodes (polyline3dread.h) and
    // re-evaluates the points after a parameter change.
    void Read(const IXMLDOMNodeListPtr& list);
    void Update(const CStringA& name, CParameterTable* table);
};
