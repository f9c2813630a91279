#pragma once
// One run of the entity context menu: what the chosen command acts on, and the steps the
// commands share. Each command of menu 808 is one function taking the run and one row of the
// menu's table (zorvdbentitymenutable.cpp); CZorvDbEntityTracker::TrackMenuHandle fills the run
// and calls the row of the chosen item.
#include "mfc/atltypes.h"
#include "mfc/cstring.h"
#include "zorvdb/dbcommand/zorvcommandhandler.h"
#include "zorvdb/zorvdbobjectid.h"
#include "zorvdb/zorvdbundoedit.h"
#include "zorvge/gemath/zorvgepoint2d.h"

#include <functional>
#include <optional>
#include <vector>

class CDC;
class CWnd;
class CZorvDbDatabase;
class CZorvDbEntity;
class CZorvDbEntityTracker;

struct ZorvEntityMenuRun {
    explicit ZorvEntityMenuRun(CZorvDbEntityTracker& owner) : tracker(owner) {}

    CZorvDbEntityTracker& tracker;
    CZorvDbEntity* entity = nullptr;
    int type = 0;             // the tracker's kind
    CWnd* wnd = nullptr;      // the window the menu opened over
    CWnd* window = nullptr;   // the tracker's own window, null when it has none
    CPoint point;             // where the menu opened (client coordinates of wnd)
    CPoint screen;            // the same point on the screen
    unsigned int chosen = 0;  // the item chosen
    int grip = 0;             // the base grip: the grip named, or the first
    std::vector<CZorvGePoint2d>* grips = nullptr;
    CZorvGePoint2d base;      // the base grip's point
    CZorvDbDatabase* db = nullptr;
    CZorvCommandHandler* handler = nullptr;
    CZorvDbObjectId id;
    CDC* dc = nullptr;
    bool canDraw = false;
    int savedRop = 0;
    CPoint* start = nullptr;   // the tracker's transform points (the mirrors about an axis set them)
    CPoint* current = nullptr;

    // Puts back the raster operation the menu found.
    void RestoreRop() const;
    // Takes the entity's image and grips off the screen before an edit, and puts them back after.
    void BeginRedraw();
    void EndRedraw();
    // An undo record of `kind` for the entity, not continuing an earlier one.
    tagUndoEditEntity Record(int kind) const;
    // The polyline vertex at the base point (with `fallback`, at the grip before it when the base
    // is no vertex); -1 when there is none or the entity is no polyline.
    int VertexIndex(bool fallback) const;
    // Runs the value popup over the menu's window at the menu's point; true on OK with the text typed.
    bool AskValue(const wchar_t* label, const CStringW& value, CStringW& out) const;
    // A drag of the entity by the tracker's own loop from the base point; a typed value ends the
    // loop and is applied by `typed` (true when it changed the entity).
    void Drag(ZorvDb::TransFormOption option, int prompt, const std::function<bool(int result)>& typed);
};

// A menu command: nothing when it ends the ordinary way (prompt cleared, 0 returned), else what
// TrackMenuHandle returns (the prompt left as it is).
using ZorvEntityMenuCommand = std::optional<int> (*)(ZorvEntityMenuRun& run);

struct ZorvEntityMenuRow {
    unsigned int id;
    ZorvEntityMenuCommand run;
};

// The row of a menu item, null for an item without a command here.
const ZorvEntityMenuRow* ZorvFindEntityMenuCommand(unsigned int id);

namespace ZorvEntityMenuCommands {
// Transforms, erase, explode and divide (zorvdbentitymenutransforms.cpp).
std::optional<int> UnSelect(ZorvEntityMenuRun& run);
std::optional<int> Copy(ZorvEntityMenuRun& run);
std::optional<int> Move(ZorvEntityMenuRun& run);
std::optional<int> Rotate(ZorvEntityMenuRun& run);
std::optional<int> Scale(ZorvEntityMenuRun& run);
std::optional<int> MirrorLine(ZorvEntityMenuRun& run);
std::optional<int> MirrorAxis(ZorvEntityMenuRun& run);
std::optional<int> Erase(ZorvEntityMenuRun& run);
std::optional<int> Explode(ZorvEntityMenuRun& run);
std::optional<int> Divide(ZorvEntityMenuRun& run);
// Vertex and curve edits (zorvdbentitymenuvertices.cpp).
std::optional<int> ChangeStart(ZorvEntityMenuRun& run);
std::optional<int> Reverse(ZorvEntityMenuRun& run);
std::optional<int> Break(ZorvEntityMenuRun& run);
std::optional<int> Join(ZorvEntityMenuRun& run);
std::optional<int> InsertVertex(ZorvEntityMenuRun& run);
std::optional<int> DeleteVertex(ZorvEntityMenuRun& run);
std::optional<int> LineArc(ZorvEntityMenuRun& run);
std::optional<int> ChangeParam(ZorvEntityMenuRun& run);
// The property dialogs (zorvdbentitymenuproperties.cpp).
std::optional<int> TextProperties(ZorvEntityMenuRun& run);
std::optional<int> HatchProperties(ZorvEntityMenuRun& run);
} // namespace ZorvEntityMenuCommands
