#include "app/viewcentre.h"

#include <Graphic3d_Camera.hxx>
#include <gp_Vec.hxx>

namespace {

// The camera's side and up directions (the view plane's axes).
void PlaneAxes(const Handle(Graphic3d_Camera)& camera, gp_Vec& side, gp_Vec& up)
{
    side = gp_Vec(camera->SideRight());
    up = gp_Vec(camera->OrthogonalizedUp());
}

} // namespace

namespace viewcentre {

void Get(const Handle(V3d_View)& view, double& x, double& y)
{
    x = y = 0.0;
    if (view.IsNull())
        return;
    const Handle(Graphic3d_Camera)& camera = view->Camera();
    gp_Vec side, up;
    PlaneAxes(camera, side, up);
    const gp_Vec centre(camera->Center().XYZ());
    x = centre.Dot(side);
    y = centre.Dot(up);
}

void Set(const Handle(V3d_View)& view, double x, double y)
{
    if (view.IsNull())
        return;
    const Handle(Graphic3d_Camera)& camera = view->Camera();
    double nowX = 0.0, nowY = 0.0;
    Get(view, nowX, nowY);
    gp_Vec side, up;
    PlaneAxes(camera, side, up);
    const gp_Vec shift = side * (x - nowX) + up * (y - nowY);
    camera->SetEyeAndCenter(camera->Eye().Translated(shift), camera->Center().Translated(shift));
    view->Invalidate();
}

} // namespace viewcentre
