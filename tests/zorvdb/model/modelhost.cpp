/*
 * Sets up one drawing with its handlers, windows and device contexts, and drives it with input
 * written in advance. The constructor points the library's global state (current database, message
 * sink, clock, handle counter, hatch file) at this host, and the destructor puts back what it
 * saved, so hosts must be nested and not overlapped. World points become device points through the
 * current display record, are queued in a script, and are read by the loops of the command or
 * tracker then started. SaveAndRead borrows the current-database pointer for a second database and
 * gives it back.
 */
#include "modelhost.h"

#include "modelshown.h"

#include "mfc/afxfile.h"
#include "win/zorvinput.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatchpattern.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/dbobject/zorvdbdisplaytablerecord.h"
#include "zorvdb/zorvdbobject.h"
#include "zorvdb/zorvdbundoedit.h"

namespace {

// One list for the whole process, because the sink is a plain function pointer and cannot carry a
// host. The constructor empties it, so it holds the messages of the latest host.
std::vector<std::wstring>& ModelHostMessages()
{
    static std::vector<std::wstring> messages;
    return messages;
}

// A null text is stored as an empty string, so the message still counts.
void ModelHostSink(const wchar_t* text) { ModelHostMessages().push_back(text ? text : L""); }

// A fixed clock seeds the handles: a seed gives the same handles in every run.
ZorvDbUtcTime ModelHostClock()
{
    ZorvDbUtcTime t;
    t.year = 2011;
    t.month = 3;
    t.day = 14;
    t.hour = 9;
    return t;
}

// The key of a character typed into the command window.
int ModelHostKeyOf(wchar_t c)
{
    // Digits and capitals have key codes equal to their character codes; a small letter is brought
    // down to its capital, so 'a' (97) gives 65.
    if (c >= L'0' && c <= L'9') return c;
    if (c >= L'a' && c <= L'z') return c - 32;
    if (c >= L'A' && c <= L'Z') return c;
    if (c == L'.') return 0xBE;
    if (c == L'-') return 0xBD;
    if (c == L' ') return VK_SPACE;
    if (c == L'<') return 0xBC;
    // Every character without a case above ends here, among them the comma between two typed
    // coordinates. Type sends the character itself beside the key.
    return 0xBC;
}

// The world window (0,0)-(40,30) in logical units.
const CRect kModelHostWindow(0, 0, 4000, 3000);

// Binds the drawing's current display record to the view, on the world window (as a zoom to
// that window gives it; `draw`: and drawn, as the zoom does).
void ModelHostBind(CZorvDbDatabase& db, CView* view, CDC& dc, bool draw)
{
    CZorvDbDisplayTableRecord* rec = db.displayTable()->getCurrentRecord();
    rec->setView(view, &dc);
    rec->MakeUpDisplayWindow(&dc);
    if (draw) {
        rec->ZoomWindow(&dc, kModelHostWindow);
        return;
    }
    // Without drawing, the window is set by hand, and the display window is worked out again
    // because the first call above came before this change.
    rec->setLogicalWindow(kModelHostWindow);
    rec->MakeUpDisplayWindow(&dc);
}

std::string ModelHostNarrow(const std::wstring& w) { return std::string(CStringA(CStringW(w.c_str())).GetString()); }

} // namespace

ZorvModelHost::ZorvModelHost(const std::string& sourceDir)
{
    ZorvResetWindowState();
    CZorvDbDisplayTableRecord::ForgetRememberedClient();
    CZorvDbDatabase::ResetCoordinateReadout();
    ModelHostMessages().clear();
    m_oldSink = ZorvDbHost::SetMessageSink(&ModelHostSink);
    CHatchPattern::SetDefaultFile(CStringW((sourceDir + "/data/ZorvLib.hpt").c_str()));
    // The same handles in every run, so that a seed gives the same drawing.
    m_oldClock = CZorvDbObject::SetClock(&ModelHostClock);
    // Reset before the database is built, so that anything numbered during its construction counts
    // from zero too.
    CZorvDbObject::NextHardID = 0;
    m_previous = _gpDatabase;
    m_db = std::make_unique<CZorvDbDatabase>(true);
    _gpDatabase = m_db.get();
    m_prompts = std::make_unique<CZorvPromptHandler>(CStringW((sourceDir + "/data/ZorvDbPrompt.txt").c_str()));
    // Both handlers are borrowed from the database: the host does not delete them, and they must
    // not be used once m_db is reset.
    m_handler = dynamic_cast<CZorvCommandHandler*>(m_db->commandHandler());
    m_undo = dynamic_cast<CZorvUndoHandler*>(m_db->undoHandler());
    m_handler->SetPromptHandle(m_prompts.get());
    m_handler->LoadCommandFile(CStringW((sourceDir + "/data/ZorvDb.cmd").c_str()));
    m_view = new CCommandTestView;
    m_view->handler = m_handler;
    m_view->db = m_db.get();
    m_view->Create(nullptr, L"view", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
    m_dc = std::make_unique<CClientDC>(m_view);
    m_db->setViewDC(m_dc.get());
    ModelHostBind(*m_db, m_view, *m_dc, true);
    // A second view with its own device context, so that showing a drawing read back leaves the
    // binding of the main view alone.
    m_readView = new CTestDrawView;
    m_readView->Create(nullptr, L"read", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
    m_readDc = std::make_unique<CClientDC>(m_readView);
    m_message.Create(nullptr, L"", 0, CRect(0, 0, 0, 0), m_view, 1);
    m_history.Create(nullptr, L"", 0, CRect(0, 0, 0, 0), m_view, 2);
    m_handler->SetDatabase(m_db.get());
    m_handler->SetDispWindow(m_view);
    m_handler->setMsgWindow(&m_history, &m_message);
    m_undo->m_pWnd = m_view;
}

ZorvModelHost::~ZorvModelHost()
{
    // The teardown order matters: trackers, message windows and the record's view are let go while
    // the database and the main window still exist.
    m_handler->ClearTracker(true);
    m_handler->setMsgWindow(nullptr, nullptr);
    m_message.DestroyWindow();
    m_history.DestroyWindow();
    if (CZorvDbDisplayTableRecord* rec = m_db->displayTable()->getCurrentRecord()) rec->setView(nullptr, nullptr);
    // The device contexts go before the windows they were taken from, for a CClientDC releases its
    // context to its window when destroyed.
    m_dc.reset();
    m_readDc.reset();
    // A view deletes itself when its window goes.
    m_view->DestroyWindow();
    m_readView->DestroyWindow();
    // The database is destroyed while it is still the current one; only then does the global
    // pointer return to the previous database.
    m_db.reset();
    _gpDatabase = m_previous;
    CHatchPattern::SetDefaultFile(CStringW());
    ZorvDbHost::SetMessageSink(m_oldSink);
    CZorvDbObject::SetClock(m_oldClock);
    ZorvResetWindowState();
}

CPoint ZorvModelHost::Dev(const CZorvGePoint2d& p)
{
    return m_db->displayTable()->getCurrentRecord()->GetDecivePoint(p);
}

CZorvGePoint2d ZorvModelHost::AtPixel(const CZorvGePoint2d& p)
{
    // Dev rounds to a whole pixel, and the way back goes through logical units, 100 to a world
    // unit: a logical x of 1230 is returned as 12.3.
    CPoint d = Dev(p);
    m_dc->DPtoLP(&d);
    return CZorvGePoint2d(d.x / 100.0, d.y / 100.0);
}

void ZorvModelHost::Click(CZorvInputScript& s, const CZorvGePoint2d& p)
{
    // The point is converted now, while the script is written, so it follows the display window as
    // it stands before the command runs.
    const CPoint d = Dev(p);
    s.MouseMove(hwnd(), d.x, d.y).ButtonDown(hwnd(), d.x, d.y).ButtonUp(hwnd(), d.x, d.y);
}

void ZorvModelHost::Move(CZorvInputScript& s, const CZorvGePoint2d& p)
{
    const CPoint d = Dev(p);
    s.MouseMove(hwnd(), d.x, d.y);
}

void ZorvModelHost::Type(CZorvInputScript& s, const std::wstring& text)
{
    for (wchar_t c : text) s.Key(hwnd(), ModelHostKeyOf(c), static_cast<char32_t>(c));
}

void ZorvModelHost::Key(CZorvInputScript& s, int virtualKey) { s.Key(hwnd(), virtualKey); }

bool ZorvModelHost::Command(unsigned long id, const std::function<void(CZorvInputScript&)>& steps, std::string& why)
{
    _gpDatabase = m_db.get();
    CZorvInputScript script;
    // The whole script is written before the command starts; its input loops then read it, and
    // reading past the end throws CZorvInputExhausted.
    steps(script);
    unsigned long option = 0;
    CZorvDbEntity* entity = nullptr;
    try {
        entity = m_handler->DoCommand(static_cast<ZorvDb::CommandID>(id), option);
    } catch (const CZorvInputExhausted&) {
        why = "the script ran out before command " + std::to_string(id) + " ended";
        return false;
    }
    if (!m_handler->MessageText().IsEmpty()) m_handler->setMsg();
    // The library records no undo for a created entity: the host does, so that Undo erases it.
    if (entity && !entity->IsDbEntity()) ZorvDbAddEntityWithUndo(*m_db, entity, false);
    return true;
}

bool ZorvModelHost::DragGrip(const CZorvGePoint2d& from, const CZorvGePoint2d& to, std::string& why)
{
    _gpDatabase = m_db.get();
    CZorvInputScript script;
    const CPoint down = Dev(from);
    const CPoint up = Dev(to);
    // The press is not scripted: TrackTracker gets it as its point, and the script starts with the
    // moves, first to the halfway point.
    script.MouseMove(hwnd(), (down.x + up.x) / 2, (down.y + up.y) / 2);
    script.MouseMove(hwnd(), up.x, up.y);
    script.ButtonUp(hwnd(), up.x, up.y);
    // A tracker whose loop the release does not end (a text's) ends on these.
    script.ButtonDown(hwnd(), up.x, up.y).ButtonUp(hwnd(), up.x, up.y);
    for (int i = 0; i < 4; ++i) script.Key(hwnd(), VK_ESCAPE);
    try {
        m_handler->TrackTracker(m_view, down);
    } catch (const CZorvInputExhausted&) {
        why = "the script ran out in a grip drag";
        return false;
    }
    return true;
}

bool ZorvModelHost::Undo()
{
    _gpDatabase = m_db.get();
    m_handler->ClearTracker(false);
    return m_undo->Undo();
}

bool ZorvModelHost::Redo()
{
    _gpDatabase = m_db.get();
    m_handler->ClearTracker(false);
    return m_undo->Redo();
}

ZorvModelHost::RoundTrip ZorvModelHost::SaveAndRead()
{
    RoundTrip out;
    CMemFile mem;
    if (!m_db->Save(mem)) {
        out.failure = "saving failed: " + ModelHostNarrow(m_db->LastFileError());
        return out;
    }
    auto fresh = std::make_unique<CZorvDbDatabase>(true);
    // From here on the fresh database is current, which is why the save failure above can return
    // without restoring anything.
    _gpDatabase = fresh.get();
    CMemFile in(mem.Data());
    if (!fresh->Read(in)) {
        out.failure = "reading failed: " + ModelHostNarrow(fresh->LastFileError());
    } else {
        ModelHostBind(*fresh, m_readView, *m_readDc, false);
        out.ok = true;
        out.shown = ZorvModelShown(*fresh);
        // The view belongs to the host and outlives the fresh database, so the record lets go of
        // it first.
        fresh->displayTable()->getCurrentRecord()->setView(nullptr, nullptr);
    }
    fresh.reset();
    _gpDatabase = m_db.get();
    return out;
}

const std::vector<std::wstring>& ZorvModelHost::Messages() const { return ModelHostMessages(); }
