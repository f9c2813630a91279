/*
 * Gives the dialog tests their shared Qt application and creates bare windows of one class,
 * registered by the first call that finds it absent.
 */
#include "dlgtestenv.h"

#include "support/qttestapp.h"

#include <gtest/gtest.h>

#include "win/zorvinput.h"

#include <cstdlib>

namespace {

LRESULT PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

QApplication* DlgTestApp()
{
    return ZorvTestQtApp();
}

HWND DlgTestPlainWindow(HWND parent, DWORD style, int x, int y, int cx, int cy, int id)
{
    WNDCLASSW wc{};
    if (!GetClassInfoW(nullptr, L"DlgTestPlain", &wc)) {
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = L"DlgTestPlain";
        RegisterClassW(&wc);
    }
    // For a child window the menu argument carries the control id, which GetDlgItem later looks
    // up.
    return CreateWindowExW(0, L"DlgTestPlain", L"", style, x, y, cx, cy, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}
