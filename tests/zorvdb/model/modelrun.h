#pragma once
// The drawing model: a generated drawing and a generated sequence of host actions on it, drawn
// from the command table (with scripted clicks, keys and typed values, as a drafter gives them),
// the grips, undo and redo, and the library's public calls (adding, erasing, exploding, the
// polyline edits, transforms, trim and extend, hatch and insert changes). After every action
// what the drawing shows must be what it shows once saved and read again (modelshown.h).
#include "modelchoices.h"
#include "modeldrawing.h"
#include "modelhost.h"

#include "mfcui/zorvmodal.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class ZorvModelRun {
public:
    // `dialogs`: a Qt application exists, so the hatch command's pattern dialog can be used.
    // `recordedOnly`: only actions that record their changes for undo are taken (no host call
    // that changes an entity behind the undo handler's back), and at the end undoing every step
    // must give back the drawing as it was generated, redoing them all the drawing as it was
    // left.
    ZorvModelRun(ZorvModelHost& host, ZorvModelChoices& choices, bool dialogs, bool recordedOnly = false);
    ~ZorvModelRun();

    // Fills the drawing, checks it, then runs up to `steps` actions (fewer when a fuzz input
    // runs out), checking after each. Empty when every check held; otherwise what failed, after
    // the list of the actions that led there.
    std::string Run(int steps);
    // The actions taken, one line each.
    const std::vector<std::string>& Actions() const { return m_actions; }
    // How many actions ran, and how many of them changed what the drawing shows.
    int Steps() const { return static_cast<int>(m_actions.size()); }
    int Changed() const { return m_changed; }

private:
    using Action = std::string (ZorvModelRun::*)();
    struct Row {
        Action run;
        unsigned weight;
    };
    static const Row kRows[];

    std::string Check();
    std::string Step();
    std::string UndoAndRedoEverything();
    // ZORV_MODEL_DUMP: the live entities, the polylines with their vertices, the hatches with
    // their boundaries.
    void DumpLive();
    // After an action that recorded steps: undoing them gives back `before`, redoing them what
    // the action left.
    std::string UndoAndRedoTheAction(std::size_t recordsBefore, const std::vector<std::string>& before);
    // A variant of an action, from all `all`, or from those that record their changes.
    unsigned Variant(unsigned all, std::initializer_list<unsigned> recorded);

    // The drawing as the host sees it.
    std::vector<CZorvDbEntity*> Live(bool (*keep)(CZorvDbEntity*) = nullptr);
    CZorvDbEntity* Any(bool (*keep)(CZorvDbEntity*) = nullptr);
    CZorvGePoint2d PointOn(CZorvDbEntity* e);
    CZorvGePoint2d GripOf(CZorvDbEntity* e);
    std::string Name(CZorvDbEntity* e);
    // Script pieces: a click on an entity or anywhere, a typed point, number or key word.
    void ClickOn(CZorvInputScript& s, CZorvDbEntity* e);
    void ClickAnywhere(CZorvInputScript& s);
    void TypePoint(CZorvInputScript& s);
    void Enter(CZorvInputScript& s);
    void Esc(CZorvInputScript& s);
    // Ends whatever loop a command still waits in.
    void Tail(CZorvInputScript& s);
    // Selects 1 to 3 entities by their grips (the selection transforms and erase take).
    void SelectByGrips();
    // Picks 1 to 3 entities in a selection loop and ends it.
    void SelectInLoop(CZorvInputScript& s);
    std::string RunCommand(unsigned long id, unsigned long option, const std::function<void(CZorvInputScript&)>& steps,
                           const std::string& what);

    // Actions through the command table.
    std::string CommandDraw();
    std::string CommandHatch();
    std::string CommandErase();
    std::string CommandExplode();
    std::string CommandTransform();
    std::string CommandTrimExtend();
    std::string CommandPolylineEdit();
    std::string DragGrip();
    std::string ContextMenu();
    std::string Undo();
    std::string Redo();
    // Actions through the library's public calls.
    std::string CallAdd();
    std::string CallErase();
    std::string CallExplode();
    std::string CallPolylineEdit();
    std::string CallTrimExtend();
    std::string CallTransform();
    std::string CallHatch();
    std::string CallInsert();

    ZorvModelHost& m_host;
    ZorvModelChoices& m_c;
    ZorvModelMaker m_maker;
    bool m_dialogs;
    bool m_recordedOnly;
    std::vector<std::string> m_actions;
    // What the host's own Erase() handed back to it: freed at the end of the run.
    std::vector<CZorvDbEntity*> m_handedBack;
    // Set by an action that could not end (a script that ran out).
    std::string m_broken;
    // The modal seam while the run lasts: menus, dialogs and questions answered from the
    // choices.
    ZorvModalHandlers m_oldModal;
    // How many actions changed what the drawing shows.
    int m_changed = 0;
    // The item the last context menu chose (0: none).
    UINT m_menuItem = 0;
    std::vector<std::string> m_lastShown;
    std::vector<std::string> m_firstShown;
};
