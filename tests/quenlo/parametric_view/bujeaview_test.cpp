// A member shown in an interactive context (needs an X display: run under Xvfb).
#include "ifc/ifcelementshape.h"
#include "parametric/bujea.h"
#include "parametric/solid.h"
#include "parametric/template.h"
#include "quenlo/ifc_view/pickentity.h"
#include "quenlo/parametric/templatetesthelpers.h"
#include "shell/messagebox.h"
#include "quenlo/ifc_view/viewscene.h"

#include <AIS_InteractiveContext.hxx>
#include <Aspect_DisplayConnection.hxx>
#include <OpenGl_GraphicDriver.hxx>
#include <Quantity_Color.hxx>
#include <V3d_Viewer.hxx>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Keeps only the scene's context. The handle is reference counted, so the context outlives the
// scene it came from. A null handle means that no X display could be opened, and the tests then
// skip instead of failing.
Handle(AIS_InteractiveContext) MakeContext() { return viewtest::MakeScene(false).context; }

const std::string kParts = std::string(ZORV_FIXTURES) + "/parts";

}  // namespace

TEST(BuJeaView, DisplayShowsTheFusedShapeInTheMembersColour)
{
    Handle(AIS_InteractiveContext) context = MakeContext();
    if (context.IsNull())
        GTEST_SKIP() << "no X display";
    // While the recorder lives, message boxes raised by loading or building are collected in it.
    MessageBoxRecorder boxes;
    CBuJea member;
    CBuJea::LoadPartTemplate(&member, kParts.c_str(), "cylinder.xml", nullptr);
    member.Build(context);
    member.Display(context);
    ASSERT_FALSE(member.GetAisShape().IsNull());
    EXPECT_TRUE(context->IsDisplayed(member.GetAisShape()));
    Quantity_Color color;
    context->Color(member.GetAisShape(), color);
    // IsEqual compares with a small tolerance, so a rounding difference in the colour's round trip
    // through the context does not fail the test.
    EXPECT_TRUE(color.IsEqual(member.GetColor()));
    EXPECT_EQ(member.GetAisShape()->Material(), Graphic3d_NameOfMaterial_Plastified);
    // The solids' own presentations are not handed to the context.
    EXPECT_FALSE(context->IsDisplayed(member.GetSolids()[0]->GetPresentation()));
}

TEST(BuJeaView, CutErasesTheConsumedSolidsPresentation)
{
    Handle(AIS_InteractiveContext) context = MakeContext();
    if (context.IsNull())
        GTEST_SKIP() << "no X display";
    MessageBoxRecorder boxes;
    CBuJea member;
    CBuJea::LoadPartTemplate(&member, kParts.c_str(), "cut_extrude.xml", nullptr);
    member.Build(context);
    // The raw pointer is used again after the second Build, so the test relies on a rebuild
    // keeping the same CSolid object.
    const CSolid* body = member.GetSolids()[0].get();
    // Shown by hand so that the next Build has something to erase. Without this the IsDisplayed
    // check below would hold even if Build erased nothing.
    context->Display(body->GetPresentation(), Standard_False);
    member.Build(context);  // a rebuild removes the old presentations and cuts again
    EXPECT_FALSE(context->IsDisplayed(body->GetPresentation()));
    EXPECT_FALSE(body->IsActive());
    member.Display(context);
    EXPECT_TRUE(context->IsDisplayed(member.GetAisShape()));
}

// Ten posts of one part, shown by their template: one solid, drawn as placed instances of one
// drawing, each post where it is inserted (400 apart) and each picked on its own.
TEST(BuJeaView, PostsOfOnePartShareOneDrawingAndArePickedEachInPlace)
{
    viewtest::Scene scene = viewtest::MakeScene();
    if (scene.context.IsNull())
        GTEST_SKIP() << "no X display";
    MessageBoxRecorder boxes;
    templatetest::Tables tables;
    CTemplate tpl;
    tpl.SetName("parts_fan_4.xml");
    ASSERT_TRUE(CTemplate::Load(&tpl, templatetest::TemplatesFolder(), "parts_fan_4.xml", &tables.map));
    tpl.Build(scene.context);
    tpl.Display(scene.context);
    // Picking works on pixels, so all ten posts have to be inside the view before their positions
    // are converted.
    scene.view->FitAll();
    scene.view->Redraw();
    TopoDS_Shape first;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        auto* post = templatetest::Get<CBuJea>(tpl.GetMembers(), ("P" + std::to_string(i)).c_str());
        ASSERT_NE(post, nullptr);
        const Handle(CIfcElementShape) shape = Handle(CIfcElementShape)::DownCast(post->GetAisShape());
        ASSERT_FALSE(shape.IsNull());
        EXPECT_TRUE(scene.context->IsDisplayed(shape));
        EXPECT_TRUE(shape->SharesShading());
        if (i == 0)
            first = post->GetDisplayShape();
        // TShape is the geometry below a shape's own location. Equal pointers mean that the posts
        // share one body although each is placed elsewhere.
        EXPECT_EQ(post->GetDisplayShape().TShape(), first.TShape());
        // Post i stands at 400 * i along X, so P3 is expected at 1200.
        EXPECT_NEAR(viewtest::BoxMiddle(shape).X(), 400.0 * i, 1e-6);

        const gp_Pnt middle = viewtest::BoxMiddle(shape);
        Standard_Integer x = 0, y = 0;
        // Projects the middle of the post's box to the pixel that MoveTo expects.
        scene.view->Convert(middle.X(), middle.Y(), middle.Z(), x, y);
        scene.context->MoveTo(x, y, scene.view, false);
        ASSERT_TRUE(scene.context->HasDetected());
        // The posts share one drawing, so this checks that the pick names this post's own object
        // and not a neighbour's.
        EXPECT_EQ(scene.context->DetectedInteractive(), shape);
    }
}
