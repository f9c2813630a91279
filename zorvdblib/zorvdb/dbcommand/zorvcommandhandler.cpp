/*
 * Keeps the grip selection of one drawing and starts its commands. The selection lives in two
 * containers that must change together: a list of owned trackers and a set of their entities.
 * Painting, cursor feedback, dragging and hit testing walk the list in order, so the earliest
 * match wins. A command id is looked up in the command table and the member function in its row is
 * called, under a scope that holds back window closing. Loading the library registers the factory
 * through which a database gets its handler.
 */
#include "zorvdb/dbcommand/zorvcommandhandler.h"

#include "mfcwnd/wnd.h"
#include "win/zorvmodalscope.h"
#include "zorvdb/dbcommand/zorvcommandtable.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/dbtracker/zorvdbentitytracker.h"
#include "zorvdb/zorvdbdatabase.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

std::unique_ptr<IZorvDbCommandHandler> MakeHandler(CZorvDbDatabase* db)
{
    auto handler = std::make_unique<CZorvCommandHandler>(nullptr);
    handler->SetDatabase(db);
    return handler;
}

// The library's handlers replace the database's built-in ones as soon as the library is loaded.
struct CommandHandlerRegistration {
    CommandHandlerRegistration() { CZorvCommandHandler::RegisterFactory(); }
} g_commandHandlerRegistration;

} // namespace

void CZorvCommandHandler::RegisterFactory() { ZorvDbHandlers::SetCommandHandlerFactory(&MakeHandler); }

// The alias file is read before any history window is bound, so a failure message is held in
// m_aliasMessage until SetMsgWindow flushes it.
CZorvCommandHandler::CZorvCommandHandler(CZorvDbDatabase* db) : m_prompts(_hPROMPT), m_database(db)
{
    LoadCommandFrom();
}

CZorvCommandHandler::~CZorvCommandHandler()
{
    DestroyArrayDialog();
    // The trackers still listed are freed without redrawing: their entities may be gone.
    for (CZorvDbEntityTracker* t : m_trackers) {
        t->setDC(nullptr);
        delete t;
    }
}

void CZorvCommandHandler::SetMsgWindow(CWnd* wnd)
{
    m_msgWindow = wnd;
    FlushAliasMessage();
}

void CZorvCommandHandler::setMsgWindow(CWnd* history, CWnd* message)
{
    // The history window must be stored first: SetMsgWindow flushes the waiting alias message,
    // which stays pending while this pointer is null.
    m_historyWindow = history;
    SetMsgWindow(message);
}

CZorvDbEntityTracker* CZorvCommandHandler::CreateTracker(CWnd* wnd, CZorvDbEntity* entity,
                                                         ZorvDb::TransFormOption option, bool create)
{
    if (!entity) return nullptr;
    const ZorvTrackerRow* row = ZorvFindTracker(entity->classType());
    return row ? row->make(wnd, entity, option, create) : nullptr;
}

void CZorvCommandHandler::DoDragEntity(CZorvDbEntity* entity, CPoint)
{
    // AddTracker does not look for duplicates itself; this test keeps a second drag on a selected
    // entity from giving it another tracker.
    if (!entity || m_selected.count(entity)) return;
    AddTracker(m_dispWindow, entity);
}

CZorvDbEntityTracker* CZorvCommandHandler::AddTracker(CWnd* wnd, CZorvDbEntity* entity)
{
    CZorvDbEntityTracker* tracker = CreateTracker(wnd, entity, ZorvDb::kTransNone, false);
    if (!tracker) return nullptr;
    tracker->SetKeyWords(L"");
    // From here the handler owns the tracker. The returned pointer is for use only and dies with
    // DeleteTracker or ClearTracker.
    m_trackers.push_back(tracker);
    m_selected.insert(entity);
    return tracker;
}

void CZorvCommandHandler::TrackTracker(CWnd* wnd, CPoint point)
{
    // The drag works on the window and the drawing: closing them waits until it is over.
    CZorvModalScope scope(wnd ? wnd->m_hWnd : nullptr);
    if (ZorvModalScopesEnding()) return;
    // A tracker may leave the list while it runs (its entity erased): walk a copy.
    const std::vector<CZorvDbEntityTracker*> trackers = m_trackers;
    // Only pointer values are compared before the call, so a tracker deleted by an earlier one's
    // run is skipped without being dereferenced.
    for (CZorvDbEntityTracker* t : trackers)
        if (std::find(m_trackers.begin(), m_trackers.end(), t) != m_trackers.end()) t->Track(wnd, point);
}

int CZorvCommandHandler::SetTrackerCursor(CWnd* wnd, UINT hitTest)
{
    for (CZorvDbEntityTracker* t : m_trackers) {
        const int answer = t->SetCursor(wnd, hitTest);
        // A negative answer passes the question on to the next tracker; -1 at the end means none
        // of them set a cursor.
        if (answer >= 0) return answer;
    }
    return -1;
}

void CZorvCommandHandler::TrackerDraw(CDC* dc)
{
    for (CZorvDbEntityTracker* t : m_trackers) {
        // The caller's DC is lent for this one drawing and the former one put back, so no tracker
        // keeps a paint DC after the paint ends.
        CDC* old = t->getDC();
        t->setDC(dc);
        t->DrawGripBox(true);
        t->setDC(old);
    }
}

void CZorvCommandHandler::DeleteTracker(CZorvDbEntity* entity)
{
    auto it = std::find_if(m_trackers.begin(), m_trackers.end(),
                           [entity](CZorvDbEntityTracker* t) { return t->GetEntity() == entity; });
    if (it == m_trackers.end()) return;
    CZorvDbEntityTracker* tracker = *it;
    // Both containers forget the pair before the delete, so nothing reached from the tracker's
    // destructor can find it in the list.
    m_selected.erase(entity);
    m_trackers.erase(it);
    delete tracker;
}

void CZorvCommandHandler::RemoveTracker(CZorvDbEntityTracker* tracker)
{
    // The pointer is looked up before it is dereferenced, so one that has already left the list is
    // ignored.
    if (std::find(m_trackers.begin(), m_trackers.end(), tracker) == m_trackers.end()) return;
    DeleteTracker(tracker->GetEntity());
}

bool CZorvCommandHandler::RemoveTrackerOf(CZorvDbEntity* entity)
{
    // DeleteTracker reports nothing, so a changed count tells whether the entity had a tracker.
    const std::size_t before = m_trackers.size();
    DeleteTracker(entity);
    return m_trackers.size() != before;
}

void CZorvCommandHandler::ClearTracker(bool del)
{
    if (m_trackers.empty()) return;
    // Trackers only dropped are freed too, without redrawing (their grips go with the next paint).
    for (CZorvDbEntityTracker* t : m_trackers) {
        if (!del) t->setDC(nullptr);
        delete t;
    }
    m_trackers.clear();
    m_selected.clear();
}

void CZorvCommandHandler::GetSelectedEntity(std::set<CZorvDbEntity*>& out) const
{
    // Adds to what the caller's set already holds; it is not emptied first.
    out.insert(m_selected.begin(), m_selected.end());
}

bool CZorvCommandHandler::HasCommand(unsigned long id) { return ZorvFindCommand(id) != nullptr; }

CZorvDbEntity* CZorvCommandHandler::DoCommand(ZorvDb::CommandID id, unsigned long& option)
{
    // Ids 22 to 35 work on the grip selection; every other id drops it first.
    if (id < 22 || id > 35) ClearTracker(false);
    const ZorvCommandRow* row = ZorvFindCommand(id);
    if (!row) return nullptr;
    // The command works on the display window and the drawing: closing them waits until it has
    // returned (its input loops end as cancelled first). Started while a close waits, it ends at once.
    CZorvModalScope scope(m_dispWindow ? m_dispWindow->m_hWnd : nullptr);
    if (ZorvModalScopesEnding()) return nullptr;
    return (this->*(row->run))(option);
}

bool CZorvCommandHandler::RunCommand(unsigned long id)
{
    // Id 0 leaves m_lastCommand untouched. Any other id is recorded before SendMessage, which
    // returns only after the window has handled the command.
    if (id == 0) return true;
    m_lastCommand = id;
    if (m_dispWindow && m_dispWindow->m_hWnd) m_dispWindow->SendMessage(WM_COMMAND, id, 0);
    return true;
}

bool CZorvCommandHandler::IsInputActive() const
{
    return m_loopDepth > 0 || (m_database && m_database->runningTracker());
}

int CZorvCommandHandler::ModifierFromKeyState()
{
    // The high bit means the key is down. With several held, Ctrl wins over Shift and Shift over
    // Alt.
    if (::GetKeyState(VK_CONTROL) & 0x8000) return 1;
    if (::GetKeyState(VK_SHIFT) & 0x8000) return 2;
    if (::GetKeyState(VK_MENU) & 0x8000) return 3;
    return 0;
}

// Truncates to whole steps, then moves one step away from zero if the rest exceeds half. With
// spacing 5, 7.6 leaves 2.6 and gives 10, 7.5 gives 5, and -7.6 gives -10. A spacing that is not
// positive, or a value that is not finite, returns the value unchanged.
double CZorvCommandHandler::RoundToGrid(double v, double s)
{
    if (!(s > 0.0) || !std::isfinite(v)) return v;
    const double n = std::trunc(v / s);
    const double r = v - n * s;
    if (std::fabs(r) > s / 2.0) return n * s + (r > 0 ? s : -s);
    return n * s;
}

CZorvDbEntityTracker* CZorvCommandHandler::TrackerAt(CPoint point) const
{
    for (CZorvDbEntityTracker* t : m_trackers)
        if (t->HitTest(point) >= 0) return t;
    CZorvDbDisplayTableRecord* rec = m_database ? m_database->displayTable()->getCurrentRecord() : nullptr;
    if (!rec) return nullptr;
    const CZorvGePoint2d at = rec->GetLogicalPoint(point);
    // A non-null record implies a database, so it is used unchecked here. The pick box is scaled
    // to drawing units and halved, giving the reach on either side of the point.
    const double tol = m_database->settings().pickBox * rec->scaleX() / _dDispScale / 2;
    for (CZorvDbEntityTracker* t : m_trackers)
        if (CZorvDbEntity* e = t->GetEntity(); e && !e->isErased() && e->isOn(at, tol) != 0) return t;
    return nullptr;
}
