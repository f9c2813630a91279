// Members of one part with equal values share their shapes while a template builds. Generated
// templates (parts of every solid kind: extrusions, a cut, a loft, a revolution; inserted
// directly and through sub-templates with tables of their own, at points some of which repeat;
// some tables then given other values) are built sharing, and every member is built again on its
// own: each member's shapes stand where its own build puts them, with the same volume, and
// members share a solid exactly when their values are equal.
#include "membertesthelpers.h"
#include "templatetesthelpers.h"

#include "parametric/bujea.h"
#include "parametric/sharedmembershapes.h"
#include "parametric/solid.h"
#include "parametric/template.h"
#include "shell/messagebox.h"
#include "shell/parametertable.h"
#include "support/testtempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace templatetest;

namespace {

const char* const kSharedShapesParts[] = {"cylinder.xml", "cut_extrude.xml", "loft_three_sections.xml",
                                          "revolve_expression.xml"};

std::string SharedShapesInsert(const std::string& name, const std::string& part, bool sub, int x, int y)
{
    return "<INSERT>" + std::string(sub ? "<TYPE>TEMPLATE</TYPE>" : "") + "<result_object_name>" + name +
           "</result_object_name><selected_part>" + part + "</selected_part><point><x>" + std::to_string(x) +
           "</x><y>" + std::to_string(y) + "</y><z>0</z></point></INSERT>\n";
}

// Every member of the template and its sub-templates, with the table it was read with.
void SharedShapesMembers(const CTemplate& tpl, std::vector<std::pair<CBuJea*, CParameterTable*>>& out)
{
    for (const auto& entry : tpl.GetTemplates())
        SharedShapesMembers(*static_cast<const CTemplate*>(entry.value), out);
    for (const auto& entry : tpl.GetMembers())
        out.emplace_back(static_cast<CBuJea*>(entry.value), tpl.GetParameterTable());
}

struct SharedShapesResult {
    std::string key;
    TopoDS_Shape shape;
    std::array<double, 6> box{};
    double volume = 0.0;
};

SharedShapesResult SharedShapesMeasure(const CBuJea& member)
{
    SharedShapesResult r;
    r.key = member.GeometryKey();
    r.shape = member.GetDisplayShape();
    if (!r.shape.IsNull()) {
        r.box = membertest::Box(r.shape);
        r.volume = membertest::Volume(r.shape);
    }
    return r;
}

} // namespace

TEST(SharedMemberShapes, GeneratedTemplatesBuildAsEveryMemberAlone)
{
    const std::filesystem::path dir = zorvtest::TempDir() / "shared_shapes";
    std::filesystem::create_directories(dir);
    for (const char* part : kSharedShapesParts)
        std::filesystem::copy_file(membertest::PartsFolder() + "/" + part, dir / part,
                                   std::filesystem::copy_options::overwrite_existing);
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        // Points from a few values, so that some members stand on the same place.
        const auto coordinate = [&pick] { return 500 * pick(4) - 700; };
        std::string sub = "<Zed-Ev_PARAMETRICS>\n";
        for (int i = 0, n = 1 + pick(3); i < n; ++i)
            sub += SharedShapesInsert("S" + std::to_string(i), kSharedShapesParts[pick(4)], false, coordinate(),
                                      coordinate());
        std::ofstream(dir / "sub.xml") << sub << "</Zed-Ev_PARAMETRICS>\n";
        std::string top = "<Zed-Ev_PARAMETRICS>\n";
        for (int i = 0, n = 2 + pick(5); i < n; ++i) {
            const bool inserted = pick(2) == 0;
            top += SharedShapesInsert("T" + std::to_string(i), inserted ? "sub.xml" : kSharedShapesParts[pick(4)],
                                      inserted, coordinate(), coordinate());
        }
        std::ofstream(dir / "top.xml") << top << "</Zed-Ev_PARAMETRICS>\n";

        MessageBoxRecorder boxes;
        Tables tables;
        CTemplate tpl;
        tpl.SetName("top.xml");
        ASSERT_TRUE(CTemplate::Load(&tpl, CStringA(dir.string().c_str()), "top.xml", &tables.map));
        std::vector<std::pair<CBuJea*, CParameterTable*>> members;
        SharedShapesMembers(tpl, members);
        ASSERT_FALSE(members.empty());
        // Some tables take other values, and the template follows them.
        for (const auto& entry : tables.map) {
            auto* table = static_cast<CParameterTable*>(entry.value);
            if (pick(2) == 0 && table->SetValue("H", std::to_string(1000 + 500 * pick(3)).c_str()))
                table->CommitValues();
            if (pick(2) == 0 && table->SetValue("A", std::to_string(90 * (1 + pick(3))).c_str()))
                table->CommitValues();
        }
        tpl.Update("H", nullptr);
        for (int round = 0; round < 2; ++round) {
            // Built twice: the second build places what the first made again.
            tpl.Build(nullptr);
            std::vector<SharedShapesResult> shared;
            for (const auto& [member, table] : members)
                shared.push_back(SharedShapesMeasure(*member));
            for (std::size_t i = 0; i < members.size(); ++i) {
                SCOPED_TRACE("member " + std::string(members[i].first->GetName().Str()) + ", round " +
                             std::to_string(round));
                for (std::size_t k = 0; k < i; ++k) {
                    const bool same = !shared[i].shape.IsNull() && !shared[k].shape.IsNull() &&
                                      shared[i].shape.TShape() == shared[k].shape.TShape();
                    EXPECT_EQ(same, !shared[i].key.empty() && shared[i].key == shared[k].key) << "and member " << k;
                }
                // The member built alone, outside a template's build.
                members[i].first->Build(nullptr);
                const SharedShapesResult alone = SharedShapesMeasure(*members[i].first);
                ASSERT_EQ(alone.shape.IsNull(), shared[i].shape.IsNull());
                if (alone.shape.IsNull())
                    continue;
                for (int c = 0; c < 6; ++c)
                    EXPECT_NEAR(alone.box[static_cast<std::size_t>(c)], shared[i].box[static_cast<std::size_t>(c)],
                                1e-6);
                EXPECT_NEAR(alone.volume, shared[i].volume, 1e-9 * alone.volume);
            }
        }
        EXPECT_TRUE(boxes.Boxes().empty());
    }
}

// A solid whose build makes nothing (its depth became 0) keeps the shape it had, where it stood,
// built alone or in a template.
TEST(SharedMemberShapes, ASolidThatBuildsNothingKeepsItsShapeInPlace)
{
    for (const bool inTemplate : {false, true}) {
        SCOPED_TRACE(inTemplate ? "in a template" : "alone");
        MessageBoxRecorder boxes;
        CParameterTable table;
        CBuJea member;
        CBuJea::LoadPartTemplate(&member, membertest::PartsFolder().c_str(), "cylinder.xml", &table);
        CParamPoint at(1000.0, 0.0, 0.0);
        member.SetInsertPoint(at);
        const auto build = [&] {
            const std::optional<CSharedMemberShapes::Scope> sharing =
                inTemplate ? std::optional<CSharedMemberShapes::Scope>(std::in_place) : std::nullopt;
            member.Build(nullptr);
        };
        build();
        const auto placed = membertest::Box(member.GetFusedShape());
        ASSERT_TRUE(table.SetValue("H", "0"));
        table.CommitValues();
        member.Update("H", &table);
        build();
        const auto kept = membertest::Box(member.GetFusedShape());
        for (int c = 0; c < 6; ++c)
            EXPECT_NEAR(kept[static_cast<std::size_t>(c)], placed[static_cast<std::size_t>(c)], 1e-6);
        EXPECT_NEAR(membertest::Box(member.GetSolids()[0]->GetShape())[0], placed[0], 1e-6);
    }
}
