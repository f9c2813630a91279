#pragma once
// CExtrude: the extrusion of a closed sketch profile along the sketch's normal, between a start
// and an end depth; added material ("SOLID_Create_Protrusion_Extrude") or a cut from the solid
// made just before it ("SOLID_Create_Cut_Extrude"). Only the difference of the depths counts:
// the prism always starts at the sketch plane.
#include "parametric/solid.h"
#include "msxml/xmldomtypes.h"

class CExtrude : public CSolid {
public:
    explicit CExtrude(CBuJea* member);
    ~CExtrude() override;

    // Reads "result_object_name", "profile_sketch", "start_depth" and "end_depth" (texts; the
    // first attribute of each is its expression) and "flip" (only when it holds exactly one
    // text node); then depth = end - start.
    void Read(const IXMLDOMNodeListPtr& list);
    // Depth again from the expressions (or, without one, the file's texts).
    void Update(CStringA name, CParameterTable* table) override;
    // Builds the prism on the profile sketch and ends as every solid build does. A profile
    // that gives no wire, or a sketch without a usable normal, leaves shape and presentation
    // as they were.
    void Build(Handle(AIS_InteractiveContext) context) override;
    bool AppendGeometryKey(std::string& key, int previous) const override;

    const CStringA& GetName() const { return m_name; }
    const CStringA& GetProfileSketch() const { return m_profileSketch; }
    const CStringA& GetStartDepthText() const { return m_startDepthText; }
    const CStringA& GetEndDepthText() const { return m_endDepthText; }
    double GetDepth() const { return m_depth; }
    int GetFlip() const { return m_flip; }

private:
    CStringA m_name;
    CStringA m_profileSketch;
    CStringA m_startDepthText;
    CStringA m_endDepthText;
    CStringA m_startDepthExpression;
    CStringA m_endDepthExpression;
    double m_depth = 0.0;
    int m_flip = 0;
};
