// Erase (24), explode (32) and array (25). Erase and explode take the grip selection (dropping
// the grips) or ask for a selection; the array command opens the modeless array dialog.
//
// Choices of our own: when nothing of the selection can be exploded, the user is told so
// ("Selected entities cannot be exploded.").
#include "zorvdb/dbcommand/zorvcommandhandler.h"
#include "zorvdb/dbcommand/zorvediting.h"

#include "mfcwnd/dc.h"
#include "mfcwnd/wnd.h"
#include "zorvdb/dbdialog/dlgarray.h"
#include "zorvdb/dbobject/dbentity/zorvdbblockinsert.h"
#include "zorvdb/dbobject/dbentity/zorvdbcobweb.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/dbentity/zorvdbspiral.h"
#include "zorvdb/dbobject/dbentity/zorvdbspline.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/dbtracker/zorvdbentitytracker.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbhost.h"
#include "zorvdb/zorvdbundoedit.h"

namespace {

// The selection of erase and explode: the grip selection, whose trackers are dropped, or a new
// one. False when nothing was selected.
bool SelectAndDropGrips(CZorvCommandHandler& h, std::set<CZorvDbEntity*>& set)
{
    if (h.TrackerCount() == 0) return h.GetEntities(ZorvDb::kPromptSelectEntities, &set) == 1 && !set.empty();
    h.GetSelectedEntity(set);
    h.ClearTracker(false);
    return !set.empty();
}

} // namespace

void ZorvEditing::EraseWithRecord(CZorvDbEntity* e, bool bContinue)
{
    if (!e) return;
    tagUndoEditEntity record;
    record.nEditKind = ZorvDbUndo::kEraseEntity;
    record.idEntity = e->objectId();
    record.bContinue = bContinue;
    ZorvDbAddUndo(e ? e->database() : nullptr, record);
    e->setObjectStatus(CZorvDbObject::kErased);
}

bool ZorvEditing::ExplodeEntity(CZorvDbEntity* e, bool hatch)
{
    if (!e || !e->database()) return false;
    // The pieces join the current space.
    const CZorvDbBlockTableRecord* space = e->database()->blockTable()->currentSpace();
    const int before = space ? space->getNumEntity() : 0;
    switch (e->classType()) {
    case ZorvDb::kPolyline: static_cast<CZorvDbPolyline*>(e)->Explode(); break;
    case ZorvDb::kSpline: static_cast<CZorvDbSpline*>(e)->Explode(); break;
    case ZorvDb::kSpiral: static_cast<CZorvDbSpiral*>(e)->Explode(); break;
    case ZorvDb::kCobweb: static_cast<CZorvDbCobweb*>(e)->Explode(); break;
    case ZorvDb::kBlockInsert: static_cast<CZorvDbBlockInsert*>(e)->Explode(false); break;
    case ZorvDb::kHatch: {
        if (!hatch) return false;
        auto* h = static_cast<CZorvDbHatch*>(e);
        h->Explode();
        for (CZorvDbEntity* b : h->Boundaries())
            if (b) b->SetBoundary(false);
        break;
    }
    default: return false;
    }
    // Joined to the pieces' records: one undo step per exploded entity. An entity that gave no
    // piece (a hatch without lines, a polyline of one vertex) starts a step of its own: joined,
    // its erasing became part of the step before, and one undo took back both (a hatch whose
    // boundary was opened until no line was left, exploded after a polyline was drawn: undo
    // brought the hatch back and took the polyline away).
    const bool pieces = space && space->getNumEntity() > before;
    EraseWithRecord(e, pieces);
    return true;
}

int CZorvCommandHandler::CommandErase(unsigned long&)
{
    std::set<CZorvDbEntity*> set;
    if (!SelectAndDropGrips(*this, set)) return 1;
    CDC* dc = m_database ? m_database->viewDC() : nullptr;
    const bool draw = dc && dc->m_hDC;
    const int old = draw ? dc->SetROP2(R2_MASKNOTPEN) : 0;
    bool first = true;
    for (CZorvDbEntity* e : set) {
        if (!e) continue;
        if (draw) e->Draw(dc);
        ZorvEditing::EraseWithRecord(e, !first);
        first = false;
    }
    set.clear();
    if (draw) dc->SetROP2(old);
    return 1;
}

int CZorvCommandHandler::CommandExplode(unsigned long&)
{
    std::set<CZorvDbEntity*> set;
    if (!SelectAndDropGrips(*this, set)) return 0;
    int exploded = 0;
    for (CZorvDbEntity* e : set)
        if (ZorvEditing::ExplodeEntity(e, false)) ++exploded;
    if (exploded == 0) ZorvDbHost::MessageBox(L"Selected entities cannot be exploded.");
    return 0;
}

void CZorvCommandHandler::DestroyArrayDialog()
{
    if (!m_arrayDialog) return;
    CDlgArray* dlg = m_arrayDialog;
    m_arrayDialog = nullptr;
    if (dlg->m_hWnd) dlg->DestroyWindow();
    delete dlg;
}

int CZorvCommandHandler::CommandArray(unsigned long&)
{
    DestroyArrayDialog();
    auto* dlg = new CDlgArray(m_dispWindow);
    dlg->m_handler = this;
    if (!dlg->Create(IDD_ZORV_ARRAY, m_dispWindow)) {
        delete dlg;
        return 0;
    }
    m_arrayDialog = dlg;
    dlg->SetCommandHandler(this);
    dlg->ShowWindow(SW_SHOW);
    return 0;
}

CZorvDbEntity* CZorvCommandHandler::RunErase(unsigned long& option)
{
    CommandErase(option);
    return nullptr;
}

CZorvDbEntity* CZorvCommandHandler::RunExplode(unsigned long& option)
{
    CommandExplode(option);
    return nullptr;
}

CZorvDbEntity* CZorvCommandHandler::RunArray(unsigned long& option)
{
    CommandArray(option);
    return nullptr;
}
