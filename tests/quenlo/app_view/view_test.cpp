// The document and its 3D view on screen (needs an X display: run under Xvfb): building an IFC
// file, fitting, mouse modes, rubber-band selection, wheel zoom, perspective, resizing.
#include "quenlo/app_view/viewtestenv.h"
#include "quenlo/ifc_view/pickentity.h"

#include "ifc/ifcelementsensitive.h"
#include "ifc/ifcinteract.h"
#include "ifc/ifcobject.h"
#include "shell/ifcschemapath.h"
#include "shell/messagebox.h"

#include <AIS_Shape.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Bnd_Box.hxx>
#include <Graphic3d_CView.hxx>
#include <SelectMgr_Selection.hxx>
#include <SelectMgr_SensitiveEntity.hxx>
#include <gp_Pnt.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

using viewtest::DocAndView;

// Pixel of a world point in the view.
CPoint Pixel(const Handle(V3d_View)& view, const gp_Pnt& p)
{
    Standard_Integer x = 0, y = 0;
    view->Convert(p.X(), p.Y(), p.Z(), x, y);
    return CPoint(x, y);
}

// True when every corner of `box` lies inside the view's window.
bool SeesBox(const Handle(V3d_View)& view, const Bnd_Box& box)
{
    Standard_Real x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    Standard_Integer w = 0, h = 0;
    view->Window()->Size(w, h);
    for (int i = 0; i < 8; ++i) {
        const CPoint p = Pixel(view, gp_Pnt(i & 1 ? x1 : x0, i & 2 ? y1 : y0, i & 4 ? z1 : z0));
        if (p.x < 0 || p.y < 0 || p.x > w || p.y > h) return false;
    }
    return true;
}

void Screenshot(const Handle(V3d_View)& view, const char* name)
{
    const char* folder = std::getenv("ZORV_SCREENSHOT");
    if (!folder || !*folder) return;
    std::filesystem::create_directories(folder);
    view->Redraw();
    EXPECT_TRUE(view->Dump((std::filesystem::path(folder) / name).string().c_str()));
}

// Three 100 mm boxes in a row along X, seen from the top, fitted.
struct ThreeBoxes {
    DocAndView env;
    Handle(AIS_Shape) boxes[3];

    ThreeBoxes()
    {
        if (!env.HasViewer()) return;
        env.Show();
        const Handle(AIS_InteractiveContext)& ctx = env.doc->GetAISContext();
        for (int i = 0; i < 3; ++i) {
            boxes[i] = new AIS_Shape(BRepPrimAPI_MakeBox(gp_Pnt(300.0 * i, 0, 0), 100, 100, 100).Shape());
            ctx->Display(boxes[i], AIS_Shaded, 0, Standard_False);
        }
        View()->SetProj(V3d_Zpos);
        env.view->FitAll();
    }
    const Handle(V3d_View)& View() const { return env.view->GetCurrentView(); }
    CPoint Corner(int i, double dx, double dy) const { return Pixel(View(), gp_Pnt(300.0 * i + dx, dy, 100)); }
    int NbSelected() const { return env.doc->GetAISContext()->NbSelected(); }
    bool Selected(int i) const { return env.doc->GetAISContext()->IsSelected(boxes[i]); }
};

} // namespace

TEST(BrowserView, OpenedIfcFileIsBuiltDisplayedAndFitted)
{
    const std::string file = std::string(ZORV_SHARED_DATA) + "/ifc/WallStandardCase-01A.ifc";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "shared sample missing: " << file;
    DocAndView env(480, 360);
    if (!env.HasViewer()) GTEST_SKIP() << "no X display";
    InitIfcSchemaPath(std::string(ZORV_SOURCE_DIR) + "/data");
    MessageBoxRecorder boxes;

    ASSERT_TRUE(env.doc->OnOpenDocument(file.c_str()));
    EXPECT_EQ(env.doc->GetTemplate(), nullptr);
    EXPECT_FALSE(env.doc->IsBuilt());
    env.Show();
    // The file is read on a thread of its own; the model is shown once it is read.
    EXPECT_TRUE(env.doc->IsReadingModel());
    env.doc->WaitForModel();
    ASSERT_TRUE(env.doc->IsBuilt());

    const Handle(AIS_InteractiveContext)& ctx = env.doc->GetAISContext();
    int withBody = 0;
    for (const auto& element : env.doc->GetIfcModel().GetElements()) {
        if (element->GetPresentation().IsNull()) continue;
        ++withBody;
        EXPECT_TRUE(ctx->IsDisplayed(element->GetPresentation()));
    }
    EXPECT_GT(withBody, 0);

    const Handle(V3d_View)& view = env.view->GetCurrentView();
    const Bnd_Box scene = view->View()->MinMaxValues();
    ASSERT_FALSE(scene.IsVoid());
    EXPECT_TRUE(SeesBox(view, scene));
    Screenshot(view, "app_view_ifc.png");

    // A second activation does not build again.
    AIS_ListOfInteractive before;
    ctx->DisplayedObjects(before);
    env.view->OnActivateView(TRUE, env.view, nullptr);
    AIS_ListOfInteractive after;
    ctx->DisplayedObjects(after);
    EXPECT_EQ(before.Size(), after.Size());
}

// The pick structure of an element is made when a pick first comes near it, not when the model
// is shown; a click on the model then selects an element whole, as before.
TEST(BrowserView, ClickOnTheModelSelectsAnElementWithItsPickStructureMadeThen)
{
    const std::string file = std::string(ZORV_SHARED_DATA) + "/ifc/WallStandardCase-01A.ifc";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "shared sample missing: " << file;
    DocAndView env(480, 360);
    if (!env.HasViewer()) GTEST_SKIP() << "no X display";
    InitIfcSchemaPath(std::string(ZORV_SOURCE_DIR) + "/data");
    MessageBoxRecorder boxes;
    ASSERT_TRUE(env.doc->OnOpenDocument(file.c_str()));
    env.Show();
    env.doc->WaitForModel();
    ASSERT_TRUE(env.doc->IsBuilt());

    const Handle(AIS_InteractiveContext)& ctx = env.doc->GetAISContext();
    std::shared_ptr<CIfcObject> wall;
    for (const auto& element : env.doc->GetIfcModel().GetElements())
        if (!wall && !element->GetPresentation().IsNull()) wall = element;
    ASSERT_NE(wall, nullptr);
    const Handle(AIS_Shape)& shape = wall->GetPresentation();
    ASSERT_TRUE(shape->HasSelection(0));
    ASSERT_EQ(shape->Selection(0)->Entities().Size(), 1);
    const auto sensitive = viewtest::WholePickEntity(shape);
    ASSERT_FALSE(sensitive.IsNull());
    EXPECT_FALSE(sensitive->IsBuilt());

    // A click at the middle of the element's box, through the view's mouse handling.
    const CPoint middle = Pixel(env.view->GetCurrentView(), viewtest::BoxMiddle(shape));
    env.Send(WM_MOUSEMOVE, 0, middle.x, middle.y);
    env.Send(WM_LBUTTONDOWN, MK_LBUTTON, middle.x, middle.y);
    env.Send(WM_LBUTTONUP, 0, middle.x, middle.y);
    EXPECT_TRUE(sensitive->IsBuilt());
    // What is selected is an element, whole (the one nearest the eye along the click).
    ASSERT_EQ(ctx->NbSelected(), 1);
    ctx->InitSelected();
    const Handle(AIS_InteractiveObject) selected = ctx->SelectedInteractive();
    bool isElement = false;
    for (const auto& element : env.doc->GetIfcModel().GetElements())
        isElement = isElement || element->GetPresentation() == selected;
    EXPECT_TRUE(isElement);

    // A click on empty space clears the selection.
    env.Send(WM_MOUSEMOVE, 0, 2, 2);
    env.Send(WM_LBUTTONDOWN, MK_LBUTTON, 2, 2);
    env.Send(WM_LBUTTONUP, 0, 2, 2);
    EXPECT_EQ(ctx->NbSelected(), 0);
}

TEST(BrowserView, FilePathTemplateIsBuiltInsteadOfTheIfcElements)
{
    DocAndView env;
    if (!env.HasViewer()) GTEST_SKIP() << "no X display";
    MessageBoxRecorder boxes;
    ASSERT_TRUE(env.doc->OnOpenDocument((std::string(ZORV_FIXTURES) + "/parts/filepath_only.ifc").c_str()));
    ASSERT_NE(env.doc->GetTemplate(), nullptr);
    env.Show();
    EXPECT_TRUE(env.doc->IsBuilt());
    EXPECT_TRUE(env.doc->GetIfcModel().GetProjects().empty());
    AIS_ListOfInteractive shown;
    env.doc->GetAISContext()->DisplayedObjects(shown);
    EXPECT_GE(shown.Size(), 1);
}

TEST(BrowserView, NewDocumentStaysUnbuilt)
{
    DocAndView env;
    if (!env.HasViewer()) GTEST_SKIP() << "no X display";
    env.Show();
    EXPECT_FALSE(env.doc->IsBuilt());
    EXPECT_FALSE(env.view->GetCurrentView().IsNull());
}

TEST(BrowserViewMouse, LeftDragInRotateModeTurnsTheCameraAndEndsTheMode)
{
    ThreeBoxes s;
    if (!s.env.HasViewer()) GTEST_SKIP() << "no X display";
    const gp_Dir before = s.View()->Camera()->Direction();
    s.env.view->SetMouseMode(CQerdIfcBrowserView::kModeRotate);
    s.env.Send(WM_LBUTTONDOWN, MK_LBUTTON, 200, 150);
    s.env.Send(WM_MOUSEMOVE, MK_LBUTTON, 260, 190);
    s.env.Send(WM_LBUTTONUP, 0, 260, 190);
    EXPECT_GT(before.Angle(s.View()->Camera()->Direction()), 0.05);
    EXPECT_EQ(s.env.view->GetMouseMode(), CQerdIfcBrowserView::kModeSelect);
}

TEST(BrowserViewMouse, PanDragMovesTheSceneWithTheMouse)
{
    ThreeBoxes s;
    if (!s.env.HasViewer()) GTEST_SKIP() << "no X display";
    const CPoint before = s.Corner(1, 50, 50);
    s.env.view->SetMouseMode(CQerdIfcBrowserView::kModePan);
    s.env.Send(WM_LBUTTONDOWN, MK_LBUTTON, 100, 100);
    s.env.Send(WM_MOUSEMOVE, MK_LBUTTON, 130, 80);
    s.env.Send(WM_LBUTTONUP, 0, 130, 80);
    const CPoint after = s.Corner(1, 50, 50);
    EXPECT_NEAR(after.x - before.x, 30, 1);
    EXPECT_NEAR(after.y - before.y, -20, 1);
    EXPECT_EQ(s.env.view->GetMouseMode(), CQerdIfcBrowserView::kModeSelect);
}

TEST(BrowserViewMouse, RubberBandOverTwoOfThreeBoxesSelectsThoseTwo)
{
    ThreeBoxes s;
    if (!s.env.HasViewer()) GTEST_SKIP() << "no X display";
    // From above and left of the first box to below and right of the second (screen y grows down).
    const CPoint from = s.Corner(0, -20, 120);
    const CPoint to = s.Corner(1, 120, -20);
    s.env.Send(WM_LBUTTONDOWN, MK_LBUTTON, from.x, from.y);
    s.env.Send(WM_MOUSEMOVE, MK_LBUTTON, to.x, to.y);
    EXPECT_TRUE(CQerdIfcBrowserView::GetRubberBand().drawn);
    Screenshot(s.View(), "app_view_rubberband.png");
    s.env.Send(WM_LBUTTONUP, 0, to.x, to.y);
    EXPECT_FALSE(CQerdIfcBrowserView::GetRubberBand().drawn);
    EXPECT_EQ(s.NbSelected(), 2);
    EXPECT_TRUE(s.Selected(0));
    EXPECT_TRUE(s.Selected(1));
    EXPECT_FALSE(s.Selected(2));

    // The selection follows the rectangle while it is dragged: shrunk to the first box only.
    const CPoint mid = s.Corner(0, 150, -20);
    s.env.Send(WM_LBUTTONDOWN, MK_LBUTTON, from.x, from.y);
    s.env.Send(WM_MOUSEMOVE, MK_LBUTTON, to.x, to.y);
    s.env.Send(WM_MOUSEMOVE, MK_LBUTTON, mid.x, mid.y);
    EXPECT_EQ(s.NbSelected(), 1);
    EXPECT_TRUE(s.Selected(0));
    s.env.Send(WM_LBUTTONUP, 0, mid.x, mid.y);
}

TEST(BrowserViewMouse, ShiftRubberBandAddsToTheSelection)
{
    ThreeBoxes s;
    if (!s.env.HasViewer()) GTEST_SKIP() << "no X display";
    const CPoint from = s.Corner(0, -20, 120);
    const CPoint to = s.Corner(1, 120, -20);
    s.env.Send(WM_LBUTTONDOWN, MK_LBUTTON, from.x, from.y);
    s.env.Send(WM_MOUSEMOVE, MK_LBUTTON, to.x, to.y);
    s.env.Send(WM_LBUTTONUP, 0, to.x, to.y);
    ASSERT_EQ(s.NbSelected(), 2);

    // With Shift, a band around the third box adds it; the first two stay selected.
    const CPoint from3 = s.Corner(2, -20, 120);
    const CPoint to3 = s.Corner(2, 120, -20);
    s.env.Send(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, from3.x, from3.y);
    s.env.Send(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, to3.x, to3.y);
    EXPECT_EQ(s.NbSelected(), 3);
    EXPECT_TRUE(s.Selected(0) && s.Selected(1) && s.Selected(2));
    // Moving on does not toggle it back and forth.
    s.env.Send(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, to3.x + 1, to3.y + 1);
    EXPECT_EQ(s.NbSelected(), 3);
    // The band is taken back when the band shrinks off the box.
    s.env.Send(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, from3.x + 2, from3.y + 2);
    EXPECT_EQ(s.NbSelected(), 2);
    EXPECT_FALSE(s.Selected(2));
    // Released with Shift (the document's toggle action runs): the band does not stay drawn.
    EXPECT_TRUE(CQerdIfcBrowserView::GetRubberBand().drawn);
    s.env.Send(WM_LBUTTONUP, MK_SHIFT, from3.x + 2, from3.y + 2);
    EXPECT_FALSE(CQerdIfcBrowserView::GetRubberBand().drawn);
}

TEST(BrowserViewMouse, WheelZoomsAboutTheCursor)
{
    ThreeBoxes s;
    if (!s.env.HasViewer()) GTEST_SKIP() << "no X display";
    const CPoint cursor(300, 200);
    Standard_Real px, py, pz;
    s.View()->Convert(cursor.x, cursor.y, px, py, pz);
    const double scaleBefore = s.View()->Camera()->Scale();

    s.env.Send(WM_MOUSEMOVE, 0, cursor.x, cursor.y);
    CPoint screen = cursor;
    s.env.view->ClientToScreen(&screen);
    s.env.view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));

    EXPECT_LT(s.View()->Camera()->Scale(), scaleBefore * 0.99); // zoomed in
    const CPoint after = Pixel(s.View(), gp_Pnt(px, py, pz));
    EXPECT_NEAR(after.x, cursor.x, 2);
    EXPECT_NEAR(after.y, cursor.y, 2);

    // Turned the other way, it zooms out.
    const double scaleMid = s.View()->Camera()->Scale();
    s.env.view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
                            MAKELPARAM(screen.x, screen.y));
    EXPECT_GT(s.View()->Camera()->Scale(), scaleMid * 1.01);
}

TEST(BrowserViewMouse, ZoomWindowOfOnePixelDoesNotZoomButEndsTheMode)
{
    ThreeBoxes s;
    if (!s.env.HasViewer()) GTEST_SKIP() << "no X display";
    const double scale = s.View()->Camera()->Scale();
    s.env.view->SetMouseMode(CQerdIfcBrowserView::kModeZoomWindow);
    s.env.Send(WM_LBUTTONDOWN, MK_LBUTTON, 100, 100);
    s.env.Send(WM_MOUSEMOVE, MK_LBUTTON, 101, 101);
    s.env.Send(WM_LBUTTONUP, 0, 101, 101);
    EXPECT_DOUBLE_EQ(s.View()->Camera()->Scale(), scale);
    EXPECT_EQ(s.env.view->GetMouseMode(), CQerdIfcBrowserView::kModeSelect);

    s.env.view->SetMouseMode(CQerdIfcBrowserView::kModeZoomWindow);
    s.env.Send(WM_LBUTTONDOWN, MK_LBUTTON, 100, 100);
    s.env.Send(WM_MOUSEMOVE, MK_LBUTTON, 160, 140);
    s.env.Send(WM_LBUTTONUP, 0, 160, 140);
    EXPECT_LT(s.View()->Camera()->Scale(), scale);
}

TEST(BrowserViewCamera, PerspectiveStartsFromItsDirectionAndSwitchingBackRestoresTheCamera)
{
    ThreeBoxes s;
    if (!s.env.HasViewer()) GTEST_SKIP() << "no X display";
    const gp_Pnt eye = s.View()->Camera()->Eye();
    const gp_Dir dir = s.View()->Camera()->Direction();
    s.env.view->SetPerspective(true);
    EXPECT_EQ(s.View()->Camera()->ProjectionType(), Graphic3d_Camera::Projection_Perspective);
    Standard_Real vx, vy, vz;
    s.View()->Proj(vx, vy, vz);
    EXPECT_NEAR(vx, 0.2588, 1e-3);
    EXPECT_NEAR(vy, 0.9659, 1e-3);
    EXPECT_NEAR(vz, 0.0, 1e-3);
    s.env.view->SetPerspective(false);
    EXPECT_EQ(s.View()->Camera()->ProjectionType(), Graphic3d_Camera::Projection_Orthographic);
    EXPECT_LT(s.View()->Camera()->Eye().Distance(eye), 1e-6);
    EXPECT_LT(s.View()->Camera()->Direction().Angle(dir), 1e-9);
}

TEST(BrowserViewCamera, ResizeFollowsTheWindowAndZeroSizeIsIgnored)
{
    ThreeBoxes s;
    if (!s.env.HasViewer()) GTEST_SKIP() << "no X display";
    s.env.view->MoveWindow(0, 0, 320, 200);
    Standard_Integer w = 0, h = 0;
    s.View()->Window()->Size(w, h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    s.env.view->MoveWindow(0, 0, 0, 0);
    s.View()->Window()->Size(w, h);
    EXPECT_EQ(w, 320);
}

TEST(BrowserViewCamera, MemoViewportPutsTheCameraBack)
{
    ThreeBoxes s;
    if (!s.env.HasViewer()) GTEST_SKIP() << "no X display";
    s.View()->SetProj(V3d_XposYnegZpos);
    s.env.view->FitAll();
    const MemoViewPort memo = s.env.view->GetViewPort();
    ASSERT_TRUE(memo.IsUsable());
    const gp_Dir dir = s.View()->Camera()->Direction();
    const gp_Pnt eye = s.View()->Camera()->Eye();

    s.View()->SetProj(V3d_Zpos);
    s.env.doc->ApplyMemoCamera(memo);
    EXPECT_LT(s.View()->Camera()->Direction().Angle(dir), 1e-6);
    EXPECT_LT(s.View()->Camera()->Eye().Distance(eye), 1e-3 * (1.0 + eye.Distance(gp_Pnt())));

    // A viewport that is no camera (all zero, as a memo file without one leaves it) changes nothing.
    s.View()->SetProj(V3d_Zpos);
    const gp_Dir top = s.View()->Camera()->Direction();
    s.env.doc->ApplyMemoCamera(MemoViewPort{});
    EXPECT_LT(s.View()->Camera()->Direction().Angle(top), 1e-9);
}

TEST(BrowserViewCamera, MemoViewportKeepsTheCentreOfTheView)
{
    ThreeBoxes s;
    if (!s.env.HasViewer()) GTEST_SKIP() << "no X display";
    s.View()->SetProj(V3d_Zpos);
    s.env.view->FitAll();
    // Panned: the centre moves off the point the camera looked at first.
    s.View()->Panning(40.0, -25.0);
    const MemoViewPort memo = s.env.view->GetViewPort();
    const gp_Pnt centre = s.View()->Camera()->Center();
    const gp_Vec side(s.View()->Camera()->SideRight());
    const gp_Vec up(s.View()->Camera()->OrthogonalizedUp());
    // The camera looks at its centre, which At records: no offset of the middle from it.
    EXPECT_NEAR(memo.centerX, 0.0, 1e-6);
    EXPECT_NEAR(memo.centerY, 0.0, 1e-6);
    EXPECT_LT(gp_Pnt(memo.atX, memo.atY, memo.atZ).Distance(centre), 1e-6 * (1.0 + centre.Distance(gp_Pnt())));

    s.env.view->FitAll();
    s.env.doc->ApplyMemoCamera(memo);
    EXPECT_LT(s.View()->Camera()->Center().Distance(centre), 1e-3 * (1.0 + centre.Distance(gp_Pnt())));

    // A memo whose middle lies off the point looked at slides the view within its plane by
    // that offset.
    MemoViewPort shifted = memo;
    shifted.centerX += 100.0;
    shifted.centerY -= 50.0;
    s.env.doc->ApplyMemoCamera(shifted);
    const gp_Vec moved(centre, s.View()->Camera()->Center());
    EXPECT_NEAR(moved.Dot(side), 100.0, 1e-3);
    EXPECT_NEAR(moved.Dot(up), -50.0, 1e-3);
    EXPECT_NEAR(moved.Dot(gp_Vec(s.View()->Camera()->Direction())), 0.0, 1e-3);
}

TEST(BrowserView, PartialModelsBelongToTheDocument)
{
    const std::string file = std::string(ZORV_SHARED_DATA) + "/ifc/BathroomWindow.ifc";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "shared sample missing: " << file;
    DocAndView env;
    if (!env.HasViewer()) GTEST_SKIP() << "no X display";
    InitIfcSchemaPath(std::string(ZORV_SOURCE_DIR) + "/data");
    MessageBoxRecorder boxes;
    env.Show();
    CIfcInteract* partial = env.doc->NewPartialModel();
    ASSERT_NE(partial, nullptr);
    partial->Open(file.c_str());
    partial->Build(env.doc->GetAISContext());
    partial->Display(env.doc->GetAISContext());
    EXPECT_EQ(env.doc->GetPartialModels().size(), 1u);
    AIS_ListOfInteractive shown;
    env.doc->GetAISContext()->DisplayedObjects(shown);
    EXPECT_GE(shown.Size(), 1);
    // The document frees it (checked by the leak checker when the fixture goes).
}

TEST(BrowserView, RedisplayedTemplateShowsItsMembersOnce)
{
    DocAndView env;
    if (!env.HasViewer()) GTEST_SKIP() << "no X display";
    MessageBoxRecorder boxes;
    ASSERT_TRUE(env.doc->LoadTemplate((std::string(ZORV_FIXTURES) + "/templates").c_str(), "assembly.xml"));
    env.Show();
    ASSERT_TRUE(env.doc->IsBuilt());
    AIS_ListOfInteractive first;
    env.doc->GetAISContext()->DisplayedObjects(first);
    ASSERT_GT(first.Size(), 0);
    env.doc->RedisplayTemplate();
    AIS_ListOfInteractive again;
    env.doc->GetAISContext()->DisplayedObjects(again);
    EXPECT_EQ(again.Size(), first.Size());
    // The view took the document's template pointers on activation.
    EXPECT_EQ(env.view->GetTemplate(), env.doc->GetTemplate());
    EXPECT_EQ(env.view->GetParameterTables(), env.doc->GetParameterTables());
}
