/*
 * Runs the modal loop that picks a point, and draws the grips and the rubber line that go with it.
 * Track registers the tracker with the database and calls TrackHandle, which pulls messages and
 * passes keys to KeyDownHandle, CharHandle and MoveKeyHandle; these steer the loop through m_done
 * and m_handled. A click leaves its point in m_current and the database, while typed input goes
 * into m_result. Feedback is drawn in XOR, where a second identical drawing erases the first, so
 * m_gripsShown and m_rubberShown must match what is on the screen.
 */
#include "zorvdb/dbtracker/zorvdbentitytracker.h"
#include "zorvdb/dbtracker/zorvmodalloop.h"

#include "mfcwnd/dc.h"
#include "mfcwnd/gdiobject.h"
#include "mfcwnd/wnd.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/dbtracker/zorvtrackerwindow.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbhelpers.h"

#include <cmath>
#include <cwchar>

CMenu CZorvDbEntityTracker::m_Menu;

namespace {

using ZorvTrackerWindow::MousePoint;

// At least one digit is demanded on top of _isNumericValue, so a lone "-" or "." is not taken as a
// coordinate.
bool IsNumberText(const CStringW& v) { return !v.IsEmpty() && _isNumericValue(v) && v.FindOneOf(L"0123456789") >= 0; }

using ZorvTrackerWindow::ClientOf;

} // namespace

CZorvDbEntityTracker::CZorvDbEntityTracker(CWnd* wnd)
{
    SetDefault();
    m_window = wnd;
}

CZorvDbEntityTracker::CZorvDbEntityTracker(CWnd* wnd, CZorvDbDatabase* db, bool create)
{
    SetDefault();
    m_database = db;
    if (db) {
        // The cast gives null when the database has another kind of handler. The loop checks for
        // that and then runs without point snapping.
        m_handler = dynamic_cast<CZorvCommandHandler*>(db->commandHandler());
        m_dc = db->viewDC();
    }
    m_create = create;
    m_window = wnd;
}

CZorvDbEntityTracker::CZorvDbEntityTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option,
                                           bool create)
{
    SetDefault();
    // This has to follow SetDefault, which would otherwise clear the entity and the DC again.
    SetEntity(entity);
    m_transOption = option;
    m_create = create;
    m_window = wnd;
    if (m_database) m_handler = dynamic_cast<CZorvCommandHandler*>(m_database->commandHandler());
    // An existing entity swaps its normal image for the highlighted one with grips, and the
    // destructor swaps them back. DrawGripBox gets false because UnDraw has just been called.
    // During construction the virtual call runs this class's version, even for a derived tracker.
    if (!create && entity && m_dc) {
        entity->UnDraw(m_dc);
        DrawGripBox(false);
    }
}

// The entity is not owned but is drawn here once more, so it must outlive the tracker. The
// highlight goes first, while the grips still match what was drawn.
CZorvDbEntityTracker::~CZorvDbEntityTracker()
{
    UnDrawGripBox();
    if (!m_create && m_type != kMulti && m_entity && m_dc) m_entity->Draw(m_dc);
}

// The window, database and handler are left alone, so a constructor sets them itself after this
// call.
void CZorvDbEntityTracker::SetDefault()
{
    m_type = kBase;
    m_create = false;
    m_transOption = ZorvDb::kTransNone;
    m_gripsShown = false;
    m_start = CPoint(0, 0);
    m_current = CPoint(0, 0);
    m_rubberColor = 0x0000FFFF;
    m_gripSize = CSize(8, 8);
    m_gripColor = 0x00FFFF00;
    // An empty rectangle means no limit, see IsValidPos.
    m_validRect.SetRectEmpty();
    m_penWidth = 1;
    m_entity = m_work = m_prevEntity = nullptr;
    m_grips = nullptr;
    m_dc = nullptr;
    m_option = 0;
    m_typed.clear();
    m_rubberShown = m_snapped = m_arrowUsed = m_handled = m_redraw = false;
}

// The DC follows from the entity's database, so a null entity clears all three. The work copy
// pointer is dropped without deleting the copy.
void CZorvDbEntityTracker::SetEntity(CZorvDbEntity* entity)
{
    m_entity = entity;
    m_database = entity ? entity->database() : nullptr;
    m_dc = m_database ? m_database->viewDC() : nullptr;
    m_work = nullptr;
}

// Returns 0 when there is no current display record. Grip boxes then shrink to nothing and cannot
// be hit, and MoveKeyHandle falls back to a step of one pixel.
double CZorvDbEntityTracker::UnitsPerPixel() const
{
    CZorvDbDisplayTableRecord* rec = m_database ? m_database->displayTable()->getCurrentRecord() : nullptr;
    return rec ? rec->scaleX() : 0.0;
}

// The box keeps its pixel size at every zoom. With _dDispScale 100, a grip at (10, 20), size 8 and
// 2.5 units per pixel, the box runs from 990 to 1010 in x and from 1990 to 2010 in y. The scale is
// the one stored by the last DrawBoxis, so HitTest tests the boxes as they were drawn.
CRect CZorvDbEntityTracker::GripBox(const CZorvGePoint2d& p) const
{
    const double upp = m_unitsPerPixel;
    const LONG left = ZorvDbToLong(p.x * _dDispScale - m_gripSize.cx * upp / 2.0);
    const LONG top = ZorvDbToLong(p.y * _dDispScale - m_gripSize.cy * upp / 2.0);
    return CRect(left, top, ZorvDbToLong(left + m_gripSize.cx * upp), ZorvDbToLong(top + m_gripSize.cy * upp));
}

bool CZorvDbEntityTracker::DrawBoxis()
{
    if (!m_dc || !m_dc->m_hDC) return false;
    m_unitsPerPixel = UnitsPerPixel();
    CPen pen(PS_SOLID, m_penWidth, m_gripColor);
    CPen* old = m_dc->SelectObject(&pen);
    if (m_grips)
        for (const CZorvGePoint2d& p : *m_grips) {
            const CRect b = GripBox(p);
            // LineTo leaves out its end pixel, so with a one-pixel pen the closed path touches
            // each corner once. In XOR a corner drawn twice would vanish.
            m_dc->MoveTo(b.left, b.top);
            m_dc->LineTo(b.right, b.top);
            m_dc->LineTo(b.right, b.bottom);
            m_dc->LineTo(b.left, b.bottom);
            m_dc->LineTo(b.left, b.top);
        }
    // The old pen goes back before the local pen is destroyed, because GDI cannot delete a pen
    // that is still selected.
    m_dc->SelectObject(old);
    return true;
}

// Fetches the grips that HitTest later searches, then draws highlight and boxes in XOR. UnDraw
// comes before the raster operation is switched, so it runs in the DC's normal mode.
void CZorvDbEntityTracker::DrawGripBox(bool undrawFirst)
{
    if (!m_dc || !m_dc->m_hDC || !m_entity || !m_entity->getGripPointVec(m_grips)) return;
    if (undrawFirst) m_entity->UnDraw(m_dc);
    const int old = m_dc->SetROP2(R2_XORPEN);
    m_entity->HighlightDraw(m_dc);
    m_gripsShown = DrawBoxis();
    m_dc->SetROP2(old);
}

// Erases by repeating the drawing of DrawGripBox, so it must run before the entity, its grips or
// the display scale change; otherwise a second image appears instead. The flag makes a repeated
// call harmless, where a second XOR pass would bring the grips back.
void CZorvDbEntityTracker::UnDrawGripBox()
{
    if (!m_gripsShown) return;
    m_gripsShown = false;
    if (!m_dc || !m_dc->m_hDC || !m_entity) return;
    const int old = m_dc->SetROP2(R2_XORPEN);
    DrawBoxis();
    m_entity->HighlightDraw(m_dc);
    m_dc->SetROP2(old);
}

void CZorvDbEntityTracker::UndrawOrigin()
{
    if (!m_entity || !m_dc || !m_dc->m_hDC) return;
    const int old = m_dc->SetROP2(R2_XORPEN);
    m_entity->Draw(m_dc);
    m_dc->SetROP2(old);
}

void CZorvDbEntityTracker::DrawCurrent()
{
    if (m_work && m_dc) m_work->Draw(m_dc);
}

// Takes client pixels and converts them to the logical units of the boxes. The result is the
// grip's index, or -1 for no hit; where boxes overlap, the lowest index wins. Right and bottom
// edges lie outside the box.
int CZorvDbEntityTracker::HitTest(CPoint device)
{
    if (!m_grips || m_grips->empty()) return -1;
    if (m_dc && m_dc->m_hDC) m_dc->DPtoLP(&device);
    for (std::size_t i = 0; i < m_grips->size(); ++i) {
        const CRect b = GripBox((*m_grips)[i]);
        if (device.x >= b.left && device.x < b.right && device.y >= b.top && device.y < b.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

int CZorvDbEntityTracker::SetCursor(CWnd* wnd, UINT hitTest)
{
    // Outside the client area the tracker has nothing to say.
    if (hitTest != HTCLIENT) return -1;
    POINT p{0, 0};
    ::GetCursorPos(&p);
    if (wnd && wnd->m_hWnd) ::ScreenToClient(wnd->m_hWnd, &p);
    const int g = HitTest(CPoint(p.x, p.y));
    // Grip 0 gets the move cursor and the others a resize cursor. On -1 the cursor is left
    // untouched, so the caller can set its own.
    if (g == 0) ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
    else if (g > 0) ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENESW));
    return g;
}

// A point already snapped to an entity takes precedence over the grid. The spacing is in drawing
// units, so a logical 1230 is rounded as 12.3 at scale 100 and then scaled up again.
void CZorvDbEntityTracker::CheckSnap()
{
    if (!m_database || !m_database->settings().gridSnap || m_snapped) return;
    const double s = m_database->settings().gridSpacing;
    const double x = CZorvCommandHandler::RoundToGrid(m_cursor.x / _dDispScale, s);
    const double y = CZorvCommandHandler::RoundToGrid(m_cursor.y / _dDispScale, s);
    m_cursor = CPoint(ZorvDbToLong(x * _dDispScale), ZorvDbToLong(y * _dDispScale));
    m_current = m_cursor;
}

int CZorvDbEntityTracker::Track(CWnd* wnd, CPoint point) { return Track(wnd, point, HitTest(point)); }

int CZorvDbEntityTracker::Track(CWnd* wnd, CPoint point, int grip)
{
    if (m_database) m_database->setRunningTracker(this);
    int r = 0;
    try {
        r = TrackHandle(wnd, point, grip);
    } catch (...) {
        // The registration must end on this path too, or the database would keep pointing at a
        // tracker that may soon be destroyed.
        if (m_database) m_database->setRunningTracker(nullptr);
        throw;
    }
    if (m_database) m_database->setRunningTracker(nullptr);
    // Only 0 skips the notice; a lost capture (-1) reports a change as well.
    if (m_entity && r != 0) m_entity->OnCurveChanged();
    return r;
}

int CZorvDbEntityTracker::TrackMenu(CWnd* wnd, CPoint point)
{
    // The menu and what its items do work on the window and the drawing: closing them waits.
    CZorvModalScope scope(wnd ? wnd->m_hWnd : nullptr);
    if (ZorvModalScopesEnding()) return 0;
    return TrackMenuHandle(wnd, point, HitTest(point));
}

void CZorvDbEntityTracker::SetStartPoint(const CZorvGePoint2d& point, bool both)
{
    m_start = CPoint(ZorvDbToLong(point.x * _dDispScale), ZorvDbToLong(point.y * _dDispScale));
    // The current point is put one unit away in x and y, so that the two points do not coincide.
    if (both) m_current = CPoint(m_start.x + 1, m_start.y + 1);
}

void CZorvDbEntityTracker::SetPos(const CZorvGePoint2d& point)
{
    m_current = CPoint(ZorvDbToLong(point.x * _dDispScale), ZorvDbToLong(point.y * _dDispScale));
}

// Fractions of a logical unit are lost on the way in: at scale 100, SetPos with 1.239 stores 123
// and this returns 1.23.
CZorvGePoint2d CZorvDbEntityTracker::GetPos() const
{
    return CZorvGePoint2d(m_current.x / _dDispScale, m_current.y / _dDispScale);
}

void CZorvDbEntityTracker::SetValidRect(const CRect& rect)
{
    m_validRect = rect;
    // PtInRect finds nothing in a rectangle with swapped corners, so they are put in order here.
    m_validRect.NormalizeRect();
}

bool CZorvDbEntityTracker::IsValidPos(const CPoint& point) const
{
    return m_validRect.IsRectEmpty() || m_validRect.PtInRect(point);
}

void CZorvDbEntityTracker::clearGripPoints()
{
    if (m_grips) m_grips->clear();
}

// Draws to m_prevEnd, not m_current, in the raster operation already set on the DC. To erase the
// line, call it again before m_start or m_prevEnd changes.
void CZorvDbEntityTracker::DrawRubber()
{
    if (!m_dc || !m_dc->m_hDC) return;
    CPen pen(PS_SOLID, m_penWidth, m_rubberColor);
    CPen* old = m_dc->SelectObject(&pen);
    m_dc->MoveTo(m_start.x, m_start.y);
    m_dc->LineTo(m_prevEnd.x, m_prevEnd.y);
    m_dc->SelectObject(old);
}

void CZorvDbEntityTracker::EraseRubber()
{
    // Without this check a second call would draw the line back onto the screen.
    if (!m_rubberShown) return;
    DrawRubber();
    m_rubberShown = false;
}

void CZorvDbEntityTracker::TransFormEntity(CZorvDbEntity* work)
{
    switch (m_transOption) {
    case ZorvDb::kTransCopyMove:
    case ZorvDb::kTransMove: MoveEntity(work); break;
    case ZorvDb::kTransRotate: RotateEntity(work); break;
    case ZorvDb::kTransMirror: MirrorEntity(work); break;
    case ZorvDb::kTransScale: ScaleEntity(work); break;
    case ZorvDb::kTransNone: break;
    }
}

void CZorvDbEntityTracker::BeginLoopDrawing()
{
    if (!m_dc || !m_dc->m_hDC) return;
    // Both modes undo themselves on the second drawing. NOT XOR keeps the pen's own colour on
    // white, where plain XOR would show its inverse; on black, XOR shows the pen's colour.
    m_oldRop = m_dc->SetROP2(m_dc->GetBkColor() == 0x00FFFFFF ? R2_NOTXORPEN : R2_XORPEN);
    m_loopPen = new CPen(PS_SOLID, m_penWidth, m_rubberColor);
    m_oldPen = m_dc->SelectObject(m_loopPen);
}

void CZorvDbEntityTracker::EndLoopDrawing()
{
    // A null pen means BeginLoopDrawing took nothing, so there is nothing to restore. Otherwise
    // the old pen is selected back before the loop's pen is deleted.
    if (!m_loopPen) return;
    if (m_dc && m_dc->m_hDC) {
        m_dc->SelectObject(m_oldPen);
        m_dc->SetROP2(m_oldRop);
    }
    delete m_loopPen;
    m_loopPen = nullptr;
    m_oldPen = nullptr;
}

// These three snap settings last for one loop and are switched off when it ends, even if it was
// cancelled.
void CZorvDbEntityTracker::ClearOneShotSnaps()
{
    if (!m_database) return;
    m_database->settings().snapIntersection = 0;
    m_database->settings().snapCentre = 0;
    m_database->settings().snapNearest = 0;
}

// Handles create mode only and ignores the grip. Returns 1 for a click, 0 for a cancelled loop, -1
// for lost capture, or a Return_Struct code for a keyword or typed input. The early returns come
// before capture, pen and loop depth are taken, so they have nothing to give back.
int CZorvDbEntityTracker::TrackHandle(CWnd* wnd, CPoint point, int)
{
    if (!m_create) return 0;
    const CRect client = ClientOf(wnd);
    SetValidRect(client);
    if (client.IsRectEmpty() || !IsValidPos(point)) return 0;
    HWND hwnd = wnd->m_hWnd;

    // Everything the loop takes is given back however it ends.
    struct Scope {
        CZorvDbEntityTracker& t;
        HWND hwnd;
        ~Scope()
        {
            // Capture is released only while this window still holds it, so another window that
            // took it over keeps it.
            if (::GetCapture() == hwnd) ::ReleaseCapture();
            t.EndLoopDrawing();
            t.ClearOneShotSnaps();
            if (t.m_handler) --t.m_handler->m_loopDepth;
        }
    } scope{*this, hwnd};
    if (m_handler) ++m_handler->m_loopDepth;

    m_current = m_start;
    m_prevEnd = m_current;
    m_finishMsg = WM_LBUTTONDOWN;
    ::SetCapture(hwnd);
    BeginLoopDrawing();
    DrawRubber();
    m_rubberShown = true;
    m_done = false;
    int result = 1;
    m_typed.clear();
    m_handled = false;
    m_work = nullptr;
    int grip = -1;
    MSG msg{};
    CZorvModalLoop loop(hwnd);
    while (!m_done) {
        if (!loop.Next(msg)) {
            EraseRubber();
            return 0;
        }
        m_handled = false;
        // Another window has taken the mouse, so the rest of the drag would not arrive here. The
        // loop ends with -1, which callers can tell from a cancel.
        if (::GetCapture() != hwnd) {
            result = -1;
            EraseRubber();
            break;
        }
        switch (msg.message) {
        case WM_CHAR:
            if (CharHandle(msg)) result = Return_Struct::kKeyword;
            break;
        case WM_KEYDOWN:
            result = KeyDownHandle(msg, grip);
            // A bare Enter accepts the current point if the arrow keys were used, and otherwise
            // ends with 0.
            if (result == Return_Struct::kNone) result = m_arrowUsed ? 1 : 0;
            break;
        case WM_KEYUP:
            MoveKeyHandle(wnd, msg);
            break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN: {
            if (msg.message != WM_MOUSEMOVE && msg.message != m_finishMsg) break;
            m_prevEnd = m_current;
            CPoint cursor = MousePoint(msg.lParam);
            // Outside the client area the message stays unhandled, so it is dispatched to its
            // window as usual.
            if (!client.PtInRect(cursor)) break;
            m_arrowUsed = false;
            m_handled = true;
            if (m_dc && m_dc->m_hDC) m_dc->DPtoLP(&cursor);
            m_rawCursor = CZorvGePoint2d(cursor.x / _dDispScale, cursor.y / _dDispScale);
            // SendMessage returns after the host has handled the message, so passing the address
            // of the local cursor is valid, and the host can change it in place.
            wnd->SendMessage(ZORV_WM_TRACK_MOUSE, reinterpret_cast<WPARAM>(&m_start), reinterpret_cast<LPARAM>(&cursor));
            // The host may have pulled the cursor (grid, ortho): snapping starts from there.
            m_rawCursor = CZorvGePoint2d(cursor.x / _dDispScale, cursor.y / _dDispScale);
            m_snapped = m_handler && m_handler->CheckSnapPoint(m_pickPoint, m_rawCursor, m_snapPoint);
            if (m_snapped)
                cursor = CPoint(ZorvDbToLong(m_snapPoint.x * _dDispScale), ZorvDbToLong(m_snapPoint.y * _dDispScale));
            m_cursor = cursor;
            if (cursor != m_prevEnd && m_rubberShown) {
                // The first call erases the line at its old end and the second draws it at the new
                // one, so m_prevEnd may change only between them.
                DrawRubber();
                m_current = cursor;
                m_prevEnd = m_current;
                DrawRubber();
            } else {
                m_current = cursor;
            }
            if (msg.message == m_finishMsg) {
                if (m_handler) {
                    m_handler->SetModifierKey(CZorvCommandHandler::ModifierFromKeyState());
                    m_handler->CheckBlipDraw(m_pickPoint);
                }
                // Grid rounding needs the final m_cursor and m_snapped, and must come before
                // setLastPoint, which stores the rounded point. It leaves m_prevEnd alone, so
                // EraseRubber still hits the line on the screen.
                CheckSnap();
                EraseRubber();
                if (m_database) m_database->setLastPoint(CZorvGePoint2d(m_cursor.x / _dDispScale, m_cursor.y / _dDispScale));
                m_done = true;
            }
            break;
        }
        case WM_RBUTTONDOWN:
            result = 0;
            EraseRubber();
            m_done = true;
            break;
        default:
            break;
        }
        if (!m_handled) ::DispatchMessageW(&msg);
    }
    if (m_handler) m_handler->CheckBlipDraw(m_pickPoint);
    return result;
}

// Escape returns 0, and Enter or Space evaluates the typed text; both end the loop through m_done.
// Other keys return 1 and let it go on. Text that forms no valid point or number is returned as
// kText.
int CZorvDbEntityTracker::KeyDownHandle(MSG& msg, int& grip)
{
    int result = 1;
    const WPARAM key = msg.wParam;
    if (key == 3 || key == VK_ESCAPE) {
        if (m_rubberShown) {
            EraseRubber();
            if (m_work && m_dc) m_work->Draw(m_dc);
        }
        m_done = true;
        m_handled = true;
        return 0;
    }
    if (key == VK_RETURN || key == VK_SPACE) {
        result = Return_Struct::kNone;
        // In a text tracker a space belongs to the text, so the loop is not ended.
        if (m_type == kText && key == VK_SPACE) return Return_Struct::kNone;
        if (m_typed.empty()) {
            if (m_arrowUsed) ControlEnd(grip);
        } else {
            result = Return_Struct::kText;
            // The result points into m_typed and owns nothing. It is valid until m_typed changes,
            // which happens at the latest when the next loop clears it.
            m_result.value.text = const_cast<wchar_t*>(m_typed.c_str());
            CStringW text(m_typed.c_str());
            text.Trim(L" \t");
            const bool relative = !text.IsEmpty() && text[0] == L'@';
            const CStringW body = relative ? text.Mid(1) : text;
            const CZorvGePoint2d base(m_start.x / _dDispScale, m_start.y / _dDispScale);
            const int comma = body.Find(L',');
            const int lt = body.Find(L'<');
            // With the start point at (10, 5), "@3,-2" gives (13, 3), while "3,-2" is taken as it
            // stands.
            if (comma > 0) {
                CStringW left = body.Left(comma);
                CStringW right = body.Mid(comma + 1);
                left.Trim(L" \t");
                right.Trim(L" \t");
                if (IsNumberText(left) && IsNumberText(right)) {
                    double x = std::wcstod(left.GetString(), nullptr);
                    double y = std::wcstod(right.GetString(), nullptr);
                    if (relative) {
                        x += base.x;
                        y += base.y;
                    }
                    if (std::isfinite(x) && std::isfinite(y)) {
                        m_result.value.point.x = x;
                        m_result.value.point.y = y;
                        if (m_database) m_database->setLastPoint(CZorvGePoint2d(x, y));
                        result = Return_Struct::kPoint;
                    }
                }
            } else if (lt > 0) {
                const CStringW left = body.Left(lt);
                const CStringW right = body.Mid(lt + 1);
                const double d = std::wcstod(left.GetString(), nullptr);
                if (IsNumberText(left) && IsNumberText(right) && d > 0.0 && std::isfinite(d)) {
                    const double a = _degreeToRadian(std::wcstod(right.GetString(), nullptr));
                    const CZorvGePoint2d p(base.x + d * std::cos(a), base.y + d * std::sin(a));
                    if (std::isfinite(p.x) && std::isfinite(p.y)) {
                        m_result.value.point.x = p.x;
                        m_result.value.point.y = p.y;
                        if (m_database) m_database->setLastPoint(p);
                        result = Return_Struct::kPoint;
                    }
                }
            } else if (!relative && _isNumericValue(text)) {
                // Any text without letters is a number, as far as it reads: a comma in front
                // makes no point, so ",5" is the number 0.
                m_result.value.real = std::wcstod(text.GetString(), nullptr);
                if (!std::isfinite(m_result.value.real)) m_result.value.real = 0.0;
                result = Return_Struct::kReal;
            }
        }
        EraseRubber();
        m_done = true;
        m_handled = true;
        return result;
    }
    if (key == VK_F4) {
        if (m_database) m_database->settings().snapToEntity = m_database->settings().snapToEntity ? 0 : 1;
        m_handled = true;
        return 1;
    }
    ::TranslateMessage(&msg);
    return result;
}

bool CZorvDbEntityTracker::CharHandle(MSG& msg)
{
    // Lower-case letters are folded to upper case for the lookup, 'a' (97) becoming 'A' (65), so
    // the keywords must be given in upper case. The typed text keeps the original character.
    const wchar_t c = static_cast<wchar_t>(msg.wParam >= 97 ? msg.wParam - 32 : msg.wParam);
    if (c == 0 || m_keywords.Find(c) < 0) {
        if (msg.wParam == 8) {
            if (!m_typed.empty()) m_typed.pop_back();
            return false;
        }
        if (m_handler) m_handler->CheckSnapChar(c);
        if (m_typed.size() < static_cast<std::size_t>(kMaxTyped)) m_typed.push_back(static_cast<wchar_t>(msg.wParam));
        else m_handled = true; // no room: refused, and not echoed
        return false;
    }
    // A keyword letter ends the loop at once, even when other text has already been typed.
    m_result.value.key = c;
    EraseRubber();
    if (m_work && m_dc) m_work->Draw(m_dc);
    m_done = true;
    return true;
}

void CZorvDbEntityTracker::MoveKeyHandle(CWnd* wnd, MSG& msg)
{
    const WPARAM key = msg.wParam;
    if (key < VK_LEFT || key > VK_DOWN) return;
    // The key's release moves nothing; it records that the arrows placed the cursor, which lets a
    // bare Enter accept the point.
    if (msg.message == WM_KEYUP) {
        m_arrowUsed = true;
        m_handled = true;
        return;
    }
    int step = 1;
    if (m_database && m_database->settings().gridSnap) {
        const double upp = UnitsPerPixel();
        // One key press moves one grid step, converted to pixels: spacing 5 at scale 100 and 2.5
        // units per pixel gives 200. A step below one pixel is raised to 1 so the cursor still
        // moves.
        if (upp > 0.0) step = std::max(1, static_cast<int>(m_database->settings().gridSpacing * _dDispScale / upp));
    }
    POINT p{0, 0};
    ::GetCursorPos(&p);
    if (key == VK_LEFT) p.x -= step;
    else if (key == VK_UP) p.y -= step;
    else if (key == VK_RIGHT) p.x += step;
    else p.y += step;
    if (wnd) wnd->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    ::SetCursorPos(p.x, p.y);
    m_handled = true;
}
