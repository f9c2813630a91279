#pragma once
// The Open CASCADE viewer of the view tests. One display connection and one OpenGL driver serve the
// whole test program, as in the application; each test gets its own viewer, context and window.
// Without an X display the context is null and the tests skip.
#include <AIS_InteractiveContext.hxx>
#include <Aspect_DisplayConnection.hxx>
#include <OpenGl_GraphicDriver.hxx>
#include <V3d_View.hxx>
#include <V3d_Viewer.hxx>
#include <Xw_Window.hxx>

#include <cstdlib>

namespace viewtest {

struct Scene {
    Handle(AIS_InteractiveContext) context;
    Handle(V3d_View) view;
};

inline Handle(OpenGl_GraphicDriver) Driver()
{
    static Handle(OpenGl_GraphicDriver) driver;
    if (driver.IsNull() && std::getenv("DISPLAY"))
        driver = new OpenGl_GraphicDriver(new Aspect_DisplayConnection());
    return driver;
}

// A viewer and its context; with `withWindow`, also a mapped 320x240 view.
inline Scene MakeScene(bool withWindow = true)
{
    Scene scene;
    Handle(OpenGl_GraphicDriver) driver = Driver();
    if (driver.IsNull())
        return scene;
    Handle(V3d_Viewer) viewer = new V3d_Viewer(driver);
    viewer->SetDefaultLights();
    viewer->SetLightOn();
    scene.context = new AIS_InteractiveContext(viewer);
    if (withWindow) {
        scene.view = viewer->CreateView();
        Handle(Xw_Window) window = new Xw_Window(driver->GetDisplayConnection(), "test", 0, 0, 320, 240);
        scene.view->SetWindow(window);
        window->Map();
    }
    return scene;
}

} // namespace viewtest
