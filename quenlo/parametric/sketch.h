#pragma once
// CSketch: a sketch of a member. It receives the curves of the curve commands that follow its
// "SKETCH_Open" and is placed in space by its coordinate system: an origin and two directions
// whose cross product is the sketch's normal. Its curves are built in its own plane (z = 0);
// the solids place the wire.
//
// The sketch owns its curves. Each entry of the curve list is the CSktech2D part of a curve;
// its kind tells the class (4 CCircleArc, 6 CPolyline3D, 7 CLine3D, 8 CSpline3D).
#include "ifc/parampoint.h"
#include "mfc/cstring.h"
#include "msxml/xmldomtypes.h"
#include "zorvge/gemath/zorvgevector3d.h"

#include <TopoDS_Wire.hxx>

#include <string>
#include <vector>

class CBuJea;
class CParameterTable;
class CSktech2D;

// Appends the value's bytes to a geometry key (equal keys: equal values, to the last bit).
void AppendGeometryKeyNumber(std::string& key, double value);

class CSketch {
public:
    explicit CSketch(CBuJea* member);
    ~CSketch();
    CSketch(const CSketch&) = delete;
    CSketch& operator=(const CSketch&) = delete;

    // Reads "result_object_name" and "reference_edit" of a "SKETCH_Open" element.
    void Read(const IXMLDOMNodeListPtr& list);
    // Reads "origin" (a point with expressions), "first_direction" and "second_direction" (three
    // plain values each) of a coordinate-system command; what the element lacks stays.
    static void ReadCoordSys(CSketch* sketch, const IXMLDOMNodeListPtr& list);
    // First direction x second direction, not normalised.
    CZorvGeVector3d Normal() const;
    // Re-evaluates the origin and every curve.
    void Update(const CStringA& name, CParameterTable* table);
    // Appends what the sketch's wire and placement are made of (its origin, directions and
    // every curve's numbers) to a geometry key: sketches of equal keys give equal wires, placed
    // alike. False when a curve is of a kind the key does not tell.
    bool AppendGeometryKey(std::string& key) const;

    // Takes ownership of a curve of one of the four kinds (anything else is refused and freed
    // by the caller: false).
    bool AddCurve(CSktech2D* curve);
    const std::vector<CSktech2D*>& GetCurves() const { return m_curves; }

    CBuJea* GetMember() const { return m_member; }
    const CStringA& GetName() const { return m_name; }
    const CStringA& GetReferencePlaneName() const { return m_referencePlaneName; }
    const CParamPoint& GetOrigin() const { return m_origin; }
    const CZorvGeVector3d& GetFirstDirection() const { return m_firstDirection; }
    const CZorvGeVector3d& GetSecondDirection() const { return m_secondDirection; }

    // Frees a curve through its own class, told by its kind.
    static void DestroyCurve(CSktech2D* curve);

private:
    CBuJea* m_member;
    CStringA m_name;
    CStringA m_referencePlaneName;
    CParamPoint m_origin;
    CZorvGeVector3d m_firstDirection;
    CZorvGeVector3d m_secondDirection;
    std::vector<CSktech2D*> m_curves;
};

// One wire of all the sketch's curves, in the order of their commands, joined end to end under
// Open CASCADE's wire-building rules. False (wire untouched) when no wire results: a sketch
// without curves, or curves that do not join.
bool BuildSketchWire(const CSketch* sketch, TopoDS_Wire& wire);
