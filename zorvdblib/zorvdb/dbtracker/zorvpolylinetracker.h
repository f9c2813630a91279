#pragma once
// CZorvPolylineTracker: the tracker of polylines. It drags a vertex grip (the vertex follows the
// cursor) or the middle grip of an arc segment (the arc bends through the cursor), moves, rotates,
// mirrors and scales a polyline, and is the rubber band of the polyline and polygon commands:
// by the option word and the class of the tracked entity it shapes the next segment (a line, or
// an arc by three points, by its end angle or tangent to the previous segment) or fills an empty
// polyline with a regular polygon on every mouse move.
//
// Options of the rubber band:
//   line                      the end point follows the cursor (any option)
//   arc, 0                    the arc stays as it is
//   arc, 100                  through the start point, the arc point and the cursor
//   arc, 200 or 300           the end angle follows the direction from the start to the cursor
//   arc, 400                  tangent to the previous segment, from the start to the cursor
//   polyline, 10000 m + n     a regular polygon of n vertices: m 1 by its first edge (start and
//                             cursor), 2 around the start with a vertex at the cursor, 3 around the
//                             start with the middle of an edge at the cursor
//
// The loop ends with 1 (a point placed: click, typed point or number, Enter after arrow keys),
// 3008 (Enter, or a right click, which commits first), 3006 (a keyword letter), 0 (Esc, Ctrl+C),
// -1 (capture lost) or 3007 (other typed text). A typed number places the cursor that far along
// +x from the start point.
//
// Choices of our own:
// - A polygon of more than kMaxPolygonSides sides, or of fewer than 3, stays empty.
// - An arc through three points that are collinear, or a tangent arc whose end lies on the
//   tangent, becomes a nearly straight arc (bulge 0.001); an end on the start point leaves the
//   rubber band as it was.
// - A middle grip dragged on an arc whose chord has no length changes nothing.
// - A typed point or number is taken exactly (no grid rounding).
#include "zorvdb/dbtracker/zorvdbentitytracker.h"

#include <vector>

class CZorvDbArc;

class ZORVDB_EXPORT CZorvPolylineTracker : public CZorvDbEntityTracker {
public:
    static constexpr int kMaxPolygonSides = 1024;

    explicit CZorvPolylineTracker(CWnd* wnd);
    CZorvPolylineTracker(CWnd* wnd, CZorvDbDatabase* db, bool create);
    CZorvPolylineTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create);
    ~CZorvPolylineTracker() override;

    void DrawGripBox(bool undrawFirst) override;
    int TrackHandle(CWnd* wnd, CPoint point, int grip) override;
    void UpdateEntity(CZorvDbEntity* work, int grip) override;
    void MoveEntity(CZorvDbEntity* work) override;
    void RotateEntity(CZorvDbEntity* work) override;
    void MirrorEntity(CZorvDbEntity* work) override;
    void ScaleEntity(CZorvDbEntity* work) override;
    void CheckCreateOption(CZorvDbEntity* work, CPoint& cursor) override;
    CZorvDbEntity* CopyEntity(CZorvDbEntity* entity) override;
    bool ControlEnd(int grip) override;
    bool RubberAtStart(int grip) const override;
    // The tracker table's maker.
    static CZorvDbEntityTracker* Make(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create);

    // The second point of an arc through three points (option 100).
    void SetArcPoint(const CZorvGePoint2d& point) { m_ArcPoint = point; }
    const CZorvGePoint2d& ArcPoint() const { return m_ArcPoint; }
    // Draws the X mark over the selected vertex (when one is selected).
    void DrawSelBoxByProperty();
    // Selects the vertex that carries the X mark (-1: none), moving the mark there.
    void DrawSelBoxByProperty(int vertex);
    int SelectedVertex() const { return m_SelectedVertex; }

    // The vertices of a regular polygon of n vertices for the mode (1 edge, 2 inscribed,
    // 3 circumscribed), s and e the start point and the cursor in world units. Empty for n below
    // 3 or above kMaxPolygonSides, another mode, or s on e.
    static std::vector<CZorvGePoint2d> RegularPolygon(int mode, int n, const CZorvGePoint2d& s, const CZorvGePoint2d& e);

private:
    void Init();
    // The arc of option 400 from s to e, tangent to the previous entity.
    void TangentArc(CZorvDbArc* arc, const CZorvGePoint2d& s, const CZorvGePoint2d& e) const;
    // The undo record of a grip drag; false when the grip names no vertex of the polyline.
    bool FillGripRecord(int grip, tagUndoEditEntity& record) const;

    int m_SelectedVertex = -1;
    CZorvGePoint2d m_ArcPoint;
};
