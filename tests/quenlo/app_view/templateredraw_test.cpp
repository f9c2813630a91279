// A template that fans out (each file inserting the next several times) is drawn once when it is
// built and once after a parameter edit, however many members it shows: the frames the view
// renders are counted by the viewer's own statistics.
#include "viewtestenv.h"

#include "app/panes/propertygridxml.h"
#include "parametric/template.h"
#include "shell/messagebox.h"
#include "support/testtempdir.h"

#include <AIS_InteractiveContext.hxx>
#include <AIS_ListOfInteractive.hxx>
#include <OpenGl_Context.hxx>
#include <OpenGl_FrameStats.hxx>
#include <OpenGl_View.hxx>
#include <OpenGl_Window.hxx>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Counts the full frames (not the immediate-mode overlays) the view renders.
class CFrameCounter : public OpenGl_FrameStats {
public:
    void FrameStart(const Handle(Graphic3d_CView)& view, bool immediateOnly) override
    {
        if (!immediateOnly)
            ++frames;
        OpenGl_FrameStats::FrameStart(view, immediateOnly);
    }
    int frames = 0;
};

// Installs a counter in the OpenGL context the view renders with; null when it has none.
Handle(CFrameCounter) CountFrames(const Handle(V3d_View)& view)
{
    Handle(OpenGl_View) glView = view.IsNull() ? Handle(OpenGl_View)() : Handle(OpenGl_View)::DownCast(view->View());
    if (glView.IsNull() || glView->GlWindow().IsNull() || glView->GlWindow()->GetGlContext().IsNull())
        return Handle(CFrameCounter)();
    Handle(CFrameCounter) counter = new CFrameCounter();
    glView->GlWindow()->GetGlContext()->SetFrameStats(counter);
    return counter;
}

// `levels` files, each inserting the next `fanOut` times as a sub-template; the last one inserts
// the post part `fanOut` times: fanOut^levels posts.
void WriteFanOut(const std::filesystem::path& folder, int levels, int fanOut)
{
    std::filesystem::copy_file(std::string(ZORV_FIXTURES) + "/templates/post.xml", folder / "post.xml",
                               std::filesystem::copy_options::overwrite_existing);
    for (int level = 0; level < levels; ++level) {
        const bool last = level + 1 == levels;
        std::ofstream out(folder / ("level" + std::to_string(level) + ".xml"));
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Zed-Ev_PARAMETRICS>\n";
        for (int i = 0; i < fanOut; ++i) {
            out << "<INSERT>" << (last ? "" : "<TYPE>TEMPLATE</TYPE>") << "<result_object_name>P" << i
                << "</result_object_name><selected_part>"
                << (last ? std::string("post.xml") : "level" + std::to_string(level + 1) + ".xml")
                << "</selected_part><point><x>" << (level % 2 ? 0 : 400 * i * (levels - level)) << "</x><y>"
                << (level % 2 ? 400 * i * (levels - level) : 0) << "</y><z>0</z></point></INSERT>\n";
        }
        out << "</Zed-Ev_PARAMETRICS>\n";
    }
}

} // namespace

TEST(TemplateRedraw, AFannedOutTemplateIsDrawnOncePerBuild)
{
    viewtest::DocAndView env;
    if (!env.HasViewer())
        GTEST_SKIP() << "no X display";
    const std::filesystem::path folder = zorvtest::TempDir() / "fan_out";
    std::filesystem::create_directories(folder);
    WriteFanOut(folder, 3, 3);
    MessageBoxRecorder boxes;
    ASSERT_TRUE(env.doc->LoadTemplate(folder.string().c_str(), "level0.xml"));
    env.view->OnInitialUpdate();
    const Handle(CFrameCounter) frames = CountFrames(env.view->GetCurrentView());
    ASSERT_FALSE(frames.IsNull());
    // The counter sees the view's frames.
    env.view->GetCurrentView()->Redraw();
    ASSERT_EQ(frames->frames, 1);
    frames->frames = 0;

    // The framework activates the view, which builds the model.
    env.view->OnActivateView(TRUE, env.view, nullptr);
    ASSERT_TRUE(env.doc->IsBuilt());
    AIS_ListOfInteractive shown;
    env.doc->GetAISContext()->DisplayedObjects(shown);
    EXPECT_EQ(shown.Size(), 27);
    EXPECT_EQ(frames->frames, 1);

    // A parameter edit updates the template and shows it again: one more frame.
    frames->frames = 0;
    ASSERT_TRUE(CPropertyGridXML::ApplyToTables(env.doc->GetParameterTables(), env.doc->GetTemplate(), "H", "4000"));
    env.doc->RedisplayTemplate();
    shown.Clear();
    env.doc->GetAISContext()->DisplayedObjects(shown);
    EXPECT_EQ(shown.Size(), 27);
    EXPECT_EQ(frames->frames, 1);
    EXPECT_TRUE(boxes.Boxes().empty());
}
