/*
 * Measures and applies a shift of the camera within its view plane. Both functions use the
 * camera's side direction and its orthogonalized up direction as x and y, so an offset from Get
 * has the same meaning in Offset.
 */
#include "app/viewcentre.h"

#include <Graphic3d_Camera.hxx>
#include <gp_Vec.hxx>

namespace viewcentre {

void Get(const Handle(V3d_View)& view, double& x, double& y)
{
    x = y = 0.0;
    if (view.IsNull())
        return;
    // The point looked at is the camera's centre: project their difference on the view plane.
    const Handle(Graphic3d_Camera)& camera = view->Camera();
    double atX = 0.0, atY = 0.0, atZ = 0.0;
    view->At(atX, atY, atZ);
    const gp_Vec offset(gp_Pnt(atX, atY, atZ), camera->Center());
    x = offset.Dot(gp_Vec(camera->SideRight()));
    y = offset.Dot(gp_Vec(camera->OrthogonalizedUp()));
}

void Offset(const Handle(V3d_View)& view, double x, double y)
{
    if (view.IsNull() || (x == 0.0 && y == 0.0))
        return;
    const Handle(Graphic3d_Camera)& camera = view->Camera();
    const gp_Vec shift = gp_Vec(camera->SideRight()) * x + gp_Vec(camera->OrthogonalizedUp()) * y;
    // Moving both by one vector keeps the viewing direction and distance.
    camera->SetEyeAndCenter(camera->Eye().Translated(shift), camera->Center().Translated(shift));
    // The camera was changed directly, so the view must be told its picture is stale.
    view->Invalidate();
}

} // namespace viewcentre
