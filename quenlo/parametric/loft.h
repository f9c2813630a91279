#pragma once
// CLoft: a ruled solid through the profiles of several sketches, in the order of their
// "section_curves" ("SOLID_Create_Protrusion_Loft").
#include "parametric/solid.h"
#include "mfc/cstringarray.h"
#include "msxml/xmldomtypes.h"

class CLoft : public CSolid {
public:
    explicit CLoft(CBuJea* member);
    ~CLoft() override;

    // Reads "result_object_name" and every "section_curves" (a sketch name each, appended).
    void Read(const IXMLDOMNodeListPtr& list);
    // Builds the loft through the sections that give a wire, each placed on its sketch plane,
    // then moved to the insertion point, and ends as every solid build does. With fewer than
    // two usable sections there is no solid: shape and presentation stay as they were.
    void Build(Handle(AIS_InteractiveContext) context) override;
    bool AppendGeometryKey(std::string& key, int previous) const override;

    const CStringA& GetName() const { return m_name; }
    const CStringArray& GetSections() const { return m_sections; }

private:
    CStringA m_name;
    CStringArray m_sections;
};
