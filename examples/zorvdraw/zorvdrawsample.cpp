#include "zorvdrawsample.h"

#include "zorvdb/dbobject/dbentity/dimension/zorvdb2lineangulardimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdb3pointangulardimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbaligneddimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbdiametricdimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbhorizontaldimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbleaderdimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbradialdimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbverticaldimension.h"
#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbblockinsert.h"
#include "zorvdb/dbobject/dbentity/zorvdbbox.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbcobweb.h"
#include "zorvdb/dbobject/dbentity/zorvdbcspline.h"
#include "zorvdb/dbobject/dbentity/zorvdbellipse.h"
#include "zorvdb/dbobject/dbentity/zorvdbellipsearc.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpoint.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/dbentity/zorvdbspiral.h"
#include "zorvdb/dbobject/dbentity/zorvdbspline.h"
#include "zorvdb/dbobject/dbentity/zorvdbsymbol.h"
#include "zorvdb/dbobject/dbentity/zorvdbtext.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/dbobject/zorvdbtextstyletable.h"
#include "zorvdb/zorvdbdatabase.h"

namespace {

CZorvDbRect* AddRect(CZorvDbDatabase& db, double l, double b, double r, double t, const wchar_t* layer, int color)
{
    auto* e = new CZorvDbRect(&db);
    e->left = l;
    e->top = b;
    e->right = r;
    e->bottom = t;
    e->setLayer(CStringW(layer));
    e->setColor(color);
    CZorvDbObjectId id;
    db.addEntity(e, id);
    return e;
}

// Adds an entity made in the drawing's own database with a layer and a colour.
template <typename T>
T* Place(CZorvDbDatabase& db, T* e, const wchar_t* layer, int color)
{
    e->setLayer(CStringW(layer));
    e->setColor(color);
    CZorvDbObjectId id;
    db.addEntity(e, id);
    return e;
}

} // namespace

void ZorvDrawFillSample(CZorvDbDatabase& db)
{
    // A sheet frame on layer 0, by layer (white on black, black on white).
    AddRect(db, 0, 0, 420, 297, L"0", 256);
    AddRect(db, 10, 10, 410, 287, L"0", 256);
    // A plan: rooms on "PipeLine" (red by layer), doors on "Dimension" (green by layer), and
    // a few rectangles in colours of their own.
    AddRect(db, 40, 40, 200, 160, L"PipeLine", 256);
    AddRect(db, 200, 40, 330, 160, L"PipeLine", 256);
    AddRect(db, 40, 160, 330, 250, L"PipeLine", 256);
    AddRect(db, 110, 155, 130, 165, L"Dimension", 256);
    AddRect(db, 255, 155, 275, 165, L"Dimension", 256);
    AddRect(db, 60, 60, 100, 100, L"WeldNum", 2);
    AddRect(db, 240, 70, 300, 130, L"WeldNum", 4);
    AddRect(db, 350, 40, 400, 80, L"0", 5);
    AddRect(db, 350, 90, 400, 130, L"0", 6);
    AddRect(db, 330, 20, 410, 30, L"Dimension", 1);

    // One of each drawing entity. Entities made from geometry belong to the current database.
    CZorvDbDatabase* const previous = _gpDatabase;
    _gpDatabase = &db;
    Place(db, new CZorvDbLine(CZorvGePoint2d(40, 100), CZorvGePoint2d(200, 100)), L"Dimension", 256);
    Place(db, new CZorvDbArc(CZorvGePoint2d(110, 160), 20, 3.14159265358979, 6.28318530717959), L"Dimension", 256);
    Place(db, new CZorvDbCircle(CZorvGePoint2d(265, 205), 25), L"0", 3);
    auto* marker = Place(db, new CZorvDbPoint(CZorvGePoint2d(80, 80)), L"WeldNum", 2);
    marker->SetSize(3);
    // A point keeps no marker shape of its own in the file: the shape is the drawing's setting.
    db.settings().pointStyle = 4;
    Place(db, new CZorvDbBox(CZorvGePoint2d(355, 150), 40, 25, 0.3), L"0", 4);
    auto* outline = new CZorvDbPolyline;
    outline->AppendVertex(CZorvGePoint2d(60, 190), 0.0);
    outline->AppendVertex(CZorvGePoint2d(160, 190), 0.5);
    outline->AppendVertex(CZorvGePoint2d(160, 235), 0.0);
    outline->AppendVertex(CZorvGePoint2d(60, 235), 0.0);
    outline->SetClosed(true);
    outline->SetFill(true);
    outline->SetFillMode(4);
    Place(db, outline, L"PipeLine", 256);
    // Ellipse, elliptical arc, cubic spline, rounded spline, spiral, cobweb and a symbol.
    Place(db, new CZorvDbEllipse(CZorvGePoint2d(90, 125), CZorvGeVector2d(30, 0), 0.5), L"0", 2);
    Place(db, new CZorvDbEllipseArc(CZorvGePoint2d(160, 120), CZorvGeVector2d(0, 25), 0.5, 0.0, 3.14159265358979),
          L"0", 6);
    auto* wave = new CZorvDbCSpline(std::vector<CZorvGePoint2d>{CZorvGePoint2d(210, 262), CZorvGePoint2d(240, 280),
                                                                CZorvGePoint2d(270, 258), CZorvGePoint2d(320, 278)});
    wave->setGripPoints();
    Place(db, wave, L"0", 5);
    auto* rounded = new CZorvDbSpline(0.49, &db);
    for (const CZorvGePoint2d& p : {CZorvGePoint2d(340, 190), CZorvGePoint2d(395, 190), CZorvGePoint2d(395, 240)})
        rounded->AppendCtrlVertex(p);
    rounded->updatePoly();
    Place(db, rounded, L"0", 1);
    Place(db, new CZorvDbSpiral(24, CZorvGePoint2d(370, 262), 18, 0, 1.5, 4, 1.0), L"0", 3);
    Place(db, new CZorvDbCobweb(CZorvGePoint2d(265, 100), 12, 28, 8, 0.2), L"0", 4);
    auto* symbol = new CZorvDbSymbol(&db);
    symbol->SetPosition(CZorvGePoint2d(25, 25));
    symbol->SetDirection(CZorvGeVector2d(5, 0));
    symbol->setGripPoints();
    Place(db, symbol, L"0", 7);

    // One dimension of each kind on that geometry, on the "Dimension" layer.
    const CZorvGePoint2d boxBase(355, 150);
    const CZorvGeVector2d along(0.3), up = CZorvGeVector2d(0.3).perpVector();
    const double diagonal = 0.70710678118654752;
    CZorvDbEntity* const dimensions[] = {
        new CZorvDbHorizontalDimension(CZorvGePoint2d(40, 40), CZorvGePoint2d(200, 40), CZorvGePoint2d(120, 25), nullptr),
        new CZorvDbVerticalDimension(CZorvGePoint2d(40, 40), CZorvGePoint2d(40, 160), CZorvGePoint2d(25, 100), nullptr),
        new CZorvDbAlignedDimension(CZorvGePoint2d(240, 70), CZorvGePoint2d(300, 130), CZorvGePoint2d(260, 120), nullptr,
                                    0),
        new CZorvDbRadialDimension(CZorvGePoint2d(265, 205),
                                   CZorvGePoint2d(265 + 25 * diagonal, 205 + 25 * diagonal), 40, nullptr),
        new CZorvDbDiametricDimension(CZorvGePoint2d(110, 160),
                                      CZorvGePoint2d(110 - 20 * diagonal, 160 - 20 * diagonal), 0, nullptr),
        new CZorvDb3PointAngularDimension(CZorvGePoint2d(200, 40), CZorvGePoint2d(330, 40), CZorvGePoint2d(300, 130),
                                          CZorvGePoint2d(290, 40), nullptr),
        new CZorvDb2LineAngularDimension(boxBase, boxBase + along * 40, boxBase, boxBase + up * 25,
                                         boxBase + (along + up) * 12, nullptr),
        new CZorvDbLeaderDimension(1, CZorvGePoint2d(80, 80), CZorvGePoint2d(130, 120), CZorvGePoint2d(140, 120),
                                   L"WELD 1", 0),
    };
    for (CZorvDbEntity* d : dimensions) Place(db, d, L"Dimension", 256);
    _gpDatabase = previous;

    // A block definition: the title block, kept in the block table for inserts (none yet). Its
    // entities join the drawing's lists like those of model space, but the current space stays.
    CZorvDbBlockTable* blocks = db.blockTable();
    auto* block = new CZorvDbBlockTableRecord(&db);
    block->setName(L"frame");
    block->setOwnerId(db.BlockTable());
    blocks->add(block);
    block->initDisplayRec();
    const double outlines[2][4] = {{0, 0, 80, 30}, {0, 20, 80, 30}};
    for (const auto& r : outlines) {
        auto* e = new CZorvDbRect(&db);
        e->left = r[0];
        e->top = r[1];
        e->right = r[2];
        e->bottom = r[3];
        e->setLayer(CStringW(L"0"));
        CZorvDbObjectId id;
        db.addEntityToBlock(block, e, id);
    }

    // Texts and inserts: a stroke-font text in the default style (the SHX fonts of the "font"
    // folder, Korean from the big font), a TrueType style with a Korean face name, a text turned
    // by 90 degrees, and a block "tag" (a circle with a text) inserted twice.
    _gpDatabase = &db;
    auto* gothic = new CZorvDbTextStyleTableRecord(&db);
    gothic->setName(L"GOTHIC");
    gothic->setFont(L"맑은 고딕", false, false, 129, 0);
    db.textStyleTable()->add(gothic);
    const CZorvDbObjectId standard = db.currentTextStyleId();
    Place(db, new CZorvDbText(CZorvGePoint2d(40, 262), L"Zorv 123 한글 도면", standard, 9, 0), L"0", 256);
    Place(db, new CZorvDbText(CZorvGePoint2d(220, 262), L"TrueType 한글 도면", gothic->objectId(), 9, 0), L"0", 1);
    Place(db, new CZorvDbText(CZorvGePoint2d(400, 140), L"90° up", gothic->objectId(), 6, 3.14159265358979 / 2), L"0", 5);
    auto* tag = new CZorvDbBlockTableRecord(&db);
    tag->setName(L"tag");
    tag->setOwnerId(db.BlockTable());
    blocks->add(tag);
    tag->initDisplayRec();
    {
        CZorvDbObjectId id;
        auto* ring = new CZorvDbCircle(CZorvGePoint2d(0, 0), 8);
        ring->setLayer(CStringW(L"0"));
        ring->setColor(6);
        db.addEntityToBlock(tag, ring, id);
        auto* label = new CZorvDbText(CZorvGePoint2d(0, 0), L"A1", standard, 6, 0);
        label->setHorizontalMode(4);
        label->setLayer(CStringW(L"0"));
        label->setColor(6);
        db.addEntityToBlock(tag, label, id);
    }
    auto* plain = Place(db, new CZorvDbBlockInsert(&db), L"0", 256);
    plain->SetBlockTableRecord(tag);
    plain->SetPosition(CZorvGePoint2d(360, 225));
    auto* turned = Place(db, new CZorvDbBlockInsert(&db), L"0", 256);
    turned->SetBlockTableRecord(tag);
    turned->SetPosition(CZorvGePoint2d(380, 110));
    turned->SetScale(1.5, 1.5);
    turned->SetRotation(3.14159265358979 / 6);
    // Hatches in patterns of the library's pattern file, each bounded by curves of the drawing:
    // the hall's floor leaves a hole where the circle lies.
    auto outline4 = [&](double l, double b, double r, double t) {
        auto* pl = new CZorvDbPolyline;
        pl->AppendVertex(CZorvGePoint2d(l, b));
        pl->AppendVertex(CZorvGePoint2d(r, b));
        pl->AppendVertex(CZorvGePoint2d(r, t));
        pl->AppendVertex(CZorvGePoint2d(l, t));
        pl->SetClosed(true);
        return Place(db, pl, L"0", 8);
    };
    struct SampleHatch {
        const wchar_t* pattern;
        double scale;
        double l, b, r, t;
        int color;
    } const hatches[] = {
        {L"DIAG45", 5, 42, 42, 198, 98, 1},
        {L"BRICK", 6, 202, 42, 328, 158, 30},
        {L"CROSS45", 6, 42, 162, 328, 248, 5},
        {L"EARTH", 12, 42, 102, 198, 158, 42},
    };
    for (const SampleHatch& s : hatches) {
        auto* h = new CZorvDbHatch(CStringW(s.pattern), s.scale, 0.0);
        h->AddBoundary(outline4(s.l, s.b, s.r, s.t));
        if (s.pattern == hatches[2].pattern) {
            auto* hole = Place(db, new CZorvDbCircle(CZorvGePoint2d(265, 205), 30), L"0", 8);
            h->AddBoundary(hole);
        }
        Place(db, h, L"0", s.color);
    }
    auto* boxHatch = new CZorvDbHatch(CStringW(L"DOTS"), 3, 0.0);
    boxHatch->AddBoundary(Place(db, new CZorvDbBox(CZorvGePoint2d(352, 200), 46, 40, 0.0), L"0", 8));
    Place(db, boxHatch, L"0", 3);
    _gpDatabase = previous;
}
