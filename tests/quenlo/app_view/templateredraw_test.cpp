// A template that fans out (each file inserting the next several times) is drawn once when it is
// built and once after a parameter edit, however many members it shows, also when it is built
// before its window is on the screen (as a template opened at start is): the frames the view
// renders are counted by the viewer's own statistics. (The benchmark opens the fan-out of 1,000 posts in
// the program; here it is 27, or the cube of ZORV_TEST_FAN_OUT: 10 gives the benchmark's.)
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

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// How many times each file of the fan-out inserts the next: ZORV_TEST_FAN_OUT, else 3.
int FanOutOfTheRun()
{
    const char* text = std::getenv("ZORV_TEST_FAN_OUT");
    const int fanOut = text ? std::atoi(text) : 0;
    return fanOut > 0 ? fanOut : 3;
}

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

// Shows the test's window and handles events until its view's window is on the screen; the
// picture the window system asks for then is drawn.
bool ShowAndWaitUntilExposed(viewtest::DocAndView& env)
{
    env.frame.ShowWindow(SW_SHOW);
    QWidget* graphic = env.view->GetGraphicWidget();
    if (!graphic)
        return false;
    QElapsedTimer waited;
    waited.start();
    while (!(graphic->windowHandle() && graphic->windowHandle()->isExposed()) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::processEvents();
    return graphic->windowHandle() && graphic->windowHandle()->isExposed();
}

// The paint the window system asks of the view's window when it shows or is uncovered. (The test's
// window has no Qt host around the view's widget: its paints are sent to the widget here.)
void AskForPaint(viewtest::DocAndView& env)
{
    QWidget* graphic = env.view->GetGraphicWidget();
    QPaintEvent paint(graphic->rect());
    QCoreApplication::sendEvent(graphic, &paint);
}

// Writes the fan-out into a folder `name` of the test's own, loads it into the document and gives
// its view the framework's initial update.
bool LoadFanOut(viewtest::DocAndView& env, const char* name, int fanOut)
{
    const std::filesystem::path folder = zorvtest::TempDir() / name;
    std::filesystem::create_directories(folder);
    WriteFanOut(folder, 3, fanOut);
    if (!env.doc->LoadTemplate(folder.string().c_str(), "level0.xml"))
        return false;
    env.view->OnInitialUpdate();
    return true;
}

// How many members the document shows.
int MembersShown(viewtest::DocAndView& env)
{
    AIS_ListOfInteractive shown;
    env.doc->GetAISContext()->DisplayedObjects(shown);
    return shown.Size();
}

} // namespace

TEST(TemplateRedraw, AFannedOutTemplateIsDrawnOncePerBuild)
{
    viewtest::DocAndView env;
    if (!env.HasViewer())
        GTEST_SKIP() << "no X display";
    const int fanOut = FanOutOfTheRun();
    MessageBoxRecorder boxes;
    ASSERT_TRUE(LoadFanOut(env, "fan_out", fanOut));
    // The window on the screen, as when a template is opened in the running program.
    ASSERT_TRUE(ShowAndWaitUntilExposed(env));
    const Handle(CFrameCounter) frames = CountFrames(env.view->GetCurrentView());
    ASSERT_FALSE(frames.IsNull());
    // The counter sees the view's frames.
    env.view->GetCurrentView()->Redraw();
    ASSERT_EQ(frames->frames, 1);
    frames->frames = 0;

    // The framework activates the view, which builds the model; the window system's paints that
    // follow draw nothing more.
    env.view->OnActivateView(TRUE, env.view, nullptr);
    ASSERT_TRUE(env.doc->IsBuilt());
    EXPECT_EQ(MembersShown(env), fanOut * fanOut * fanOut);
    EXPECT_EQ(frames->frames, 1);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(frames->frames, 1);
    // Paints asked for in a row give one picture: the one kept, while it is up to date, and one
    // frame once the view is out of date.
    int drawn = env.view->GetPicturesDrawn();
    AskForPaint(env);
    AskForPaint(env);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(env.view->GetPicturesDrawn(), drawn + 1);
    EXPECT_EQ(frames->frames, 1);
    env.view->GetCurrentView()->Invalidate();
    drawn = env.view->GetPicturesDrawn();
    AskForPaint(env);
    AskForPaint(env);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(env.view->GetPicturesDrawn(), drawn + 1);
    EXPECT_EQ(frames->frames, 2);

    // A parameter edit updates the template and shows it again: one more frame.
    frames->frames = 0;
    ASSERT_TRUE(CPropertyGridXML::ApplyToTables(env.doc->GetParameterTables(), env.doc->GetTemplate(), "H", "4000"));
    env.doc->RedisplayTemplate();
    EXPECT_EQ(MembersShown(env), fanOut * fanOut * fanOut);
    EXPECT_EQ(frames->frames, 1);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(TemplateRedraw, ATemplateBuiltBeforeItsWindowShowsIsDrawnOnce)
{
    // As the program opens a template named at start: the document window is made and the model
    // built before the window system has put the window on the screen.
    viewtest::DocAndView env;
    if (!env.HasViewer())
        GTEST_SKIP() << "no X display";
    const int fanOut = FanOutOfTheRun();
    MessageBoxRecorder boxes;
    ASSERT_TRUE(LoadFanOut(env, "fan_out_unshown", fanOut));
    const Handle(CFrameCounter) frames = CountFrames(env.view->GetCurrentView());
    ASSERT_FALSE(frames.IsNull());
    env.view->OnActivateView(TRUE, env.view, nullptr);
    ASSERT_TRUE(env.doc->IsBuilt());
    EXPECT_EQ(MembersShown(env), fanOut * fanOut * fanOut);
    // The fit draws the model once; the window system's paints as the window shows, and the
    // framework's paint of the view's window, show that picture as it is kept.
    EXPECT_EQ(frames->frames, 1);
    ASSERT_TRUE(ShowAndWaitUntilExposed(env));
    AskForPaint(env);
    AskForPaint(env);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(frames->frames, 1);
    const int scenes = env.view->GetScenesDrawn();
    env.view->Invalidate();
    env.view->UpdateWindow();
    EXPECT_EQ(env.view->GetScenesDrawn(), scenes);
    EXPECT_EQ(frames->frames, 1);
    // Once the camera moved, the framework's paint draws the picture anew.
    env.view->GetCurrentView()->Invalidate();
    env.view->Invalidate();
    env.view->UpdateWindow();
    EXPECT_EQ(env.view->GetScenesDrawn(), scenes + 1);
    EXPECT_EQ(frames->frames, 2);
    EXPECT_TRUE(boxes.Boxes().empty());
}
