/*
 * Answers WM_ERASEBKGND with a solid fill once a colour is set; other messages go to CDialog.
 */
#include "mfcui/cdialogex.h"

#include "gdi/wingdi.h"

void CDialogEx::SetBackgroundColor(COLORREF color, BOOL repaint)
{
    m_background = color;
    // A separate flag, because colour 0 is valid black.
    m_hasBackground = true;
    if (repaint && m_hWnd)
        Invalidate();
}

LRESULT CDialogEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null device context in wParam also falls through to CDialog.
    if (message == WM_ERASEBKGND && m_hasBackground && wParam) {
        RECT rc{};
        ::GetClientRect(m_hWnd, &rc);
        HBRUSH brush = CreateSolidBrush(m_background);
        FillRect(reinterpret_cast<HDC>(wParam), &rc, brush);
        DeleteObject(brush);
        return TRUE;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
