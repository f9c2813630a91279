/*
 * Fills a sketch polyline from XML children and re-evaluates its points against a parameter table.
 * Reading empties both lists first and then appends in document order, so a second read replaces
 * the first. The member functions at the end forward to the free functions.
 */
#include "parametric/polyline3dread.h"

#include "ifc/parampointread.h"
#include "ifc/polyline3d.h"
#include "shell/xmlnodeaccess.h"
#include "msxml/msxml6.h"

void ReadPolyline3D(CPolyline3D& polyline, const IXMLDOMNodeListPtr& list)
{
    auto& points = polyline.GetPoints();
    auto& bulges = polyline.GetBulges();
    points.clear();
    bulges.clear();
    // True while the latest point has no bulge yet. The children point, point, Bulge 0.5 give the
    // bulges 0.0 and 0.5: the second point pads the first one.
    bool pointWithoutBulge = false;
    const long n = XmlNodeAccess::Length(list);
    for (long i = 0; i < n; ++i) {
        const IXMLDOMNodePtr node = list->item(i);
        if (XmlNodeAccess::NameIs(node, "point")) {
            auto point = std::make_unique<CParamPoint>(0.0, 0.0, 0.0);
            ReadParamPoint(*point, XmlNodeAccess::Children(node));
            points.push_back(std::move(point));
            if (pointWithoutBulge)
                bulges.push_back(0.0);
            pointWithoutBulge = true;
        } else if (XmlNodeAccess::NameIs(node, "result_object_name")) {
            polyline.SetName(XmlNodeAccess::Text(node));
        } else if (XmlNodeAccess::NameIs(node, "Bulge")) {
            bulges.push_back(XmlNodeAccess::Number(node));
            pointWithoutBulge = false;
        }
    }
    // The last point has no successor that would pad it, so it is done here.
    if (pointWithoutBulge)
        bulges.push_back(0.0);
}

void UpdatePolyline3D(CPolyline3D& polyline, const CStringA& name, CParameterTable* table)
{
    for (auto& point : polyline.GetPoints())
        UpdateParamPoint(name, *point, table);
}

void CPolyline3D::Read(const IXMLDOMNodeListPtr& list) { ReadPolyline3D(*this, list); }
void CPolyline3D::Update(const CStringA& name, CParameterTable* table) { UpdatePolyline3D(*this, name, table); }
