// GetEntities: the selection loop of the editing commands.
#include "zorvdb/dbcommand/zorvcommandhandler.h"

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
    return entities->empty() ? -1 : 1;
}
