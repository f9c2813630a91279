#pragma once
// CDialogEx: a dialog with a background colour of its own (painted when the dialog's background
// is erased).
#include "mfcui/cdialog.h"

class CDialogEx : public CDialog {
public:
    CDialogEx() = default;
    explicit CDialogEx(UINT templateId, CWnd* parent = nullptr) : CDialog(templateId, parent) {}

    void SetBackgroundColor(COLORREF color, BOOL repaint = TRUE);
    COLORREF GetBackgroundColor() const { return m_background; }
    bool HasBackgroundColor() const { return m_hasBackground; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    COLORREF m_background = 0;
    bool m_hasBackground = false;
};
