// The modal input loops: a point, a number, a distance, an angle, a text, a keyword letter and
// one entity, each asked with a prompt in its own GetMessageW loop on the display window.
#include "zorvdb/dbcommand/zorvcommandhandler.h"

#include "mfcwnd/dc.h"
#include "mfcwnd/wnd.h"
#include "zorvdb/dbcommand/zorvinputloop.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/dbtracker/zorvdbentitytracker.h"
#include "zorvdb/dbtracker/zorvtrackerwindow.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbhelpers.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>

namespace {

// Room for typed characters (the terminator not counted).
constexpr std::size_t kMaxRealChars = 33;
// One more character than this is refused: with 257 in the buffer, TextLoopStep drops the next one
// and keeps it from the window, so the echo and the buffer stay in step.
constexpr std::size_t kMaxStringChars = 257;

// Typed letters are compared as capitals, 'a' (97) becoming 'A' (65), so the keyword strings given
// to the loops must be written in capitals. Codes below 97, such as digits, pass unchanged.
wchar_t Upper(WPARAM c) { return static_cast<wchar_t>(c >= 97 ? c - 32 : c); }

bool IsCancelKey(WPARAM key) { return key == VK_ESCAPE || key == 3; }

using ZorvTrackerWindow::MousePoint;

// Null without a database. A caller that finds the record non-null therefore knows that the
// database is there too, and the loops below use m_database on that ground.
CZorvDbDisplayTableRecord* CurrentRecord(CZorvDbDatabase* db)
{
    return db ? db->displayTable()->getCurrentRecord() : nullptr;
}

} // namespace

// Runs the point loop: 1 with an accepted point, kKeyword with the letter in `key`, 0 on a right
// click, a cancel key or the end of the loop, -1 when the capture is lost. `pt` also follows plain
// mouse moves, so after any result but 1 it may hold a mere cursor position and must not be used.
int CZorvCommandHandler::GetGePoint(int prompt, CZorvGePoint2d& pt, CStringW keywords, wchar_t& key)
{
    CZorvDbDisplayTableRecord* rec = CurrentRecord(m_database);
    SetPrompt(prompt);
    CZorvInputLoop loop(*this);
    const CRect client = loop.Client();
    if (client.IsRectEmpty() || !rec) return 0;
    loop.ShowCursor(m_crossCursor);
    loop.Capture();
    loop.SetRop(R2_XORPEN);
    int result = 1;
    CZorvGePoint2d blip;
    bool done = false;
    MSG msg{};
    while (!done) {
        if (!loop.Next(msg)) {
            result = 0;
            break;
        }
        // Losing the capture is no accepted point.
        if (!loop.HasCapture()) {
            result = -1;
            break;
        }
        switch (msg.message) {
        case WM_RBUTTONDOWN:
            result = 0;
            done = true;
            break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN: {
            CPoint cursor = MousePoint(msg.lParam);
            if (!client.PtInRect(cursor)) break;
            // SendMessage returns after the window has handled the message, so the address of this
            // local stays valid for the call; a posted message would outlive it.
            if (m_dispWindow) m_dispWindow->SendMessage(ZORV_WM_TRACK_MOUSE, reinterpret_cast<WPARAM>(&cursor), 0);
            pt = rec->GetLogicalPoint(cursor);
            CZorvGePoint2d snap;
            // `blip` lives outside the loop because the next call must erase the mark at the place
            // where this one drew it.
            const bool snapped = CheckSnapPoint(blip, pt, snap);
            if (snapped) pt = snap;
            if (msg.message == WM_LBUTTONDOWN) {
                // Rounding to the grid waits for the click and gives way to an object snap, since
                // rounding a snapped point would pull it off the grip or centre it was set on.
                const auto& s = m_database->settings();
                if (s.gridSnap && !snapped)
                    pt = CZorvGePoint2d(RoundToGrid(pt.x, s.gridSpacing), RoundToGrid(pt.y, s.gridSpacing));
                m_modifier = ModifierFromKeyState();
                m_database->setLastPoint(pt);
                done = true;
            }
            break;
        }
        case WM_CHAR: {
            const wchar_t c = Upper(msg.wParam);
            // Keywords go before snap letters: when the caller lists C, typing c ends the loop
            // with key C, and the centre snap is not switched on. A letter that is not listed is
            // offered to CheckSnapChar.
            if (c != 0 && keywords.Find(c) >= 0) {
                key = c;
                result = Return_Struct::kKeyword;
                done = true;
            } else {
                CheckSnapChar(c);
            }
            // The character goes on to the display window whatever it meant here. The loop keeps
            // no text of its own and reads the typed line back from the message window on Enter or
            // Space.
            if (m_dispWindow) m_dispWindow->SendMessage(WM_CHAR, msg.wParam, msg.lParam);
            break;
        }
        case WM_KEYDOWN:
            if (msg.wParam == VK_F4) {
                m_database->settings().snapToEntity = m_database->settings().snapToEntity ? 0 : 1;
            } else if (IsCancelKey(msg.wParam)) {
                result = 0;
                done = true;
            } else if (msg.wParam == VK_RETURN || msg.wParam == VK_SPACE) {
                // getInputValue parses m_msgLine, not the window, so the line has to be copied
                // here before either overload is called.
                m_msgLine = MessageText();
                const CStringW typed = getInputValue();
                CZorvGePoint2d typedPoint;
                // Enter or Space on an empty line accepts the last point of the database, with
                // result 1 as for a click.
                if (typed.IsEmpty()) {
                    pt = m_database->lastPoint();
                    done = true;
                } else if (getInputValue(typedPoint)) {
                    // A separate typedPoint is parsed because a failed parse can set its argument
                    // to the origin. Storing the accepted point as last point makes it the base of
                    // the next relative entry: after 10,10 the text @3,4 means 13,14.
                    pt = typedPoint;
                    m_database->setLastPoint(pt);
                    done = true;
                } else {
                    RejectTypedValue(prompt);
                }
            } else {
                ::TranslateMessage(&msg);
            }
            break;
        default:
            ::DispatchMessageW(&msg);
            break;
        }
    }
    // A mark that is still on the screen is erased on each way out of the loop, cancel included;
    // left there, it would stay in the drawing, as later loops start with a blip of their own.
    CheckBlipDraw(blip);
    loop.ClearOneShotSnaps();
    return result;
}

// For callers with a single keyword or no interest in which one was typed: kKeyword still comes
// back, but the letter itself is dropped.
int CZorvCommandHandler::GetGePoint(int prompt, CZorvGePoint2d& pt, CStringW keywords)
{
    wchar_t key = 0;
    return GetGePoint(prompt, pt, keywords, key);
}

int CZorvCommandHandler::GetGePoint(int prompt, CZorvGePoint2d& pt) { return GetGePoint(prompt, pt, CStringW()); }

// Asks for a point with the tracker started at `base`. `pt` is written for the results 1 and
// kPoint, from the last point of the database; a typed number comes back as kReal with its value
// in m_typed and `pt` unchanged. Other results go to the caller as they are.
int CZorvCommandHandler::GetGePoint(int prompt, CZorvGePoint2d& pt, CZorvGePoint2d base, wchar_t keyword)
{
    for (;;) {
        CZorvDbEntityTracker tracker(m_dispWindow, m_database, true);
        // A keyword of 0 makes this an empty string, so the tracker gets no keyword letter.
        const wchar_t keys[2] = {keyword, 0};
        tracker.SetKeyWords(keys);
        tracker.SetStartPoint(base, true);
        SetPrompt(prompt);
        const int r = tracker.Track(m_dispWindow, CPoint(0, 0));
        if (r == Return_Struct::kText) {
            // Text that is neither a point nor a number: asked again.
            RejectTypedValue(prompt);
            continue;
        }
        if (r == 1 || r == Return_Struct::kPoint) pt = m_database->lastPoint();
        if (r == Return_Struct::kReal) {
            // The whole value is copied as bytes, so the two buffers must lay it out alike. The
            // type is set apart from it, and for results other than kReal m_typed keeps what it
            // held before.
            std::memcpy(&m_typed.value, &tracker.resBuffer().value, sizeof(m_typed.value));
            m_typed.type = Return_Struct::kReal;
        }
        return r;
    }
}

int CZorvCommandHandler::GetGePoint(CZorvGePoint2d& first, CZorvGePoint2d& second)
{
    // Anything but an accepted first point, a lost capture (-1) included, becomes 0. The result
    // for the second point is passed on unchanged, so it can also be kReal.
    if (GetGePoint(12, first) != 1) return 0;
    return GetGePoint(13, second, first, 0);
}

namespace {

// What a text loop does with one message; shared by GetReal and GetString.
enum class TextStep { Continue, Cancel, Finish, Key };

// At the text prompt a blank is part of the text: only Enter finishes it there.
TextStep TextLoopStep(MSG& msg, std::wstring& buffer, std::size_t limit, wchar_t keyKey, bool& dispatch,
                      bool spaceIsText = false)
{
    // `dispatch` tells the caller whether the window may see the message. It is cleared where the
    // buffer does not change, so that the echoed line matches the text that will be returned.
    dispatch = true;
    if (msg.message == WM_KEYDOWN) {
        if (IsCancelKey(msg.wParam)) return TextStep::Cancel;
        // Returning ahead of TranslateMessage means that no WM_CHAR is made here for the finishing
        // key, which would otherwise end up in the buffer.
        if (msg.wParam == VK_RETURN || (msg.wParam == VK_SPACE && !spaceIsText)) return TextStep::Finish;
        // The comparison is with a virtual key code, so a letter must be given as a capital and
        // matches with or without Shift. It ends the input at once, even after other characters
        // were typed.
        if (keyKey != 0 && msg.wParam == static_cast<WPARAM>(keyKey)) return TextStep::Key;
        ::TranslateMessage(&msg);
    } else if (msg.message == WM_CHAR) {
        if (msg.wParam == 8) {
            // A backspace on an empty buffer is kept from the window, which could otherwise delete
            // part of the prompt.
            if (buffer.empty()) dispatch = false;
            else buffer.pop_back();
        } else if (buffer.size() >= limit) {
            // No room: the character is refused and not echoed.
            dispatch = false;
        } else {
            buffer.push_back(static_cast<wchar_t>(msg.wParam));
        }
    }
    return TextStep::Continue;
}

} // namespace

// Asks for a number above zero: 1 with `value`, kKeyword when keyKey is pressed, 0 on cancel, a
// lost capture or the end of the loop. `value` is written for result 1 alone.
int CZorvCommandHandler::GetReal(int prompt, wchar_t keyKey, double& value)
{
    SetPrompt(prompt);
    CZorvInputLoop loop(*this);
    if (loop.Client().IsRectEmpty()) return 0;
    loop.Capture();
    std::wstring buffer;
    MSG msg{};
    for (;;) {
        if (!loop.Next(msg) || !loop.HasCapture()) return 0;
        bool dispatch = true;
        const TextStep step = TextLoopStep(msg, buffer, kMaxRealChars, keyKey, dispatch);
        if (step == TextStep::Cancel) return 0;
        if (step == TextStep::Key) return Return_Struct::kKeyword;
        if (step == TextStep::Finish) {
            CStringW typed(buffer.c_str());
            typed.Trim(L" \t");
            // Enter on an empty line means the default 1.0, not a cancel, so callers need a
            // meaning for that value.
            if (typed.IsEmpty()) {
                value = 1.0;
                return 1;
            }
            // wcstod by itself reads 12abc as 12, hence the check of the whole text beside it.
            // Zero, negative numbers and values that overflow to infinity are refused too.
            const double v = std::wcstod(typed.GetString(), nullptr);
            if (_isNumericValue(typed) && std::isfinite(v) && v > 0.0) {
                value = v;
                return 1;
            }
            // Not a positive number: the line goes to the history as not fitting, asked again.
            RejectTypedValue(prompt);
            // RejectTypedValue has emptied the visible line, so the buffer must follow; otherwise
            // abc and then 5 would be read as abc5.
            buffer.clear();
            continue;
        }
        if (dispatch) ::DispatchMessageW(&msg);
    }
}

// Returns 1 with the text as typed, neither trimmed nor tested, so an empty string is a valid
// answer. On 0 `text` is left as it was.
int CZorvCommandHandler::GetString(int prompt, CStringW& text)
{
    SetPrompt(prompt);
    CZorvInputLoop loop(*this);
    if (loop.Client().IsRectEmpty()) return 0;
    loop.Capture();
    std::wstring buffer;
    MSG msg{};
    for (;;) {
        if (!loop.Next(msg) || !loop.HasCapture()) return 0;
        bool dispatch = true;
        const TextStep step =
            TextLoopStep(msg, buffer, kMaxStringChars, 0, dispatch, prompt == ZorvDb::kPromptText);
        if (step == TextStep::Cancel) return 0;
        if (step == TextStep::Finish) {
            text = CStringW(buffer.c_str());
            return 1;
        }
        if (dispatch) ::DispatchMessageW(&msg);
    }
}

// Returns 1 with the capital letter in `key`. Cancel, Enter and Space all give 0 and leave `key`
// alone, so the caller can apply its default; a letter outside `keywords` is passed over and the
// loop waits on.
int CZorvCommandHandler::GetKeyWord(int prompt, CStringW keywords, wchar_t& key)
{
    SetPrompt(prompt);
    CZorvInputLoop loop(*this);
    if (loop.Client().IsRectEmpty()) return 0;
    loop.Capture();
    MSG msg{};
    for (;;) {
        if (!loop.Next(msg)) return 0;
        ::DispatchMessageW(&msg);
        // Tested after the dispatch, since the window's handler may itself have given up the
        // capture while it dealt with the message.
        if (!loop.HasCapture()) return 0;
        if (msg.message == WM_KEYDOWN) {
            if (IsCancelKey(msg.wParam) || msg.wParam == VK_RETURN || msg.wParam == VK_SPACE) return 0;
            ::TranslateMessage(&msg);
        } else if (msg.message == WM_CHAR) {
            const wchar_t c = Upper(msg.wParam);
            if (c != 0 && keywords.Find(c) >= 0) {
                key = c;
                return 1;
            }
        }
    }
}

// A base point asked here is followed by prompt 11 for the second point.
double CZorvCommandHandler::GetDistance(int prompt, CZorvGePoint2d* from)
{
    if (prompt == 0) prompt = 10;
    CZorvGePoint2d base;
    if (from) base = *from;
    else if (GetGePoint(prompt, base) != 1) return -1.0;
    CZorvGePoint2d to;
    // The end point is dropped and the distance alone returned: -1.0 when no distance was given, a
    // typed number as it stands.
    return GetDistance(from ? prompt : 11, &base, to);
}

namespace {

// The second point of a distance or an angle: 1 with `second`, 3004 with a number, or another
// result of the tracker loop. Text that is not a number is asked again.
int TrackSecond(CZorvCommandHandler& h, CZorvDbDatabase* db, CWnd* wnd, const CZorvGePoint2d& base, int prompt,
                CZorvGePoint2d& second, double& number)
{
    for (;;) {
        CZorvDbEntityTracker tracker(wnd, db, true);
        tracker.SetKeyWords(L"");
        tracker.SetStartPoint(base, true);
        h.SetPrompt(prompt);
        const int r = tracker.Track(wnd, CPoint(0, 0));
        // The tracker returns a code and not the point; the point is taken from the last point of
        // the database, so it must be read before anything else sets that.
        if (r == 1) second = db->lastPoint();
        if (r == Return_Struct::kReal) number = tracker.resBuffer().value.real;
        if (r == Return_Struct::kText) {
            h.RejectTypedValue(prompt);
            continue;
        }
        return r;
    }
}

} // namespace

// The second point is asked with `prompt` too, whether or not the base point was given.
double CZorvCommandHandler::GetDistance(int prompt, CZorvGePoint2d* from, CZorvGePoint2d& to)
{
    if (prompt == 0) prompt = 10;
    CZorvGePoint2d base;
    if (from) base = *from;
    else if (GetGePoint(prompt, base) != 1) return -1.0;
    CZorvGePoint2d second;
    double number = 0.0;
    const int r = TrackSecond(*this, m_database, m_dispWindow, base, prompt, second, number);
    // Stored for each outcome of the second question, so a caller can tell a measured distance (1)
    // from a typed one (kReal). It is not touched when the base point was already refused.
    m_typed.type = r;
    if (r == 1) {
        to = second;
        return base.distanceTo(second);
    }
    // A typed number is the distance itself and has no direction, so `to` keeps its old value.
    // With a point, base 0,0 and second 3,4 give 5 and set `to`.
    if (r == Return_Struct::kReal) {
        m_typed.value.real = number;
        return number;
    }
    return -1.0;
}

double CZorvCommandHandler::GetDistance(CZorvGePoint2d& from, CZorvGePoint2d& to)
{
    if (GetGePoint(10, from) != 1) return -1.0;
    return GetDistance(11, &from, to);
}

// Returns 0.0 both for an angle of zero and for a refused one; once the second point was asked,
// m_typed.type tells them apart, being 1 or kReal for a real answer.
double CZorvCommandHandler::GetAngle(int prompt, CZorvGePoint2d* from)
{
    if (prompt == 0) prompt = 10;
    CZorvGePoint2d base;
    if (from) base = *from;
    else if (GetGePoint(prompt, base) != 1) return 0.0;
    CZorvGePoint2d second;
    double number = 0.0;
    const int r = TrackSecond(*this, m_database, m_dispWindow, base, from ? prompt : 11, second, number);
    m_typed.type = r;
    if (r == 1) return base.angleTo(second);
    if (r == Return_Struct::kReal) {
        // m_typed keeps the degrees as typed while the return value is in radians: 90 is stored as
        // 90 and returned as about 1.5708.
        m_typed.value.real = number;
        return _degreeToRadian(number);
    }
    return 0.0;
}

int CZorvCommandHandler::GetEntity(int prompt, CZorvDbEntity*& entity, CZorvGePoint2d* pickPoint)
{
    // Cleared first, so the caller finds null after each return of 0.
    entity = nullptr;
    CZorvInputLoop loop(*this);
    const CRect client = loop.Client();
    if (client.IsRectEmpty()) return 0;
    loop.Capture();
    SetPrompt(prompt);
    loop.ShowCursor(m_selCursor);
    CZorvDbDisplayTableRecord* rec = CurrentRecord(m_database);
    MSG msg{};
    for (;;) {
        if (!loop.Next(msg)) return 0;
        if (msg.message == WM_KEYDOWN) {
            if (IsCancelKey(msg.wParam)) return 0;
            // L takes the last entity without a click, so on this path `pickPoint` is not written
            // and nothing is highlighted.
            if (msg.wParam == 'L' && m_database && m_database->lastEntity()) {
                entity = m_database->lastEntity();
                return 1;
            }
            if (msg.wParam == VK_SPACE || msg.wParam == VK_RETURN) return entity ? 1 : 0;
            // Other keys end here, neither translated nor dispatched, so typing leaves no
            // characters in the message line during a pick.
            continue;
        }
        if (msg.message == WM_LBUTTONDOWN) {
            CPoint p = MousePoint(msg.lParam);
            if (!client.PtInRect(p)) continue;
            // Written for each click inside the client area, also one that hits nothing; after a
            // successful pick it holds the click that found the entity.
            if (pickPoint && rec) *pickPoint = rec->GetLogicalPoint(p);
            CZorvDbObjectId id;
            if (rec && rec->selectEntity(p, id)) {
                if (auto* hit = dynamic_cast<CZorvDbEntity*>(id.getPObject())) {
                    entity = hit;
                    hit->HighlightDraw();
                    // The picked entity becomes the one that L returns at the next prompt.
                    m_database->setLastEntity(hit);
                    return 1;
                }
            }
            continue;
        }
        ::DispatchMessageW(&msg);
    }
}
