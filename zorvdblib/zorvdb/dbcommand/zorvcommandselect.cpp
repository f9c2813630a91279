// GetEntities: the selection loop of the editing commands.
//
// Our own choice: a selection cut short because a window is being closed or the program quits is
// dropped (-1), where Esc goes on with what was picked: the close cancels the command, and the
// erase or explode of the picked entities is not carried out on the way.
#include "zorvdb/dbcommand/zorvcommandhandler.h"

#include "win/zorvmodalscope.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbtracker/zorvdbselectiontracker.h"

int CZorvCommandHandler::GetEntities(int prompt, std::set<CZorvDbEntity*>* entities)
{
    if (!entities) return -1;
    CZorvDbSelectionTracker tracker(m_dispWindow, m_database, L' ');
    SetPrompt(prompt);
    for (;;) {
        std::set<CZorvDbEntity*>* s = tracker.Track(m_dispWindow, CPoint(0, 0));
        if (!s || s->empty()) break;
        for (CZorvDbEntity* e : *s) {
            e->HighlightDraw();
            entities->insert(e);
        }
    }
    MSG quit;
    if (ZorvModalScopesEnding() || ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) entities->clear();
    return entities->empty() ? -1 : 1;
}
