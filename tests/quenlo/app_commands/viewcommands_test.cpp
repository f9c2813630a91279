// The 3D view's commands, sent through the program's command routing (needs an X display: run
// under xvfb-run).
#include "commandstestapp.h"

#include "app/projectioncommands.h"
#include "app/res/resource.h"
#include "mfcui/cdialog.h"
#include "mfcui/winstdctrls.h"
#include "mfcui/zorvmodal.h"
#include "win/zorvinputscript.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <Graphic3d_Camera.hxx>
#include <V3d.hxx>

#include <cmath>

namespace {

// Proj fills its three arguments, and the gp_Dir constructor scales them to unit length, so
// results compare by direction alone.
gp_Dir ProjOf(const Handle(V3d_View)& view)
{
    Standard_Real x = 0.0, y = 0.0, z = 0.0;
    view->Proj(x, y, z);
    return gp_Dir(x, y, z);
}

// Angle is in radians from 0 to pi, so opposite directions such as top and bottom differ by pi and
// do not match.
bool SameDirection(const gp_Dir& a, const gp_Dir& b) { return a.Angle(b) < 1e-6; }

} // namespace

// The expected orientation comes from the same table entry as the command id, so a new entry in
// the table is tested without a change here.
TEST_F(CommandsTest, EachProjectionCommandTurnsTheCameraToItsOrientation)
{
    Show(BRepPrimAPI_MakeBox(10.0, 20.0, 30.0).Shape());
    int count = 0;
    const ProjectionCommand* commands = ProjectionCommands(&count);
    for (int i = 0; i < count; ++i) {
        // Start from a direction that none of the ten has.
        m_view->GetCurrentView()->SetProj(0.3, -0.5, 0.8);
        Command(commands[i].id);
        EXPECT_TRUE(SameDirection(ProjOf(m_view->GetCurrentView()), V3d::GetProjAxis(commands[i].orientation)))
            << commands[i].id;
    }
}

TEST_F(CommandsTest, PerspectiveOnAndOffRestoresTheOrthographicOrientation)
{
    Show(BRepPrimAPI_MakeBox(10.0, 20.0, 30.0).Shape());
    const Handle(V3d_View)& view = m_view->GetCurrentView();
    Command(ID_VIEWPORT_NE_ISO);
    // A copy taken while the view is orthographic; both later returns from perspective are
    // compared with it.
    const gp_Dir before = ProjOf(view);
    EXPECT_EQ(State(ID_VIEW_PERSPECTIVE).check, 0);

    Command(ID_VIEW_PERSPECTIVE);
    EXPECT_EQ(State(ID_VIEW_PERSPECTIVE).check, 1);
    EXPECT_EQ(view->Camera()->ProjectionType(), Graphic3d_Camera::Projection_Perspective);
    // The tolerance of 1e-6 makes these digits matter: 0.258819 and 0.965926 would point about
    // 1.2e-5 rad away and fail.
    const gp_Dir fixed(0.2588, 0.9659, 0.0);
    EXPECT_TRUE(SameDirection(ProjOf(view), fixed));

    // Turning the perspective camera does not move the orthographic one.
    Command(ID_VIEWPORT_TOP);
    Command(ID_VIEW_PERSPECTIVE);
    EXPECT_EQ(State(ID_VIEW_PERSPECTIVE).check, 0);
    EXPECT_EQ(view->Camera()->ProjectionType(), Graphic3d_Camera::Projection_Orthographic);
    EXPECT_TRUE(SameDirection(ProjOf(view), before));

    // Perspective starts from the fixed direction every time.
    Command(ID_VIEW_PERSPECTIVE);
    // The perspective camera was last turned to the top view, so this fails if switching on merely
    // brings back its last direction.
    EXPECT_TRUE(SameDirection(ProjOf(view), fixed));
    Command(ID_VIEW_PERSPECTIVE);
    EXPECT_TRUE(SameDirection(ProjOf(view), before));
}

TEST_F(CommandsTest, SaveSaveAsAndTheTemplateManagerAreDisabledWithAViewActive)
{
    for (UINT id : {UINT(ID_FILE_SAVE), UINT(ID_FILE_SAVE_AS), UINT(ID_TEMPLATE_MANAGER)})
        EXPECT_FALSE(State(id).enabled) << id;
    // Commands nobody handles are disabled by the framework; the handled ones are enabled.
    for (UINT id : {UINT(ID_TEMPLATE_STRUCTURE2), UINT(ID_MEMO_DELETE), UINT(ID_UNIT_TEMPLATE_IRODANG)})
        EXPECT_FALSE(State(id).enabled) << id;
    for (UINT id : {UINT(ID_VIEW_FITALL), UINT(ID_MODE_WIREFRAME), UINT(ID_UTIL_REDRAW), UINT(ID_FILE_OPEN_PART),
                    UINT(ID_UNIT_TEMPLATE_ZUD), UINT(ID_VIEWPORT_BACK)})
        EXPECT_TRUE(State(id).enabled) << id;
}

// The two language items act as a pair: the one in use is checked and greyed, and a switch must
// swap both states. State is asked again after the command because check marks and enabling follow
// the view.
TEST_F(CommandsTest, TheActiveLanguageIsCheckedAndDisabled)
{
    EXPECT_EQ(m_view->GetLanguage(), CQerdIfcBrowserView::kKorean);
    EXPECT_FALSE(State(ID_LANGUAGE_KOREAN).enabled);
    EXPECT_EQ(State(ID_LANGUAGE_KOREAN).check, 1);
    EXPECT_TRUE(State(ID_LANGUAGE_ENGLISH).enabled);
    EXPECT_EQ(State(ID_LANGUAGE_ENGLISH).check, 0);

    Command(ID_LANGUAGE_ENGLISH);
    EXPECT_EQ(m_view->GetLanguage(), CQerdIfcBrowserView::kEnglish);
    EXPECT_TRUE(State(ID_LANGUAGE_KOREAN).enabled);
    EXPECT_EQ(State(ID_LANGUAGE_KOREAN).check, 0);
    EXPECT_FALSE(State(ID_LANGUAGE_ENGLISH).enabled);
    EXPECT_EQ(State(ID_LANGUAGE_ENGLISH).check, 1);
}

TEST_F(CommandsTest, MouseModeCommandsAndToggles)
{
    struct Case {
        UINT id;
        int mode;
    };
    // Neighbouring cases expect different modes, so from the second case on a command that did
    // nothing would leave the previous mode and fail.
    const Case cases[] = {{ID_VIEW_ZOOM_WINDOW, 4}, {ID_VIEW_ZOOM_IN, 2}, {ID_VIEW_ZOOM_OUT, 3},
                          {ID_VIEW_PAN, 5},         {ID_VIEW_ROTATE, 7}};
    for (const Case& c : cases) {
        Command(c.id);
        EXPECT_EQ(m_view->GetMouseMode(), c.mode) << c.id;
    }

    // The icon starts shown and is toggled twice, checking the view's flag and the menu's check
    // mark.
    EXPECT_EQ(State(ID_OPTION_UCS_ICON).check, 1);
    Command(ID_OPTION_UCS_ICON);
    EXPECT_FALSE(m_view->IsTrihedronShown());
    EXPECT_EQ(State(ID_OPTION_UCS_ICON).check, 0);
    Command(ID_OPTION_UCS_ICON);
    EXPECT_TRUE(m_view->IsTrihedronShown());

    EXPECT_EQ(State(ID_OPTION_EXPAND_ATTRIBUTES).check, 0);
    Command(ID_OPTION_EXPAND_ATTRIBUTES);
    EXPECT_TRUE(m_view->IsExpandedAttributes());
    EXPECT_EQ(State(ID_OPTION_EXPAND_ATTRIBUTES).check, 1);
}

TEST_F(CommandsTest, FitAllBringsTheModelIntoView)
{
    Show(BRepPrimAPI_MakeBox(10.0, 20.0, 30.0).Shape(), false);
    // Makes the view far larger than the box, so the size checked below can only come from the
    // fit.
    m_view->GetCurrentView()->SetSize(1.0e5);
    Command(ID_VIEW_FITALL);
    Standard_Real width = 0.0, height = 0.0;
    m_view->GetCurrentView()->Size(width, height);
    // The box's diagonal is about 37.4 (the root of 100 + 400 + 900), so 200 leaves room for
    // margins and the window's shape yet lies far below 1.0e5.
    EXPECT_LT(std::max(width, height), 200.0);
}

TEST_F(CommandsTest, BackgroundColourFromTheDialogAndCancelKeepsIt)
{
    const Handle(V3d_View)& view = m_view->GetCurrentView();
    {
        CZorvModalScript script;
        script.ChooseColor(RGB(10, 20, 200));
        Command(ID_BACKGROUND_CHANGE);
        EXPECT_EQ(script.ColorRequests(), 1);
    }
    Standard_Real r = 0.0, g = 0.0, b = 0.0;
    // sRGB components times 255 give the bytes of RGB(); read as linear values, the blue of 200
    // would come out near 147.
    view->BackgroundColor(Quantity_TOC_sRGB, r, g, b);
    EXPECT_NEAR(r * 255.0, 10.0, 0.5);
    EXPECT_NEAR(g * 255.0, 20.0, 0.5);
    EXPECT_NEAR(b * 255.0, 200.0, 0.5);
    // A gradient fill would be drawn in place of the flat colour, so the fill method has to be
    // none for the choice to show.
    EXPECT_EQ(view->GradientBackground().BgGradientFillMethod(), Aspect_GFM_NONE);

    // The dialog starts from the colour in use; cancelling changes nothing.
    COLORREF initial = 0;
    ZorvModalHandlers handlers;
    // Returning false stands for Cancel; the second argument, the chosen colour, stays untouched.
    handlers.colorDialog = [&initial](COLORREF start, COLORREF&) {
        initial = start;
        return false;
    };
    ZorvModalHandlers previous = CZorvModal::SetHandlers(handlers);
    Command(ID_BACKGROUND_CHANGE);
    // The handler holds a reference to the local variable initial, so it must not stay installed
    // after this test ends.
    CZorvModal::SetHandlers(previous);
    EXPECT_EQ(initial, RGB(10, 20, 200));
    view->BackgroundColor(Quantity_TOC_sRGB, r, g, b);
    EXPECT_NEAR(b * 255.0, 200.0, 0.5);
}

TEST_F(CommandsTest, OptionDialogStartsFromTheLastChoiceAndOkStoresANewOne)
{
    // The dialog runs modally over the command; the script answers it as a user would.
    auto chooseKorean = [] {
        // The dialog is the first dialog among the focus window and its parents.
        CDialog* dialog = nullptr;
        // The focus may be on a control inside the dialog, so the search climbs through the
        // parents. A window with no CWnd of its own gives null, which the cast passes on, and the
        // climb continues.
        for (HWND at = ::GetFocus(); at && !dialog; at = ::GetParent(at))
            dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(at));
        // A failed ASSERT leaves only this lambda; the test body carries on.
        ASSERT_NE(dialog, nullptr);
        // Holds in both runs: in the second it also shows that the cancelled choice did not reach
        // the dialog.
        EXPECT_EQ(dialog->IsDlgButtonChecked(IDC_RADIO_KOREAN), UINT(BST_UNCHECKED));
        // Clears the buttons in the id range from the first argument to the second, then checks
        // the third.
        dialog->CheckRadioButton(IDC_RADIO_ENGLISH, IDC_RADIO_KOREAN, IDC_RADIO_KOREAN);
    };
    // This choice is kept apart from GetLanguage: a new view has Korean there, while here it has
    // 0, for which the dialog leaves Korean unchecked.
    EXPECT_EQ(m_view->GetOptionLanguage(), 0);
    {
        CZorvInputScript script;
        // The steps are queued before the command is sent, because Command does not return until
        // the modal dialog has closed.
        script.Do(chooseKorean);
        script.Key(nullptr, VK_ESCAPE);
        Command(ID_OPTION_LANGUAGE_DIALOG);
    }
    EXPECT_EQ(m_view->GetOptionLanguage(), 0) << "Cancel keeps the previous choice";
    {
        CZorvInputScript script;
        script.Do(chooseKorean);
        script.Key(nullptr, VK_RETURN);
        Command(ID_OPTION_LANGUAGE_DIALOG);
    }
    // The same steps ended with Enter instead of Escape store 1, so the closing key alone decides
    // whether the choice is kept.
    EXPECT_EQ(m_view->GetOptionLanguage(), 1);
}
