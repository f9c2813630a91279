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

TEST(TemplateLoadChain, InsertLoopsAreRefusedAndTheRestIsBuilt)
{
    struct Case {
        const char* file;
        const char* chain;
        const char* builtMember;
    };
    const Case cases[] = {
        {"self_insert.xml", "self_insert.xml → self_insert.xml", "Post"},
        {"loop_a.xml", "loop_a.xml → loop_b.xml → loop_a.xml", "Post"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        MessageBoxRecorder boxes;
        LoadedChain l(TemplatesFolder(), c.file);
        EXPECT_TRUE(l.ok);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_NE(boxes.Boxes()[0].text.find(c.chain), std::string::npos) << boxes.Boxes()[0].text;
        EXPECT_TRUE(CTemplateLoadChain::Files().empty());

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
