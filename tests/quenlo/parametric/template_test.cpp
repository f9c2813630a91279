#include "parametric/bujea.h"
#include "parametric/modifyarray.h"
#include "shell/parameter.h"
#include "shell/parametertable.h"
#include "parametric/rotate.h"
#include "parametric/template.h"
#include "membertesthelpers.h"
#include "shell/messagebox.h"
#include "templatetesthelpers.h"

#include <gtest/gtest.h>

using namespace templatetest;

namespace {

// Reads a fixture template as the document does: a table under the file name, then the file.
struct Loaded {
    Tables tables;
    CTemplate tpl;
    bool ok = false;
    explicit Loaded(const char* file)
    {
        tpl.SetName(file);
        tables.map.SetAt(CStringA(file), new CParameterTable());
        ok = CTemplate::Load(&tpl, TemplatesFolder(), file, &tables.map);
    }
};

}  // namespace

TEST(TemplateRead, MapsOwnersAndValues)
{
    MessageBoxRecorder boxes;
    Loaded l("assembly.xml");
    ASSERT_TRUE(l.ok);
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().front();
    const CTemplate& t = l.tpl;

    // Members: Post1 (no TYPE), Post2 ("ifc" is not "IFC"); Beam went to the rotation.
    EXPECT_EQ(Keys(t.GetMembers()), (std::vector<CStringA>{"Post1", "Post2"}));
    EXPECT_EQ(Keys(t.GetTemplates()), (std::vector<CStringA>{"Left", "Right"}));
    EXPECT_TRUE(t.GetIfcModels().IsEmpty());
    EXPECT_EQ(Keys(t.GetArrays()), (std::vector<CStringA>{"Beams"}));
    // TurnedBeam was taken by the array; the rotation that matched nothing stays.
    EXPECT_EQ(Keys(t.GetRotations()), (std::vector<CStringA>{"Nothing"}));

    auto* post1 = Get<CBuJea>(t.GetMembers(), "Post1");
    ASSERT_NE(post1, nullptr);
    EXPECT_EQ(post1->GetName(), "Post1");
    EXPECT_DOUBLE_EQ(post1->GetRawInsertPoint().x, 2000.0);
    EXPECT_EQ(post1->GetRawInsertPoint().exprX, "BAY");
    EXPECT_EQ(post1->GetParameterTable(), t.GetParameterTable());
    auto* post2 = Get<CBuJea>(t.GetMembers(), "Post2");
    ASSERT_NE(post2, nullptr);
    EXPECT_DOUBLE_EQ(post2->GetRawInsertPoint().y, 500.0);

    auto* array = Get<CModifyArray>(t.GetArrays(), "Beams");
    ASSERT_NE(array, nullptr);
    ASSERT_NE(array->m_rotation, nullptr);
    EXPECT_EQ(array->m_member, nullptr);
    EXPECT_EQ(array->m_rotation->m_name, "TurnedBeam");
    ASSERT_NE(array->m_rotation->m_member, nullptr);
    EXPECT_EQ(array->m_rotation->m_member->GetName(), "Beam");
    EXPECT_DOUBLE_EQ(array->m_rotation->m_angleZ, 90.0);

    auto* nothing = Get<CRotate>(t.GetRotations(), "Nothing");
    ASSERT_NE(nothing, nullptr);
    EXPECT_EQ(nothing->m_member, nullptr);
    EXPECT_EQ(nothing->m_template, nullptr);
    EXPECT_EQ(nothing->m_array, nullptr);

    // The sub-template's placement: one comment skipped in ROTATE; in "scale" the second of
    // two comments is taken as the value (0), and its expression keeps its previous content.
    auto* left = Get<CTemplate>(t.GetTemplates(), "Left");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->GetName(), "Left");
    EXPECT_DOUBLE_EQ(left->m_insertPoint.z, 30.0);
    EXPECT_DOUBLE_EQ(left->m_rotation.x, 1.0);
    EXPECT_EQ(left->m_rotation.exprX, "BAY/2000");
    EXPECT_DOUBLE_EQ(left->m_rotation.y, 2.0);
    EXPECT_DOUBLE_EQ(left->m_rotation.z, 3.0);
    EXPECT_DOUBLE_EQ(left->m_scale.x, 1.0);
    EXPECT_DOUBLE_EQ(left->m_scale.y, 1.0);
    EXPECT_DOUBLE_EQ(left->m_scale.z, 0.0);
    EXPECT_TRUE(left->m_scale.exprZ.IsEmpty());
    EXPECT_EQ(Keys(left->GetMembers()), (std::vector<CStringA>{"SubPost"}));
}

TEST(TemplateRead, EverySubTemplateKeepsItsOwnTable)
{
    MessageBoxRecorder boxes;
    Loaded l("assembly.xml");
    ASSERT_TRUE(l.ok);
    // The document's table plus one per sub-template, each under its own key.
    EXPECT_EQ(Keys(l.tables.map), (std::vector<CStringA>{"assembly.xml", "assembly.xml/Left:sub.xml",
                                                          "assembly.xml/Right:sub.xml"}));
    auto* left = Get<CTemplate>(l.tpl.GetTemplates(), "Left");
    auto* right = Get<CTemplate>(l.tpl.GetTemplates(), "Right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->GetParameterTable(), l.tables.Find("assembly.xml/Left:sub.xml"));
    EXPECT_EQ(right->GetParameterTable(), l.tables.Find("assembly.xml/Right:sub.xml"));
    EXPECT_NE(left->GetParameterTable(), right->GetParameterTable());
    // Each table holds the sub-template's group and the group of the part its member loaded.
    for (CParameterTable* table : {left->GetParameterTable(), right->GetParameterTable()}) {
        ASSERT_NE(table, nullptr);
        EXPECT_NE(table->FindParameter("W"), nullptr);
        EXPECT_NE(table->FindParameter("H"), nullptr);
    }
    // The top-level table: its own group and the parts' group, not the sub-templates'.
    CParameterTable* top = l.tables.Find("assembly.xml");
    EXPECT_NE(top->FindParameter("BAY"), nullptr);
    EXPECT_NE(top->FindParameter("H"), nullptr);
    EXPECT_EQ(top->FindParameter("W"), nullptr);
}

TEST(TemplateRead, ValueListsWithOneAndTwoComments)
{
    struct Case {
        const char* xml;
        double x, y, z;
        const char* exprY;
    };
    const Case cases[] = {
        {"<a>1</a><b>2</b><c>3</c>", 1, 2, 3, ""},
        {"<!--c--><a>1</a><!--c--><b e='Q'>2</b><!--c--><c>3</c>", 1, 2, 3, "Q"},
        // Two comments: the second is the value node (text " 7 " read as 7, no expression).
        {"<a>1</a><!--x--><!-- 7 --><b e='Q'>2</b><c>3</c>", 1, 7, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        CTemplate t;
        ASSERT_TRUE(CTemplate::ReadRotation(&t, membertest::Inner(c.xml)));
        EXPECT_DOUBLE_EQ(t.m_rotation.x, c.x);
        EXPECT_DOUBLE_EQ(t.m_rotation.y, c.y);
        EXPECT_DOUBLE_EQ(t.m_rotation.z, c.z);
        EXPECT_EQ(t.m_rotation.exprY, c.exprY);
    }
}

TEST(TemplateRead, ShortValueListIsReportedAndLeavesTheValues)
{
    MessageBoxRecorder boxes;
    CTemplate t;
    t.m_scale.x = 4.0;
    EXPECT_FALSE(CTemplate::ReadScale(&t, membertest::Inner("<a>1</a><!--c--><b>2</b>")));
    EXPECT_DOUBLE_EQ(t.m_scale.x, 4.0);
    EXPECT_DOUBLE_EQ(t.m_scale.y, 0.0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);

    boxes.Clear();
    Loaded l("short_rotate.xml");
    ASSERT_TRUE(l.ok);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    auto* post = Get<CBuJea>(l.tpl.GetMembers(), "Post");
    ASSERT_NE(post, nullptr);
    EXPECT_DOUBLE_EQ(post->GetRotationX(), 0.0);
}

TEST(TemplateRead, FailedLoadStopsWithAMessage)
{
    for (const char* file : {"no_such_template.xml", "broken.xml"}) {
        SCOPED_TRACE(file);
        MessageBoxRecorder boxes;
        Loaded l(file);
        EXPECT_FALSE(l.ok);
        EXPECT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_TRUE(l.tpl.IsEmpty());
    }
}

TEST(TemplateRead, SecondInsertOfANameReplacesTheFirst)
{
    MessageBoxRecorder boxes;
    Tables tables;
    CTemplate t;
    t.SetName("t");
    const auto list = membertest::Inner(
        "<INSERT><result_object_name>P</result_object_name><selected_part>post.xml</selected_part>"
        "<point><x>1</x><y>0</y><z>0</z></point></INSERT>"
        "<INSERT><result_object_name>P</result_object_name><selected_part>post.xml</selected_part>"
        "<point><x>2</x><y>0</y><z>0</z></point></INSERT>");
    t.ReadElements(list, TemplatesFolder(), &tables.map);
    ASSERT_EQ(t.GetMembers().GetCount(), 1);
    EXPECT_DOUBLE_EQ(Get<CBuJea>(t.GetMembers(), "P")->GetRawInsertPoint().x, 2.0);
    // A table was entered for the template when the map had none.
    EXPECT_NE(tables.Find("t"), nullptr);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(TemplateRead, IfcInsertsRotationsAndConnectionPoints)
{
    MessageBoxRecorder boxes;  // the missing IFC file is reported by the model
    CTemplate t;
    t.ReadElements(membertest::Inner(
                       "<INSERT><TYPE>IFC</TYPE><result_object_name>M</result_object_name>"
                       "<selected_part>no_such_model.ifc</selected_part></INSERT>"
                       "<INSERT><TYPE>IFC</TYPE><TYPE>TEMPLATE</TYPE><result_object_name>Both</result_object_name>"
                       "</INSERT>"
                       "<ROTATE><result_object_name>R</result_object_name><selected_object>M</selected_object>"
                       "<Z>90</Z></ROTATE>"),
                   TemplatesFolder(), nullptr);
    // A model whose file could not be opened is entered all the same; the rotation took it.
    EXPECT_TRUE(t.GetMembers().IsEmpty());
    EXPECT_EQ(Keys(t.GetIfcModels()), (std::vector<CStringA>{"Both"}));
    EXPECT_EQ(Keys(t.GetTemplates()), (std::vector<CStringA>{"Both"}));
    auto* r = Get<CRotate>(t.GetRotations(), "R");
    ASSERT_NE(r, nullptr);
    EXPECT_NE(r->m_ifcModel, nullptr);
    bool found = true;
    const CParamPoint p = t.GetConnectionPoint("Both\\nothing", &found);
    EXPECT_FALSE(found);
    EXPECT_DOUBLE_EQ(p.x, 0.0);
    t.GetConnectionPoint("no backslash", &found);
    EXPECT_FALSE(found);
}

TEST(TemplateRead, RemoveAllFreesEveryChild)
{
    MessageBoxRecorder boxes;
    Loaded l("assembly.xml");
    ASSERT_TRUE(l.ok);
    l.tpl.RemoveAll();
    EXPECT_TRUE(l.tpl.IsEmpty());
    // The walks find nothing (and the sanitizer finds no leak of the taken objects).
    l.tpl.Build(nullptr);
    std::vector<TopoDS_Shape> shapes;
    l.tpl.CollectShapes(shapes);
    EXPECT_TRUE(shapes.empty());
}

TEST(TemplateBuild, EmptyTemplateBuildsNothing)
{
    CTemplate t;
    t.Build(nullptr);
    t.Display(nullptr);
    t.Update("H", nullptr);
    std::vector<TopoDS_Shape> shapes;
    t.CollectShapes(shapes);
    EXPECT_TRUE(shapes.empty());
}

TEST(TemplateBuild, AssemblyBuildsAndFollowsAParameter)
{
    MessageBoxRecorder boxes;
    Loaded l("assembly.xml");
    ASSERT_TRUE(l.ok);
    l.tpl.Build(nullptr);
    auto* post1 = Get<CBuJea>(l.tpl.GetMembers(), "Post1");
    const auto before = Box(post1->GetDisplayShape());
    EXPECT_NEAR(before[0], 1900.0, 1e-6);
    EXPECT_NEAR(before[5], 3000.0, 1e-6);

    // The array turned the beam a quarter about its start: it runs along Y now, twice, BAY apart.
    auto* array = Get<CModifyArray>(l.tpl.GetArrays(), "Beams");
    ASSERT_EQ(array->m_copies.size(), 2u);
    const auto first = Box(array->m_copies[0]);
    EXPECT_NEAR(first[0], -100.0, 1e-6);
    EXPECT_NEAR(first[4], 1000.0, 1e-6);
    EXPECT_NEAR(Box(array->m_copies[1])[0], 1900.0, 1e-6);

    CParameterTable* table = l.tpl.GetParameterTable();
    ASSERT_TRUE(table->SetValue("BAY", "3000"));
    table->CommitValues();
    ASSERT_TRUE(table->SetValue("H", "4000"));
    table->CommitValues();
    l.tpl.Update("BAY", table);
    l.tpl.Build(nullptr);
    const auto after = Box(post1->GetDisplayShape());
    EXPECT_NEAR(after[0], 2900.0, 1e-6);
    EXPECT_NEAR(after[5], 4000.0, 1e-6);
    ASSERT_EQ(array->m_copies.size(), 2u);
    EXPECT_NEAR(Box(array->m_copies[1])[0], 2900.0, 1e-6);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(TemplateBuild, RotationOfATemplateTurnsItsDirectMembers)
{
    MessageBoxRecorder boxes;
    Loaded l("turned_template.xml");
    ASSERT_TRUE(l.ok);
    EXPECT_TRUE(l.tpl.GetTemplates().IsEmpty());
    l.tpl.Build(nullptr);
    // The bar along X from the origin, turned 90 degrees about Z, runs along Y.
    const auto box = TemplateBox(l.tpl);
    EXPECT_NEAR(box[0], -100.0, 1e-6);
    EXPECT_NEAR(box[3], 0.0, 1e-6);
    EXPECT_NEAR(box[1], 0.0, 1e-6);
    EXPECT_NEAR(box[4], 1000.0, 1e-6);
    // Building again does not turn it twice.
    l.tpl.Build(nullptr);
    EXPECT_NEAR(TemplateBox(l.tpl)[4], 1000.0, 1e-6);
}

TEST(TemplateRead, MemberPlacedOnAConnectionPoint)
{
    MessageBoxRecorder boxes;  // the IFC file is missing; its connection points are read all the same
    Tables tables;
    CTemplate t;
    t.SetName("t");
    t.ReadElements(membertest::Inner("<INSERT><TYPE>IFC</TYPE><result_object_name>Col</result_object_name>"
                                     "<selected_part>no_such_model.ifc</selected_part>"
                                     "<ConnPoint><name>Top</name><x>100</x><!--c--><y>200</y><z>3000</z></ConnPoint>"
                                     "</INSERT>"
                                     "<INSERT><result_object_name>Cap</result_object_name>"
                                     "<selected_part>post.xml</selected_part><point>Col\\Top</point></INSERT>"),
                   TemplatesFolder(), &tables.map);
    bool found = false;
    const CParamPoint p = t.GetConnectionPoint("Col\\Top", &found);
    EXPECT_TRUE(found);
    EXPECT_DOUBLE_EQ(p.x, 100.0);
    EXPECT_DOUBLE_EQ(p.y, 200.0);
    EXPECT_DOUBLE_EQ(p.z, 3000.0);
    t.GetConnectionPoint("Col\\Bottom", &found);
    EXPECT_FALSE(found);

    auto* cap = Get<CBuJea>(t.GetMembers(), "Cap");
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->GetRawInsertPoint().reference, "Col\\Top");
    // With the document's resolver asking this template, the member stands on the point.
    CBuJea::SetConnPointResolver([&t](const CStringA& reference) -> std::optional<CParamPoint> {
        return t.GetConnectionPoint(reference);
    });
    cap->Build(nullptr);
    CBuJea::SetConnPointResolver(nullptr);
    const auto box = Box(cap->GetDisplayShape());
    EXPECT_NEAR(box[0], 0.0, 1e-6);
    EXPECT_NEAR(box[1], 100.0, 1e-6);
    EXPECT_NEAR(box[2], 3000.0, 1e-6);
}

TEST(TemplateRead, ReadingAgainKeepsTheTablesAndTheirValues)
{
    MessageBoxRecorder boxes;
    Loaded l("assembly.xml");
    ASSERT_TRUE(l.ok);
    CParameterTable* top = l.tables.Find("assembly.xml");
    ASSERT_TRUE(top->SetValue("BAY", "3000"));
    top->CommitValues();
    // The document empties its template and reads the file again into the same tables.
    l.tpl.RemoveAll();
    ASSERT_TRUE(CTemplate::Load(&l.tpl, TemplatesFolder(), "assembly.xml", &l.tables.map));
    EXPECT_EQ(l.tables.map.GetCount(), 3);
    EXPECT_EQ(l.tpl.GetParameterTable(), top);
    // The group was already there, so it was not read again: the edited value stays.
    l.tpl.Update("BAY", top);
    l.tpl.Build(nullptr);
    EXPECT_NEAR(Box(Get<CBuJea>(l.tpl.GetMembers(), "Post1")->GetDisplayShape())[0], 2900.0, 1e-6);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(TemplateTableKey, NamesTheFileOfTheTable)
{
    const struct {
        const char* key;
        const char* file;
    } cases[] = {
        {"01_Template.xml", "01_Template.xml"},
        {"01_Template.xml/구조부:01_GUJO_Template.xml", "01_GUJO_Template.xml"},
        {"a.xml/x:b.xml/y:c.xml", "c.xml"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTemplate::FileNameOfTableKey(c.key).Str(), c.file) << c.key;
}
