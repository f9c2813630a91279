#pragma once
// What the dialog and control tests share: one offscreen Qt application for the whole run, and a
// plain window class for parent windows.
#include <QApplication>

#include "win/winuser.h"

QApplication* DlgTestApp();
// A window of a plain class (DefWindowProcW) at client rectangle x, y, cx, cy.
HWND DlgTestPlainWindow(HWND parent, DWORD style, int x, int y, int cx, int cy, int id = 0);
