#pragma once
// Work the program does on threads of its own while it starts:
// - the system fonts Open CASCADE draws text with (the 3D view's axis labels), found by reading
//   every font file, which takes a good part of a second on a machine with many fonts; read from
//   the program's first moment (QerdStartFontScan);
// - the process's OpenGL driver (its display connection and the OpenGL library it loads); made
//   once the main window is shown (QerdStartStartupWork), while the window manager maps it and
//   the command line's document is made: loading the OpenGL library earlier holds back Qt's own
//   start and the main window's.
// Each is waited for before it is first needed. Without them (the tests) nothing runs ahead, and
// the application makes its driver itself.
#include <Graphic3d_GraphicDriver.hxx>
#include <Standard_Handle.hxx>

// Starts reading the fonts on a thread of its own (once; later calls do nothing).
void QerdStartFontScan();

// Starts making the driver on a thread of its own, and reading the fonts if that was not started
// yet (once; later calls do nothing).
void QerdStartStartupWork();

// Returns once the fonts are read (at once when no reading was started).
void QerdAwaitFontScan();

// Whether the driver is being made ahead and not yet taken.
bool QerdGraphicDriverStarted();

// Waits for the driver made ahead and hands it over (null when it could not be made, or when
// none was started). Later calls return null.
Handle(Graphic3d_GraphicDriver) QerdTakeGraphicDriver();

// Waits for whatever still runs (before the program ends).
void QerdAwaitStartupWork();
