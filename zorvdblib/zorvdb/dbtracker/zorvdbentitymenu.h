#pragma once
// The entity context menu (menu 808): one popup per kind of tracker, the commands that act on
// one selected entity, and the seams through which dialogs and polyline edits of other parts of
// the layer join it.
#include "mfc/cstring.h"
#include "win/windef.h"
#include "zorvdb/zorvexport.h"

#include <set>

class CZorvCommandHandler;
class CZorvDbEntity;
class CZorvDbPolyline;

namespace ZorvEntityMenu {

enum Item : UINT {
    kUnSelect = 30065,
    kCopy = 30066,
    kMove = 30067,
    kRotate = 30068,
    kScale = 30069,
    kMirrorX = 30070,
    kMirrorY = 30071,
    kMirrorLine = 30072,
    kExplode = 30073,
    kErase = 30074,
    kChangeStart = 30075,
    kReverse = 30076,
    kDivide = 30077,
    kBreak = 30078,
    kJoin = 30079,
    kInsertVertex = 30080,
    kDeleteVertex = 30081,
    kLineArc = 30082,
    kChangeParam = 30083,
    kGeneralMove = 30113,
    kGeneralCopy = 30114,
    kGeneralCopyRotate = 30115,
    kGeneralRotate = 30116,
    kGeneralMirror = 30117,
    kGeneralScale = 30118,
    kHatchProperties = 30120,
    kTextProperties = 30121,
};
// Submenu positions of menu 808.
enum Popup : int { kEntityPop = 0, kPolyline = 1, kCSpline = 2, kText = 3, kHatch = 4, kGeneral = 5 };
constexpr UINT kMenuId = 808;

// Registers menu 808 with the framework's resources (once).
ZORVDB_EXPORT void RegisterResource();
// Loads menu 808 into the trackers' shared menu when it is not loaded yet.
ZORVDB_EXPORT void EnsureLoaded();

} // namespace ZorvEntityMenu
