/*
 * Runs one mouse and keyboard loop on a window and collects the entities the user picks or
 * encloses. Track clears the last selection, then TrackHandle captures the mouse, stores corners
 * in logical units and calls SelectEntity once a figure is complete. SelectEntity converts the
 * corners to world units, asks the current display record for candidates and narrows them for
 * fence and polygon. The rubber figure is drawn in XOR, so drawing it again with the same points,
 * pen and mode removes it; while it is shown, these may change only after EraseRubber. The
 * selected pointers are not owned here.
 */
#include "zorvdb/dbtracker/zorvdbselectiontracker.h"
#include "zorvdb/dbtracker/zorvmodalloop.h"

#include "mfcwnd/dc.h"
#include "mfcwnd/wnd.h"
#include "win/winuser.h"
#include "zorvdb/dbcommand/zorvcommandhandler.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/dbtracker/zorvtrackerwindow.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbhelpers.h"
#include "zorvge/geentity2d/zorvgeline2d.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// SetCursor with null takes the cursor off the screen, so this has to be set before a run if the
// user is to see where he points.
HCURSOR _cursorSelect = nullptr;

namespace {

using ZorvTrackerWindow::ClientOf;

// Undoes the multiplication by the display scale in SetStartPoint.
CZorvGePoint2d World(CPoint p) { return CZorvGePoint2d(p.x / _dDispScale, p.y / _dDispScale); }

// Null when the id's object is not an entity, so callers test the result before inserting it.
CZorvDbEntity* EntityOfId(const CZorvDbObjectId& id) { return dynamic_cast<CZorvDbEntity*>(id.getPObject()); }

} // namespace

// The DC is borrowed from the database and may be null, in which case nothing is drawn but
// selecting still works. Pen width 0 gives a line one pixel wide under any mapping.
CZorvDbSelectionTracker::CZorvDbSelectionTracker(CWnd* wnd, CZorvDbDatabase* db, wchar_t mode)
    : m_solidPen(PS_SOLID, 0, 0x0000FFFF), m_dotPen(PS_DOT, 1, 0x0000FFFF), m_mode(mode), m_database(db),
      m_window(wnd)
{
    m_currentPen = &m_solidPen;
    m_dc = db ? db->viewDC() : nullptr;
    if (db) {
        m_savedOrtho = db->settings().orthogonal != 0;
        m_savedGridSnap = db->settings().gridSnap != 0;
        db->settings().orthogonal = 0;
        db->settings().gridSnap = 0;
    }
}

CZorvDbSelectionTracker::~CZorvDbSelectionTracker()
{
    // Trackers whose lifetimes overlap on one database must end in reverse order of creation.
    // Otherwise the later one, which saved the flags as already off, would switch them off for
    // good.
    if (m_database) {
        m_database->settings().orthogonal = m_savedOrtho ? 1 : 0;
        m_database->settings().gridSnap = m_savedGridSnap ? 1 : 0;
    }
}

// With both set, the moving corner is put one unit away from the start: start (100, 200) gives
// current (101, 201). A mouse message at the start itself then still differs from m_current and is
// taken as a new position.
void CZorvDbSelectionTracker::SetStartPoint(const CZorvGePoint2d& point, bool both)
{
    m_start = CPoint(ZorvDbToLong(point.x * _dDispScale), ZorvDbToLong(point.y * _dDispScale));
    if (both) m_current = CPoint(m_start.x + 1, m_start.y + 1);
    m_startSet = true;
}

void CZorvDbSelectionTracker::SetStartPoint(CPoint device)
{
    CZorvDbDisplayTableRecord* d = m_database ? m_database->displayTable()->getCurrentRecord() : nullptr;
    if (!d) return;
    SetStartPoint(d->GetLogicalPoint(device), true);
}

void CZorvDbSelectionTracker::SetValidRect(const CRect& rect)
{
    // PtInRect fails on a rectangle with swapped sides, so it is normalized before use.
    m_validRect = rect;
    m_validRect.NormalizeRect();
}

bool CZorvDbSelectionTracker::IsValidPos(const CPoint& point) const
{
    // An empty rectangle means no limit. Otherwise the left and top edges count as inside, the
    // right and bottom edges do not.
    return m_validRect.IsRectEmpty() || m_validRect.PtInRect(point);
}

void CZorvDbSelectionTracker::DrawRect(CPoint a, CPoint b)
{
    // LineTo leaves out its end pixel, so in the closed run each corner is drawn by one segment
    // only and does not cancel itself in XOR.
    if (!m_dc || !m_dc->m_hDC) return;
    m_dc->MoveTo(a.x, a.y);
    m_dc->LineTo(b.x, a.y);
    m_dc->LineTo(b.x, b.y);
    m_dc->LineTo(a.x, b.y);
    m_dc->LineTo(a.x, a.y);
}

void CZorvDbSelectionTracker::DrawRubber()
{
    if (!m_dc || !m_dc->m_hDC) return;
    CPen* old = m_dc->SelectObject(m_currentPen);
    if (m_mode == L'F') {
        m_dc->MoveTo(m_start.x, m_start.y);
        m_dc->LineTo(m_current.x, m_current.y);
    } else if (m_mode == L'P') {
        // The corners so far and the cursor form an open line; the closing side is not drawn.
        if (!m_polygon.empty()) {
            m_dc->MoveTo(m_polygon[0].x, m_polygon[0].y);
            for (std::size_t i = 1; i < m_polygon.size(); ++i) m_dc->LineTo(m_polygon[i].x, m_polygon[i].y);
            m_dc->LineTo(m_current.x, m_current.y);
        }
    } else {
        DrawRect(m_start, m_current);
    }
    m_dc->SelectObject(old);
}

void CZorvDbSelectionTracker::EraseRubber()
{
    if (!m_rubberShown) return;
    DrawRubber();
    m_rubberShown = false;
}

std::set<CZorvDbEntity*>* CZorvDbSelectionTracker::Track(CWnd* wnd, CPoint point)
{
    // The returned pointer refers to this member, so the caller must use or copy the set before
    // the next Track or the end of the tracker.
    m_selection.clear();
    m_startSet = false;
    HCURSOR old = ::SetCursor(_cursorSelect);
    const int n = TrackHandle(wnd, point);
    ::SetCursor(old);
    return n >= 1 ? &m_selection : nullptr;
}

int CZorvDbSelectionTracker::TrackHandle(CWnd* wnd, CPoint point)
{
    const CRect client = ClientOf(wnd);
    SetValidRect(client);
    // A start outside the client area ends the run before the mouse is captured or the command
    // handler is told of a loop.
    if (client.IsRectEmpty() || !IsValidPos(point)) return 0;
    HWND hwnd = wnd->m_hWnd;
    m_window = wnd;
    CZorvCommandHandler* handler = m_database ? dynamic_cast<CZorvCommandHandler*>(m_database->commandHandler()) : nullptr;

    // The destructor undoes the setup on each way out of the function. It also puts back the
    // drawing mode, so the rubber figure has to be erased before the loop is left.
    struct Scope {
        CZorvDbSelectionTracker& t;
        HWND hwnd;
        CZorvCommandHandler* handler;
        int oldRop = 0;
        ~Scope()
        {
            ::ClipCursor(nullptr);
            if (::GetCapture() == hwnd) ::ReleaseCapture();
            if (t.m_dc && t.m_dc->m_hDC) t.m_dc->SetROP2(oldRop);
            if (handler) handler->EndExternalLoop();
        }
    } scope{*this, hwnd, handler};
    if (handler) handler->BeginExternalLoop();

    // ClipCursor wants screen coordinates and ClientToScreen converts single points, so the two
    // corners are converted separately.
    RECT screen = client;
    ::ClientToScreen(hwnd, reinterpret_cast<POINT*>(&screen.left));
    ::ClientToScreen(hwnd, reinterpret_cast<POINT*>(&screen.right));
    ::ClipCursor(&screen);
    ::SetCapture(hwnd);
    if (m_dc && m_dc->m_hDC) scope.oldRop = m_dc->SetROP2(R2_XORPEN);

    bool done = false;
    MSG msg{};
    CZorvModalLoop loop(hwnd);
    while (!done) {
        // With no further message the run counts as cancelled and its selection is dropped.
        if (!loop.Next(msg)) {
            EraseRubber();
            m_selection.clear();
            break;
        }
        // If another window has taken the capture, the run ends and the message just fetched is
        // not handled.
        if (::GetCapture() != hwnd) {
            EraseRubber();
            break;
        }
        switch (msg.message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN: {
            // Holds the last position used, so that a message without movement does not redraw the
            // figure.
            m_previous = m_current;
            CPoint cursor(LOWORD(msg.lParam), HIWORD(msg.lParam));
            if (!m_validRect.PtInRect(cursor)) break;
            // DPtoLP converts the cursor in place, while SetStartPoint(CPoint) expects device
            // units and converts by itself, so the device position is kept too.
            const CPoint device = cursor;
            if (m_dc && m_dc->m_hDC) m_dc->DPtoLP(&cursor);
            m_cursor = cursor;
            // SendMessage returns only after the window has handled the message, so the address of
            // a local point may be passed.
            wnd->SendMessage(ZORV_WM_TRACK_MOUSE, reinterpret_cast<WPARAM>(&m_start), reinterpret_cast<LPARAM>(&cursor));
            if (m_startSet && cursor != m_previous) {
                EraseRubber();
                m_current = cursor;
                // Solid stands for a window and dotted for a crossing window. The test must agree
                // with the one in SelectEntity, or the pen would announce the wrong kind of
                // selection.
                if (m_mode == L' ') m_currentPen = m_start.x <= m_current.x ? &m_solidPen : &m_dotPen;
                DrawRubber();
                m_rubberShown = true;
            }
            if (msg.message != WM_LBUTTONDOWN) break;
            if (m_startSet) {
                if (m_mode == L'P') {
                    // The figure goes before the polygon grows, so it is erased as it was drawn.
                    EraseRubber();
                    m_polygon.push_back(m_cursor);
                } else {
                    // The click has already been stored in m_current above, so the second corner
                    // is the clicked point even without a mouse move before it.
                    SelectEntity(false);
                    EraseRubber();
                    done = true;
                }
            } else {
                m_polygon.clear();
                if (m_mode == L' ') {
                    // The first click tries a pick; only when nothing is hit does it become the
                    // first corner of a window. The result counts the whole selection, so this
                    // relies on the set being empty when the loop starts.
                    if (SelectEntity(true) > 0) done = true;
                    else SetStartPoint(device);
                } else if (m_mode == L'P') {
                    m_polygon.push_back(m_cursor);
                    m_start = m_cursor;
                    m_current = m_cursor;
                    m_startSet = true;
                } else {
                    SetStartPoint(device);
                }
            }
            break;
        }
        case WM_CHAR: {
            // Lower case letters are raised to upper case: 'w' is 119, and 119 - 32 = 87 is 'W'.
            const wchar_t c = static_cast<wchar_t>(msg.wParam >= 97 ? msg.wParam - 32 : msg.wParam);
            if (c == 0 || m_modes.Find(c) < 0) break;
            // In polygon mode C completes the figure instead of changing to crossing mode, so this
            // test must come before the mode change.
            if (m_mode == L'P' && c == L'C') {
                SelectEntity(false);
                EraseRubber();
                done = true;
                break;
            }
            // The old figure must go while the old mode and pen are still set. After that the new
            // mode starts without a first corner.
            EraseRubber();
            m_mode = c;
            m_currentPen = (c == L'C' || c == L'F') ? &m_dotPen : &m_solidPen;
            m_startSet = false;
            m_polygon.clear();
            break;
        }
        // Enter and Space end the run without evaluating an open figure, so a run from Track then
        // yields null. Other keys must be translated, since the mode letters arrive as WM_CHAR.
        case WM_KEYDOWN:
            if (msg.wParam == VK_ESCAPE || msg.wParam == 3) {
                EraseRubber();
                m_selection.clear();
                done = true;
            } else if (msg.wParam == VK_RETURN || msg.wParam == VK_SPACE) {
                EraseRubber();
                done = true;
            } else {
                ::TranslateMessage(&msg);
            }
            break;
        // These are swallowed, so the window does not react to them during the run.
        case WM_KEYUP:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            break;
        default:
            ::DispatchMessageW(&msg);
            break;
        }
    }
    return static_cast<int>(m_selection.size());
}

// Adds to m_selection without clearing it and returns its total size. The set keeps an entity
// found twice only once.
int CZorvDbSelectionTracker::SelectEntity(bool pick)
{
    CZorvDbDisplayTableRecord* d = m_database ? m_database->displayTable()->getCurrentRecord() : nullptr;
    if (!d) return static_cast<int>(m_selection.size());
    CZorvGePoint2d p1 = World(m_start);
    CZorvGePoint2d p2 = World(m_current);
    ZorvDbIdSet ids;
    auto addAll = [this, &ids] {
        for (const CZorvDbObjectId& id : ids)
            if (CZorvDbEntity* e = EntityOfId(id)) m_selection.insert(e);
    };
    if (pick) {
        CZorvDbObjectId id;
        CZorvGePoint2d at = World(m_cursor);
        if (d->selectEntity(at, id))
            if (CZorvDbEntity* e = EntityOfId(id)) m_selection.insert(e);
    } else if (m_mode == L' ') {
        if (m_current.x < m_start.x) d->selectEntityByCross(p1, p2, ids, false);
        else d->selectEntityByWin(p1, p2, ids);
        addAll();
    } else if (m_mode == L'W') {
        d->selectEntityByWin(p1, p2, ids);
        addAll();
    } else if (m_mode == L'C') {
        d->selectEntityByCross(p1, p2, ids, false);
        addAll();
    } else if (m_mode == L'F') {
        const CZorvGeLine2d fence(p1, p2);
        // The candidates come from a square around the fence's midpoint, with the longer extent as
        // its side. A fence from (0, 0) to (10, 4) gives the square (0, -3) to (10, 7), so a level
        // or upright fence still gets a box with an area.
        const double s = std::max(std::fabs(p2.x - p1.x), std::fabs(p2.y - p1.y));
        const CZorvGePoint2d mid((p1.x + p2.x) / 2.0, (p1.y + p2.y) / 2.0);
        CZorvGePoint2d c1(mid.x - s / 2.0, mid.y - s / 2.0);
        CZorvGePoint2d c2(mid.x + s / 2.0, mid.y + s / 2.0);
        d->selectEntityByCross(c1, c2, ids, false);
        // The square also catches entities beside the fence, so each one is tested against the
        // line itself.
        for (const CZorvDbObjectId& id : ids)
            if (CZorvDbEntity* e = EntityOfId(id))
                if (e->IntersectWith(fence, 1.1920928955078125e-7)) m_selection.insert(e);
    } else if (m_mode == L'P' && !m_polygon.empty()) {
        std::vector<CZorvGePoint2d> poly;
        for (const CPoint& p : m_polygon) poly.push_back(World(p));
        // The polygon's bounding box supplies the candidates; the grip test below then sorts out
        // those that only lie in its corners.
        CZorvGePoint2d lo = poly[0], hi = poly[0];
        for (const CZorvGePoint2d& p : poly) {
            lo = CZorvGePoint2d(std::min(lo.x, p.x), std::min(lo.y, p.y));
            hi = CZorvGePoint2d(std::max(hi.x, p.x), std::max(hi.y, p.y));
        }
        d->selectEntityByCross(lo, hi, ids, false);
        for (const CZorvDbObjectId& id : ids) {
            CZorvDbEntity* e = EntityOfId(id);
            if (!e) continue;
            std::vector<CZorvGePoint2d>* grips = nullptr;
            // One grip outside rejects the entity. Where no grips are supplied, the box query
            // alone decides.
            bool inside = true;
            if (e->getGripPointVec(grips) && grips)
                for (const CZorvGePoint2d& g : *grips)
                    if (!CZorvDbEntity::IsInsidePolygon(poly.data(), g, static_cast<int>(poly.size()))) {
                        inside = false;
                        break;
                    }
            if (inside) m_selection.insert(e);
        }
    }
    return static_cast<int>(m_selection.size());
}
