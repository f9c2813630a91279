// A member shown in an interactive context (needs an X display: run under Xvfb).
#include "parametric/bujea.h"
#include "parametric/solid.h"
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

Handle(AIS_InteractiveContext) MakeContext() { return viewtest::MakeScene(false).context; }

const std::string kParts = std::string(ZORV_FIXTURES) + "/parts";

}  // namespace

TEST(BuJeaView, DisplayShowsTheFusedShapeInTheMembersColour)
{
    Handle(AIS_InteractiveContext) context = MakeContext();
    if (context.IsNull())
        GTEST_SKIP() << "no X display";
    MessageBoxRecorder boxes;
    CBuJea member;
    CBuJea::LoadPartTemplate(&member, kParts.c_str(), "cylinder.xml", nullptr);
    member.Build(context);
    member.Display(context);
    ASSERT_FALSE(member.GetAisShape().IsNull());
    EXPECT_TRUE(context->IsDisplayed(member.GetAisShape()));
    Quantity_Color color;
    context->Color(member.GetAisShape(), color);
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
    const CSolid* body = member.GetSolids()[0].get();
    context->Display(body->GetPresentation(), Standard_False);
    member.Build(context);  // a rebuild removes the old presentations and cuts again
    EXPECT_FALSE(context->IsDisplayed(body->GetPresentation()));
    EXPECT_FALSE(body->IsActive());
    member.Display(context);
    EXPECT_TRUE(context->IsDisplayed(member.GetAisShape()));
}
