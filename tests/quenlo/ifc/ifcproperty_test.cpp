/*
 * Checks how the properties of an element are gathered into named sets of CIfcProperty records,
 * and how a record turns the values of the file into texts. The tests on the building fixture open
 * the model, find an element by name, look up a set by its key and read the records by index. A
 * set that does not exist comes back as null, so the tests assert the pointer and the size before
 * they touch a record. Two tests do without the fixture: one works on a bare record, the other
 * writes a small file and builds the element on it directly.
 */
#include "ifcmodeltesthelpers.h"

#include "ifc/ifcproperty.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

using modeltest::Fixture;
using modeltest::FindElement;
using modeltest::OpenModel;

namespace {

// CPtrArray holds untyped pointers, so the cast relies on the set containing CIfcProperty records
// and nothing else. Check the size of the set before calling this.
const CIfcProperty* At(const CPtrArray* set, INT_PTR i) { return static_cast<const CIfcProperty*>(set->GetAt(i)); }

// Keeps the order in which the map hands out its entries, so comparing the result also checks the
// order of the sets.
std::vector<std::string> SetNames(const CIfcObject& element)
{
    std::vector<std::string> names;
    for (const auto& entry : element.GetPropertySets())
        names.emplace_back(entry.key.GetString());
    return names;
}

} // namespace

// Covers which sets an element ends up with when both it and its type define some, and that a
// lookup needs the exact name.
TEST(IfcProperty, SetsOfTheWallAndItsType)
{
    const auto model = OpenModel(Fixture("model_building.ifc"));
    const auto wall = FindElement(*model, "Wall A");
    ASSERT_NE(wall, nullptr);
    // The type's sets come first; the wall's own Pset_WallCommon replaces the type's; the
    // complex property adds the set "Layer"; the element quantity is not read.
    EXPECT_EQ(SetNames(*wall), (std::vector<std::string>{"Pset_WallCommon", "Pset_TypeOnly", "Layer"}));
    const CPtrArray* typeOnly = wall->FindPropertySet("Pset_TypeOnly");
    ASSERT_NE(typeOnly, nullptr);
    // Asserted before the record is read, because At does not check its index.
    ASSERT_EQ(typeOnly->GetSize(), 1);
    EXPECT_EQ(At(typeOnly, 0)->GetText(CIfcProperty::kName), CStringA("Acoustic"));
    EXPECT_EQ(wall->FindPropertySet("Qto_WallBaseQuantities"), nullptr);
    EXPECT_EQ(wall->FindPropertySet("pset_wallcommon"), nullptr); // names compare with case
}

TEST(IfcProperty, EveryKindFillsItsTexts)
{
    const auto model = OpenModel(Fixture("model_building.ifc"));
    const auto wall = FindElement(*model, "Wall A");
    ASSERT_NE(wall, nullptr);
    const CPtrArray* common = wall->FindPropertySet("Pset_WallCommon");
    ASSERT_NE(common, nullptr);
    // Must equal the number of rows in the table below, since the loop uses one index for both.
    ASSERT_EQ(common->GetSize(), 8);

    using P = CIfcProperty;
    // Per record: the texts that are filled; all others must be empty.
    const std::vector<std::map<int, std::string>> expected = {
        {{P::kKind, "IfcPropertySingleValue"}, {P::kName, "IsExternal"}, {P::kDescription, "outside"},
         {P::kNominalValue, ".T."}},
        {{P::kKind, "IfcPropertyEnumeratedValue"}, {P::kName, "Grade"}, {P::kEnumerationValues, "\"A\", \"B\""}},
        {{P::kKind, "IfcPropertyBoundedValue"}, {P::kName, "Range"}, {P::kDescription, "limits"},
         {P::kUpperBoundValue, "10."}, {P::kLowerBoundValue, "2."}},
        {{P::kKind, "IfcPropertyTableValue"}, {P::kName, "Curve"}, {P::kDefiningValues, "\"x1\", \"x2\""},
         {P::kDefinedValues, "\"y1\", \"y2\""}, {P::kExpression, "y = f(x)"}},
        {{P::kKind, "IfcPropertyReferenceValue"}, {P::kName, "Finish"}, {P::kUsageName, "surface"},
         {P::kPropertyReference, "#1234"}},
        {{P::kKind, "IfcPropertyListValue"}, {P::kName, "Layers"}, {P::kListValues, "(IFCLABEL('L1'),IFCLABEL('L2'))"}},
        {{P::kKind, "IfcComplexProperty"}, {P::kName, "Layer"}, {P::kDescription, "two layers"},
         {P::kUsageName, "layered"}},
        {}, // a quantity among the properties: an empty record
    };
    for (INT_PTR i = 0; i < common->GetSize(); ++i) {
        SCOPED_TRACE(i);
        const CIfcProperty* record = At(common, i);
        ASSERT_NE(record, nullptr);
        // Holds for the last record too: a quantity leaves all texts empty, yet the record still
        // knows its instance.
        EXPECT_NE(record->GetInstance(), 0);
        for (int t = 0; t < P::kTextCount; ++t) {
            const auto it = expected[static_cast<std::size_t>(i)].find(t);
            // A text that the row does not list is expected to be empty, so a value written to the
            // wrong place fails twice, once where it is missing and once where it landed.
            const std::string want = it == expected[static_cast<std::size_t>(i)].end() ? "" : it->second;
            EXPECT_EQ(std::string(record->GetText(t).GetString()), want) << "text " << t;
        }
    }
    // The complex property shows up twice: as the seventh record of Pset_WallCommon, and as this
    // set, which holds its parts.
    const CPtrArray* layer = wall->FindPropertySet("Layer");
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->GetSize(), 2);
    EXPECT_EQ(At(layer, 0)->GetText(P::kName), CStringA("Thickness"));
    EXPECT_EQ(At(layer, 0)->GetText(P::kNominalValue), CStringA("120."));
    // A single string comes without quotes, while the strings of a joined list, such as "A", "B"
    // above, keep theirs.
    EXPECT_EQ(At(layer, 1)->GetText(P::kNominalValue), CStringA("Brick"));
}

// An element without properties gives an empty map to iterate, so callers need no special case for
// it.
TEST(IfcProperty, ElementsWithoutSetsHaveAnEmptyMap)
{
    const auto model = OpenModel(Fixture("model_building.ifc"));
    const auto column = FindElement(*model, "Column 1");
    ASSERT_NE(column, nullptr);
    EXPECT_TRUE(column->GetPropertySets().IsEmpty());
}

TEST(IfcProperty, RecordTextsOutOfRangeAreEmpty)
{
    CIfcProperty record;
    // Writing outside the range must be ignored. The loop at the end confirms that neither call
    // reached one of the valid texts.
    record.SetText(-1, "x");
    record.SetText(CIfcProperty::kTextCount, "x");
    EXPECT_EQ(record.GetText(-1), CStringA());
    EXPECT_EQ(record.GetText(17), CStringA());
    for (int t = 0; t < CIfcProperty::kTextCount; ++t)
        EXPECT_TRUE(record.GetText(t).IsEmpty());
}

TEST(IfcProperty, JoinedListsAreCutAfterAThousandCharacters)
{
    // 400 values of ten characters, and a reference to an instance with a ten-digit number.
    const std::string path = (std::filesystem::temp_directory_path() / "zorv_model_join.ifc").string();
    std::string values;
    // The ending runs from 10 to 99 and starts again, so it has two digits throughout and each
    // value is exactly ten characters long.
    for (int i = 0; i < 400; ++i)
        values += std::string(i ? "," : "") + "IFCLABEL('abcdefgh" + std::to_string(10 + i % 90) + "')";
    const std::string data =
        "#1=IFCPROPERTYTABLEVALUE('T',$,(" + values + "),$,$,$,$);\n"
        "#2=IFCPROPERTYREFERENCEVALUE('R',$,$,#1234567890);\n#1234567890=IFCMATERIAL('M');\n"
        "#3=IFCPROPERTYSET('S',$,'Set',$,(#1,#2));\n#4=IFCBEAM('B',$,'Beam',$,$,$,$,$);\n"
        "#5=IFCRELDEFINESBYPROPERTIES('D',$,$,$,(#4),#3);\n";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(("ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('t','',(''),(''),'','','');\n"
                    "FILE_SCHEMA(('IFC2X3'));\nENDSEC;\nDATA;\n" +
                    data + "ENDSEC;\nEND-ISO-10303-21;\n")
                       .c_str(),
                   f);
        // Closed before the model is opened, so that the buffered text has reached the file by
        // then.
        std::fclose(f);
    }
    modeltest::UseSchema();
    const SdaiModel m = sdaiOpenModelBN(0, path.c_str(), IfcSchemaPath);
    ASSERT_NE(m, 0);
    SdaiInstance beam = 0;
    // The file holds a single beam, so index 0 is the element that #5 ties to the property set.
    engiGetAggrElement(sdaiGetEntityExtentBN(m, "IFCBEAM"), 0, sdaiINSTANCE, &beam);
    {
        // The inner block ends the element's life before sdaiCloseModel closes the model it was
        // built on.
        CIfcObject element(beam, m, Quantity_Color(Quantity_NOC_BLACK), 0.0);
        const CPtrArray* set = element.FindPropertySet("Set");
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->GetSize(), 2);
        const CStringA joined = At(set, 0)->GetText(CIfcProperty::kDefiningValues);
        // With its quotes and the separator a value takes 14 characters, so 400 of them would need
        // 5598. The text is cut at 1000, and the three dots make it 1003.
        EXPECT_EQ(joined.GetLength(), 1003);
        // Two values of 14 characters each make the first 28.
        EXPECT_EQ(std::string(joined.GetString()).substr(0, 28), "\"abcdefgh10\", \"abcdefgh11\", ");
        EXPECT_EQ(std::string(joined.GetString()).substr(1000), "...");
        // The table gives no defined values, and the text stays empty instead of showing the
        // file's $ sign.
        EXPECT_EQ(At(set, 0)->GetText(CIfcProperty::kDefinedValues), CStringA());
        // The long number is written out in full, with all ten digits.
        EXPECT_EQ(At(set, 1)->GetText(CIfcProperty::kPropertyReference), CStringA("#1234567890"));
    }
    sdaiCloseModel(m);
    // Removed after the model is closed, since Windows does not delete a file that is still held
    // open.
    std::filesystem::remove(path);
}
