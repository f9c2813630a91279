/*
 * Builds random drawings for the model out of the numbers that m_c hands out. FillDrawing may make
 * the blocks first and then adds entities one by one; NewEntity picks a kind and leaves polylines,
 * hatches, dimensions and inserts to their own makers, which return new entities that are not yet
 * in the drawing. Hatches look at what the drawing already holds, and inserts make sure that the
 * blocks exist. Since all choices come from one stream, an added, dropped or reordered draw
 * changes everything that follows for a given seed. The database being filled is made the current
 * one for the duration and the previous one is put back.
 */
#include "modeldrawing.h"

#include "zorvdb/dbobject/dbentity/dimension/zorvdbaligneddimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbhorizontaldimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbradialdimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbverticaldimension.h"
#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbblockinsert.h"
#include "zorvdb/dbobject/dbentity/zorvdbbox.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbellipse.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/dbentity/zorvdbtext.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/zorvdbdatabase.h"

#include <cmath>
#include <numbers>
#include <set>

namespace {

// Entries are chosen by a drawn index, so a new or moved entry gives existing seeds other
// drawings.
const wchar_t* const kModelPatterns[] = {L"LINE", L"DIAG45", L"CROSS45", L"BRICK", L"DOTS", L"EARTH", L"DIAG45_WIDE"};
const wchar_t* const kModelLayers[] = {L"0", L"PipeLine", L"WeldNum", L"Dimension"};

// Looks the name up first, so asking twice gives the same record and not a second one. A new
// record has its name and owner before it enters the table, and its display record is set up after
// that.
CZorvDbBlockTableRecord* ModelDrawingBlock(CZorvDbDatabase& db, const wchar_t* name)
{
    CZorvDbBlockTableRecord* rec = nullptr;
    if (db.blockTable()->getRecord(name, rec)) return rec;
    rec = new CZorvDbBlockTableRecord(&db);
    rec->setName(name);
    rec->setOwnerId(db.BlockTable());
    db.blockTable()->add(rec);
    rec->initDisplayRec();
    return rec;
}

// The corners run counterclockwise from (l, b): with -2, -2 and 4 the square reaches from (-2, -2)
// to (2, 2). Grip points are set last, when the vertices and the closing are settled.
CZorvDbPolyline* ModelDrawingSquare(double l, double b, double size)
{
    auto* pl = new CZorvDbPolyline;
    pl->AppendVertex(CZorvGePoint2d(l, b));
    pl->AppendVertex(CZorvGePoint2d(l + size, b));
    pl->AppendVertex(CZorvGePoint2d(l + size, b + size));
    pl->AppendVertex(CZorvGePoint2d(l, b + size));
    pl->SetClosed(true);
    pl->setGripPoints();
    return pl;
}

} // namespace

// On a grid of a thousandth of each range, that is 0.036 across and 0.026 up. Only the point
// itself keeps to the range; an entity built on it may reach further.
CZorvGePoint2d ZorvModelMaker::Point() { return CZorvGePoint2d(m_c.Real(2, 38), m_c.Real(2, 28)); }

// A closed polyline gets at least three vertices, an open one at least two, and neither more than
// six.
CZorvDbPolyline* ZorvModelMaker::NewPolyline(bool closed)
{
    auto* pl = new CZorvDbPolyline;
    const int n = m_c.Between(closed ? 3 : 2, 6);
    // Around a centre, so that a closed one rarely crosses itself.
    const CZorvGePoint2d c(m_c.Real(8, 32), m_c.Real(7, 23));
    // With the centre's range this keeps the vertices within 2 to 38 across and 1 to 29 up, though
    // a bulged edge may reach beyond.
    const double r = m_c.Real(2, 6);
    const double turn = m_c.Real(0, 2 * std::numbers::pi);
    for (int i = 0; i < n; ++i) {
        // The shift of up to 0.3 never swaps neighbours: with six vertices the step is 1.047 and
        // the gap at least 0.447. With three it is at most 2.694, less than half a turn, so
        // straight edges go round the centre without crossing and only bulges can make them cross.
        const double a = turn + 2 * std::numbers::pi * i / n + m_c.Real(-0.3, 0.3);
        const double rr = r * m_c.Real(0.6, 1.0);
        const double bulge = m_c.Chance(30) ? m_c.Real(-0.8, 0.8) : 0.0;
        pl->AppendVertex(CZorvGePoint2d(c.x + rr * std::cos(a), c.y + rr * std::sin(a)), bulge);
    }
    pl->SetClosed(closed);
    pl->setGripPoints();
    return pl;
}

CZorvDbEntity* ZorvModelMaker::NewHatch(std::string& what)
{
    // The hatch comes back without being added to the drawing, and a new outline or island is
    // handed to the hatch alone.
    auto* h = new CZorvDbHatch(CStringW(kModelPatterns[m_c.Below(std::size(kModelPatterns))]), m_c.Real(0.7, 2.5),
                               m_c.Chance(30) ? m_c.Real(0, 1.5) : 0.0);
    what = "hatch " + std::string(CStringA(h->Pattern()).GetString());
    // Its outline: a new closed polyline or circle, or a closed curve of the drawing.
    std::vector<CZorvDbEntity*> closed;
    // Erased entities can still be in the set, so they are passed over; a hatch must not start on
    // a curve that is no longer shown.
    for (const CZorvDbObjectId& id : m_db.blockTable()->currentSpace()->entities())
        if (auto* e = dynamic_cast<CZorvDbEntity*>(id.getPObject()); e && !e->isErased() && e->IsClosedCurve())
            closed.push_back(e);
    // With no closed curve to take, the first chance is not drawn at all. Otherwise 35 in 100
    // hatches share a curve with the drawing, about 45 get a new polyline and about 20 a new
    // circle.
    if (!closed.empty() && m_c.Chance(35)) {
        h->AddBoundary(closed[m_c.Below(static_cast<unsigned>(closed.size()))]);
        what += " of a curve of the drawing";
    } else if (m_c.Chance(70)) {
        CZorvDbPolyline* outline = NewPolyline(true);
        h->AddBoundary(outline);
        what += " of a new polyline";
        // An island: a circle about the outline's first vertex's way to its centre.
        if (m_c.Chance(40)) {
            // The island sits in the middle of the outline's box, and the averages hold whichever
            // of top and bottom is larger. A small outline can have vertices only 1.2 from its
            // centre, so an island of radius 1.5 may also cut across it.
            const CZorvDbRect box = outline->GetOutRect();
            const CZorvGePoint2d mid((box.left + box.right) / 2, (box.top + box.bottom) / 2);
            h->AddBoundary(new CZorvDbCircle(mid, m_c.Real(0.5, 1.5)));
            what += " with an island";
        }
    } else {
        h->AddBoundary(new CZorvDbCircle(Point(), m_c.Real(1, 5)));
        what += " of a new circle";
    }
    return h;
}

CZorvDbEntity* ZorvModelMaker::NewDimension(std::string& what)
{
    const CZorvGePoint2d a = Point(), b = Point();
    // Drawn before the kind is chosen, so the radial dimension uses up these numbers too, without
    // needing them.
    const CZorvGePoint2d line(m_c.Real(2, 38), m_c.Real(2, 28));
    switch (m_c.Below(4)) {
    case 0: what = "horizontal dimension"; return new CZorvDbHorizontalDimension(a, b, line, nullptr);
    case 1: what = "vertical dimension"; return new CZorvDbVerticalDimension(a, b, line, nullptr);
    case 2: what = "aligned dimension"; return new CZorvDbAlignedDimension(a, b, line, nullptr, 0);
    default: {
        what = "radial dimension";
        const double r = m_c.Real(1, 5), t = m_c.Real(0, 6);
        return new CZorvDbRadialDimension(a, CZorvGePoint2d(a.x + r * std::cos(t), a.y + r * std::sin(t)),
                                          m_c.Real(1, 4), nullptr);
    }
    }
}

// The blocks are made on demand, so the lookup by name finds its record even when FillDrawing did
// not make them.
CZorvDbEntity* ZorvModelMaker::NewInsert(std::string& what)
{
    MakeBlocks();
    const bool nested = m_c.Chance(40);
    auto* ins = new CZorvDbBlockInsert(&m_db);
    CZorvDbBlockTableRecord* block = nullptr;
    m_db.blockTable()->getRecord(nested ? L"B2" : L"B1", block);
    ins->SetBlockTableRecord(block);
    ins->SetPosition(Point());
    if (m_c.Chance(50)) ins->SetRotation(m_c.Real(0, 6));
    if (m_c.Chance(50)) {
        const double s = m_c.Real(0.3, 1.5);
        // A negative first factor mirrors the block; both factors have the same size, so it is
        // never stretched.
        ins->SetScale(m_c.Chance(20) ? -s : s, s);
    }
    what = nested ? "insert of B2 (nested)" : "insert of B1";
    return ins;
}

// B2 is finished after B1 and refers to it, so finding B2 is enough to know that both exist. The
// early return comes before the current database is switched and has nothing to put back.
void ZorvModelMaker::MakeBlocks()
{
    CZorvDbBlockTableRecord* existing = nullptr;
    if (m_db.blockTable()->getRecord(L"B2", existing)) return;
    CZorvDbDatabase* const previous = _gpDatabase;
    _gpDatabase = &m_db;
    CZorvDbObjectId id;
    CZorvDbBlockTableRecord* b1 = ModelDrawingBlock(m_db, L"B1");
    CZorvDbPolyline* square = ModelDrawingSquare(-2, -2, 4);
    m_db.addEntityToBlock(b1, square, id);
    auto* hatch = new CZorvDbHatch(CStringW(L"DIAG45"), 0.5, 0.0);
    // The square is already in B1 when the hatch takes it as its boundary, so the hatch and its
    // outline are entities of the same block.
    hatch->AddBoundary(square);
    m_db.addEntityToBlock(b1, hatch, id);
    m_db.addEntityToBlock(b1, new CZorvDbCircle(CZorvGePoint2d(0, 0), 1), id);
    m_db.addEntityToBlock(b1, new CZorvDbLine(CZorvGePoint2d(-3, 0), CZorvGePoint2d(3, 0)), id);
    m_db.addEntityToBlock(b1, new CZorvDbText(CZorvGePoint2d(-1, 2.5), L"B1", m_db.currentTextStyleId(), 1, 0), id);
    CZorvDbBlockTableRecord* b2 = ModelDrawingBlock(m_db, L"B2");
    // B2 holds an insert of B1, turned and scaled, so an insert of B2 in the drawing passes
    // through two placements.
    auto* inner = new CZorvDbBlockInsert(&m_db);
    inner->SetBlockTableRecord(b1);
    inner->SetPosition(CZorvGePoint2d(2, 1));
    inner->SetRotation(0.5);
    inner->SetScale(0.6, 0.6);
    m_db.addEntityToBlock(b2, inner, id);
    m_db.addEntityToBlock(b2, new CZorvDbLine(CZorvGePoint2d(-2, -2), CZorvGePoint2d(4, 3)), id);
    _gpDatabase = previous;
}

CZorvDbEntity* ZorvModelMaker::NewEntity(std::string& what)
{
    CZorvDbEntity* e = nullptr;
    // Twelve equal shares: polylines and hatches have two each, the other kinds one. Box and
    // rectangle split theirs.
    switch (m_c.Below(12)) {
    case 0:
        e = new CZorvDbLine(Point(), Point());
        what = "line";
        break;
    case 1:
    case 2: {
        const bool closed = m_c.Chance(60);
        e = NewPolyline(closed);
        what = closed ? "closed polyline" : "open polyline";
        break;
    }
    case 3:
        // The two angles are drawn independently, so the end may be smaller than the start.
        e = new CZorvDbArc(Point(), m_c.Real(1, 6), m_c.Real(0, 6), m_c.Real(0, 6));
        what = "arc";
        break;
    case 4:
        e = new CZorvDbCircle(Point(), m_c.Real(1, 6));
        what = "circle";
        break;
    case 5:
        e = new CZorvDbText(Point(), m_c.Chance(50) ? L"Plan A-1" : L"도면 7", m_db.currentTextStyleId(),
                            m_c.Real(0.5, 2), m_c.Chance(30) ? m_c.Real(0, 6) : 0.0);
        what = "text";
        break;
    case 6:
    case 7: e = NewHatch(what); break;
    case 8:
        // A circle takes the dimension's place, so the shares of the other kinds stay as they are.
        if (m_noDimensions) {
            e = new CZorvDbCircle(Point(), m_c.Real(1, 6));
            what = "circle";
        } else {
            e = NewDimension(what);
        }
        break;
    case 9: e = NewInsert(what); break;
    case 10:
        if (m_c.Chance(50)) {
            e = new CZorvDbBox(Point(), m_c.Real(1, 8), m_c.Real(1, 6), m_c.Real(0, 1.5));
            what = "box";
        } else {
            auto* r = new CZorvDbRect(&m_db);
            const CZorvGePoint2d a = Point();
            // Right and bottom are at least 1 larger than left and top, so the rectangle is never
            // empty or turned inside out.
            r->left = a.x;
            r->top = a.y;
            r->right = a.x + m_c.Real(1, 8);
            r->bottom = a.y + m_c.Real(1, 6);
            e = r;
            what = "rectangle";
        }
        break;
    default:
        // The axis vector is at least 1 across, so it never has zero length.
        e = new CZorvDbEllipse(Point(), CZorvGeVector2d(m_c.Real(1, 5), m_c.Real(-2, 2)), m_c.Real(0.2, 1));
        what = "ellipse";
        break;
    }
    if (m_c.Chance(25)) e->setLayer(CStringW(kModelLayers[m_c.Below(std::size(kModelLayers))]));
    if (m_c.Chance(25)) e->setColor(m_c.Between(1, 7));
    // Comes after the fields are filled in, since the rectangle gets its corners only after it is
    // constructed.
    e->setGripPoints();
    return e;
}

void ZorvModelMaker::FillDrawing()
{
    CZorvDbDatabase* const previous = _gpDatabase;
    _gpDatabase = &m_db;
    // In the other drawings the blocks appear only if an insert is drawn.
    if (m_c.Chance(70)) MakeBlocks();
    const int n = m_c.Between(6, 14);
    for (int i = 0; i < n; ++i) {
        std::string what;
        CZorvDbEntity* e = NewEntity(what);
        CZorvDbObjectId id;
        // Added before the next entity is made, so that a later hatch can take this one as its
        // outline.
        m_db.addEntity(e, id);
    }
    _gpDatabase = previous;
}
