#pragma once
// CZorvDbEntityTracker: the base of every tracker, the object that runs one modal mouse and
// keyboard loop on the display window. By itself it is the plain point tracker: a rubber line
// from a start point to the cursor, ending with the clicked (snapped, grid-rounded) point as the
// drawing's last point, or with a typed point, number, keyword or text. The entity trackers
// derive from it and supply the entity loop and the virtual operations.
//
// Points kept as CPoint are logical units of the view's DC (world x 100, truncated toward zero).
// Choices of our own: the typed text is bounded (255 characters; more are refused), Backspace
// removes the last typed character, "@dx,dy" and "@d<a" are read relative to the start point,
// a point whose parts are not numbers is text (3007), and a loop that finds WM_QUIT puts it back
// and ends as cancelled.
#include "mfc/atltypes.h"
#include "mfc/cstring.h"
#include "mfcui/cmenu.h"
#include "win/winuser.h"
#include "zorvdb/dbcommand/zorvcommandhandler.h"
#include "zorvdb/zorvdbreturnstruct.h"
#include "zorvge/gemath/zorvgepoint2d.h"

#include <vector>

class CDC;
class CPen;
class CWnd;
class CZorvDbDatabase;
class CZorvDbEntity;
class CZorvDbObjectId;
struct tagUndoEditEntity;

class ZORVDB_EXPORT CZorvDbEntityTracker {
public:
    enum TrackerType : int {
        kBase = 0, kMulti = 1, kArc = 2, kBox = 3, kCircle = 4, kEllipseArc = 5, kEllipse = 6, kLine = 7,
        kPolyline = 8, kRect = 9, kSpline = 10, kCSpline = 11, kText = 12, kBlockInsert = 14, kSpiral = 15,
        kCobweb = 16, kDimension = 17, kHatch = 18,
    };
    static constexpr int kMaxTyped = 255;

    explicit CZorvDbEntityTracker(CWnd* wnd);
    CZorvDbEntityTracker(CWnd* wnd, CZorvDbDatabase* db, bool create);
    CZorvDbEntityTracker(CWnd* wnd, CZorvDbEntity* entity, ZorvDb::TransFormOption option, bool create);
    virtual ~CZorvDbEntityTracker();
    CZorvDbEntityTracker(const CZorvDbEntityTracker&) = delete;
    CZorvDbEntityTracker& operator=(const CZorvDbEntityTracker&) = delete;

    // The entity context menu: the host loads menu 808 into it at start-up.
    static CMenu m_Menu;

    virtual bool DrawBoxis();
    virtual void DrawGripBox(bool undrawFirst);
    virtual void UnDrawGripBox();
    virtual void DrawCurrentMark() {}
    virtual void SetCurrentStitch(int) {}
    virtual void SetMultiEntity(std::vector<CZorvDbObjectId>*) {}
    virtual bool SelectStitchByWin(CPoint) { return false; }
    virtual void UndrawOrigin();
    virtual void DrawCurrent();
    virtual int SetCursor(CWnd* wnd, UINT hitTest);
    virtual void CheckSnap();
    // The entity context menu (zorvdbentitymenu.cpp): the popup of menu 808 for this tracker's
    // kind at `point` (client coordinates of `wnd`), its command carried out on the tracked entity
    // at grip `grip` (the first grip when it names none). -1 when the entity should no longer be
    // tracked by this tracker, else 0.
    virtual int TrackMenuHandle(CWnd* wnd, CPoint point, int grip);
    virtual int TrackHandle(CWnd* wnd, CPoint point, int grip);
    virtual void UpdateEntity(CZorvDbEntity*, int) {}
    virtual void MoveEntity(CZorvDbEntity*) {}
    virtual void RotateEntity(CZorvDbEntity*) {}
    virtual void MirrorEntity(CZorvDbEntity*) {}
    virtual void ScaleEntity(CZorvDbEntity*) {}
    virtual void CheckCreateOption(CZorvDbEntity*, CPoint&) {}
    virtual CZorvDbEntity* CopyEntity(CZorvDbEntity*) { return nullptr; }
    virtual bool ControlEnd(int) { return false; }

    int Track(CWnd* wnd, CPoint point);
    int Track(CWnd* wnd, CPoint point, int grip);
    int TrackMenu(CWnd* wnd, CPoint point);
    int HitTest(CPoint device);
    void SetStartPoint(const CZorvGePoint2d& point, bool both);
    void SetPos(const CZorvGePoint2d& point);
    CZorvGePoint2d GetPos() const;
    void SetEntity(CZorvDbEntity* entity);
    void SetKeyWords(const wchar_t* keywords) { m_keywords = keywords ? keywords : L""; }
    void SetOption(unsigned long option) { m_option = option; }
    unsigned long GetOption() const { return m_option; }
    void SetCreateMode(bool create) { m_create = create; }
    void SetPrevEntity(CZorvDbEntity* entity) { m_prevEntity = entity; }
    void SetTransOpt(ZorvDb::TransFormOption option) { m_transOption = option; }
    void SetHandleSize(CSize size) { m_gripSize = size; }
    void SetHandleColor(COLORREF color) { m_gripColor = color; }
    void SetCommandHandle(CZorvCommandHandler* handler) { m_handler = handler; }
    void setDC(CDC* dc) { m_dc = dc; }
    CDC* getDC() const { return m_dc; }
    int TrackType() const { return m_type; }
    CZorvDbEntity* GetEntity() const { return m_entity; }
    std::vector<CZorvGePoint2d>* GetGripPointArray() const { return m_grips; }
    Return_Struct& resBuffer() { return m_result; }
    // The typed text of the last loop.
    CStringW typedText() const { return CStringW(m_typed.c_str()); }
    void SetValidRect(const CRect& rect);
    bool IsValidPos(const CPoint& point) const;
    void clearGripPoints();
    void DrawRubber();

protected:
    void SetDefault();
    void TransFormEntity(CZorvDbEntity* work);
    int KeyDownHandle(MSG& msg, int& grip);
    bool CharHandle(MSG& msg);
    void MoveKeyHandle(CWnd* wnd, MSG& msg);
    // The rubber line's pen and raster operation for a loop (XOR, or NOT XOR on white).
    void BeginLoopDrawing();
    void EndLoopDrawing();
    void EraseRubber();
    void ClearOneShotSnaps();
    // How a tracker tunes the entity loop.
    struct LoopStyle {
        enum class RightButton {
            kCancels,         // ends the loop with 0
            kCommitsAtCursor, // takes its position as the cursor, commits and ends with 3008
            kCommitsInPlace,  // commits what the loop shows and ends with 3008
        };
        RightButton rightButton = RightButton::kCancels;
        // Typed points are picks (shaped, committed, result 1), and a bare Enter ends with 3008
        // (1 after the arrow keys placed the cursor).
        bool typedPointsArePicks = false;
        // With picks, a typed number is a pick that far along x from the start point.
        bool typedNumbersArePicks = false;
        // A typed pick outside create mode moves the current point too.
        bool pickAlwaysMovesCurrent = false;
        // The loop starts with the cursor at the current point.
        bool cursorAtCurrent = false;
        // The loop starts unsnapped.
        bool startUnsnapped = false;
        // A mouse move forgets that the arrow keys placed the cursor, so that a bare Enter
        // after it commits nothing; when false, a bare Enter after the arrow keys commits at
        // the current point even when the mouse has moved since.
        bool mouseForgetsArrowKeys = true;
        // A point typed at the keyboard (3005) ends the loop with the work copy drawn once more
        // (taken off the screen); when false, the work copy is left as it stands.
        bool typedPointRemovesWork = true;
    };
    // The loop of every entity tracker: create (the work copy follows the cursor), drag a grip,
    // or move, rotate, mirror or scale the entity from the start point to the cursor.
    // 1 committed, 0 cancelled, -1 capture lost, 3004 to 3008 as the input loops.
    int EntityTrackHandle(CWnd* wnd, CPoint point, int grip, const LoopStyle& style);
    // The loop in the plain style.
    int EntityTrackHandle(CWnd* wnd, CPoint point, int grip);
    // The plain style, but a typed point leaves the work copy as it stands: every tracker's but
    // the line's and the box's.
    static LoopStyle TypedPointKeepsWorkStyle();
    // Takes the cursor (a logical point) as the current point: rubber line, work copy reshaped.
    void FollowCursor(CPoint cursor, int grip);
    // Takes the work copy's image off the screen before it is drawn again elsewhere (drawing it
    // once more in XOR, unless a tracker's entity needs another way).
    virtual void EraseWorkImage();
    // Whether the rubber line from the start to the cursor shows from the start of a loop
    // (transforms, grip drags, and every mode when m_rubberAlways is set).
    virtual bool RubberAtStart(int grip) const;
    // The commit shared by the curve trackers: blip, grid rounding, rubber line erased, the
    // record (when given, outside create mode) handed to the undo handler, the entity made equal
    // to the work copy with its grips redrawn, and the cursor left as the drawing's last point.
    bool CommitWorkCopy(tagUndoEditEntity* record);
    // The record of a transform by the option (move 8, rotate 10, mirror 9, scale 11; the copy
    // move leaves the kind at 0), from the start and current points.
    void FillTransformRecord(tagUndoEditEntity& record) const;
    // The scale reference of the drawing settings (100 by default).
    double ScaleReference() const;
    // Where a grip drag starts, given the pressed point in logical units (the pressed point
    // itself unless a tracker measures its drag from elsewhere, such as a centre).
    virtual CPoint GripDragStart(int grip, CPoint pressed);
    // What a bare Enter ends the entity loop with: 1 after the arrow keys, 0 otherwise.
    virtual int BareEnterResult() { return m_arrowUsed ? 1 : 0; }
    CRect GripBox(const CZorvGePoint2d& p) const;
    double UnitsPerPixel() const;

    CMenu* m_popup = nullptr;
    bool m_gripsShown = false;
    bool m_rubberShown = false;
    bool m_snapped = false;
    bool m_redraw = false;
    int m_type = kBase;
    UINT m_finishMsg = WM_LBUTTONDOWN;
    CZorvCommandHandler* m_handler = nullptr;
    CZorvGePoint2d m_pickPoint;
    CZorvGePoint2d m_snapPoint;
    CZorvGePoint2d m_rawCursor;
    CPoint m_cursor;
    std::wstring m_typed;
    bool m_handled = false;
    bool m_done = false;
    bool m_arrowUsed = false;
    // The Ctrl key was down as the finishing mouse message arrived (cleared at every message).
    bool m_bCtrlDown = false;
    Return_Struct m_result;
    CStringW m_keywords;
    unsigned long m_option = 0;
    bool m_flag = false;
    CZorvDbDatabase* m_database = nullptr;
    CDC* m_dc = nullptr;
    CWnd* m_window = nullptr;
    CPoint m_prevEnd;
    ZorvDb::TransFormOption m_transOption = ZorvDb::kTransNone;
    CPoint m_start;
    CPoint m_current;
    bool m_create = false;
    // The rubber line shows in every mode of the entity loop, creating too.
    bool m_rubberAlways = false;
    bool m_multi = false;
    COLORREF m_rubberColor = 0x0000FFFF;
    CSize m_gripSize{8, 8};
    COLORREF m_gripColor = 0x00FFFF00;
    CRect m_validRect;
    int m_penWidth = 1;
    double m_unitsPerPixel = 0.0;
    CZorvDbEntity* m_entity = nullptr;
    CZorvDbEntity* m_work = nullptr;
    CZorvDbEntity* m_prevEntity = nullptr;
    std::vector<CZorvGePoint2d>* m_grips = nullptr;

private:
    CPen* m_loopPen = nullptr;
    CPen* m_oldPen = nullptr;
    int m_oldRop = 0;
};
