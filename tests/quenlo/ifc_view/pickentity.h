#pragma once
// What view tests look at when an element is picked whole: its pick entity and the middle of its
// body's box (where a pick is aimed).
#include "ifc/ifcelementsensitive.h"

#include <AIS_Shape.hxx>
#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <SelectMgr_Selection.hxx>
#include <SelectMgr_SensitiveEntity.hxx>
#include <gp_Pnt.hxx>

namespace viewtest {

// The first pick entity of the presentation's whole-element selection (mode 0), as the element's
// own entity; null when that selection is empty or holds another kind.
inline Handle(CIfcElementSensitive) WholePickEntity(const Handle(AIS_Shape)& shape)
{
    if (shape.IsNull() || !shape->HasSelection(0) || shape->Selection(0)->Entities().IsEmpty())
        return Handle(CIfcElementSensitive)();
    return Handle(CIfcElementSensitive)::DownCast(shape->Selection(0)->Entities().First()->BaseSensitive());
}

// The middle of the box around the presentation's shape.
inline gp_Pnt BoxMiddle(const Handle(AIS_Shape)& shape)
{
    Bnd_Box box;
    BRepBndLib::Add(shape->Shape(), box);
    return gp_Pnt((box.CornerMin().XYZ() + box.CornerMax().XYZ()) / 2.0);
}

} // namespace viewtest
