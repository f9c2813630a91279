#pragma once
// The program itself, started once for the whole test program on the X display (run under
// Xvfb), with a fresh empty document and its 3D view for each test. Commands are sent to the
// main frame as a menu would send them, so they travel the program's command routing.
#include "app/ifcbrowserdoc.h"
#include "app/ifcbrowserview.h"

#include <AIS_InteractiveContext.hxx>
#include <AIS_Shape.hxx>
#include <TopoDS_Shape.hxx>

#include <gtest/gtest.h>

#include <string>

class CMDIFrameWnd;

class CommandsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The main frame (nullptr when the program could not start: the test is skipped).
    static CMDIFrameWnd* Frame();

    // Sends command `id` to the main frame.
    void Command(UINT id);
    // Asks the routing for the state of command `id`'s menu item.
    struct ItemState {
        bool enabled;
        int check;
    };
    ItemState State(UINT id);

    // Shows `shape` in the document's context (shaded, the context's default) and fits the view.
    Handle(AIS_Shape) Show(const TopoDS_Shape& shape, bool fit = true);
    // The client point of the view where the scene point (x, y, z) appears.
    CPoint PixelOf(double x, double y, double z) const;
    // Moves the detection to a client point, as the mouse does (with `redraw`, the highlight
    // is drawn).
    void Hover(CPoint point, bool redraw = true);
    // The mode an object shows in (its own, else the context's default).
    int ModeOf(const Handle(AIS_InteractiveObject)& object) const;
    int SelectedCount() const;
    // Saves the view's picture to $ZORV_SCREENSHOT/<name>.png when that variable is set.
    void Screenshot(const std::string& name) const;

    CQerdIfcBrowserDoc* m_doc = nullptr;
    CQerdIfcBrowserView* m_view = nullptr;
    Handle(AIS_InteractiveContext) m_context;
};
