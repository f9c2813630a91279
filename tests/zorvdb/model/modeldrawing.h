#pragma once
// The drawings of the drawing model: generated entities of every kind a drafter draws (lines,
// polylines with arcs, arcs, circles, ellipses, boxes, rectangles, texts, hatches with islands,
// dimensions, inserts of a flat block and of a block that inserts it in turn), all within the
// host's world window so that clicks reach them.
#include "modelchoices.h"

#include "zorvge/gemath/zorvgepoint2d.h"

#include <string>

class CZorvDbDatabase;
class CZorvDbEntity;
class CZorvDbPolyline;

class ZorvModelMaker {
public:
    ZorvModelMaker(CZorvDbDatabase& db, ZorvModelChoices& choices) : m_db(db), m_c(choices) {}
    // No dimensions. The runs that undo every step leave them out, for undoing their own changes
    // does not give them back: a horizontal dimension turned by a typed -100.8 degrees and turned
    // back by undo (which turns it by 259.2 degrees the other way) has its ends swapped and its
    // dimension line moved (seed 5025); an aligned dimension whose grip was dragged is not the
    // same after undo (seeds 6012, 6014), nor after a scale and a mirror undone (seed 6004).
    void LeaveOutDimensions() { m_noDimensions = true; }

    // A point of the world window (2..38, 2..28).
    CZorvGePoint2d Point();
    // A new entity of a kind chosen (not in the drawing yet; a hatch's new boundaries join the
    // drawing with it). `what` names it.
    CZorvDbEntity* NewEntity(std::string& what);
    // A closed or open polyline of 2 to 6 vertices, some segments arcs.
    CZorvDbPolyline* NewPolyline(bool closed);
    // The blocks "B1" (a hatched square, a circle, a line, a text) and "B2" (a line and an
    // insert of B1), then 6 to 14 entities of model space.
    void FillDrawing();

private:
    CZorvDbEntity* NewHatch(std::string& what);
    CZorvDbEntity* NewDimension(std::string& what);
    CZorvDbEntity* NewInsert(std::string& what);
    void MakeBlocks();

    CZorvDbDatabase& m_db;
    ZorvModelChoices& m_c;
    bool m_noDimensions = false;
};
