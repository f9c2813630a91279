#pragma once
// CDialog: dialogs made from registered templates (mfcui/zorvdialogtemplate.h).
//
// DoModal creates the dialog as a pop-up owned by its parent's top-level window (the main window
// when it has no parent), disables the owner, sends WM_INITDIALOG (OnInitDialog: the controls are
// filled by UpdateData(FALSE); answering TRUE puts the focus on the first tab stop, an edit's
// text selected), shows it and runs the framework's modal loop over our queue until EndDialog.
// Each message is first offered to PreTranslateMessage of the windows from its target up to the
// dialog; the dialog's own PreTranslateMessage is the dialog manager (IsDialogMessage): Enter
// presses the focused push button or the default button (IDOK when there is none), Esc gives
// IDCANCEL, Tab and Shift+Tab move between tab stops, arrow keys between the radio buttons of a
// group. OnOK validates (UpdateData(TRUE)) and ends with IDOK only when that succeeds; OnCancel
// ends with IDCANCEL and exchanges nothing. Input for windows outside a modal dialog is dropped
// while it runs. On screen, a top-level dialog is presented by a host widget of its own.
//
// Create makes a modeless dialog: a child of the parent when its template has WS_CHILD (pane
// contents), otherwise a pop-up owned by it.
//
// A control's notification (WM_COMMAND) is first offered to the control's own object
// (ON_CONTROL_REFLECT in its map). While UpdateData runs, the controls' notifications to the dialog are not delivered (the
// values it writes are the dialog's own).
#include "mfcui/ctlmsgmap.h"
#include "mfcui/ddx.h"
#include "mfcui/winstdctrls.h"
#include "mfcui/zorvdialogtemplate.h"
#include "mfcwnd/wnd.h"

#include <QPointer>
#include <QWidget>

class CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    virtual INT_PTR DoModal();
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL CreateIndirect(const ZorvDialogTemplate& dialog, CWnd* parent = nullptr);
    // A template given directly instead of by id (InitModalIndirect before DoModal).
    BOOL InitModalIndirect(const ZorvDialogTemplate& dialog, CWnd* parent = nullptr);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int result);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // The dialog manager's handling of a keyboard message for this dialog; TRUE when it took it.
    BOOL IsDialogMessage(MSG* msg);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* control);
    void GotoDlgCtrl(HWND control);
    void SetDefID(UINT id);
    DWORD GetDefID() const;
    // Dialog units to pixels with this dialog's font.
    void MapDialogRect(LPRECT rect) const;

    // Controls by id
    void CheckRadioButton(int firstId, int lastId, int checkId);
    int GetCheckedRadioButton(int firstId, int lastId) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void SetDlgItemText(int id, LPCWSTR text);
    void SetDlgItemText(int id, const char* text);
    int GetDlgItemText(int id, CStringW& text) const;
    int GetDlgItemText(int id, CStringA& text) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;

    UINT m_nIDHelp = 0;
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

    // The result EndDialog gave (-1 before).
    int ModalResult() const { return m_nModalResult; }
    // The Qt window presenting a top-level dialog (nullptr for a child dialog or before creation).
    QWidget* HostWidget() const;

protected:
    virtual void DoDataExchange(CDataExchange*) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateFromTemplate(const ZorvDialogTemplate& dialog, HWND parent, bool modal);
    void RunModalLoop();
    bool PreTranslateModal(MSG& msg);
    HWND NextTabStop(HWND from, bool backwards) const;
    void CloseHost();

    const ZorvDialogTemplate* m_pTemplate = nullptr;
    ZorvDialogTemplate m_indirect;
    bool m_hasIndirect = false;
    SIZE m_baseUnits{6, 13};
    // The font of the dialog and its controls (owned; null without fonts).
    HFONT m_font = nullptr;
    int m_nModalResult = -1;
    bool m_modal = false;
    bool m_ended = false;
    bool m_lockout = false;
    UINT m_defId = 0;
    QPointer<QWidget> m_host;
};

// The dialog class our dialogs are windows of.
LPCWSTR ZorvDialogClassName();
// Whether `hwnd` is a window of that class (a dialog, whoever made it).
bool ZorvIsDialogWindow(HWND hwnd);
