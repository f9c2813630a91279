/*
 * Records a reference plane's name, plane text and picked point from XML children; a child that is
 * absent leaves its field as it was.
 */
#include "parametric/refplane.h"

#include "ifc/parampointread.h"
#include "shell/xmlnodeaccess.h"
#include "msxml/msxml6.h"

void CReferencePlane::Read(const IXMLDOMNodeListPtr& list)
{
    const long n = XmlNodeAccess::Length(list);
    for (long i = 0; i < n; ++i) {
        const IXMLDOMNodePtr node = list->item(i);
        if (XmlNodeAccess::NameIs(node, "result_object_name")) {
            m_name = XmlNodeAccess::Text(node);
        } else if (XmlNodeAccess::NameIs(node, "plane")) {
            m_plane = XmlNodeAccess::Text(node);
            // The text is stored whether or not it matches, so text and type can differ: "PlaneXY"
            // followed by "Other" leaves the text "Other" with type 0.
            if (m_plane == "PlaneXY")
                m_planeType = kPlaneXY;
            else if (m_plane == "PlaneYZ")
                m_planeType = kPlaneYZ;
            else if (m_plane == "PlaneZX")
                m_planeType = kPlaneZX;
        } else if (XmlNodeAccess::NameIs(node, "picking_point")) {
            ReadThreeValues(XmlNodeAccess::Children(node), m_pickingPoint.x, m_pickingPoint.y, m_pickingPoint.z);
        }
    }
}
