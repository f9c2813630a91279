// Trim (34) and extend (33): the boundaries are picked first, then the curves to cut back or to
// lengthen, one pick after another. The cuts are made against copies of the boundaries, so a
// boundary may itself be trimmed or extended without moving the edges of the later picks.
#include "zorvdb/dbcommand/zorvcommandhandler.h"

#include "mfcwnd/wnd.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbhost.h"
#include "zorvdb/zorvdbundoedit.h"

#include <cfloat>
#include <memory>
#include <vector>

namespace {

constexpr double kTolerance = FLT_EPSILON;

// The copies of the boundaries: owned here, lent to Trim and Extend as plain pointers.
struct Edges {
    std::vector<std::unique_ptr<CZorvDbEntity>> owned;
    std::vector<CZorvDbEntity*> lent;

    void Add(std::unique_ptr<CZorvDbEntity> copy)
    {
        lent.push_back(copy.get());
        owned.push_back(std::move(copy));
    }
};

// Collects the boundary curves (a pick of anything else is reported and not taken) and copies
// them into `edges`; false when no boundary was picked (the command then ends quietly).
bool PickEdges(CZorvCommandHandler& h, int prompt, const wchar_t* refusal, Edges& edges)
{
    std::set<CZorvDbEntity*> set;
    for (;;) {
        CZorvDbEntity* e = nullptr;
        if (h.GetEntity(prompt, e, nullptr) != 1 || !e) break;
        if (e->IsCurveEntity()) set.insert(e);
        else ZorvDbHost::MessageBox(refusal);
    }
    if (set.empty()) return false;
    for (CZorvDbEntity* b : set)
        if (std::unique_ptr<CZorvDbEntity> c{b->CopyEntity(true)}) edges.Add(std::move(c));
    return true;
}

void Repaint(CWnd* wnd)
{
    if (wnd && wnd->m_hWnd) wnd->SendMessage(WM_PAINT, 0, 0);
}

} // namespace

int CZorvCommandHandler::CommandTrim(unsigned long&)
{
    Edges edges;
    if (!PickEdges(*this, ZorvDb::kPromptTrimBoundary, L"Selected entity cannot be a trim boundary.", edges)) return 0;
    for (;;) {
        CZorvDbEntity* e = nullptr;
        CZorvGePoint2d pick(0.0, 0.0);
        if (GetEntity(ZorvDb::kPromptSelectEntities, e, &pick) != 1 || !e) break;
        const int type = e->classType();
        if (!e->IsCurveEntity() || type == ZorvDb::kSpiral || type == ZorvDb::kSpline || type == ZorvDb::kBox) {
            ZorvDbHost::MessageBox(L"Selected entity cannot be trimed.");
            continue;
        }
        // The cut-off piece goes to the drawing, which takes it; without one it is dropped.
        std::unique_ptr<CZorvDbEntity> piece{e->Trim(pick, edges.lent, kTolerance)};
        if (piece && m_database) ZorvDbAddEntityWithUndo(*m_database, piece.release(), true);
        Repaint(m_dispWindow);
    }
    return 1;
}

int CZorvCommandHandler::CommandExtend(unsigned long&)
{
    Edges edges;
    if (!PickEdges(*this, ZorvDb::kPromptExtendBoundary, L"Selected entity cannot be a extend boundary.", edges)) return 0;
    for (;;) {
        CZorvDbEntity* e = nullptr;
        CZorvGePoint2d pick(0.0, 0.0);
        if (GetEntity(ZorvDb::kPromptSelectEntities, e, &pick) != 1 || !e) break;
        const int type = e->classType();
        if (!e->IsCurveEntity() || type == ZorvDb::kSpiral || type == ZorvDb::kBox || type == ZorvDb::kCircle ||
            type == ZorvDb::kSpline || type == ZorvDb::kEllipse) {
            ZorvDbHost::MessageBox(L"Selected entity cannot be Extended.");
            continue;
        }
        if (e->Extend(pick, edges.lent, kTolerance)) Repaint(m_dispWindow);
    }
    return 1;
}

CZorvDbEntity* CZorvCommandHandler::RunTrim(unsigned long& option)
{
    CommandTrim(option);
    return nullptr;
}

CZorvDbEntity* CZorvCommandHandler::RunExtend(unsigned long& option)
{
    CommandExtend(option);
    return nullptr;
}
