// The document's commands and the pick actions of the view's clicks, on a document of the
// running program (needs an X display: run under xvfb-run).
#include "commandstestapp.h"

#include "support/qtuserinput.h"

#include "app/dimensiontext.h"
#include "app/edgedimension.h"
#include "app/documentpanes.h"
#include "app/mainframe.h"
#include "app/panes/dlgproperty.h"
#include "app/panes/propertygridxml.h"
#include "app/namedcolorsnap.h"
#include "app/res/resource.h"
#include "mfcui/cmenu.h"
#include "mfcui/cwinapp.h"
#include "mfcui/zorvmodal.h"
#include "parametric/template.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QApplication>
#include <QTimer>
#include <QMessageBox>
#include <QGuiApplication>
#include <QWidget>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Tool.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <gp_Circ.hxx>
#include <Prs3d_ArrowAspect.hxx>
#include <Prs3d_DimensionAspect.hxx>
#include <Prs3d_LineAspect.hxx>
#include <Prs3d_TextAspect.hxx>
#include <PrsDim_LengthDimension.hxx>
#include <StdSelect_BRepOwner.hxx>
#include <TCollection_AsciiString.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The dimensions the context shows.
std::vector<Handle(PrsDim_LengthDimension)> Dimensions(const Handle(AIS_InteractiveContext)& context)
{
    // DownCast gives a null handle for an object of another type, so the shapes on show drop out
    // and the dimensions remain, in the order the context lists them.
    std::vector<Handle(PrsDim_LengthDimension)> dimensions;
    AIS_ListOfInteractive objects;
    context->DisplayedObjects(objects);
    for (const Handle(AIS_InteractiveObject)& object : objects)
        if (Handle(PrsDim_LengthDimension) d = Handle(PrsDim_LengthDimension)::DownCast(object)) dimensions.push_back(d);
    return dimensions;
}

std::string AsciiOf(const TCollection_ExtendedString& text) { return TCollection_AsciiString(text).ToCString(); }

// A document with nothing built counts 0 here, so the tests read a count above 0 as proof that a
// model was put on show.
int DisplayedCount(const Handle(AIS_InteractiveContext)& context)
{
    AIS_ListOfInteractive objects;
    context->DisplayedObjects(objects);
    return objects.Extent();
}

// Events processed as the program's loop processes them, a few rounds: Qt's, then our queue's.
void PumpProgramEvents()
{
    // A handler in either queue may post to the other, so one pass over both could leave work
    // behind.
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        AfxGetApp()->PumpWaitingMessages();
    }
}

// A mouse event of the user's at `point` of `widget`.
void SendViewMouse(QWidget* widget, QPoint point, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // `button` is the one that changed and `buttons` those held after the event, so a release
    // passes the left button with no buttons held. sendEvent delivers at once: the widget has
    // handled the event on return.
    QMouseEvent event(type, QPointF(point), widget->mapToGlobal(QPointF(point)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

// ---- Display modes -------------------------------------------------------------------------------

TEST_F(CommandsTest, WireframeAndShadingSwitchTheWholeModel)
{
    // Two boxes, so that the commands are seen to reach more than one object. Neither is selected,
    // which sets these commands apart from the popup's, which act on the selection.
    Handle(AIS_Shape) a = Show(BRepPrimAPI_MakeBox(10.0, 10.0, 10.0).Shape());
    Handle(AIS_Shape) b = Show(BRepPrimAPI_MakeBox(gp_Pnt(20.0, 0.0, 0.0), 10.0, 10.0, 10.0).Shape());
    Command(ID_MODE_WIREFRAME);
    EXPECT_EQ(m_context->DisplayMode(), AIS_WireFrame);
    EXPECT_EQ(ModeOf(a), AIS_WireFrame);
    EXPECT_TRUE(m_context->IsDisplayed(b, AIS_WireFrame));
    Screenshot("box-wireframe");
    Command(ID_MODE_SHADING);
    EXPECT_EQ(m_context->DisplayMode(), AIS_Shaded);
    EXPECT_TRUE(m_context->IsDisplayed(a, AIS_Shaded));
    Command(ID_MODE_WIREFRAME);
    // Wireframe comes first so that the shaded mode found afterwards can only be the texture
    // command's doing.
    Command(ID_MODE_TEXTURE);
    EXPECT_EQ(m_context->DisplayMode(), AIS_Shaded);
}

// The popup's mode commands give the selected object a mode of its own and leave the context's
// default alone, so the unselected box stays shaded. The menu states follow the object: the mode
// it already shows in is greyed and the other one is offered.
TEST_F(CommandsTest, PopupWireframeAndShadingSwitchOnlyTheSelection)
{
    Handle(AIS_Shape) a = Show(BRepPrimAPI_MakeBox(10.0, 10.0, 10.0).Shape());
    Handle(AIS_Shape) b = Show(BRepPrimAPI_MakeBox(gp_Pnt(20.0, 0.0, 0.0), 10.0, 10.0, 10.0).Shape());
    // Nothing selected: the object commands are disabled.
    for (UINT id : {UINT(ID_OBJECT_ERASE), UINT(ID_OBJECT_COLOR), UINT(ID_OBJECT_SHADING), UINT(ID_OBJECT_WIREFRAME)})
        EXPECT_FALSE(State(id).enabled) << id;

    // The box shows shaded through the context's default, not a mode of its own, and that is
    // enough to grey "Shading".
    m_context->SetSelected(a, Standard_True);
    EXPECT_TRUE(State(ID_OBJECT_WIREFRAME).enabled);
    EXPECT_FALSE(State(ID_OBJECT_SHADING).enabled);
    EXPECT_TRUE(State(ID_OBJECT_COLOR).enabled);
    EXPECT_TRUE(State(ID_OBJECT_ERASE).enabled);
    Command(ID_OBJECT_WIREFRAME);
    EXPECT_EQ(ModeOf(a), AIS_WireFrame);
    EXPECT_EQ(ModeOf(b), AIS_Shaded);
    EXPECT_TRUE(State(ID_OBJECT_SHADING).enabled);
    EXPECT_FALSE(State(ID_OBJECT_WIREFRAME).enabled);
    EXPECT_FALSE(State(ID_OBJECT_MATERIAL).enabled); // needs a shaded current object
    Command(ID_OBJECT_SHADING);
    EXPECT_EQ(ModeOf(a), AIS_Shaded);
    EXPECT_TRUE(State(ID_OBJECT_MATERIAL).enabled);
}

// Erasing takes the object off the display and out of the selection, and with the selection empty
// the erase command greys itself. The context still knows the object, which lets the redraw
// command bring it back.
TEST_F(CommandsTest, PopupEraseRemovesTheSelectionAndRedrawBringsItBack)
{
    Handle(AIS_Shape) a = Show(BRepPrimAPI_MakeBox(10.0, 10.0, 10.0).Shape());
    Handle(AIS_Shape) b = Show(BRepPrimAPI_MakeBox(gp_Pnt(20.0, 0.0, 0.0), 10.0, 10.0, 10.0).Shape());
    m_context->SetSelected(a, Standard_True);
    Command(ID_OBJECT_ERASE);
    EXPECT_FALSE(m_context->IsDisplayed(a));
    EXPECT_TRUE(m_context->IsDisplayed(b));
    EXPECT_EQ(SelectedCount(), 0);
    EXPECT_FALSE(State(ID_OBJECT_ERASE).enabled);

    // The redraw is expected to restore shading as well as the erased box; starting it from
    // wireframe makes that visible.
    Command(ID_MODE_WIREFRAME);
    Command(ID_UTIL_REDRAW);
    EXPECT_TRUE(m_context->IsDisplayed(a));
    EXPECT_EQ(m_context->DisplayMode(), AIS_Shaded);
}

// ---- Colour ----------------------------------------------------------------------------------------

TEST_F(CommandsTest, ColourOfTheSelectionSnapsToTheNearestNamedColour)
{
    Handle(AIS_Shape) a = Show(BRepPrimAPI_MakeBox(10.0, 10.0, 10.0).Shape());
    Handle(AIS_Shape) b = Show(BRepPrimAPI_MakeBox(gp_Pnt(20.0, 0.0, 0.0), 10.0, 10.0, 10.0).Shape());
    // SetSelected replaces the selection and AddOrRemoveSelected toggles the second box into it,
    // so both are selected. The first call leaves the redraw to the second.
    m_context->SetSelected(a, Standard_False);
    m_context->AddOrRemoveSelected(b, Standard_True);

    std::vector<COLORREF> starts;
    COLORREF answer = RGB(250, 3, 2); // close to, not equal to, red
    ZorvModalHandlers handlers;
    // Takes the place of the colour dialog: it notes the colour the dialog would open with and
    // answers with `answer`. That is captured by reference, so changing the variable changes the
    // next answer.
    handlers.colorDialog = [&](COLORREF start, COLORREF& chosen) {
        starts.push_back(start);
        chosen = answer;
        return true;
    };
    ZorvModalHandlers previous = CZorvModal::SetHandlers(handlers);
    Command(ID_OBJECT_COLOR);
    Quantity_Color color;
    m_context->Color(a, color);
    EXPECT_EQ(color.Name(), Quantity_NOC_RED);
    EXPECT_TRUE(color.IsEqual(Quantity_Color(Quantity_NOC_RED)));
    m_context->Color(b, color);
    EXPECT_EQ(color.Name(), Quantity_NOC_RED);

    // The dialog starts from the first object's named colour, or from white without one.
    answer = RGB(0, 0, 250);
    Command(ID_OBJECT_COLOR);
    m_context->Color(a, color);
    EXPECT_EQ(color.Name(), Quantity_NOC_BLUE1);
    // Put back before the ASSERT, which leaves the function on failure: the handlers refer to
    // locals of this test and must not outlive it.
    CZorvModal::SetHandlers(previous);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0], RGB(255, 255, 255));
    EXPECT_EQ(starts[1], RGB(255, 0, 0));
}

// ---- Pick actions and utility modes -------------------------------------------------------------

TEST_F(CommandsTest, EraseOnePickedObjectThenTheNextClickOnlySelects)
{
    // The boxes span x from 0 to 10 and from 20 to 30, so seen from above they do not overlap, and
    // a point on a top face picks just the box it belongs to.
    Handle(AIS_Shape) a = Show(BRepPrimAPI_MakeBox(10.0, 10.0, 10.0).Shape());
    Handle(AIS_Shape) b = Show(BRepPrimAPI_MakeBox(gp_Pnt(20.0, 0.0, 0.0), 10.0, 10.0, 10.0).Shape());
    Command(ID_VIEWPORT_TOP);
    Command(ID_UTIL_ERASE_SELECTED);
    // The utility modes that the tests here meet are 0 for plain selection, 1 for dimensions, 2
    // for erasing a pick and 3 for toggling a pick's display mode.
    EXPECT_EQ(m_doc->GetUtilityMode(), 2);

    Hover(PixelOf(5.0, 5.0, 10.0));
    // Click() takes no point: it acts on what the context last detected, so each click needs its
    // Hover first.
    m_doc->Click();
    EXPECT_FALSE(m_context->IsDisplayed(a));
    // The erase mode serves one pick and falls back to 0; without that the next click would erase
    // the second box instead of selecting it.
    EXPECT_EQ(m_doc->GetUtilityMode(), 0);

    Hover(PixelOf(25.0, 5.0, 10.0));
    m_doc->Click();
    EXPECT_TRUE(m_context->IsDisplayed(b));
    EXPECT_TRUE(m_context->IsSelected(b));
}

// The same one-pick rule as in the test before, but from the window messages down, so the view's
// own handling of move, press and release is covered along with the document's.
TEST_F(CommandsTest, EraseModeThroughTheViewsMouseMessages)
{
    Handle(AIS_Shape) a = Show(BRepPrimAPI_MakeBox(10.0, 10.0, 10.0).Shape());
    Handle(AIS_Shape) b = Show(BRepPrimAPI_MakeBox(gp_Pnt(20.0, 0.0, 0.0), 10.0, 10.0, 10.0).Shape());
    Command(ID_VIEWPORT_TOP);
    Command(ID_UTIL_ERASE_SELECTED);
    // Sends what Windows sends for a click. MK_LBUTTON is set in the press but no longer in the
    // release, since the flags give the buttons held after the event. The move comes first so that
    // the view detects what lies under the point.
    auto click = [this](CPoint p, UINT keys) {
        const LPARAM at = MAKELPARAM(p.x, p.y);
        m_view->SendMessage(WM_MOUSEMOVE, keys, at);
        m_view->SendMessage(WM_LBUTTONDOWN, keys | MK_LBUTTON, at);
        m_view->SendMessage(WM_LBUTTONUP, keys, at);
    };
    click(PixelOf(5.0, 5.0, 10.0), 0);
    EXPECT_FALSE(m_context->IsDisplayed(a));
    click(PixelOf(25.0, 5.0, 10.0), 0);
    EXPECT_TRUE(m_context->IsDisplayed(b));
    EXPECT_TRUE(m_context->IsSelected(b));
    // Ctrl with a click erases what it picks in any mode.
    click(PixelOf(25.0, 5.0, 10.0), MK_CONTROL);
    EXPECT_FALSE(m_context->IsDisplayed(b));
}

// The second click tells whether the mode has ended: were it still on, the box would toggle back
// to shaded. It stays in wireframe and is selected instead.
TEST_F(CommandsTest, ToggleOnePickedObjectThenTheNextClickOnlySelects)
{
    Handle(AIS_Shape) a = Show(BRepPrimAPI_MakeBox(10.0, 10.0, 10.0).Shape());
    Command(ID_VIEWPORT_TOP);
    Command(ID_UTIL_SELECTED_WIREFRAME);
    EXPECT_EQ(m_doc->GetUtilityMode(), 3);
    Hover(PixelOf(5.0, 5.0, 10.0));
    m_doc->Click();
    EXPECT_EQ(ModeOf(a), AIS_WireFrame);
    EXPECT_EQ(m_doc->GetUtilityMode(), 0);
    Hover(PixelOf(5.0, 5.0, 10.0));
    m_doc->Click();
    EXPECT_EQ(ModeOf(a), AIS_WireFrame);
    EXPECT_TRUE(m_context->IsSelected(a));
}

// Calls the document's actions for Ctrl and Shift clicks directly, without the view or a utility
// mode. Two toggles on one box bring it back to shaded, so the action works both ways.
TEST_F(CommandsTest, CtrlAndShiftClicksEraseAndToggle)
{
    Handle(AIS_Shape) a = Show(BRepPrimAPI_MakeBox(10.0, 10.0, 10.0).Shape());
    Handle(AIS_Shape) b = Show(BRepPrimAPI_MakeBox(gp_Pnt(20.0, 0.0, 0.0), 10.0, 10.0, 10.0).Shape());
    Command(ID_VIEWPORT_TOP);
    Hover(PixelOf(25.0, 5.0, 10.0));
    m_doc->ToggleClicked();
    EXPECT_EQ(ModeOf(b), AIS_WireFrame);
    Hover(PixelOf(25.0, 5.0, 10.0));
    m_doc->ToggleClicked();
    EXPECT_EQ(ModeOf(b), AIS_Shaded);

    Hover(PixelOf(5.0, 5.0, 10.0));
    m_doc->EraseClicked();
    EXPECT_FALSE(m_context->IsDisplayed(a));
    EXPECT_TRUE(m_context->IsDisplayed(b));
    EXPECT_EQ(SelectedCount(), 0);
}

// Follows one length through its three forms: 12.34 is measured, the box says "12.300000" and the
// label reads "d=12.3". Unlike the erase and toggle modes, this one stays on after a pick.
TEST_F(CommandsTest, DimensionOnABoxEdgeShowsTheRoundedLength)
{
    Show(BRepPrimAPI_MakeBox(12.34, 20.0, 30.0).Shape());
    Command(ID_VIEWPORT_SW_ISO);
    Command(ID_UTIL_INSERT_DIMENSION);
    EXPECT_EQ(m_doc->GetUtilityMode(), 1);

    CZorvModalScript script;
    // The answer is queued before the click because the box is modal: Click() does not return
    // until the box has been answered.
    script.AnswerBox(IDOK);
    // The middle of the edge from (0, 0, 30) to (12.34, 0, 30).
    Hover(PixelOf(6.17, 0.0, 30.0));
    m_doc->Click();
    ASSERT_EQ(script.Boxes().size(), 1u);
    EXPECT_EQ(script.Boxes()[0].text, "12.300000");
    std::vector<Handle(PrsDim_LengthDimension)> dimensions = Dimensions(m_context);
    ASSERT_EQ(dimensions.size(), 1u);
    EXPECT_EQ(AsciiOf(dimensions[0]->GetCustomValue()), "d=12.3");
    EXPECT_TRUE(dimensions[0]->IsValid());
    EXPECT_NEAR(dimensions[0]->GetValue(), 12.34, 1e-6); // the measured length, written rounded
    EXPECT_EQ(m_doc->GetUtilityMode(), 1); // further edges can be dimensioned
    m_view->FitAll();
    Screenshot("box-dimension");

    // A click on nothing asks for an edge; the mode stays.
    script.AnswerBox(IDOK);
    // A point in the corner of the client area, clear of the fitted model, so nothing is detected.
    Hover(CPoint(2, 2));
    m_doc->Click();
    ASSERT_EQ(script.Boxes().size(), 2u);
    EXPECT_EQ(script.Boxes()[1].text, "Select an edge on the face!");
    EXPECT_EQ(m_doc->GetUtilityMode(), 1);
    EXPECT_TRUE(script.Unanswered().empty());

    // Leaving the mode makes whole objects selectable again.
    Command(ID_UTIL_ERASE_SELECTED);
    EXPECT_EQ(m_doc->GetUtilityMode(), 2);
}

// A user rests the pointer on an edge, chooses the dimension command from the 유틸 menu and clicks
// without moving: the first click dimensions that edge at once, on a model drawn in millimetres as
// in metres, the dimension beside its edge with arrows and text at the edge's scale, over the
// model.
TEST_F(CommandsTest, OneClickOnAnEdgeDimensionsItBesideTheEdgeAtAnyScale)
{
    QWidget* widget = m_view->GetGraphicWidget();
    ASSERT_NE(widget, nullptr);
    if (QMainWindow* window = Frame()->QtWindow(); window && !window->isVisible()) window->show();
    // The second pass is the same box a thousand times larger, 12340 long. The tolerances below
    // grow with `unit`, so both passes are held to the same relative precision.
    for (const double unit : {1.0, 1000.0}) {
        SCOPED_TRACE(unit);
        // Clears the previous pass's box and dimension, so that the count of one below speaks for
        // this pass alone.
        m_context->RemoveAll(Standard_False);
        Show(BRepPrimAPI_MakeBox(12.34 * unit, 20.0 * unit, 30.0 * unit).Shape());
        Command(ID_VIEWPORT_SW_ISO);
        m_view->FitAll();
        // The middle of the edge from (0, 0, 30) to (12.34, 0, 30).
        const gp_Pnt middle(6.17 * unit, 0.0, 30.0 * unit);
        const CPoint at = PixelOf(middle.X(), middle.Y(), middle.Z());
        const QPoint point(at.x, at.y);
        // The one move of this pass, sent before the dimension mode is on. No move follows the
        // command, so the press has to find the edge under a resting pointer.
        SendViewMouse(widget, point, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
        PumpProgramEvents();
        ASSERT_TRUE(zorvtest::ChooseMenuCommand(Frame()->QtWindow(), ID_UTIL_INSERT_DIMENSION));
        PumpProgramEvents();
        EXPECT_EQ(m_doc->GetUtilityMode(), 1);

        CZorvModalScript script;
        script.AnswerBox(IDOK);
        SendViewMouse(widget, point, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        SendViewMouse(widget, point, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
        PumpProgramEvents();
        ASSERT_EQ(script.Boxes().size(), 1u);
        const std::vector<Handle(PrsDim_LengthDimension)> dimensions = Dimensions(m_context);
        ASSERT_EQ(dimensions.size(), 1u);
        const Handle(PrsDim_LengthDimension)& dimension = dimensions[0];
        // The value stays the true length; the rounding concerns the texts.
        EXPECT_NEAR(dimension->GetValue(), 12.34 * unit, 1e-6 * unit);
        const double length = 12.34 * unit;
        EXPECT_NEAR(dimension->GetFlyout(), EdgeDimensionFlyout(length), 1e-9 * unit);
        // The arrows are a tenth of the edge, 1.234 on the small box and 1234 on the large one. A
        // fixed size would suit one of them and be lost or far too big on the other.
        EXPECT_NEAR(dimension->DimensionAspect()->ArrowAspect()->Length(), length / 10.0, 1e-9 * unit);
        EXPECT_EQ(dimension->DimensionAspect()->TextHorizontalPosition(), Prs3d_DTHP_Center);
        EXPECT_EQ(dimension->ZLayer(), Graphic3d_ZLayerId_Topmost);
        // The text stands beside the edge's middle, not off beyond one of its ends.
        EXPECT_LT(dimension->GetTextPosition().Distance(middle), 0.5 * length);
        Command(ID_UTIL_ERASE_SELECTED); // leaves the dimension mode
    }
}

// The box with the value that the first click on an edge brings up in the dimension mode takes
// the keyboard: it is the active window with the focus on its button, so Enter, typed where the
// focus is, closes it; the dimension is drawn then.
TEST_F(CommandsTest, TheDimensionsValueBoxTakesTheKeyboardAndEnterClosesIt)
{
    // Which window is active and has the keyboard is settled with the window system, so the test
    // needs a real X display.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X display";
    QWidget* widget = m_view->GetGraphicWidget();
    ASSERT_NE(widget, nullptr);
    if (QMainWindow* window = Frame()->QtWindow(); window && !window->isVisible()) window->show();
    Show(BRepPrimAPI_MakeBox(12.34, 20.0, 30.0).Shape());
    Command(ID_VIEWPORT_SW_ISO);
    m_view->FitAll();
    const CPoint at = PixelOf(6.17, 0.0, 30.0);
    const QPoint point(at.x, at.y);
    SendViewMouse(widget, point, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    PumpProgramEvents();
    ASSERT_TRUE(zorvtest::ChooseMenuCommand(Frame()->QtWindow(), ID_UTIL_INSERT_DIMENSION));
    PumpProgramEvents();

    // While the box waits: once it is active (or after a while), Enter where the focus is.
    QString text;
    // Filled in while the box is open and checked after it has closed, when the box can no longer
    // be asked.
    bool active = false;
    bool focusInBox = false;
    // Counts the timer's ticks while a visible box is not yet active. At one tick a millisecond,
    // 2000 of them give it about two seconds.
    int ticks = 0;
    QTimer user;
    user.setInterval(1);
    // Plays the user from inside the box's own event loop, since the click that opens the box does
    // not return before the box closes. Ticks without a visible message box do nothing.
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // When the waiting time runs out the handler goes on regardless, and `active` then records
        // false: the test fails with a message instead of hanging.
        if (!box || !box->isVisible() || (!box->isActiveWindow() && ++ticks < 2000)) return;
        // Stopped before the key is sent, so that events processed while the box closes cannot
        // start a second Enter.
        user.stop();
        text = box->text();
        active = box->isActiveWindow();
        QWidget* focus = QApplication::focusWidget();
        focusInBox = focus && box->isAncestorOf(focus);
        // Enter goes to the widget that has the focus, as real typing would, and to the box itself
        // only when nothing has it.
        QTest::keyClick(focus ? focus : box, Qt::Key_Return);
        // A box that Enter did not reach is closed all the same, so the test goes on.
        QTimer::singleShot(500, box, [box] { box->reject(); });
    });
    // Has to run before the press and release, because one of them blocks in the modal box until
    // this timer has answered it.
    user.start();
    SendViewMouse(widget, point, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    SendViewMouse(widget, point, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    PumpProgramEvents();
    // If no box came up, the timer is still running and would look for one during the steps that
    // follow.
    user.stop();
    EXPECT_EQ(text.toStdString(), DimensionValueMessage(12.3));
    EXPECT_TRUE(active) << "the box is the active window";
    EXPECT_TRUE(focusInBox) << "the keyboard focus is in the box";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "Enter closed the box";
    EXPECT_EQ(Dimensions(m_context).size(), 1u);
    Command(ID_UTIL_ERASE_SELECTED); // leaves the dimension mode
}

// The dimension reads on the view's ground: black on the pale ground the view starts with (and
// over the model), white once the ground is made dark.
TEST_F(CommandsTest, DimensionsAreDrawnInAColourThatReadsOnTheGround)
{
    // A ground is a gradient from `top` to `bottom`; a plain one has the same colour twice.
    struct Ground {
        const char* name;
        Quantity_Color top, bottom;
        Quantity_NameOfColor expected;
    };
    const Ground grounds[] = {
        {"the view's own", Quantity_Color(Quantity_NOC_SNOW), Quantity_Color(Quantity_NOC_LIGHTSKYBLUE4), Quantity_NOC_BLACK},
        {"white", Quantity_Color(Quantity_NOC_WHITE), Quantity_Color(Quantity_NOC_WHITE), Quantity_NOC_BLACK},
        {"black", Quantity_Color(Quantity_NOC_BLACK), Quantity_Color(Quantity_NOC_BLACK), Quantity_NOC_WHITE},
        {"navy to black", Quantity_Color(Quantity_NOC_NAVYBLUE), Quantity_Color(Quantity_NOC_BLACK), Quantity_NOC_WHITE},
    };
    // First the choice of colour by itself, as a function of the two ground colours; the rest of
    // the test checks that the dimensions in the view really take it.
    for (const Ground& g : grounds)
        EXPECT_EQ(EdgeDimensionColour(g.top, g.bottom).Name(), g.expected) << g.name;

    Show(BRepPrimAPI_MakeBox(12.34, 20.0, 30.0).Shape());
    Command(ID_VIEWPORT_SW_ISO);
    Command(ID_UTIL_INSERT_DIMENSION);
    CZorvModalScript script;
    // Answers in the order they are used up: OK for the first dimension's box, black for the
    // background's colour dialog, OK for the second dimension's box.
    script.AnswerBox(IDOK).ChooseColor(RGB(0, 0, 0)).AnswerBox(IDOK);
    Hover(PixelOf(6.17, 0.0, 30.0));
    m_doc->Click();
    Command(ID_BACKGROUND_CHANGE); // black
    // The middle of the edge from (12.34, 0, 30) to (12.34, 20, 30), which is 20 long.
    Hover(PixelOf(12.34, 10.0, 30.0));
    m_doc->Click();
    const std::vector<Handle(PrsDim_LengthDimension)> dimensions = Dimensions(m_context);
    ASSERT_EQ(dimensions.size(), 2u);
    for (const auto& d : dimensions) {
        // Tells the two apart by their values, 12.34 and 20, so the test does not depend on the
        // order in which the context lists them.
        const bool first = d->GetValue() < 15.0;
        SCOPED_TRACE(first ? "on the view's own ground" : "on black");
        // The first dimension is expected to be black still, though the ground has turned black by
        // now: the colour is the one chosen when the dimension was made.
        const Quantity_NameOfColor expected = first ? Quantity_NOC_BLACK : Quantity_NOC_WHITE;
        EXPECT_EQ(d->DimensionAspect()->LineAspect()->Aspect()->Color().Name(), expected);
        EXPECT_EQ(d->DimensionAspect()->TextAspect()->Aspect()->Color().Name(), expected);
    }
    EXPECT_TRUE(script.Unanswered().empty());
}

// The ends differ in x, y and z alike, so the edge lies in no plane parallel to a coordinate
// plane, and the dimension needs a plane found another way. The length is the square root of 300,
// 17.32, shown as 17.3.
TEST_F(CommandsTest, DimensionOnAnEdgeAlongTheSpaceDiagonalStillGetsAPlane)
{
    Show(BRepBuilderAPI_MakeEdge(gp_Pnt(0.0, 0.0, 0.0), gp_Pnt(10.0, 10.0, 10.0)).Shape());
    Command(ID_VIEWPORT_TOP);
    Command(ID_UTIL_INSERT_DIMENSION);
    CZorvModalScript script;
    script.AnswerBox(IDOK);
    Hover(PixelOf(5.0, 5.0, 5.0));
    m_doc->Click();
    ASSERT_EQ(script.Boxes().size(), 1u);
    EXPECT_EQ(script.Boxes()[0].text, "17.300000");
    std::vector<Handle(PrsDim_LengthDimension)> dimensions = Dimensions(m_context);
    ASSERT_EQ(dimensions.size(), 1u);
    EXPECT_EQ(AsciiOf(dimensions[0]->GetCustomValue()), "d=17.3");
}

TEST_F(CommandsTest, DimensionOfACurvedEdgeIsTheStraightDistanceOfItsEnds)
{
    // `pick` is a scene point on the edge, `box` the message expected and `text` the label on the
    // dimension.
    struct Case {
        const char* name;
        TopoDS_Shape edge;
        gp_Pnt pick;
        const char* box;
        const char* text; // nullptr: no dimension
    };
    // Radius 10 about the origin, in the plane seen from above. From 0 to pi the ends are (10, 0,
    // 0) and (-10, 0, 0), 20 apart, and the pick at (0, 10, 0) is halfway between them. On the
    // whole circle the same pick lies away from the point where it closes.
    const gp_Circ circle(gp_Ax2(gp_Pnt(0.0, 0.0, 0.0), gp_Dir(0.0, 0.0, 1.0)), 10.0);
    const Case cases[] = {
        // A half circle: the chord (20), not the arc's length (31.4).
        {"arc", BRepBuilderAPI_MakeEdge(circle, 0.0, M_PI).Shape(), gp_Pnt(0.0, 10.0, 0.0), "20.000000", "d=20"},
        // A whole circle: both ends in one place, nothing to dimension.
        {"circle", BRepBuilderAPI_MakeEdge(circle).Shape(), gp_Pnt(0.0, 10.0, 0.0), "0.000000", nullptr},
    };
    for (const Case& c : cases) {
        // Removes the last case's edge and dimension, which would otherwise be counted, or picked,
        // in this one.
        m_context->RemoveAll(Standard_False);
        Show(c.edge);
        Command(ID_VIEWPORT_TOP);
        Command(ID_UTIL_INSERT_DIMENSION);
        CZorvModalScript script;
        script.AnswerBox(IDOK);
        Hover(PixelOf(c.pick.X(), c.pick.Y(), c.pick.Z()));
        m_doc->Click();
        // The box comes up in both cases, even with 0.000000; what the closed circle lacks is the
        // dimension after it.
        ASSERT_EQ(script.Boxes().size(), 1u) << c.name;
        EXPECT_EQ(script.Boxes()[0].text, c.box) << c.name;
        std::vector<Handle(PrsDim_LengthDimension)> dimensions = Dimensions(m_context);
        if (c.text) {
            ASSERT_EQ(dimensions.size(), 1u) << c.name;
            EXPECT_EQ(AsciiOf(dimensions[0]->GetCustomValue()), c.text) << c.name;
        } else {
            EXPECT_TRUE(dimensions.empty()) << c.name;
        }
        Command(ID_UTIL_ERASE_SELECTED); // leaves the dimension mode
    }
}

// ---- Popup menu ------------------------------------------------------------------------------------

TEST_F(CommandsTest, PopupOffersBackgroundWithNothingSelectedAndObjectsOtherwise)
{
    // Opens the popup four times: with nothing selected, with the shaded box selected, with that
    // box in wireframe, and with Erase chosen. The vectors hold one entry for each opening, so
    // indexes 0 to 3 stand for those states.
    Handle(AIS_Shape) a = Show(BRepPrimAPI_MakeBox(10.0, 10.0, 10.0).Shape());
    std::vector<UINT> firstIds;
    std::vector<UINT> materialStates;
    UINT choose = 0;
    ZorvModalHandlers handlers;
    // Stands in for the user at the menu. The id of the first item shows which menu came up, and
    // the value returned is the command chosen, 0 while nothing is to be chosen.
    handlers.popupMenu = [&](HMENU menu, POINT) {
        firstIds.push_back(::GetMenuItemID(menu, 0));
        // Position 5 is "Material" in the object menu. The background menu has other items, so the
        // entry from the first opening is not checked.
        materialStates.push_back(::GetMenuState(menu, 5, MF_BYPOSITION));
        return choose;
    };
    ZorvModalHandlers previous = CZorvModal::SetHandlers(handlers);

    m_doc->Popup(10, 10, m_view->GetCurrentView());
    m_context->SetSelected(a, Standard_True);
    m_doc->Popup(10, 10, m_view->GetCurrentView());
    Command(ID_OBJECT_WIREFRAME);
    m_doc->Popup(10, 10, m_view->GetCurrentView());
    // The chosen command travels the routing to the document.
    choose = ID_OBJECT_ERASE;
    m_doc->Popup(10, 10, m_view->GetCurrentView());
    // The handler refers to locals of this test, so it is removed before an ASSERT can leave the
    // function.
    CZorvModal::SetHandlers(previous);

    ASSERT_EQ(firstIds.size(), 4u);
    EXPECT_EQ(firstIds[0], UINT(ID_BACKGROUND_CHANGE));
    EXPECT_EQ(firstIds[1], UINT(ID_OBJECT_ERASE));
    EXPECT_EQ(firstIds[2], UINT(ID_OBJECT_ERASE));
    EXPECT_EQ(materialStates[1] & MF_GRAYED, 0u);
    EXPECT_NE(materialStates[2] & MF_GRAYED, 0u); // no shaded current object: "Material" greyed
    EXPECT_FALSE(m_context->IsDisplayed(a));
}

// ---- A second IFC file -----------------------------------------------------------------------------

TEST_F(CommandsTest, PartialOpenAddsASecondModelOwnedByTheDocument)
{
    // The sample is shared data that need not be present; without it the test is skipped, not
    // failed.
    const std::string path = std::string(ZORV_SHARED_DATA) + "/ifc/revit2011_wall1.ifc";
    if (FILE* f = std::fopen(path.c_str(), "rb"))
        std::fclose(f);
    else
        GTEST_SKIP() << "shared sample missing: " << path;
    {
        CZorvModalScript script;
        script.ChooseFile("");
        Command(ID_FILE_OPEN_PART);
        EXPECT_TRUE(m_doc->GetPartialModels().empty());
    }
    // A script of its own: the earlier one ended with its block, so FileRequests() counts just the
    // request made from here on.
    CZorvModalScript script;
    script.ChooseFile(path);
    Command(ID_FILE_OPEN_PART);
    ASSERT_EQ(script.FileRequests().size(), 1u);
    EXPECT_EQ(script.FileRequests()[0].filter, "IFC File (*.ifc)|*.ifc||");
    ASSERT_EQ(m_doc->GetPartialModels().size(), 1u);
    EXPECT_FALSE(m_doc->GetPartialModels()[0]->GetElements().empty());
    EXPECT_GT(DisplayedCount(m_context), 0);
}

// ---- Sample templates ------------------------------------------------------------------------------

TEST_F(CommandsTest, EachSampleTemplateCommandBuildsItsHouse)
{
    // Each command needs a document in which nothing is built yet, because a built one ignores a
    // further sample. The loop therefore runs the fixture's TearDown and SetUp itself between
    // commands.
    const UINT commands[] = {ID_UNIT_TEMPLATE_ZUD, ID_TEMPLATE_STRUCTURE1, ID_TEMPLATE_ELEVATION1, ID_TEMPLATE_PLAN1,
                             ID_TEMPLATE_ROOF1};
    for (UINT id : commands) {
        // The first command uses the document from GoogleTest's own SetUp, and the last document
        // is closed by its TearDown, so the calls stay paired.
        if (id != commands[0]) {
            TearDown();
            SetUp();
        }
        CZorvModalScript script; // a box would be a failure to read a sample
        Command(id);
        EXPECT_TRUE(script.Boxes().empty()) << id << ": " << (script.Boxes().empty() ? "" : script.Boxes()[0].text);
        ASSERT_NE(m_doc->GetTemplate(), nullptr) << id;
        EXPECT_FALSE(m_doc->GetTemplate()->IsEmpty()) << id;
        EXPECT_TRUE(m_doc->IsBuilt()) << id;
        EXPECT_GT(DisplayedCount(m_context), 0) << id;
        // The view and the document are expected to hold the same template object, not two equal
        // ones.
        EXPECT_EQ(m_view->GetTemplate(), m_doc->GetTemplate()) << id;
    }
}

// A sample that cannot be read costs one message box and leaves the document unbuilt. That last
// point is what lets the next sample command work, since a document marked as built would ignore
// it.
TEST_F(CommandsTest, AnUnreadableSampleIsReportedOnceAndBuildsNothing)
{
    {
        CZorvModalScript script;
        script.AnswerBox(IDOK);
        // Called directly, since the sample commands used in these tests name templates that can
        // be read.
        m_doc->LoadSampleTemplate("no_such_template.xml");
        EXPECT_EQ(script.Boxes().size(), 1u);
    }
    EXPECT_FALSE(m_doc->IsBuilt());
    EXPECT_EQ(DisplayedCount(m_context), 0);
    // The document can still show a sample afterwards.
    Command(ID_TEMPLATE_PLAN1);
    EXPECT_TRUE(m_doc->IsBuilt());
    EXPECT_GT(DisplayedCount(m_context), 0);
}

// The second command asks for a different sample, so had it been built as well, or in place of the
// first, the number of objects would be likely to change.
TEST_F(CommandsTest, ASampleTemplateInABuiltDocumentLeavesTheViewUnchanged)
{
    Command(ID_TEMPLATE_PLAN1);
    const int shown = DisplayedCount(m_context);
    ASSERT_GT(shown, 0);
    Command(ID_TEMPLATE_ROOF1);
    EXPECT_EQ(DisplayedCount(m_context), shown);
}

// Takes a whole sample house through the display modes and one dimension, saving pictures on the
// way when they are asked for. The edge to dimension is searched for on the screen, so the test
// needs no coordinates from the template.
TEST_F(CommandsTest, SampleHouseShadedWireframeAndDimensioned)
{
    Command(ID_UNIT_TEMPLATE_ZUD);
    ASSERT_GT(DisplayedCount(m_context), 0);
    Command(ID_VIEWPORT_SW_ISO);
    Screenshot("house-shaded");
    Command(ID_MODE_WIREFRAME);
    Screenshot("house-wireframe");
    Command(ID_MODE_SHADING);

    // A dimension on the longest edge the cursor can find on a coarse grid over the picture.
    Command(ID_UTIL_INSERT_DIMENSION);
    CRect client;
    m_view->GetClientRect(&client);
    CPoint best(-1, -1);
    double longest = 0.0;
    // Tries a point every 16 pixels, starting 4 in from the top left corner. A thin edge between
    // the points can be missed; the test needs one good edge, not the longest of the model.
    for (int y = 4; y < client.Height(); y += 16) {
        for (int x = 4; x < client.Width(); x += 16) {
            // Without redraw: detection is all that is wanted, and drawing the highlight at each
            // grid point would cost much time.
            Hover(CPoint(x, y), false);
            // The owner tells which part of an object was detected. Empty ground gives a null
            // handle, and owners of faces or whole shapes are passed over.
            Handle(StdSelect_BRepOwner) owner = Handle(StdSelect_BRepOwner)::DownCast(m_context->DetectedOwner());
            if (owner.IsNull() || owner->Shape().ShapeType() != TopAbs_EDGE) continue;
            const TopoDS_Shape shape = owner->Shape();
            TopoDS_Vertex v1, v2;
            TopExp::Vertices(TopoDS::Edge(shape), v1, v2);
            // An edge without an end at one side has a null vertex there, and BRep_Tool::Pnt could
            // not give a point for it.
            if (v1.IsNull() || v2.IsNull()) continue;
            // The straight distance between the ends, which is also what the dimension measures. A
            // closed edge comes out as 0 and so is never chosen.
            const double length = BRep_Tool::Pnt(v1).Distance(BRep_Tool::Pnt(v2));
            if (length > longest) {
                longest = length;
                best = CPoint(x, y);
            }
        }
    }
    // If no edge was found, `best` is still (-1, -1), outside the view, and clicking there would
    // make no sense.
    ASSERT_GT(longest, 0.0);
    CZorvModalScript script;
    script.AnswerBox(IDOK);
    Hover(best);
    m_doc->Click();
    std::vector<Handle(PrsDim_LengthDimension)> dimensions = Dimensions(m_context);
    ASSERT_EQ(dimensions.size(), 1u);
    // The label is built from the found length by the same rounding, so the test holds whatever
    // edge the grid hits upon.
    EXPECT_EQ(AsciiOf(dimensions[0]->GetCustomValue()), "d=" + AsciiOf(TCollection_ExtendedString(RoundDimensionValue(longest))));
    Screenshot("house-dimension");
    // The model's faces may hide the dimension's lines; in wireframe all of it shows.
    Command(ID_MODE_WIREFRAME);
    Screenshot("house-dimension-wireframe");
}

// The property pane belongs to the frame and outlives the documents, so it has to let go of what
// it shows when the document closes.
TEST_F(CommandsTest, ClosingADocumentEmptiesThePaneThatShowedIt)
{
    Command(ID_UNIT_TEMPLATE_ZUD);
    CDlgProperty& pane = static_cast<CMainFrame*>(Frame())->GetPane(0)->GetPropertyDialog();
    // The pane must have rows to begin with, or finding none afterwards would prove nothing.
    ASSERT_GT(pane.GetGrid()->GetPropertyCount(), 0);

    // Closes the document in the middle of the test, ahead of TearDown. The fixture's pointers
    // would then refer to a closed document and view, so they are cleared at once; TearDown clears
    // them again, which does no harm.
    AfxGetApp()->CloseAllDocuments(FALSE);
    m_doc = nullptr;
    m_view = nullptr;
    m_context.Nullify();

    // Rows and tree items pointed into the closed document's parameters and model.
    EXPECT_EQ(pane.GetGrid()->GetPropertyCount(), 0);
    EXPECT_EQ(pane.GetTree().GetCount(), 0u);
    QerdDocumentPanes().SetLanguage(0); // relabelling walks the rows: nothing may be left to read
}
