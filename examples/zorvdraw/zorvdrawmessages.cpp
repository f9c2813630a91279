/*
 * Routes the library's messages to the user while a CZorvDrawMessages object lives: the
 * constructor installs Show as the sink and keeps the previous one for the destructor to restore.
 */
#include "zorvdrawmessages.h"

#include "zorvdrawframes.h"

#include "mfcui/cwinapp.h"
#include "win/winmessages.h"

CZorvDrawMessages::CZorvDrawMessages(bool unattended) : m_unattended(unattended)
{
    m_previousSink = ZorvDbHost::SetMessageSink(&CZorvDrawMessages::Show);
    if (m_unattended) m_previousHandlers = CZorvModal::AnswerBoxesOnStandardError();
}

CZorvDrawMessages::~CZorvDrawMessages()
{
    ZorvDbHost::SetMessageSink(m_previousSink);
    if (m_unattended) CZorvModal::SetHandlers(std::move(m_previousHandlers));
}

void CZorvDrawMessages::Show(const wchar_t* text)
{
    const CStringW message(text ? text : L"");
    if (auto* frame = dynamic_cast<CZorvDrawMainFrame*>(AfxGetMainWnd()))
        if (CWnd* history = frame->HistoryWindow()) {
            CStringW lines;
            history->GetWindowText(lines);
            // Breaks the line only when the history has text that does not already end in a break.
            if (!lines.IsEmpty() && lines[lines.GetLength() - 1] != L'\n') lines += L"\n";
            lines += message;
            history->SetWindowText(lines.GetString());
            history->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
        }
    // The box comes even without a main frame or history window.
    AfxMessageBox(message.GetString(), MB_OK | MB_ICONEXCLAMATION);
}
