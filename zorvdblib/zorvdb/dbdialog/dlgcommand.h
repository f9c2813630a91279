#pragma once
// The command window: a history of prompts and messages above the one-line command edit in
// which the user types commands and values. A host places it in one of its panes and binds the
// two to the command handler (setMsgWindow(history, edit)).
#include "mfcui/cdialog.h"
#include "mfcui/cedit.h"
#include "zorvdb/zorvexport.h"

// The history: a read-only multi-line text with scroll bars, scrolled by the command handler to
// its newest line after every line it adds.
class ZORVDB_EXPORT CRichEditCtrl : public CEdit {};

class ZORVDB_EXPORT CEditCmd : public CEdit {
public:
    CEditCmd() = default;
    ~CEditCmd() override = default;
    // A character the host hands to the command window: the caret goes to the end of the text,
    // then the edit takes the character.
    void onMyChar(UINT ch, UINT repeat, UINT flags);

protected:
    // Enter, Esc and Space go first to the view the commands run in (the active view of the
    // host), then to the edit.
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    // A character for the edit: a line break is not taken (the command line is one line); the
    // caret goes to the end first when a prompt just shown left it before the prompt.
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()
};

class ZORVDB_EXPORT CDlgCommand : public CDialog {
public:
    explicit CDlgCommand(CWnd* parent = nullptr);
    BOOL Create(CWnd* parent);
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Places the history and the edit in the client area less 3 pixels on each side.
    void refreshCtrl();

    CRichEditCtrl m_history;
    CEditCmd m_command;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    BOOL m_initialised = FALSE;
    DECLARE_MESSAGE_MAP()
};
