/*
 * Finds the handler for a message, command or update request by walking static message maps from
 * an object's own class down to its bases, then calls it. OnCmdMsg splits a command's code into
 * message and entry code, looks the pair up with FindEntry, and either reports the entry or runs
 * it. DoUpdate sends a CCmdUI along the same path and, if nobody settles the enabled state,
 * derives it from whether a command handler exists.
 */
#include "mfc/cmdtarget.h"

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindEntry(UINT message, UINT code, UINT id) const
{
    // GetMessageMap is virtual, so the walk starts at the most derived map; the null pfnGetBaseMap
    // of CCmdTarget's own map ends it.
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->pfn; ++e) {
            if (e->nMessage == message && e->nCode == code && id >= e->nID && id <= e->nLastID)
                return e;
        }
    }
    return nullptr;
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message) const
{
    if (message == WM_COMMAND || message == WM_NOTIFY)
        return nullptr;
    return FindEntry(message, 0, 0);
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    UINT message = WM_COMMAND;
    UINT entryCode = static_cast<UINT>(code);
    // CN_UPDATE_COMMAND_UI is 0xFFFFFFFF, whose high word 0xFFFF differs from WM_NOTIFY, so it
    // stays a WM_COMMAND code.
    if (HIWORD(static_cast<DWORD>(code)) == WM_NOTIFY) {
        message = WM_NOTIFY;
        entryCode = LOWORD(static_cast<DWORD>(code));
    }
    const AFX_MSGMAP_ENTRY* entry = FindEntry(message, entryCode, id);
    if (!entry)
        return FALSE;
    if (handlerInfo) {
        handlerInfo->pTarget = this;
        handlerInfo->pEntry = entry;
        return TRUE;
    }
    AFX_MSGCALL call;
    call.message = message;
    call.nID = id;
    call.extra = extra;
    if (entryCode == CN_UPDATE_COMMAND_UI && message == WM_COMMAND) {
        auto* ui = static_cast<CCmdUI*>(extra);
        ui->m_bContinueRouting = FALSE;
        entry->pfn(this, call);
        // A handler that asked for it lets the request go on to the next target.
        return !ui->m_bContinueRouting;
    }
    return entry->pfn(this, call);
}

void CCmdUI::Enable(BOOL on)
{
    m_bEnabled = on;
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check)
{
    m_nCheck = check;
    m_bCheckSet = TRUE;
}

void CCmdUI::SetRadio(BOOL on)
{
    m_bRadio = on;
    m_bRadioSet = TRUE;
    m_nCheck = on ? 1 : 0;
}

void CCmdUI::SetText(const char* text)
{
    m_bTextSet = TRUE;
    m_strText = text ? text : "";
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    if (m_nID == 0 || !target)
        return TRUE; // separators and items without a command are left alone
    // Cleared so that only a change made during this request suppresses the default below.
    m_bEnableChanged = FALSE;
    BOOL handled = target->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
    if (!handled && disableIfNoHandler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        // Passing info makes this a query: the command itself does not run.
        if (!target->OnCmdMsg(m_nID, CN_COMMAND, this, &info))
            Enable(FALSE);
        else
            Enable(TRUE);
    }
    return handled;
}
