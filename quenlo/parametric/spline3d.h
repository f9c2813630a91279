#pragma once
// CSpline3D: the smooth sketch curve through a list of node points ("SKETCH_Create_2D_Spline").
// The nodes are fitted with a B-spline whenever a wire is asked for; a closed spline repeats
// its first node as the last fitting point (its ends meet, without a tangency condition).
#include "ifc/parampoint.h"
#include "ifc/sktech2d.h"
#include "mfc/cstring.h"
#include "msxml/xmldomtypes.h"

#include <TopoDS_Wire.hxx>

#include <memory>
#include <vector>

class CParameterTable;
class CSketch;

class CSpline3D : public CSktech2D {
public:
    // Kind 8, no nodes, open.
    explicit CSpline3D(CSketch* owner = nullptr);
    ~CSpline3D();
    CSpline3D(const CSpline3D&) = delete;
    CSpline3D& operator=(const CSpline3D&) = delete;

    // Reads "result_object_name", the repeated "node_points" (one node each) and "closed"
    // (only when it holds exactly one text node: its leading integer). Earlier nodes are freed.
    void Read(const IXMLDOMNodeListPtr& list);
    // Re-evaluates every node.
    void Update(const CStringA& name, CParameterTable* table);
    // One B-spline edge through the nodes (degrees 3 to 8, C2, tolerance 0.001). False (wire
    // untouched) with fewer than two nodes, or when the nodes cannot be fitted.
    bool MakeWire(TopoDS_Wire& wire) const;
    // Frees the nodes.
    void FreePoints() { m_nodes.clear(); }

    CSketch* GetOwner() const { return m_owner; }
    const std::vector<std::unique_ptr<CParamPoint>>& GetNodes() const { return m_nodes; }
    int GetClosed() const { return m_closed; }

private:
    std::vector<std::unique_ptr<CParamPoint>> m_nodes;
    CSketch* m_owner = nullptr;
    int m_closed = 0;
};
