#include "parametric/bujea.h"
#include "parametric/template.h"
#include "parametric/templateloadchain.h"
#include "shell/messagebox.h"
#include "support/testtempdir.h"
#include "templatetesthelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace templatetest;

namespace {

struct LoadedChain {
    Tables tables;
    CTemplate tpl;
    bool ok = false;
    LoadedChain(const CStringA& folder, const char* file)
    {
        tpl.SetName(file);
        ok = CTemplate::Load(&tpl, folder, file, &tables.map);
    }
};

// `count` templates t0.xml ... each inserting the next; the last inserts nothing.
std::filesystem::path WriteDeepChain(int count)
{
    const auto dir = zorvtest::TempDir() / "deep_templates";
    std::filesystem::create_directories(dir);
    for (int i = 0; i < count; ++i) {
        std::ofstream out(dir / ("t" + std::to_string(i) + ".xml"));
        out << "<Zed-Ev_PARAMETRICS>\n";
        if (i + 1 < count)
            out << "<INSERT><TYPE>TEMPLATE</TYPE><result_object_name>Next</result_object_name>"
                << "<selected_part>t" << i + 1 << ".xml</selected_part></INSERT>\n";
        out << "</Zed-Ev_PARAMETRICS>\n";
    }
    return dir;
}

int Depth(const CTemplate& tpl)
{
    int depth = 1;
    for (const CTemplate* t = &tpl; t;) {
        void* next = nullptr;
        if (!t->GetTemplates().Lookup(CStringA("Next"), next) || !next)
            break;
        t = static_cast<const CTemplate*>(next);
        if (!t->IsEmpty() || t->GetParameterTable())
            ++depth;
    }
    return depth;
}

}  // namespace

// An insert that would loop is refused and the rest of the template is built; a template that
// makes more parts than one may (110,000 posts through five files of under 2 KB; a post and an
// array of 100,000 copies of it) is refused whole before any of it is made. Each refusal names
// the chain of files it came from.
TEST(TemplateLoadChain, RefusalsNameTheirChainOfFiles)
{
    struct Case {
        const char* file;
        const char* chain;
        const char* builtMember; // null: the template is refused whole
    };
    const Case cases[] = {
        {"self_insert.xml", "self_insert.xml → self_insert.xml", "Post"},
        {"loop_a.xml", "loop_a.xml → loop_b.xml → loop_a.xml", "Post"},
        {"parts_fan_0.xml", "템플릿이 부재를 100000 개보다 많이 만들므로 템플릿을 읽지 않았습니다: "
                            "parts_fan_0.xml → parts_fan_1.xml", nullptr},
        {"parts_array.xml", "템플릿이 부재를 100000 개보다 많이 만들므로 템플릿을 읽지 않았습니다: parts_array.xml",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        MessageBoxRecorder boxes;
        LoadedChain l(TemplatesFolder(), c.file);
        EXPECT_EQ(l.ok, c.builtMember != nullptr);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_NE(boxes.Boxes()[0].text.find(c.chain), std::string::npos) << boxes.Boxes()[0].text;
        EXPECT_TRUE(CTemplateLoadChain::Files().empty());
        if (!c.builtMember) {
            EXPECT_TRUE(l.tpl.IsEmpty());
            EXPECT_EQ(l.tables.map.GetCount(), 0);
            continue;
        }

        l.tpl.Build(nullptr);
        auto* post = Get<CBuJea>(l.tpl.GetMembers(), c.builtMember);
        ASSERT_NE(post, nullptr);
        EXPECT_FALSE(post->GetDisplayShape().IsNull());
    }
    // Through the second file, its own member is built too, one level down.
    MessageBoxRecorder boxes;
    LoadedChain l(TemplatesFolder(), "loop_a.xml");
    l.tpl.Build(nullptr);
    auto* b = Get<CTemplate>(l.tpl.GetTemplates(), "B");
    ASSERT_NE(b, nullptr);
    auto* bPost = Get<CBuJea>(b->GetMembers(), "BPost");
    ASSERT_NE(bPost, nullptr);
    EXPECT_FALSE(bPost->GetDisplayShape().IsNull());
}

TEST(TemplateLoadChain, ChainsDeeperThanTheLimitStopThere)
{
    const int limit = CTemplateLoadChain::kMaxDepth;
    const std::filesystem::path dir = WriteDeepChain(limit + 6);
    const CStringA folder(dir.string().c_str());
    {
        MessageBoxRecorder boxes;
        LoadedChain l(folder, "t0.xml");
        EXPECT_TRUE(l.ok);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        const std::string& text = boxes.Boxes()[0].text;
        EXPECT_NE(text.find(std::to_string(limit)), std::string::npos) << text;
        EXPECT_NE(text.find("t0.xml → t1.xml"), std::string::npos);
        EXPECT_NE(text.find("t63.xml → t64.xml"), std::string::npos);
        EXPECT_EQ(Depth(l.tpl), limit);
        EXPECT_TRUE(CTemplateLoadChain::Files().empty());
    }
    // A chain of exactly the limit is read whole without a word.
    const std::filesystem::path exact = WriteDeepChain(limit);
    MessageBoxRecorder boxes;
    LoadedChain l(CStringA(exact.string().c_str()), "t0.xml");
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The parts a template makes, counted over the files it inserts: a member or IFC model an insert
// loads is one, a sub-template as many as its file makes, an array its copies; an insert that
// would loop makes nothing, and a count over the limit stops one above it.
TEST(TemplateLoadChain, PartsAreCountedOverEveryInsertedFile)
{
    struct Case {
        const char* file;
        long long parts;
    };
    const Case cases[] = {
        {"post.xml", 0},
        {"sub.xml", 1},
        {"assembly.xml", 7}, // three members, two sub-templates of one post each, two copies
        {"self_insert.xml", 1},
        {"loop_a.xml", 2},
        {"parts_fan_3.xml", 100},
        {"parts_fan_1.xml", 10000},
        {"parts_fan_0.xml", CTemplateLoadChain::kMaxParts + 1},
        {"parts_array.xml", CTemplateLoadChain::kMaxParts + 1},
    };
    const std::string folder = TemplatesFolder().Str();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        MessageBoxRecorder boxes;
        std::string over;
        EXPECT_EQ(CTemplateLoadChain::CountParts(folder + "/" + c.file, folder, &over), c.parts);
        EXPECT_EQ(over.empty(), c.parts <= CTemplateLoadChain::kMaxParts) << over;
        EXPECT_TRUE(boxes.Boxes().empty());
    }
}

// A fan-out below the limit is read and built whole: a hundred posts through two files.
TEST(TemplateLoadChain, AFanOutBelowTheLimitIsBuiltWhole)
{
    MessageBoxRecorder boxes;
    LoadedChain l(TemplatesFolder(), "parts_fan_3.xml");
    ASSERT_TRUE(l.ok);
    EXPECT_TRUE(boxes.Boxes().empty());
    l.tpl.Build(nullptr);
    std::vector<TopoDS_Shape> shapes;
    l.tpl.CollectShapes(shapes);
    EXPECT_EQ(shapes.size(), 100u);
}
