#pragma once
// CRevolve: the face of a closed sketch profile turned about the model's vertical axis
// ("SOLID_Create_Protrusion_Revolve"). Only the difference of the two angles counts; the turn
// starts at the profile's own position, counter-clockwise about +Z for a positive difference.
//
// Units: an angle read from the element's text is used as radians (6.283185 is a full turn);
// an angle computed from its expression is taken as degrees (360 is a full turn).
#include "parametric/solid.h"
#include "msxml/xmldomtypes.h"

class CRevolve : public CSolid {
public:
    explicit CRevolve(CBuJea* member);
    ~CRevolve() override;

    // Reads "result_object_name", "profile_sketch", "flip", "start_condition",
    // "end_condition", "start_angle" and "end_angle" (first attribute: the expression).
    void Read(const IXMLDOMNodeListPtr& list);
    // Each angle with an expression becomes its value in degrees, converted to radians.
    void Update(CStringA name, CParameterTable* table) override;
    // Builds the revolution and ends as every solid build does. No wire, no usable sketch
    // normal, or a turn Open CASCADE cannot make (a zero angle) leaves shape and presentation
    // as they were.
    void Build(Handle(AIS_InteractiveContext) context) override;
    bool AppendGeometryKey(std::string& key, int previous) const override;

    const CStringA& GetName() const { return m_name; }
    const CStringA& GetProfileSketch() const { return m_profileSketch; }
    double GetStartAngle() const { return m_startAngle; }
    double GetEndAngle() const { return m_endAngle; }
    int GetFlip() const { return m_flip; }
    const CStringA& GetStartCondition() const { return m_startCondition; }
    const CStringA& GetEndCondition() const { return m_endCondition; }

private:
    CStringA m_name;
    CStringA m_profileSketch;
    CStringA m_startCondition;
    double m_startAngle = 0.0;
    CStringA m_startAngleExpression;
    CStringA m_endCondition;
    double m_endAngle = 0.0;
    CStringA m_endAngleExpression;
    int m_flip = 0;
};
