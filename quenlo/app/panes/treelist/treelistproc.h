#pragma once
// The "TreeList" window class of the program's own (see treelistwnd.h for what it does).
#include "win/winuser.h"

class CTreeListWnd;

// Registers the class (and the header control it uses) once per process; true also when it was
// registered before, false when registration fails.
bool RegisterTreeListClass();
// The record of a "TreeList" window (for the benchmark and tests); nullptr for other windows.
CTreeListWnd* TreeListRecord(HWND hwnd);
