#pragma once
// CCmdTarget and message maps: static tables of (message, code, id range, handler) that a class
// declares with DECLARE_MESSAGE_MAP and fills between BEGIN_MESSAGE_MAP and END_MESSAGE_MAP.
// A class's table is searched first, then its base class's; the first matching entry wins.
//
// Commands (WM_COMMAND from menus, toolbars, accelerators) and their update requests reach a
// target through OnCmdMsg; frames and views override it to route a command on (view, document,
// frame, application). CCmdUI carries one update request: the handler enables, checks, marks or
// renames the menu item or button it stands for; an item whose command nobody handles is
// disabled.
#include "mfc/cobject.h"
#include "win/winmessages.h"

#include <string>

#ifndef afx_msg
#define afx_msg
#endif

class CCmdTarget;
class CCmdUI;
class CWnd;

#ifndef ZORV_HAVE_NMHDR
#define ZORV_HAVE_NMHDR
// The header of every WM_NOTIFY notification.
struct NMHDR {
    void* hwndFrom; // the control's HWND
    UINT_PTR idFrom;
    UINT code;
};
using LPNMHDR = NMHDR*;
#endif

// Codes a command travels with inside the framework (the code of a menu or accelerator command
// is 0, like a button's click).
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))

// One call of a message-map handler: the message and what the handler answers.
struct AFX_MSGCALL {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    UINT nID = 0;
    void* extra = nullptr; // CCmdUI* of an update request, AFX_NOTIFY* of a notification
    LRESULT result = 0;
};

// A notification routed as a command: where the handler's result goes, and the header.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

using AFX_MSGTHUNK = BOOL (*)(CCmdTarget* target, AFX_MSGCALL& call);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // WM_COMMAND, WM_NOTIFY or any window message
    UINT nCode;    // command code, CN_UPDATE_COMMAND_UI or notification code (16 bits)
    UINT nID;      // first id of the range
    UINT nLastID;  // last id of the range
    AFX_MSGTHUNK pfn; // nullptr ends the table
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Filled instead of calling a handler when the caller only asks whether one exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
    const AFX_MSGMAP_ENTRY* pEntry = nullptr;
};

class CCmdTarget : public CObject {
public:
    CCmdTarget() = default;

    // Looks for a handler of command `id` with `code` (CN_COMMAND, a control's notification code,
    // CN_UPDATE_COMMAND_UI with `extra` the CCmdUI*, or MAKELONG(notify code, WM_NOTIFY) with
    // `extra` an AFX_NOTIFY*) in this object's maps. With `handlerInfo` it only reports the
    // handler found. TRUE when handled.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);

    // The entry of this object's maps for a window message (not WM_COMMAND / WM_NOTIFY).
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message) const;
    // Calls an entry's handler on this object.
    BOOL CallEntry(const AFX_MSGMAP_ENTRY* entry, AFX_MSGCALL& call) { return entry->pfn(this, call); }

    // Runs a command as if chosen from a menu: TRUE when a handler took it.
    BOOL RouteCommand(UINT id) { return OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // Searches the maps for an entry; `message`, `code` and `id` as OnCmdMsg separates them.
    const AFX_MSGMAP_ENTRY* FindEntry(UINT message, UINT code, UINT id) const;
};

// One update request for a command: a menu item, a toolbar button, a status bar pane.
// The framework's kinds override the Set calls; the base only records them.
class CCmdUI {
public:
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    void* m_pMenu = nullptr;   // the menu (HMENU) of a menu item
    void* m_pSubMenu = nullptr; // the popup an item opens (HMENU), if any
    CWnd* m_pOther = nullptr;   // the toolbar or status bar of a button or pane
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1); // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(const char* text); // UTF-8
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Routes the request to `target`; when nobody handles the update and no command handler
    // exists (and `disableIfNoHandler`), the item is disabled. TRUE when an update handler ran.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

    // What the handlers asked for (also kept by the base, for tests and for the kinds above).
    BOOL m_bEnabled = TRUE;
    int m_nCheck = 0;
    BOOL m_bCheckSet = FALSE;
    BOOL m_bRadio = FALSE;
    BOOL m_bRadioSet = FALSE;
    BOOL m_bTextSet = FALSE;
    std::string m_strText;
};

// --- Map-building macros ----------------------------------------------------------------------

#define DECLARE_MESSAGE_MAP()                                                                        \
protected:                                                                                           \
    static const AFX_MSGMAP* GetThisMessageMap();                                                    \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                       \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }                \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                  \
    {                                                                                                \
        using ThisClass [[maybe_unused]] = theClass;                                                 \
        using TheBaseClass = baseClass;                                                              \
        static const AFX_MSGMAP_ENTRY messageEntries[] = {

#define END_MESSAGE_MAP()                                                                            \
        {0, 0, 0, 0, nullptr}};                                                                      \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &messageEntries[0]}; \
        return &messageMap;                                                                          \
    }

// The body of an entry's handler call: `self` is the object, `call` the message.
#define AFX_MSG_THUNK(body)                                                                          \
    [](CCmdTarget* target_, AFX_MSGCALL& call) -> BOOL {                                             \
        ThisClass* self = static_cast<ThisClass*>(target_);                                          \
        (void)call;                                                                                  \
        body                                                                                         \
    }

// void fn()
#define ON_COMMAND(id, fn) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), AFX_MSG_THUNK((self->*(fn))(); return TRUE;)},
// BOOL fn(UINT id): FALSE lets the command go on to the next handler
#define ON_COMMAND_EX(id, fn) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), AFX_MSG_THUNK(return (self->*(fn))(call.nID);)},
// void fn(UINT id)
#define ON_COMMAND_RANGE(id, idLast, fn) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast), AFX_MSG_THUNK((self->*(fn))(call.nID); return TRUE;)},
// BOOL fn(UINT id)
#define ON_COMMAND_EX_RANGE(id, idLast, fn) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast), AFX_MSG_THUNK(return (self->*(fn))(call.nID);)},
// void fn(CCmdUI*)
#define ON_UPDATE_COMMAND_UI(id, fn)                                                                 \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(id),                                       \
        AFX_MSG_THUNK((self->*(fn))(static_cast<CCmdUI*>(call.extra)); return TRUE;)},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, fn)                                                   \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(idLast),                                   \
        AFX_MSG_THUNK((self->*(fn))(static_cast<CCmdUI*>(call.extra)); return TRUE;)},
// A control's WM_COMMAND notification: void fn()
// The code a control's notification is reflected with to the control's own map (any parent
// window offers its children's notifications to them first).
#ifndef ZORV_REFLECT_CODE
#define ZORV_REFLECT_CODE(code) (0xBC000000u | (UINT)(WORD)(code))
#endif
#define ON_CONTROL(code, id, fn) \
    {WM_COMMAND, (UINT)(WORD)(code), (UINT)(id), (UINT)(id), AFX_MSG_THUNK((self->*(fn))(); return TRUE;)},
#define ON_BN_CLICKED(id, fn) ON_CONTROL(0, id, fn)
// void fn(NMHDR*, LRESULT*)
#define ON_NOTIFY(code, id, fn)                                                                      \
    {WM_NOTIFY, (UINT)(WORD)(code), (UINT)(id), (UINT)(id),                                          \
        AFX_MSG_THUNK(auto* n = static_cast<AFX_NOTIFY*>(call.extra);                                \
                      (self->*(fn))(n->pNMHDR, n->pResult); return TRUE;)},
// void fn(UINT id, NMHDR*, LRESULT*)
#define ON_NOTIFY_RANGE(code, id, idLast, fn)                                                        \
    {WM_NOTIFY, (UINT)(WORD)(code), (UINT)(id), (UINT)(idLast),                                      \
        AFX_MSG_THUNK(auto* n = static_cast<AFX_NOTIFY*>(call.extra);                                \
                      (self->*(fn))(call.nID, n->pNMHDR, n->pResult); return TRUE;)},
// LRESULT fn(WPARAM, LPARAM)
#define ON_MESSAGE(message, fn) \
    {(UINT)(message), 0, 0, 0, AFX_MSG_THUNK(call.result = (self->*(fn))(call.wParam, call.lParam); return TRUE;)},
