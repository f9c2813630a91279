#pragma once
// The drawing model's host: a headless ZorvDraw. One drawing with its command handler, undo
// handler, prompt and alias files and the library's pattern file, a 400 x 300 view on the world
// window (0,0)-(40,30) (about ten pixels a unit, y up), a message and a history window, and the
// host's side of each route into the library: commands run with scripted input whose result is
// added to the drawing as ZorvDraw adds it, grips selected and dragged, undo and redo as the
// Edit menu runs them. It needs no test framework (the fuzz target uses it too).
#include "../hostviews.h"

#include "mfcwnd/dc.h"
#include "win/zorvinputscript.h"
#include "zorvdb/dbcommand/zorvprompthandler.h"
#include "zorvdb/dbundo/zorvundohandler.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbhost.h"
#include "zorvdb/zorvdbobject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ZorvModelHost {
public:
    // `sourceDir` is where data/ZorvDbPrompt.txt, data/ZorvDb.cmd and data/ZorvLib.hpt lie.
    explicit ZorvModelHost(const std::string& sourceDir);
    ~ZorvModelHost();
    ZorvModelHost(const ZorvModelHost&) = delete;
    ZorvModelHost& operator=(const ZorvModelHost&) = delete;

    CZorvDbDatabase& db() { return *m_db; }
    CZorvCommandHandler& handler() { return *m_handler; }
    CZorvUndoHandler& undo() { return *m_undo; }
    HWND hwnd() const { return m_view->m_hWnd; }
    CWnd* view() const { return m_view; }
    // The device point of a world point.
    CPoint Dev(const CZorvGePoint2d& p);
    // The world point a click at the device point of `p` gives (whole pixels).
    CZorvGePoint2d AtPixel(const CZorvGePoint2d& p);

    // Script helpers: a click (move, press, release), a move, typed text, a key.
    void Click(CZorvInputScript& s, const CZorvGePoint2d& p);
    void Move(CZorvInputScript& s, const CZorvGePoint2d& p);
    void Type(CZorvInputScript& s, const std::wstring& text);
    void Key(CZorvInputScript& s, int virtualKey);

    // Runs a command of the command table with the scripted steps, then adds what it returns
    // as ZorvDraw does (with a record, so that undo erases it). False, with `why` set, when the
    // script ran out before the command ended (the steps are meant to end every command).
    bool Command(unsigned long id, const std::function<void(CZorvInputScript&)>& steps, std::string& why);
    // A press on the grip at `from` of the selected entities, a drag to `to` and the release.
    bool DragGrip(const CZorvGePoint2d& from, const CZorvGePoint2d& to, std::string& why);
    // Undo and redo as ZorvDraw's Edit menu runs them (the grip selection dropped first).
    bool Undo();
    bool Redo();

    // Saves the drawing to memory and reads it into a fresh database, shown in a view of the
    // same size and window as the host's (the current database meanwhile); what that shows.
    struct RoundTrip {
        bool ok = false;
        // Why the drawing could not be saved or read (when !ok).
        std::string failure;
        std::vector<std::string> shown;
    };
    RoundTrip SaveAndRead();

    // The messages the library showed since the host was made.
    const std::vector<std::wstring>& Messages() const;

private:
    CZorvDbDatabase* m_previous = nullptr;
    ZorvDbMessageSink m_oldSink = nullptr;
    ZorvDbClock m_oldClock = nullptr;
    std::unique_ptr<CZorvDbDatabase> m_db;
    std::unique_ptr<CZorvPromptHandler> m_prompts;
    CZorvCommandHandler* m_handler = nullptr;
    CZorvUndoHandler* m_undo = nullptr;
    CCommandTestView* m_view = nullptr;
    std::unique_ptr<CClientDC> m_dc;
    CTestDrawView* m_readView = nullptr;
    std::unique_ptr<CClientDC> m_readDc;
    CWnd m_message;
    CWnd m_history;
};
