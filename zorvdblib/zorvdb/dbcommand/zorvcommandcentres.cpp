// The centres the centre snap finds besides the arc's and the circle's: the ellipse, the
// elliptical arc and the cobweb join the snap's table when the library is loaded.
#include "zorvdb/dbcommand/zorvcommandhandler.h"

#include "zorvdb/dbobject/dbentity/zorvdbcobweb.h"
#include "zorvdb/dbobject/dbentity/zorvdbellipsebase.h"

namespace {

bool EllipseCentre(CZorvDbEntity* entity, CZorvGePoint2d& centre)
{
    auto* e = dynamic_cast<CZorvDbEllipseBase*>(entity);
    if (e) centre = e->Center();
    return e != nullptr;
}

bool CobwebCentre(CZorvDbEntity* entity, CZorvGePoint2d& centre)
{
    auto* c = dynamic_cast<CZorvDbCobweb*>(entity);
    if (c) centre = c->Center();
    return c != nullptr;
}

struct Registration {
    Registration()
    {
        CZorvCommandHandler::RegisterCentre(ZorvDb::kEllipse, &EllipseCentre);
        CZorvCommandHandler::RegisterCentre(ZorvDb::kEllipseArc, &EllipseCentre);
        CZorvCommandHandler::RegisterCentre(ZorvDb::kCobweb, &CobwebCentre);
    }
} g_registration;

} // namespace
