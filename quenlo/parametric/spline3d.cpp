/*
 * Turns a list of parametric node points into one smooth wire. Read fills the nodes from XML,
 * Update re-evaluates their expressions in place, and MakeWire fits a B-spline through their
 * current values. No curve is kept between calls, so a wire made before an Update does not follow
 * it and has to be asked for again.
 */
#include "parametric/spline3d.h"

#include "shell/numbertext.h"
#include "ifc/parampointread.h"
#include "ifc/sketchwires.h"
#include "shell/xmlnodeaccess.h"
#include "msxml/msxml6.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_Array1OfPnt.hxx>

CSpline3D::CSpline3D(CSketch* owner) : CSktech2D(kSpline), m_owner(owner) {}

CSpline3D::~CSpline3D() = default;

void CSpline3D::Read(const IXMLDOMNodeListPtr& list)
{
    // Without this, a second Read would append its nodes to those of the first.
    FreePoints();
    const long n = XmlNodeAccess::Length(list);
    for (long i = 0; i < n; ++i) {
        const IXMLDOMNodePtr node = list->item(i);
        if (XmlNodeAccess::NameIs(node, "node_points")) {
            auto point = std::make_unique<CParamPoint>(0.0, 0.0, 0.0);
            ReadParamPoint(*point, XmlNodeAccess::Children(node));
            m_nodes.push_back(std::move(point));
        } else if (XmlNodeAccess::NameIs(node, "closed")) {
            const IXMLDOMNodeListPtr children = XmlNodeAccess::Children(node);
            if (XmlNodeAccess::Length(children) == 1 && XmlNodeAccess::Type(children->item(0)) == NODE_TEXT)
                m_closed = XmlNodeAccess::Integer(children->item(0));
        } else if (XmlNodeAccess::NameIs(node, "result_object_name")) {
            m_name = XmlNodeAccess::Text(node);
        }
    }
}

void CSpline3D::Update(const CStringA& name, CParameterTable* table)
{
    for (auto& node : m_nodes)
        UpdateParamPoint(name, *node, table);
}

bool CSpline3D::MakeWire(TopoDS_Wire& wire) const
{
    // A closed spline needs one more fitting point: four nodes give five points, the fifth equal
    // to the first.
    const int count = static_cast<int>(m_nodes.size()) + (m_closed != 0 ? 1 : 0);
    // One node (even repeated to close it) is no curve.
    if (m_nodes.size() < 2)
        return false;
    try {
        TColgp_Array1OfPnt points(1, count);
        // The Open CASCADE array counts from 1, the vector from 0.
        for (int i = 0; i < static_cast<int>(m_nodes.size()); ++i)
            points.SetValue(i + 1, gp_Pnt(m_nodes[i]->x, m_nodes[i]->y, m_nodes[i]->z));
        if (m_closed != 0)
            points.SetValue(count, gp_Pnt(m_nodes[0]->x, m_nodes[0]->y, m_nodes[0]->z));
        GeomAPI_PointsToBSpline fit(points, 3, 8, GeomAbs_C2, 1.0e-3);
        if (!fit.IsDone() || fit.Curve().IsNull())
            return false;
        BRepBuilderAPI_MakeEdge edge(fit.Curve());
        return MakeEdgeWire(edge, wire);
    } catch (const Standard_Failure&) {
        // Open CASCADE reports point sets it cannot fit by raising; the caller gets that as a
        // plain false.
        return false;
    }
}
