// The sample hanok templates that the Template menu opens: each loads without a message box,
// builds members of plausible volume, and follows a parameter edit.
#include "parametric/bujea.h"
#include "parametric/modifyarray.h"
#include "shell/parametertable.h"
#include "parametric/rotate.h"
#include "parametric/template.h"
#include "membertesthelpers.h"
#include "shell/messagebox.h"
#include "templatetesthelpers.h"

#include <gtest/gtest.h>

#include <string>

using namespace templatetest;

namespace {

CStringA SampleFolder() { return CStringA((std::string(ZORV_SOURCE_DIR) + "/data/Sample/01_zud").c_str()); }

struct Sample {
    Tables tables;
    CTemplate tpl;
    bool ok = false;
    explicit Sample(const char* file)
    {
        tpl.SetName(file);
        tables.map.SetAt(CStringA(file), new CParameterTable());
        ok = CTemplate::Load(&tpl, SampleFolder(), file, &tables.map);
    }
    // Sets a parameter of a sub-template's (or this template's) table and rebuilds, as the
    // property grid and the document do after an accepted edit.
    bool Edit(CTemplate& owner, const char* name, const char* value)
    {
        CParameterTable* table = owner.GetParameterTable();
        if (!table || !table->SetValue(name, value))
            return false;
        table->CommitValues();
        owner.Update(name, table);
        owner.Build(nullptr);
        return true;
    }
};

}  // namespace

class SampleTemplate : public testing::TestWithParam<const char*> {};

TEST_P(SampleTemplate, LoadsWithoutMessagesAndBuildsSolids)
{
    MessageBoxRecorder boxes;
    Sample s(GetParam());
    ASSERT_TRUE(s.ok);
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().front();
    EXPECT_FALSE(s.tpl.IsEmpty());
    s.tpl.Build(nullptr);
    std::vector<TopoDS_Shape> shapes;
    s.tpl.CollectShapes(shapes);
    ASSERT_FALSE(shapes.empty());
    for (const TopoDS_Shape& shape : shapes)
        EXPECT_GT(membertest::Volume(shape), 1.0e5);  // every member is at least 0.1 litre
    // The house stands within a few metres of the origin and above the ground.
    const auto box = Box(shapes);
    EXPECT_GE(box[2], -1.0);
    EXPECT_LT(box[5], 6000.0);
    EXPECT_GT(box[0], -3000.0);
    EXPECT_LT(box[3], 10000.0);
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().front();
}

INSTANTIATE_TEST_SUITE_P(Files, SampleTemplate,
                         testing::Values("01_Template.xml", "01_GUJO_Template.xml", "01_IBMYEON_Template.xml",
                                         "01_PYEONGMYEON_Template.xml", "01_SEOKKARAE_Template.xml"));

TEST(SampleTemplates, StructureHasEightColumnsOfPlausibleSize)
{
    MessageBoxRecorder boxes;
    Sample s("01_GUJO_Template.xml");
    ASSERT_TRUE(s.ok);
    s.tpl.Build(nullptr);
    auto* columns = Get<CModifyArray>(s.tpl.GetArrays(), "기둥들");
    ASSERT_NE(columns, nullptr);
    ASSERT_EQ(columns->m_copies.size(), 8u);
    // A swelling post about 300 thick and 2700 high: between a 255 and a 330 cylinder.
    const double volume = membertest::Volume(columns->m_copies[0]);
    EXPECT_GT(volume, membertest::kPi * 127.5 * 127.5 * 2700);
    EXPECT_LT(volume, membertest::kPi * 165.0 * 165.0 * 2700);
    const auto last = Box(columns->m_copies.back());
    EXPECT_NEAR((last[0] + last[3]) / 2, 7200.0, 1.0);
    EXPECT_NEAR((last[1] + last[4]) / 2, 2400.0, 1.0);
    // The beams were turned to run front to back.
    auto* beams = Get<CModifyArray>(s.tpl.GetArrays(), "보들");
    ASSERT_NE(beams, nullptr);
    ASSERT_EQ(beams->m_copies.size(), 4u);
    const auto beam = Box(beams->m_copies[1]);
    EXPECT_NEAR(beam[4] - beam[1], 2400.0, 1.0);
    EXPECT_NEAR((beam[0] + beam[3]) / 2, 2400.0, 1.0);
}

TEST(SampleTemplates, BayWidthEditMovesAndResizes)
{
    MessageBoxRecorder boxes;
    Sample s("01_Template.xml");
    ASSERT_TRUE(s.ok);
    s.tpl.Build(nullptr);
    auto* structure = Get<CTemplate>(s.tpl.GetTemplates(), "구조부");
    ASSERT_NE(structure, nullptr);
    const auto before = TemplateBox(*structure);
    auto* purlin = Get<CModifyArray>(structure->GetArrays(), "앞뒤도리");
    ASSERT_NE(purlin, nullptr);
    ASSERT_FALSE(purlin->m_copies.empty());
    const auto purlinBefore = Box(purlin->m_copies[0]);

    ASSERT_TRUE(s.Edit(*structure, "칸너비", "3000"));
    const auto after = TemplateBox(*structure);
    EXPECT_NEAR(after[3] - before[3], 3 * 600.0, 1.0);  // the last column line moved by three bays
    const auto purlinAfter = Box(purlin->m_copies[0]);
    EXPECT_NEAR((purlinAfter[3] - purlinAfter[0]) - (purlinBefore[3] - purlinBefore[0]), 1800.0, 1.0);
    auto* columns = Get<CModifyArray>(structure->GetArrays(), "기둥들");
    const auto last = Box(columns->m_copies.back());
    EXPECT_NEAR((last[0] + last[3]) / 2, 9000.0, 1.0);

    // The roof: more rafters after the count is raised.
    auto* roof = Get<CTemplate>(s.tpl.GetTemplates(), "지붕부");
    ASSERT_NE(roof, nullptr);
    auto* rafters = Get<CModifyArray>(roof->GetArrays(), "앞서까래들");
    ASSERT_NE(rafters, nullptr);
    EXPECT_EQ(rafters->m_copies.size(), 19u);
    ASSERT_TRUE(s.Edit(*roof, "서까래수", "23"));
    EXPECT_EQ(rafters->m_copies.size(), 23u);
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().front();

    // Out of range: refused.
    EXPECT_FALSE(structure->GetParameterTable()->SetValue("칸너비", "9000"));
    structure->GetParameterTable()->DiscardValues();
}

// Each modelling command the samples use gives its solid: revolved stones, lofted columns,
// spline capitals, cut openings with line and arc edges, an arc-cornered platform.
TEST(SampleTemplates, EveryCommandBuildsItsShape)
{
    MessageBoxRecorder boxes;
    Sample structure("01_GUJO_Template.xml");
    ASSERT_TRUE(structure.ok);
    structure.tpl.Build(nullptr);
    for (const char* name : {"초석들", "기둥들", "주두들"}) {
        SCOPED_TRACE(name);
        auto* array = Get<CModifyArray>(structure.tpl.GetArrays(), name);
        ASSERT_NE(array, nullptr);
        EXPECT_EQ(array->m_copies.size(), 8u);
    }
    // A round stone 600 across and 300 high: between a 480 and a 600 cylinder.
    const double stone = membertest::Volume(Get<CModifyArray>(structure.tpl.GetArrays(), "초석들")->m_copies[0]);
    EXPECT_GT(stone, membertest::kPi * 240.0 * 240.0 * 300.0);
    EXPECT_LT(stone, membertest::kPi * 300.0 * 300.0 * 300.0);

    struct Case {
        const char* file;
        const char* member;
        double volume;
    };
    const double halfDisc = membertest::kPi * 400.0 * 400.0 / 2.0;
    const double panel = 2100.0 * 2700.0 * 120.0;
    const Case cases[] = {
        {"01_IBMYEON_Template.xml", "왼창벽", panel - (800.0 * 700.0 + halfDisc) * 120.0},
        {"01_IBMYEON_Template.xml", "문벽", panel - (800.0 * 1700.0 + halfDisc) * 120.0},
        {"01_PYEONGMYEON_Template.xml", "기단",
         (8400.0 * 3300.0 - 200.0 * 200.0 + membertest::kPi * 200.0 * 200.0 / 4.0) * 300.0},
        {"01_PYEONGMYEON_Template.xml", "마루", 2100.0 * 2100.0 * 60.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        Sample s(c.file);
        ASSERT_TRUE(s.ok);
        s.tpl.Build(nullptr);
        auto* member = Get<CBuJea>(s.tpl.GetMembers(), c.member);
        ASSERT_NE(member, nullptr);
        EXPECT_NEAR(membertest::Volume(member->GetDisplayShape()), c.volume, c.volume * 0.01);
    }
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().front();
}
