// Joining entities to a polyline and breaking a polyline at a vertex, for the polyline editing
// command and the entity context menu. Both record every change for undo.
//
// Choices of our own:
// - A join at the polyline's end that gives its last vertex another bulge records that bulge, so
//   that undo leaves the last vertex as it was.
// - A break that would leave a polyline of one vertex (at the first vertex, or at the last one of
//   an open polyline) breaks nothing. The broken-off polyline keeps the widths and the layer,
//   linetype, colour and line weight of the polyline. The vertex the polyline now ends at loses
//   the bulge of the segment that went away.
// - Breaking a closed polyline opens it and gives the closing segment to the broken-off polyline,
//   so that the two pieces together are the polyline as it was.
#include "zorvdb/dbcommand/zorvcommandhandler.h"

#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/zorvdbundoedit.h"

#include <memory>

namespace {

class Recorder {
public:
    Recorder(CZorvDbPolyline* pl, bool bContinue) : m_pl(pl), m_continue(bContinue) {}
    void Add(int kind, const CZorvDbEntity* entity, int index = -1, double x = 0.0,
             const CZorvGePoint2d& point = CZorvGePoint2d())
    {
        tagUndoEditEntity r;
        r.bContinue = m_continue;
        r.nEditKind = kind;
        r.idEntity = entity->objectId();
        r.nIndex = index;
        r.xyValue = ZorvXY(x, 0.0);
        r.ptBase = point;
        ZorvDbAddUndo(r);
        m_continue = true;
    }
    void Vertex(int kind, int index, double x = 0.0, const CZorvGePoint2d& point = CZorvGePoint2d())
    {
        Add(kind, m_pl, index, x, point);
    }

private:
    CZorvDbPolyline* m_pl;
    bool m_continue;
};

} // namespace

int CZorvCommandHandler::CommandJoinPolyline(CZorvDbPolyline* pl, std::set<CZorvDbEntity*>& entities, bool bContinue)
{
    if (!pl) return 1;
    Recorder rec(pl, bContinue);
    auto it = entities.begin();
    while (it != entities.end()) {
        CZorvDbEntity* e = *it;
        if (e == pl) {
            entities.erase(it);
            it = entities.begin();
            continue;
        }
        const int n = static_cast<int>(pl->NumVerts());
        if (n == 0) break;
        const double lastBulge = pl->GetBulgeAt(static_cast<unsigned long>(n - 1));
        int where = -1;
        bool joined = false;
        bool restart = false;
        if (auto* other = dynamic_cast<CZorvDbPolyline*>(e)) {
            joined = pl->AppendPolyline(other, where);
        } else if (auto* line = dynamic_cast<CZorvDbLine*>(e)) {
            joined = pl->AppendPolyline(line, where);
            restart = true;
        } else if (auto* arc = dynamic_cast<CZorvDbArc*>(e)) {
            joined = pl->AppendPolyline(arc, where);
            restart = true;
        }
        if (!joined) {
            ++it;
            continue;
        }
        pl->setGripPoints();
        e->setErased();
        rec.Add(ZorvDbUndo::kEraseEntity, e);
        const int added = static_cast<int>(pl->NumVerts()) - n;
        const bool front = where == 0 && added > 0;
        if (!front && pl->GetBulgeAt(static_cast<unsigned long>(n - 1)) != lastBulge)
            rec.Vertex(ZorvDbUndo::kBulge, n - 1, lastBulge);
        for (int k = 0; k < added; ++k) {
            const int index = front ? 0 : n + k;
            rec.Vertex(ZorvDbUndo::kInsertVertex, index);
            rec.Vertex(ZorvDbUndo::kBulge, index, 0.0);
        }
        it = entities.erase(it);
        // A line or an arc may let an entity that did not meet an end before meet one now.
        if (restart) it = entities.begin();
    }
    pl->setGripPoints();
    return 1;
}

CZorvDbEntity* CZorvCommandHandler::CommandBreakPolyline(CZorvDbPolyline* pl, int vertex, bool bContinue)
{
    if (!pl) return nullptr;
    const int n = static_cast<int>(pl->NumVerts());
    const bool closed = pl->IsClosed();
    if (vertex <= 0 || vertex >= n || (!closed && vertex == n - 1)) return nullptr;
    auto piece = std::make_unique<CZorvDbPolyline>(0, nullptr);
    piece->setLayer(pl->LayerId());
    piece->setLineType(pl->LineTypeId());
    piece->setColor(pl->ColorId());
    piece->setLineWeight(pl->LineWeight());
    for (int i = vertex; i < n; ++i) {
        CZorvGePoint2d p;
        double sw = -1.0, ew = -1.0;
        pl->GetPointAt(static_cast<unsigned long>(i), p);
        pl->GetWidthsAt(static_cast<unsigned long>(i), sw, ew);
        piece->AppendVertex(p, pl->GetBulgeAt(static_cast<unsigned long>(i)), sw, ew);
    }
    Recorder rec(pl, bContinue);
    if (closed) {
        CZorvGePoint2d p0;
        pl->GetPointAt(0, p0);
        piece->AppendVertex(p0, 0.0, -1.0, -1.0);
        // Closing again recomputes the closing arc: the bulge it had is recorded to come back.
        rec.Vertex(ZorvDbUndo::kBulge, n - 1, pl->GetBulgeAt(static_cast<unsigned long>(n - 1)));
        pl->SetClosed(false);
        rec.Vertex(ZorvDbUndo::kReopen, -1);
    }
    const int at = vertex + 1;
    for (int k = 0; k < n - vertex - 1; ++k) {
        CZorvGePoint2d p;
        pl->GetPointAt(static_cast<unsigned long>(at), p);
        rec.Vertex(ZorvDbUndo::kBulge, at, pl->GetBulgeAt(static_cast<unsigned long>(at)));
        rec.Vertex(ZorvDbUndo::kRemoveVertex, at, 0.0, p);
        pl->RemoveVertexAt(at);
    }
    const double endBulge = pl->GetBulgeAt(static_cast<unsigned long>(vertex));
    if (endBulge != 0.0) {
        rec.Vertex(ZorvDbUndo::kBulge, vertex, endBulge);
        pl->SetBulgeAt(static_cast<unsigned long>(vertex), 0.0);
    }
    pl->setGripPoints();
    piece->setGripPoints();
    return piece.release();
}
