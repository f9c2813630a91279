#pragma once
// CDockingManager: how panes are docked by dragging. Docking here is Qt's own (the dock areas
// light up while a pane is dragged); the mode is kept for the program to read back.
#include "win/windef.h"

enum AFX_DOCK_TYPE { DT_UNDEFINED = 0, DT_IMMEDIATE = 1, DT_STANDARD = 2, DT_SMART = 0x80 };

class CDockingManager {
public:
    static void SetDockingMode(AFX_DOCK_TYPE type) { Mode() = type; }
    static AFX_DOCK_TYPE GetDockingMode() { return Mode(); }

private:
    static AFX_DOCK_TYPE& Mode()
    {
        static AFX_DOCK_TYPE mode = DT_STANDARD;
        return mode;
    }
};
