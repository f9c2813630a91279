#pragma once
// CLine3D: the straight sketch line from a start point to an end point ("SKETCH_Create_2D_Line_2Points").
#include "ifc/parampoint.h"
#include "ifc/sktech2d.h"
#include "mfc/cstring.h"
#include "msxml/xmldomtypes.h"

#include <TopoDS_Wire.hxx>

#include <memory>

class CParameterTable;

class CLine3D : public CSktech2D {
public:
    // Kind 7, no points yet.
    CLine3D();
    virtual ~CLine3D();
    CLine3D(const CLine3D&) = delete;
    CLine3D& operator=(const CLine3D&) = delete;

    // Reads "result_object_name", "start_point" and "end_point" (names without regard to case;
    // the last of several wins).
    void Read(const IXMLDOMNodeListPtr& list);
    // Re-evaluates the points that were read.
    void Update(const CStringA& name, CParameterTable* table);
    // One straight edge from the start point to the end point. False (wire untouched) when a
    // point is missing or the two points coincide: such a line has no edge.
    bool MakeWire(TopoDS_Wire& wire) const;

    const CParamPoint* GetStartPoint() const { return m_start.get(); }
    const CParamPoint* GetEndPoint() const { return m_end.get(); }

private:
    std::unique_ptr<CParamPoint> m_start;
    std::unique_ptr<CParamPoint> m_end;
};
