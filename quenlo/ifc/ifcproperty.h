#pragma once
// CIfcProperty: one property of an IFC property set, reduced to 17 texts for display.
//
// Every kind of property fills the same record: its kind (the entity's name in mixed case),
// its name and description, and the texts of its own kind (see the Text indices). The
// IFC Tree pane lists any property as rows of these texts.
#include "ifcengine/ifcengine.h"
#include "mfc/cstring.h"

#include <array>

class CIfcProperty {
public:
    // Indices of the texts.
    enum Text : int {
        kKind = 0,
        kName = 1,
        kDescription = 2,
        kNominalValue = 3,
        kUnit = 4,
        kUsageName = 5,
        kEnumerationValues = 6,
        kEnumerationReference = 7,
        kUpperBoundValue = 8,
        kLowerBoundValue = 9,
        kDefiningValues = 10,
        kDefinedValues = 11,
        kExpression = 12,
        kDefiningUnit = 13,
        kDefinedUnit = 14,
        kPropertyReference = 15,
        kListValues = 16,
        kTextCount = 17,
    };

    explicit CIfcProperty(SdaiInstance instance = 0) : m_instance(instance) {}

    // Sets the kind "IfcProperty" and reads "Name" and "Description" of the instance into the
    // record's texts 1 and 2.
    static void ReadCommon(SdaiInstance instance, CIfcProperty* record);

    SdaiInstance GetInstance() const { return m_instance; }
    const CStringA& GetText(int index) const;
    void SetText(int index, const CStringA& text);

private:
    SdaiInstance m_instance = 0;
    std::array<CStringA, kTextCount> m_texts;
};

// The members of an aggregate as texts, each in double quotes, separated by ", "; a member
// that gives no text counts as empty. Once the text grows past 1000 characters it stops
// there and "..." is appended. An empty aggregate gives the empty text.
CStringA JoinIfcValueList(SdaiAggr aggregate);
