/*
 * Holds one program-wide pointer to the panes; while it is null, lookups return a shared
 * do-nothing object.
 */
#include "app/documentpanes.h"

namespace {
CQerdDocumentPanes& NoPanes()
{
    static CQerdDocumentPanes none;
    return none;
}
CQerdDocumentPanes* g_panes = nullptr;
} // namespace

CQerdDocumentPanes& QerdDocumentPanes() { return g_panes ? *g_panes : NoPanes(); }

void QerdSetDocumentPanes(CQerdDocumentPanes* panes) { g_panes = panes; }
