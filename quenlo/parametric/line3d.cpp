/*
 * Holds a sketch line as two optional points, reads them, re-evaluates them and makes an edge from
 * them. A null pointer means that the point's element was not read, and both Update and MakeWire
 * test for it.
 */
#include "parametric/line3d.h"

#include "ifc/parampointread.h"
#include "ifc/sketchwires.h"
#include "shell/xmlnodeaccess.h"
#include "msxml/msxml6.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <Standard_Failure.hxx>
#include <gp_Pnt.hxx>

CLine3D::CLine3D() : CSktech2D(kLine) {}

CLine3D::~CLine3D() = default;

void CLine3D::Read(const IXMLDOMNodeListPtr& list)
{
    const long n = XmlNodeAccess::Length(list);
    for (long i = 0; i < n; ++i) {
        const IXMLDOMNodePtr node = list->item(i);
        if (XmlNodeAccess::NameIs(node, "start_point")) {
            // A fresh point is made for each element, so a repeated one starts from zero and takes
            // nothing over from the earlier one.
            m_start = std::make_unique<CParamPoint>(0.0, 0.0, 0.0);
            ReadParamPoint(*m_start, XmlNodeAccess::Children(node));
        } else if (XmlNodeAccess::NameIs(node, "end_point")) {
            m_end = std::make_unique<CParamPoint>(0.0, 0.0, 0.0);
            ReadParamPoint(*m_end, XmlNodeAccess::Children(node));
        } else if (XmlNodeAccess::NameIs(node, "result_object_name")) {
            m_name = XmlNodeAccess::Text(node);
        }
    }
}

void CLine3D::Update(const CStringA& name, CParameterTable* table)
{
    if (m_start)
        UpdateParamPoint(name, *m_start, table);
    if (m_end)
        UpdateParamPoint(name, *m_end, table);
}

bool CLine3D::MakeWire(TopoDS_Wire& wire) const
{
    if (!m_start || !m_end)
        return false;
    try {
        // The z values go in as well, so the edge need not lie in the plane z 0. Kernel exceptions
        // raised on the way end as a false return.
        BRepBuilderAPI_MakeEdge edge(gp_Pnt(m_start->x, m_start->y, m_start->z), gp_Pnt(m_end->x, m_end->y, m_end->z));
        return MakeEdgeWire(edge, wire);
    } catch (const Standard_Failure&) {
        return false;
    }
}
