#pragma once
// How ZorvDraw shows what the library tells its user: each message in a box and as a line of the
// command history. Unattended runs (nobody at the screen) answer boxes on standard error.
#include "mfcui/zorvmodal.h"
#include "zorvdb/zorvdbhost.h"

class CZorvDrawMessages {
public:
    // Installs the library's message sink; with `unattended`, boxes answer on standard error.
    CZorvDrawMessages(bool unattended);
    // Puts back the sink and the box handlers that were there before.
    ~CZorvDrawMessages();
    CZorvDrawMessages(const CZorvDrawMessages&) = delete;
    CZorvDrawMessages& operator=(const CZorvDrawMessages&) = delete;

    // The library's sink: the message as the newest line of the command history, then in a box.
    static void Show(const wchar_t* text);

private:
    ZorvDbMessageSink m_previousSink = nullptr;
    bool m_unattended = false;
    ZorvModalHandlers m_previousHandlers;
};
