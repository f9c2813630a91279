#pragma once
// CZorvCommandHandler: the command engine of one drawing. The database owns one (made through
// the handler factory this layer registers). The host binds its display, message and history
// windows, forwards command ids, typed keys and clicks, and adds the entity a creation command
// returns to the drawing.
//
// Every input operation runs its own GetMessageW loop on the display window with the mouse
// captured (zorvcommandinput.cpp); the command line (prompts, history, typed names) lives in
// zorvcommandline.cpp, the alias file in zorvcommandalias.cpp, object snap and blips in
// zorvcommandsnap.cpp. The command table (zorvcommandtable.cpp) and the tracker table
// (zorvtrackertable.cpp) are where each command and each tracker class joins the handler.
//
// Limits and choices of our own:
// - A loop that finds WM_QUIT puts it back and ends as cancelled (0), as does a loop whose display
//   window was destroyed, and every loop while a window is being closed (CZorvModalLoop): the
//   close waits until the command has returned, and a command started meanwhile ends at once.
// - Typed text is bounded: 33 characters for a number, 257 for a text; further characters are
//   refused and not echoed.
// - A typed value that does not fit (a point that does not parse, a number that is not positive
//   where one is asked) goes to the history followed by prompt 72, and the prompt is asked again.
// - Besides "x,y" and "d<a" (polar from the base), "@dx,dy" and "@d<a" are read relative to the
//   base point (the rubber band's start, or the drawing's last point without one).
// - While a loop runs, IsInputActive() is true: the host must not hand keys to onKeyDown then.
#include "mfc/atltypes.h"
#include "mfc/cstring.h"
#include "win/winuser.h"
#include "zorvdb/dbcommand/zorvcommandids.h"
#include "zorvdb/dbcommand/zorvprompthandler.h"
#include "zorvdb/zorvdbhandlers.h"
#include "zorvdb/zorvdbreturnstruct.h"
#include "zorvge/gemath/zorvgepoint2d.h"

#include <map>
#include <set>
#include <vector>

class CDC;
class CWnd;
class CZorvDbDatabase;
class CZorvDbEntity;
class CZorvDbEntityTracker;
class CZorvDbPolyline;
class CDlgArray;

namespace ZorvDb {
enum TransFormOption : int {
    kTransNone = 0,
    kTransCopyMove = 1,
    kTransMove = 2,
    kTransRotate = 3,
    kTransMirror = 4,
    kTransScale = 5,
};
} // namespace ZorvDb

// The message a loop sends the display window on every mouse move (WM_USER + 100).
constexpr UINT ZORV_WM_TRACK_MOUSE = WM_USER + 100;

class ZORVDB_EXPORT CZorvCommandHandler : public IZorvDbCommandHandler {
public:
    explicit CZorvCommandHandler(CZorvDbDatabase* db = nullptr);
    ~CZorvCommandHandler() override;
    CZorvCommandHandler(const CZorvCommandHandler&) = delete;
    CZorvCommandHandler& operator=(const CZorvCommandHandler&) = delete;

    // Makes every new database take a handler of this class (the library does it when loaded).
    static void RegisterFactory();

    // Binding.
    void SetDatabase(CZorvDbDatabase* db) override { m_database = db; }
    CZorvDbDatabase* database() const { return m_database; }
    void SetDispWindow(CWnd* wnd) { m_dispWindow = wnd; }
    CWnd* GetDispWindow() const { return m_dispWindow; }
    void SetMsgWindow(CWnd* wnd);
    void setMsgWindow(CWnd* history, CWnd* message);
    void SetSelCursor(HICON cursor) { m_selCursor = cursor; }
    void SetCrossCursor(HICON cursor) { m_crossCursor = cursor; }
    void SetPromptHandle(CZorvPromptHandler* handler) { m_prompts = handler; }
    CZorvPromptHandler* promptHandler() const { return m_prompts; }
    CStringW getStrings() const { return m_history; }

    // Grip trackers.
    CZorvDbEntityTracker* CreateTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create);
    void DoDragEntity(CZorvDbEntity* entity, CPoint point);
    // Selects `entity` with a new grip tracker over `wnd` (no keywords); the tracker, null when
    // the entity's kind has none.
    CZorvDbEntityTracker* AddTracker(CWnd* wnd, CZorvDbEntity* entity);
    void TrackTracker(CWnd* wnd, CPoint point);
    int SetTrackerCursor(CWnd* wnd, UINT hitTest);
    void TrackerDraw(CDC* dc) override;
    void RemoveTracker(CZorvDbEntityTracker* tracker);
    bool RemoveTrackerOf(CZorvDbEntity* entity) override;
    void ClearTracker(bool del);
    void GetSelectedEntity(std::set<CZorvDbEntity*>& out) const;
    std::size_t TrackerCount() const { return m_trackers.size(); }
    // The grip tracker of the selected entity at `point` (client coordinates of the display
    // window): the one with a grip under the point first, else the one whose entity lies within
    // the pick box there; null when no selected entity is there. The host opens that tracker's
    // context menu on a right click.
    CZorvDbEntityTracker* TrackerAt(CPoint point) const;

    // Commands.
    CZorvDbEntity* DoCommand(ZorvDb::CommandID id, unsigned long& option);
    // The line command (id 1): first point (the last point when the option word is not 0), then
    // the end with the line following the cursor. Null when cancelled.
    CZorvDbEntity* CommandLine(unsigned long& option);
    // Circle (id 3), arc (id 2), box (id 18) and rectangle (id 17). The arc reads and writes
    // its way in the option word (0 ask, 100 three points, 200 centre and start, 300 centre,
    // radius and start angle, 400 tangent to the last created line or arc); the others ignore it.
    CZorvDbEntity* CommandCircle(unsigned long& option);
    CZorvDbEntity* CommandArc(unsigned long& option);
    CZorvDbEntity* CommandBox(unsigned long& option);
    CZorvDbEntity* CommandRect(unsigned long& option);
    // The ellipse (4), elliptical arc (5), spiral (10), spline (11), cubic spline (12) and cobweb
    // (13) commands; each returns its new entity for the caller to add, null when cancelled.
    CZorvDbEntity* CommandEllipse(unsigned long& option);
    CZorvDbEntity* CommandEllipseArc(unsigned long& option);
    CZorvDbEntity* CommandSpiral(unsigned long& option);
    CZorvDbEntity* CommandSpline(unsigned long& option);
    CZorvDbEntity* CommandCSpline(unsigned long& option);
    CZorvDbEntity* CommandCobweb(unsigned long& option);
    // The polyline commands (ids 6 and 7: point by point, straight, tangent-arc and three-point-arc
    // segments; 7 starts with arcs), polygon (8), star (9) and polyline editing (36: close, open,
    // break, join, fillet; a line, arc, spiral or spline is turned into a polyline first).
    CZorvDbEntity* CommandPolyline(unsigned long& option);
    CZorvDbEntity* CommandArcPolyline(unsigned long& option);
    CZorvDbEntity* CommandPolygon(unsigned long& option);
    CZorvDbEntity* CommandPolyStar(unsigned long& option);
    CZorvDbEntity* CommandPolylineedit(unsigned long& option);
    // Joins what it can of `entities` to the polyline end to end (erasing and removing each joined
    // one from the set); 1. `bContinue` is that of the first undo record it adds.
    int CommandJoinPolyline(CZorvDbPolyline* polyline, std::set<CZorvDbEntity*>& entities, bool bContinue);
    // Breaks the polyline at `vertex`: the polyline keeps vertices 0..vertex, the new polyline
    // returned (not in the drawing) holds vertex..last. Null when nothing would be broken off.
    CZorvDbEntity* CommandBreakPolyline(CZorvDbPolyline* polyline, int vertex, bool bContinue);
    // The most sides of a polygon and points of a star a typed count may ask for.
    static constexpr int kMaxPolyCount = 1024;
    // The fillet step of the polyline editing command: the radius, then corners picked near the
    // polyline (or "A" for all of them).
    void PolylineFilletCorners(CZorvDbPolyline* polyline, const CZorvGePoint2d& pickPoint);
    // Dimension (id 19; the option word 1-10 names the kind), text (id 16) and hatch (id 15)
    // commands; each returns the new entity or null.
    CZorvDbEntity* CommandDim(unsigned long& option);
    CZorvDbEntity* CommandText(unsigned long& option);
    CZorvDbEntity* CommandHatch(unsigned long& option);
    // The dimension command's last step: the measured text offered for typing over.
    void DimTextOverride(class CZorvDbDimension* dim);
    bool RunCommand(unsigned long id);
    // Whether the command table holds a command for `id` (a host greys the others).
    static bool HasCommand(unsigned long id);
    CZorvDbEntity* lastCreatedEntity() const { return m_lastCreated; }
    void setLastCreatedEntity(CZorvDbEntity* entity) { m_lastCreated = entity; }

    // Input loops (results: 1 accepted, 0 cancelled, -1 capture lost, 3004 number, 3005 point,
    // 3006 keyword, 3007 text).
    int GetGePoint(int prompt, CZorvGePoint2d& pt, CStringW keywords, wchar_t& key);
    int GetGePoint(int prompt, CZorvGePoint2d& pt, CStringW keywords);
    int GetGePoint(int prompt, CZorvGePoint2d& pt);
    int GetGePoint(int prompt, CZorvGePoint2d& pt, CZorvGePoint2d base, wchar_t keyword);
    int GetGePoint(CZorvGePoint2d& first, CZorvGePoint2d& second);
    int GetReal(int prompt, wchar_t keyKey, double& value);
    double GetDistance(int prompt, CZorvGePoint2d* from);
    double GetDistance(int prompt, CZorvGePoint2d* from, CZorvGePoint2d& to);
    double GetDistance(CZorvGePoint2d& from, CZorvGePoint2d& to);
    double GetAngle(int prompt, CZorvGePoint2d* from);
    int GetString(int prompt, CStringW& text);
    int GetKeyWord(int prompt, CStringW keywords, wchar_t& key);
    int GetEntity(int prompt, CZorvDbEntity*& entity, CZorvGePoint2d* pickPoint);
    // A selection by pick, window, crossing, fence or polygon, run until a run selects nothing:
    // 1, or -1 when nothing was selected.
    int GetEntities(int prompt, std::set<CZorvDbEntity*>* entities);
    // True while an input loop or a tracker runs (the host then ignores keys for onKeyDown).
    bool IsInputActive() const;
    // Loops run outside the handler (selection tracker) count as input loops meanwhile.
    void BeginExternalLoop() { ++m_loopDepth; }
    void EndExternalLoop() { --m_loopDepth; }
    const Return_Struct& typedValue() const { return m_typed; }

    // Command line.
    void SetPrompt(int n);
    void Prompt(CStringW text);
    bool setMsg();
    bool onKeyDown(UINT key, UINT repeat, UINT flags);
    void onChar(UINT, UINT, UINT) {}
    void OnComposition(WPARAM wParam, LPARAM lParam);
    void SetLastCommand(unsigned long id);
    bool isValidValue(CStringW text);
    bool getInputValue(int& value);
    bool getInputValue(double& value);
    bool getInputValue(CStringW& value);
    bool getInputValue(CZorvGePoint2d& value);
    int currentPrompt() const { return m_currentPrompt; }
    unsigned long lastCommand() const { return m_lastCommand; }

    // Aliases.
    int LoadCommandFrom();
    // Reads an alias file at `path` (LoadCommandFrom reads "ZorvDb.cmd" beside the program).
    int LoadCommandFile(const CStringW& path);
    int addCommand(CStringW line);
    unsigned long getCommandId(CStringW name) const;

    // Editing commands: erase (24), array (25), copy (26), copy-rotate (27), mirror (28),
    // rotate (29), scale (30), move (31), explode (32), extend (33) and trim (34). They work on
    // the grip selection when there is one, else they ask for a selection.
    int CommandErase(unsigned long& option);
    int CommandArray(unsigned long& option);
    int CommandCopy(unsigned long& option);
    int CommandCopyRotate(unsigned long& option);
    CZorvDbEntity* CommandMirror(unsigned long& option);
    CZorvDbEntity* CommandRotate(unsigned long& option);
    CZorvDbEntity* CommandScale(unsigned long& option);
    CZorvDbEntity* CommandMove(unsigned long& option);
    int CommandExplode(unsigned long& option);
    int CommandExtend(unsigned long& option);
    int CommandTrim(unsigned long& option);
    // The command table's entry points of the int-valued editing commands.
    CZorvDbEntity* RunErase(unsigned long& option);
    CZorvDbEntity* RunArray(unsigned long& option);
    CZorvDbEntity* RunCopy(unsigned long& option);
    CZorvDbEntity* RunCopyRotate(unsigned long& option);
    CZorvDbEntity* RunExplode(unsigned long& option);
    CZorvDbEntity* RunExtend(unsigned long& option);
    CZorvDbEntity* RunTrim(unsigned long& option);
    // The open array dialog (null when none); the handler owns it.
    CDlgArray* arrayDialog() const { return m_arrayDialog; }
    void DestroyArrayDialog();

    // Snap and blips.
    bool CheckSnapChar(wchar_t c);
    bool CheckSnapPoint(CZorvGePoint2d& blip, CZorvGePoint2d& cursor, CZorvGePoint2d& result);
    void CheckBlipDraw(CZorvGePoint2d& point);
    void DrawBlip(CZorvGePoint2d& point, CDC* dc, int mode);
    bool blipPending() const { return m_blipPending; }
    static int blipMode();
    // The centre of a round entity for the centre snap: the arc and the circle are known; other
    // classes (ellipse, elliptical arc, cobweb) join with their class type.
    using CentreOf = bool (*)(CZorvDbEntity* entity, CZorvGePoint2d& centre);
    static void RegisterCentre(int classType, CentreOf centreOf);

    // The key held at the last finishing click: 0 none, 1 Ctrl, 2 Shift, 3 Alt.
    void SetModifierKey(int key) { m_modifier = key; }
    int GetModifierKey() const { return m_modifier; }
    static int ModifierFromKeyState();

    // Grid rounding of a world coordinate to the spacing (exactly half a step goes toward zero).
    static double RoundToGrid(double v, double spacing);

    // Internal to the loops: a message window line that goes to the history as not fitting its
    // prompt, and the prompt asked again.
    void RejectTypedValue(int prompt);
    // The text of the message window (prompt plus typing).
    CStringW MessageText() const;
    void SetMessageText(const CStringW& text);

protected:
    void DeleteTracker(CZorvDbEntity* entity);
    CStringW getInputValue() const;
    void AppendHistory(const CStringW& line);
    void FlushAliasMessage();
    bool ParsePoint(const CStringW& v, const CZorvGePoint2d& base, CZorvGePoint2d& point, bool& numeric) const;

private:
    friend class CZorvInputLoop;
    friend class CZorvDbEntityTracker;

    std::vector<CZorvDbEntityTracker*> m_trackers;
    std::set<CZorvDbEntity*> m_selected;
    bool m_blipPending = false;
    int m_modifier = 0;
    CStringW m_msgLine;
    HICON m_selCursor = nullptr;
    HICON m_crossCursor = nullptr;
    CZorvPromptHandler* m_prompts = nullptr;
    CWnd* m_msgWindow = nullptr;
    CWnd* m_dispWindow = nullptr;
    CZorvDbDatabase* m_database = nullptr;
    Return_Struct m_typed;
    CZorvDbEntity* m_lastCreated = nullptr;
    int m_currentPrompt = 0;
    CWnd* m_historyWindow = nullptr;
    CStringW m_history;
    std::map<CStringW, unsigned long> m_aliases;
    unsigned long m_lastCommand = 0;
    int m_loopDepth = 0;
    CStringW m_aliasMessage;
    // The editing commands' modeless array dialog.
    CDlgArray* m_arrayDialog = nullptr;
};
