/*
 * Reads the names of the section sketches and spans a solid through their wires. The sketches are
 * looked up by name through the member at each build, so none is held here. The order of the names
 * decides the order of the sections, both in the key and in the solid.
 */
#include "parametric/loft.h"

#include "parametric/bujea.h"
#include "parametric/sketch.h"
#include "shell/xmlnodeaccess.h"
#include "msxml/msxml6.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <Standard_Failure.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>

CLoft::CLoft(CBuJea* member)
{
    m_kind = kLoft;
    m_member = member;
}

CLoft::~CLoft() = default;

void CLoft::Read(const IXMLDOMNodeListPtr& list)
{
    const long n = XmlNodeAccess::Length(list);
    for (long i = 0; i < n; ++i) {
        const IXMLDOMNodePtr node = list->item(i);
        if (XmlNodeAccess::NameIs(node, "result_object_name"))
            m_name = XmlNodeAccess::Text(node);
        else if (XmlNodeAccess::NameIs(node, "section_curves"))
            m_sections.Add(XmlNodeAccess::Text(node));
    }
}

bool CLoft::AppendGeometryKey(std::string& key, int previous) const
{
    if (!CSolid::AppendGeometryKey(key, previous))
        return false;
    for (INT_PTR i = 0; i < m_sections.GetSize(); ++i) {
        const CSketch* sketch = m_member ? m_member->FindSketch(m_sections[i]) : nullptr;
        // The mark keeps a missing sketch visible in the key: a found first section and a missing
        // second give '|', the first sketch's part, then '-'.
        key += sketch ? '|' : '-';
        if (sketch && !sketch->AppendGeometryKey(key))
            return false;
    }
    return true;
}

void CLoft::Build(Handle(AIS_InteractiveContext) context)
{
    RemovePresentation(context);
    if (!m_member)
        return;
    try {
        // The two flags ask for a closed solid and for ruled faces, which run straight from one
        // section to the next.
        BRepOffsetAPI_ThruSections loft(Standard_True, Standard_True, 1.0e-6);
        int sections = 0;
        for (INT_PTR i = 0; i < m_sections.GetSize(); ++i) {
            const CSketch* sketch = m_member->FindSketch(m_sections[i]);
            TopoDS_Wire wire;
            gp_Trsf displacement;
            // An unusable section is skipped, not fatal: with the middle one of three missing, the
            // loft runs directly from the first to the third.
            if (!sketch || !BuildSketchWire(sketch, wire) || !ProfileDisplacement(*sketch, displacement))
                continue;
            loft.AddWire(TopoDS::Wire(wire.Moved(TopLoc_Location(displacement))));
            ++sections;
        }
        if (sections < 2)
            return;
        loft.Build();
        if (!loft.IsDone())
            return;
        m_shape = loft.Shape();
    } catch (const Standard_Failure&) {
        return;
    }
    FinishBuild(context);
}
