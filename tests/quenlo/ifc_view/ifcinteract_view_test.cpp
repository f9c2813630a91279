// IFC models shown in an interactive context (needs an X display: run under Xvfb).
#include "quenlo/ifc/ifcmodeltesthelpers.h"
#include "quenlo/ifc_view/pickentity.h"
#include "quenlo/ifc_view/viewscene.h"

#include "ifc/ifcelementsensitive.h"
#include "ifc/ifcelementshape.h"
#include "ifc/ifcinteract.h"
#include "ifc/occcolournumbers.h"
#include "ifc/ifcobject.h"
#include "shell/messagebox.h"

#include <AIS_InteractiveContext.hxx>
#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <SelectMgr_Selection.hxx>
#include <SelectMgr_SensitiveEntity.hxx>
#include <StdSelect_BRepOwner.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <Aspect_DisplayConnection.hxx>
#include <OpenGl_GraphicDriver.hxx>
#include <PrsMgr_PresentationManager.hxx>
#include <V3d_View.hxx>
#include <V3d_Viewer.hxx>
#include <Xw_Window.hxx>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <memory>

namespace {

using viewtest::MakeScene;
using viewtest::Scene;

// The shaded presentation the context shows for a presentation.
Handle(PrsMgr_Presentation) ShadedOf(const Scene& scene, const Handle(AIS_Shape)& shape)
{
    // Presentation does not create a missing one by default, so the handle is null when the shape
    // has not been shown shaded. Callers check it before use.
    return scene.context->MainPrsMgr()->Presentation(shape, AIS_Shaded);
}

// The shaded presentation's box as drawn lies where the element's body is.
void ExpectDrawnInPlace(const Scene& scene, const Handle(AIS_Shape)& shape)
{
    const Handle(PrsMgr_Presentation) shaded = ShadedOf(scene, shape);
    // A failed ASSERT leaves this helper alone; the calling test goes on with its next statement.
    ASSERT_FALSE(shaded.IsNull());
    Bnd_Box body;
    BRepBndLib::Add(shape->Shape(), body);
    const Bnd_Box drawn = shaded->MinMaxValues();
    ASSERT_FALSE(drawn.IsVoid());
    // The body's box is widened by the shape's tolerance and the drawn one comes from the drawing,
    // so the corners may differ a little. One model unit is allowed, far less than a drawing left
    // at another element's place would be off.
    EXPECT_LT(drawn.CornerMin().Distance(body.CornerMin()), 1.0);
    EXPECT_LT(drawn.CornerMax().Distance(body.CornerMax()), 1.0);
}

// The fixture shown shaded, as the program shows models.
std::unique_ptr<CIfcInteract> ShowShaded(const Scene& scene, const char* fixture)
{
    // Set before the model is displayed, so that the shaded presentations ShadedOf looks up come
    // into being. The false puts off the viewer's update.
    scene.context->SetDisplayMode(AIS_Shaded, false);
    auto model = modeltest::OpenModel(modeltest::Fixture(fixture));
    model->Build(scene.context);
    model->Display(scene.context);
    return model;
}

// Gives a null handle both for an element that was not found and for a presentation of another
// class, so one IsNull check covers the two.
Handle(CIfcElementShape) ShapeOf(const std::shared_ptr<CIfcObject>& element)
{
    return element ? Handle(CIfcElementShape)::DownCast(element->GetPresentation()) : Handle(CIfcElementShape)();
}

} // namespace

// Follows a model from file to screen and compares what the context reports with what the elements
// hold: which are displayed, how transparent they are and in what colour.
TEST(IfcInteractView, FixtureShowsColoursAndTransparencies)
{
    Scene scene = MakeScene();
    // Without an X display the scene has no context; the test is then skipped, not failed.
    if (scene.context.IsNull())
        GTEST_SKIP() << "no X display";
    const auto model = modeltest::OpenModel(modeltest::Fixture("model_building.ifc"));
    model->Build(scene.context);
    model->Display(scene.context);
    scene.view->FitAll();
    scene.view->Redraw();

    const auto window = modeltest::FindElement(*model, "Window 1");
    const auto wall = modeltest::FindElement(*model, "Wall A");
    const auto brep = modeltest::FindElement(*model, "Styled Brep");
    const auto stair = modeltest::FindElement(*model, "Stair");
    // The pointers are used straight away below, so a name missing from the fixture has to end the
    // test here.
    ASSERT_TRUE(window && wall && brep && stair);
    EXPECT_TRUE(scene.context->IsDisplayed(window->GetPresentation()));
    EXPECT_TRUE(scene.context->IsDisplayed(wall->GetPresentation()));
    // The stair is in the model but has no presentation, so code that walks the elements must
    // expect a null handle.
    EXPECT_TRUE(stair->GetPresentation().IsNull());
    EXPECT_NEAR(window->GetPresentation()->Transparency(), 0.6, 1e-6);
    EXPECT_NEAR(wall->GetPresentation()->Transparency(), 0.0, 1e-6);
    Quantity_Color colour;
    // Color writes the context's colour for the shape into its second argument, to be compared
    // with the element's own.
    scene.context->Color(brep->GetPresentation(), colour);
    EXPECT_TRUE(colour.IsEqual(brep->GetColour()));
}

// Highlighting changes both colour and transparency, so undoing it must restore both. The same
// shape is then erased and displayed again.
TEST(IfcInteractView, HighlightAndUnhighlightRestoreTheLook)
{
    Scene scene = MakeScene();
    if (scene.context.IsNull())
        GTEST_SKIP() << "no X display";
    const auto model = modeltest::OpenModel(modeltest::Fixture("model_building.ifc"));
    model->Build(scene.context);
    model->Display(scene.context);
    const auto window = modeltest::FindElement(*model, "Window 1");
    ASSERT_NE(window, nullptr);
    const Handle(AIS_Shape)& shape = window->GetPresentation();

    window->Highlight();
    Quantity_Color colour;
    scene.context->Color(shape, colour);
    EXPECT_TRUE(colour.IsEqual(Quantity_Color(OccColourOfNumber(412))));
    // The highlight is opaque although the window's own transparency is 0.6. Restoring the colour
    // alone would leave the window solid.
    EXPECT_NEAR(shape->Transparency(), 0.0, 1e-6);

    window->Unhighlight();
    scene.context->Color(shape, colour);
    EXPECT_TRUE(colour.IsEqual(window->GetColour()));
    // The window is transparent again.
    EXPECT_NEAR(shape->Transparency(), 0.6, 1e-6);
    EXPECT_TRUE(scene.context->IsDisplayed(shape));

    // Erasing takes the shape out of view but keeps the element's presentation, so Display can
    // bring the same shape back.
    window->Erase();
    EXPECT_FALSE(scene.context->IsDisplayed(shape));
    window->Display(scene.context);
    EXPECT_TRUE(scene.context->IsDisplayed(shape));
}

TEST(IfcInteractView, ArrayCopiesAreAllShown)
{
    Scene scene = MakeScene();
    if (scene.context.IsNull())
        GTEST_SKIP() << "no X display";
    const auto model = modeltest::OpenModel(modeltest::Fixture("model_building.ifc"));
    model->Build(scene.context);
    // The copies are made after Build and before Display, so the one Display call has to show them
    // along with the originals.
    model->BuildArray(scene.context, 2, 2, 10000.0, 10000.0);
    model->Display(scene.context);
    const auto column = modeltest::FindElement(*model, "Column 1");
    ASSERT_NE(column, nullptr);
    // A grid of 2 by 2 has four places; the element's own presentation takes one and the other 2 *
    // 2 - 1 = 3 are copies.
    ASSERT_EQ(column->GetArrayPresentations().size(), 3u);
    EXPECT_TRUE(scene.context->IsDisplayed(column->GetPresentation()));
    for (const auto& copy : column->GetArrayPresentations())
        EXPECT_TRUE(scene.context->IsDisplayed(copy));
}

// An element is picked through one sensitive triangle set made of all its faces; picking its
// edges (the dimension tool) still sees every edge.
TEST(IfcInteractView, ElementsArePickedWholeAndByEdge)
{
    Scene scene = MakeScene();
    if (scene.context.IsNull())
        GTEST_SKIP() << "no X display";
    const auto model = modeltest::OpenModel(modeltest::Fixture("model_building.ifc"));
    model->Build(scene.context);
    model->Display(scene.context);
    scene.view->FitAll();
    scene.view->Redraw();

    const auto wall = modeltest::FindElement(*model, "Wall A");
    ASSERT_NE(wall, nullptr);
    const Handle(AIS_Shape)& shape = wall->GetPresentation();
    // Selection mode 0 picks the shape as a whole.
    ASSERT_TRUE(shape->HasSelection(0));
    ASSERT_EQ(shape->Selection(0)->Entities().Size(), 1);
    // The triangle set to pick is made by the first pick that comes near the element.
    const auto sensitive = viewtest::WholePickEntity(shape);
    ASSERT_FALSE(sensitive.IsNull());
    // The model has been displayed, fitted and redrawn by now, so none of these steps may build
    // the triangles.
    EXPECT_FALSE(sensitive->IsBuilt());

    // A pick at the middle of the wall's box finds an element, as a whole shape.
    const gp_Pnt middle = viewtest::BoxMiddle(shape);
    Standard_Integer x = 0, y = 0;
    // Convert turns the model point into window pixels for MoveTo. It relies on the FitAll above,
    // without which the point could lie outside the window.
    scene.view->Convert(middle.X(), middle.Y(), middle.Z(), x, y);
    scene.context->MoveTo(x, y, scene.view, false);
    ASSERT_TRUE(scene.context->HasDetected());
    EXPECT_TRUE(sensitive->IsBuilt());
    // The detected object may be another element standing in front of the wall, so the check asks
    // for a shape and not for this one.
    EXPECT_FALSE(Handle(AIS_Shape)::DownCast(scene.context->DetectedInteractive()).IsNull());
    const Handle(StdSelect_BRepOwner) owner = Handle(StdSelect_BRepOwner)::DownCast(scene.context->DetectedOwner());
    ASSERT_FALSE(owner.IsNull());
    EXPECT_NE(owner->Shape().ShapeType(), TopAbs_EDGE);

    const Standard_Integer edgeMode = AIS_Shape::SelectionMode(TopAbs_EDGE);
    // Activating the mode computes its selection, so this has to come before the entities are
    // counted.
    scene.context->Activate(shape, edgeMode);
    TopTools_IndexedMapOfShape edges;
    // The map counts an edge shared by two faces once: a plain box has 12 edges here, not the 24
    // met by walking face by face.
    TopExp::MapShapes(shape->Shape(), TopAbs_EDGE, edges);
    EXPECT_EQ(shape->Selection(edgeMode)->Entities().Size(), edges.Extent());
}

// Chairs that map one representation are drawn as placed instances of one drawing (no triangles of
// their own), each where its body is, and are picked each on its own; the table draws its own.
TEST(IfcInteractView, RepeatedElementsShareOneDrawingInPlace)
{
    Scene scene = MakeScene();
    if (scene.context.IsNull())
        GTEST_SKIP() << "no X display";
    const auto model = ShowShaded(scene, "mapped_chairs.ifc");
    scene.view->FitAll();
    scene.view->Redraw();
    // The three chairs count and the table does not.
    EXPECT_EQ(model->GetSharedShadings(), 3);

    for (const char* name : {"Chair 1", "Chair 2", "Chair 3", "Table"}) {
        SCOPED_TRACE(name);
        const Handle(CIfcElementShape) shape = ShapeOf(modeltest::FindElement(*model, name));
        ASSERT_FALSE(shape.IsNull());
        EXPECT_TRUE(scene.context->IsDisplayed(shape));
        // Compared as a string, since comparing the two char pointers would compare addresses.
        const bool chair = std::string(name) != "Table";
        EXPECT_EQ(shape->SharesShading(), chair);
        ASSERT_FALSE(ShadedOf(scene, shape).IsNull());
        // A sharing presentation holds no groups of its own, so a chair's must be empty and the
        // table's must not.
        EXPECT_EQ(ShadedOf(scene, shape)->Groups().IsEmpty(), chair);
        ExpectDrawnInPlace(scene, shape);
        // Each is picked whole, from a box around its own place.
        ASSERT_TRUE(shape->HasSelection(0));
        const auto sensitive = viewtest::WholePickEntity(shape);
        ASSERT_FALSE(sensitive.IsNull());
        Bnd_Box body;
        BRepBndLib::Add(shape->Shape(), body);
        // The pick box must cover the body and be hardly larger than it. For a body from 0 to 400
        // on an axis, it must start at 0.5 or below, end at 399.5 or above and be shorter than
        // 401. A box spanning several chairs would fail the last check.
        const Select3D_BndBox3d box = sensitive->BoundingBox();
        for (int axis = 0; axis < 3; ++axis) {
            // The pick box counts its axes from 0, gp_Pnt::Coord from 1, hence axis + 1.
            EXPECT_LE(box.CornerMin()[axis], body.CornerMin().Coord(axis + 1) + 0.5);
            EXPECT_GE(box.CornerMax()[axis], body.CornerMax().Coord(axis + 1) - 0.5);
            EXPECT_LT(box.CornerMax()[axis] - box.CornerMin()[axis],
                      body.CornerMax().Coord(axis + 1) - body.CornerMin().Coord(axis + 1) + 1.0);
        }
        // The centre has to be moved with the instance too, so it is tested against this element's
        // own box.
        EXPECT_TRUE(body.IsOut(sensitive->CenterOfGeometry()) == Standard_False);
    }

    // A pick at the middle of the turned chair finds that chair.
    const Handle(CIfcElementShape) turned = ShapeOf(modeltest::FindElement(*model, "Chair 3"));
    const gp_Pnt middle = viewtest::BoxMiddle(turned);
    Standard_Integer x = 0, y = 0;
    scene.view->Convert(middle.X(), middle.Y(), middle.Z(), x, y);
    scene.context->MoveTo(x, y, scene.view, true);
    ASSERT_TRUE(scene.context->HasDetected());
    // Unlike the wall's test, this one asks for the very object: a pick that used the shared
    // drawing's place without the chair's own turn could find another one or nothing.
    EXPECT_EQ(scene.context->DetectedInteractive(), turned);
}

// A look of its own (the user's colour or material, the highlight) gives an element a drawing of
// its own, in the same place; the others keep sharing. The same look keeps the shared drawing.
TEST(IfcInteractView, AnElementGivenItsOwnLookDrawsItsOwn)
{
    Scene scene = MakeScene();
    if (scene.context.IsNull())
        GTEST_SKIP() << "no X display";
    const auto model = ShowShaded(scene, "mapped_chairs.ifc");
    const auto first = modeltest::FindElement(*model, "Chair 1");
    const auto second = modeltest::FindElement(*model, "Chair 2");
    const auto third = modeltest::FindElement(*model, "Chair 3");
    ASSERT_TRUE(first && second && third);

    // The colour is set through the context, not through the element, so the shape itself has to
    // notice the change and stop sharing.
    scene.context->SetColor(ShapeOf(first), Quantity_Color(Quantity_NOC_RED), false);
    EXPECT_FALSE(ShapeOf(first)->SharesShading());
    ASSERT_FALSE(ShadedOf(scene, ShapeOf(first)).IsNull());
    // Its own drawing must now hold groups, where a shared one has none.
    EXPECT_FALSE(ShadedOf(scene, ShapeOf(first))->Groups().IsEmpty());
    Quantity_Color colour;
    scene.context->Color(ShapeOf(first), colour);
    EXPECT_TRUE(colour.IsEqual(Quantity_Color(Quantity_NOC_RED)));
    ExpectDrawnInPlace(scene, ShapeOf(first));

    // The second chair is given the colour it already has, which must not cost it the shared
    // drawing. This comes before the material change, because after that the chair no longer
    // shares and the check could not tell. It also shows that the first chair's new colour left
    // this one alone.
    scene.context->SetColor(ShapeOf(second), second->GetColour(), false);
    EXPECT_TRUE(ShapeOf(second)->SharesShading());
    scene.context->SetMaterial(ShapeOf(second), Graphic3d_MaterialAspect(Graphic3d_NameOfMaterial_Gold), false);
    EXPECT_FALSE(ShapeOf(second)->SharesShading());
    ExpectDrawnInPlace(scene, ShapeOf(second));

    // The highlight is a look of its own, so the chair must leave the shared drawing rather than
    // recolour the others through it.
    third->Highlight();
    EXPECT_FALSE(ShapeOf(third)->SharesShading());
    scene.context->Color(ShapeOf(third), colour);
    EXPECT_TRUE(colour.IsEqual(Quantity_Color(OccColourOfNumber(412))));
    third->Unhighlight();
    scene.context->Color(ShapeOf(third), colour);
    EXPECT_TRUE(colour.IsEqual(third->GetColour()));
    // After the highlight the colour and the place are checked, whichever drawing the chair uses
    // by then.
    ExpectDrawnInPlace(scene, ShapeOf(third));
}

// The parameter is the sample's file name, looked up in the shared folder.
class IfcInteractViewSamples : public testing::TestWithParam<const char*> {};

TEST_P(IfcInteractViewSamples, DisplaysWithoutException)
{
    const std::string path = modeltest::SharedIfc(GetParam());
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "shared sample missing: " << path;
    // The limit is 500 * 1024 = 512000 bytes. Any value of the variable lets the large files in,
    // even 0, since the test is just whether it is set.
    if (modeltest::IsLargeSample(GetParam(), 500u * 1024) && !std::getenv("ZORV_LARGE_SAMPLES"))
        GTEST_SKIP() << "large sample: set ZORV_LARGE_SAMPLES=1 to include it";
    // The scene is made after the file checks, so a skipped sample opens no display.
    Scene scene = MakeScene();
    if (scene.context.IsNull())
        GTEST_SKIP() << "no X display";
    // Set up before the model is opened, so that a message box raised during opening also counts
    // in the check at the end.
    MessageBoxRecorder boxes;
    const auto model = modeltest::OpenModel(path);
    // A model of 0 means the file was not opened; building it would then prove nothing.
    ASSERT_NE(model->GetModel(), 0);
    EXPECT_NO_THROW({
        model->Build(scene.context);
        model->Display(scene.context);
        scene.view->FitAll();
        scene.view->Redraw();
    });
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Every shared sample; the files above 500 kB take a minute or more each under the address
// sanitizer, so they run only when ZORV_LARGE_SAMPLES is set.
INSTANTIATE_TEST_SUITE_P(Shared, IfcInteractViewSamples,
                         testing::Values("AC11-FZK-Haus-IFC.ifc", "AC90R1-Jasmin-Sun-105-2x3.ifc",
                                         "ISSUE_021_Mini_Project.ifc", "Office_A_20110811.ifc",
                                         "acad2010_objects.ifc", "duplex.ifc",
                                         "revit2012_janesville_restaurant.ifc", "tested_sample_project.ifc",
                                         "BathroomWindow.ifc", "TST.ifc", "WallStandardCase-01A.ifc",
                                         "acad2010_walls.ifc", "revit2011_wall1.ifc",
                                         "revit2014_multiple_bounded_halfspaces.ifc"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // Test names may hold letters, digits and underscores, so the other
                             // characters are replaced: "acad2010_walls.ifc" becomes
                             // "acad2010_walls_ifc". Two files whose names differ just in such
                             // characters would clash. The cast to unsigned char is needed because
                             // isalnum is undefined for negative values.
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });
