// The spline command (id 11): control points picked one at a time, U takes the last back, a
// number typed right after the first point sets the fit parameter.
#include "zorvdb/dbcommand/zorvcommandhandler.h"

#include "mfcwnd/wnd.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbspline.h"
#include "zorvdb/dbtracker/zorvsplinetracker.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cwchar>
#include <memory>

namespace {

// Fit parameter of both splines until the user types another one after the first point.
constexpr double kFitParam = 0.49;

std::unique_ptr<CZorvDbSpline> NewSpline(CZorvDbDatabase* db, double fit)
{
    auto s = std::make_unique<CZorvDbSpline>(fit);
    s->setDatabase(db);
    return s;
}

} // namespace

// Choices of our own: a spline of fewer than two control points (Enter right after the first
// point) is no spline: nothing is returned. After U the previous piece is rebuilt only when the
// spline left has a rounded corner to start from.
CZorvDbEntity* CZorvCommandHandler::CommandSpline(unsigned long& option)
{
    if (!m_database) return nullptr;
    CZorvGePoint2d f;
    // A nonzero option starts the spline at the database's last point without asking for one.
    if (option != 0) f = m_database->lastPoint();
    else if (GetGePoint(ZorvDb::kPromptLineFirst, f) != 1) return nullptr;

    // Result collects the picked points and is what the command returns; piece is the spline the
    // tracker works on, and prev is a copy of it from an earlier step. Piece is declared before
    // the tracker, which gets a raw pointer to it, so it is destroyed after the tracker.
    std::unique_ptr<CZorvDbSpline> result = NewSpline(m_database, kFitParam);
    std::unique_ptr<CZorvDbSpline> piece = NewSpline(m_database, kFitParam);
    std::unique_ptr<CZorvDbSpline> prev;
    CZorvSplineTracker tracker(m_dispWindow, piece.get(), ZorvDb::kTransNone, true);
    tracker.SetKeyWords(L"U");
    // The loop reads every picked point from lastPoint, so the first point has to be there before
    // the first pass.
    m_database->setLastPoint(f);
    tracker.AddCtrlPoint(f);
    tracker.AddCtrlPoint(f + CZorvGeVector2d(1.0, 1.0));
    tracker.SetStartPoint(f, true);
    // Index of the last control point in result, -1 while it has none. With r starting at 1, the
    // first pass takes f as a pick before any tracking: k becomes 0 and the fit prompt is shown.
    // The next pick makes k 1 and asks for further points.
    int k = -1;
    int r = 1;
    // The previous piece becomes a copy of the tracker's spline.
    auto copyPiece = [&] {
        prev = std::make_unique<CZorvDbSpline>(*piece);
        prev->setDatabase(m_database);
        tracker.SetPrevEntity(prev.get());
    };
    do {
        const CZorvGePoint2d q = m_database->lastPoint();
        if (r == 1) {
            result->AppendCtrlVertex(q);
            ++k;
            if (k > 0) {
                tracker.SetStartPoint(q, true);
                tracker.AddCtrlPoint(q);
                copyPiece();
                SetPrompt(ZorvDb::kPromptCurveNext);
            } else {
                SetPrompt(ZorvDb::kPromptCurveFit);
            }
        } else if (r == Return_Struct::kKeyword && tracker.resBuffer().value.key == L'U' && k >= 1) {
            // With three points k is 2: point 2 goes, k drops to 1, and point 1 becomes the last
            // point and the start of the rubber line. The test for k >= 1 above means that U
            // cannot remove the first point.
            result->RemoveCtrlVertexAt(static_cast<unsigned long>(k));
            result->updatePoly();
            tracker.RemoveCtrlPointAt(k);
            --k;
            CZorvGePoint2d last;
            result->GetCtrlVertexAt(static_cast<unsigned long>(k), last);
            m_database->setLastPoint(last);
            tracker.SetStartPoint(last, true);
            const CZorvGePolyline2d& pl = result->approximation();
            const std::vector<CZorvGePoint2d>& pts = tracker.CtrlPoints();
            // These tests keep the indexes below in range: four vertices are needed for numVerts()
            // - 4, and pts has to hold element k.
            if (k >= 1 && pl.numVerts() >= 4 && pts.size() > static_cast<std::size_t>(k)) {
                // Drawn before its control points are replaced, while it still has its old shape.
                if (prev && tracker.getDC()) prev->Draw(tracker.getDC());
                CZorvGePoint2d from;
                pl.getPointAt(pl.numVerts() - 4, from);
                const std::vector<CZorvGePoint2d> ctrl{from, pts[static_cast<std::size_t>(k) - 1],
                                                       pts[static_cast<std::size_t>(k)]};
                if (!prev) prev = NewSpline(m_database, piece->GetFitParam());
                prev->SetCtrlVertexes(&ctrl);
                prev->updatePoly();
                prev->RemovePolyVertexAt(3);
                tracker.SetPrevEntity(prev.get());
            }
            SetPrompt(ZorvDb::kPromptCurveNext);
        } else if (k == 0 && (r == Return_Struct::kText || r == Return_Struct::kReal)) {
            if (CDC* dc = tracker.getDC(); dc && tracker.CtrlPoints().size() >= 2) {
                CZorvDbLine rubber(tracker.CtrlPoints()[0], tracker.CtrlPoints()[1]);
                rubber.Draw(dc);
            }
            // Text that does not start with a number gives 0, which changes nothing, and the loop
            // goes on tracking.
            double fit = r == Return_Struct::kReal ? tracker.resBuffer().value.real
                                   : (tracker.typedText().IsEmpty() ? 0.0
                                                                    : std::wcstod(tracker.typedText().GetString(), nullptr));
            // A typed 2.5 becomes 0.99. Result and piece both get the value, so the spline being
            // dragged and the one returned use the same fit. Since k stays 0, another number can
            // be typed before the second point.
            if (fit >= 1.0) fit = 0.99;
            if (fit > 0.0) {
                result->SetFitParam(fit);
                piece->SetFitParam(fit);
                copyPiece();
                SetPrompt(ZorvDb::kPromptCurveNext);
                if (m_dispWindow && m_dispWindow->m_hWnd) m_dispWindow->SendMessage(WM_PAINT, 0, 0);
            }
        }
        r = tracker.Track(m_dispWindow, CPoint(0, 0));
    } while (r != Return_Struct::kNone && r != 0);
    // A result of 0 drops all the points picked so far, as the unique_ptr frees the spline; kNone
    // ends the loop and keeps them.
    if (r == 0 || result->NumCtrlVerts() < 2) return nullptr;
    result->updatePoly();
    result->setGripPoints();
    // A plain pointer that owns nothing: release hands the spline to the caller.
    m_lastCreated = result.get();
    return result.release();
}
