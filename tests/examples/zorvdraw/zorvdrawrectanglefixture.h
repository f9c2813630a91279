#pragma once
// ZorvDraw with a new drawing whose view shows the world from (0, 0) to (400, 300), with one
// rectangle from (100, 100) to (160, 140) (left of the middle) in it.
#include "zorvdrawhostfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/zorvdbdatabase.h"

class ZorvDrawRectangleFixture : public ZorvDrawHostFixture {
protected:
    // `color`: the rectangle's colour (0: by layer).
    void StartWithRectangle(int color)
    {
        Start({});
        rec = view->Record();
        ASSERT_NE(rec, nullptr);
        rec->ZoomWindow(view->DisplayDC(), CRect(0, 0, 40000, 30000));
        box = new CZorvDbRect(CZorvGePoint2d(100, 100), CZorvGePoint2d(160, 140));
        CZorvDbObjectId id;
        view->Database()->addEntity(box, id);
        if (color) box->setColor(color);
        view->Redraw();
    }
    // The view's pixel showing a point of the drawing.
    CPoint Dev(double x, double y) const { return rec->GetDecivePoint(CZorvGePoint2d(x, y)); }

    CZorvDbDisplayTableRecord* rec = nullptr;
    CZorvDbRect* box = nullptr;
};
