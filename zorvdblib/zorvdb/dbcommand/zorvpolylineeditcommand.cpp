// The polyline editing command (id 36): one polyline (a picked line, arc, spiral or spline is
// turned into one first) is closed, opened, broken at a vertex, joined with lines, arcs and
// polylines, or has its corners rounded. Every change is recorded for undo.
//
// Choices of our own:
// - Closing a polyline that is closed already, like opening an open one, changes and records
//   nothing.
// - A fillet that cannot be made at the picked corner (a radius too large for its segments, a
//   corner at an open end) is reported and the next corner asked.
#include "zorvdb/dbcommand/zorvcommandhandler.h"

#include "mfcwnd/wnd.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/dbentity/zorvdbspiral.h"
#include "zorvdb/dbobject/dbentity/zorvdbspline.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbhost.h"
#include "zorvdb/zorvdbundoedit.h"

#include <cfloat>
#include <memory>

namespace {

enum : int {
    kPromptFillet = 9,
    kPromptPick = 35,
    kPromptEdit = 51,
    kPromptBreak = 52,
    kPromptConvert = 54,
    kPromptCorner = 56,
};

void AddRecord(int kind, const CZorvDbEntity* entity, bool bContinue)
{
    tagUndoEditEntity r;
    r.bContinue = bContinue;
    r.nEditKind = kind;
    r.idEntity = entity->objectId();
    ZorvDbAddUndo(r);
}

// Closes or opens the polyline, recorded. Either way the kernel works out the closing arc anew
// when the last open segment is an arc, so the bulge the last vertex had is recorded first and
// comes back after the flag (recorded as designed, by the flag alone, the closed polyline
// (5,5), (15,5) bulge 0.5, (15,15) with its closing arc of bulge 0.4, opened and undone, came
// back with the closing arc that opening had worked out, bulge 0.867).
void SetClosedRecorded(CZorvDbPolyline* pl, bool closed)
{
    const unsigned long last = pl->NumVerts() - 1;
    tagUndoEditEntity bulge;
    bulge.bContinue = false;
    bulge.nEditKind = ZorvDbUndo::kBulge;
    bulge.idEntity = pl->objectId();
    bulge.nIndex = static_cast<int>(last);
    bulge.xyValue = ZorvXY(pl->GetBulgeAt(last), 0.0);
    ZorvDbAddUndo(bulge);
    pl->SetClosed(closed);
    AddRecord(closed ? ZorvDbUndo::kReclose : ZorvDbUndo::kReopen, pl, true);
}

// The polyline of a line, an arc, a spiral or a spline, with the entity's properties.
std::unique_ptr<CZorvDbPolyline> ConvertedPolyline(CZorvDbEntity* e)
{
    auto pl = std::make_unique<CZorvDbPolyline>(0, nullptr);
    pl->setLayer(e->LayerId());
    pl->setLineType(e->LineTypeId());
    pl->setColor(e->ColorId());
    pl->setLineWeight(e->LineWeight());
    if (auto* line = dynamic_cast<CZorvDbLine*>(e)) {
        pl->AppendVertex(line->StartPoint(), 0.0, -1.0, -1.0);
        pl->AppendVertex(line->EndPoint(), 0.0, -1.0, -1.0);
    } else if (auto* arc = dynamic_cast<CZorvDbArc*>(e)) {
        pl->AppendVertex(arc->StartPoint(), arc->Bulge(), -1.0, -1.0);
        pl->AppendVertex(arc->EndPoint(), 0.0, -1.0, -1.0);
    } else if (auto* spiral = dynamic_cast<CZorvDbSpiral*>(e)) {
        spiral->ConvertToPolyline(*pl);
    } else if (auto* spline = dynamic_cast<CZorvDbSpline*>(e)) {
        pl->gePolyline() = spline->approximation();
    } else {
        return nullptr;
    }
    pl->setGripPoints();
    return pl;
}

// Segment and the parameter within it of the polyline's point nearest to `p`, u counted from the
// segment's first vertex also on an arc that runs clockwise.
bool NearestSegment(CZorvDbPolyline* pl, const CZorvGePoint2d& p, int& seg, double& u)
{
    CZorvGePolyline2d& g = pl->gePolyline();
    const CZorvGePoint2d on = g.closestPointTo(p, FLT_EPSILON);
    const double t = g.paramAtPoint(on, FLT_EPSILON);
    seg = -1;
    u = pl->SegParamAtParam(t, seg);
    if (seg < 0) return false;
    if (pl->SegType(static_cast<unsigned long>(seg)) == CZorvGePolyline2d::kArcSeg &&
        pl->GetBulgeAt(static_cast<unsigned long>(seg)) < 0.0)
        u = 1.0 - u;
    return true;
}

} // namespace

CZorvDbEntity* CZorvCommandHandler::CommandPolylineedit(unsigned long&)
{
    if (!m_database || !m_dispWindow) return nullptr;
    ClearTracker(false);
    CZorvDbEntity* picked = nullptr;
    CZorvGePoint2d pick;
    if (GetEntity(kPromptPick, picked, &pick) != 1 || !picked) return nullptr;
    // The command's own record: a line conversion and the edit after it are one undo step.
    bool bContinue = false;
    CZorvDbPolyline* pl = nullptr;
    switch (picked->classType()) {
    case ZorvDb::kPolyline: pl = dynamic_cast<CZorvDbPolyline*>(picked); break;
    case ZorvDb::kLine:
    case ZorvDb::kArc:
    case ZorvDb::kSpiral:
    case ZorvDb::kSpline: {
        wchar_t key = 0;
        if (GetKeyWord(kPromptConvert, CStringW(L"YNyn"), key) == 1 && key == L'N') return nullptr;
        std::unique_ptr<CZorvDbPolyline> converted = ConvertedPolyline(picked);
        if (!converted) return nullptr;
        CZorvDbObjectId id;
        m_database->addEntity(converted.get(), id);
        pl = converted.release();
        AddRecord(ZorvDbUndo::kEraseEntity, picked, false);
        AddRecord(ZorvDbUndo::kAddedEntity, pl, true);
        picked->setErased();
        if (picked->classType() == ZorvDb::kLine) bContinue = true;
        break;
    }
    default: break;
    }
    if (!pl) {
        ZorvDbHost::MessageBox(L"Select Polyline, Line, Arc, Sprial, Spline");
        return nullptr;
    }
    wchar_t edit = 0;
    if (GetKeyWord(kPromptEdit, CStringW(L"OCBJF"), edit) != 1 || edit == 0) edit = L'B';
    switch (edit) {
    case L'C':
        if (pl->NumVerts() >= 3 && !pl->IsClosed()) SetClosedRecorded(pl, true);
        break;
    case L'O':
        if (pl->IsClosed()) SetClosedRecorded(pl, false);
        break;
    case L'B': {
        auto& snap = m_database->settings().snapToEntity;
        const std::uint8_t before = snap;
        snap = 1;
        CZorvGePoint2d at;
        const int r = GetGePoint(kPromptBreak, at);
        snap = before;
        if (r != 1) break;
        const int v = pl->IsVertex(at, 0.001);
        if (v <= 0) break;
        if (CZorvDbEntity* piece = CommandBreakPolyline(pl, v, bContinue)) {
            ZorvDbAddEntityWithUndo(*m_database, piece, true);
        }
        break;
    }
    case L'J': {
        if (pl->IsClosed()) {
            ZorvDbHost::MessageBox(L"Can not join with Closed Polyline");
            return nullptr;
        }
        std::set<CZorvDbEntity*> entities;
        if (GetEntities(kPromptPick, &entities) != 0) CommandJoinPolyline(pl, entities, bContinue);
        break;
    }
    case L'F':
        if (pl->NumVerts() >= 3) PolylineFilletCorners(pl, pick);
        break;
    default: break;
    }
    return pl;
}

void CZorvCommandHandler::PolylineFilletCorners(CZorvDbPolyline* pl, const CZorvGePoint2d& pickPoint)
{
    // The radius is measured from the vertex nearest to where the polyline was picked.
    CZorvGePoint2d base = pickPoint;
    int seg = -1;
    double u = 0.0;
    if (NearestSegment(pl, pickPoint, seg, u)) {
        const unsigned long n = pl->NumVerts();
        const unsigned long s = static_cast<unsigned long>(seg);
        pl->GetPointAt(u <= 0.5 ? s : (s + 1 < n ? s + 1 : 0), base);
    }
    HCURSOR previous = ::SetCursor(m_crossCursor);
    const double radius = GetDistance(kPromptFillet, &base);
    if (radius > 0.001) {
        CZorvDbDisplayTableRecord* rec = m_database->displayTable()->getCurrentRecord();
        const double reach = m_database->settings().pickBox * (rec ? rec->scaleX() : 0.0);
        for (;;) {
            ::SetCursor(m_selCursor);
            CZorvGePoint2d corner;
            wchar_t key = 0;
            const int r = GetGePoint(kPromptCorner, corner, CStringW(L"A"), key);
            if (r == Return_Struct::kKeyword && key == L'A') {
                pl->Fillet(radius);
                m_dispWindow->Invalidate();
                break;
            }
            if (r != 1) break;
            if (pl->gePolyline().distanceTo(corner, FLT_EPSILON) >= reach) break;
            if (!NearestSegment(pl, corner, seg, u)) break;
            const unsigned long before = pl->NumVerts();
            pl->Fillet(seg, u, radius);
            m_dispWindow->SendMessage(WM_PAINT, 0, 0);
            if (pl->NumVerts() == before) RejectTypedValue(kPromptCorner);
        }
    }
    ::SetCursor(previous);
}
