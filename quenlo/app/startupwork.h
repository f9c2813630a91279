#pragma once
// Work the program starts on threads of its own as soon as it starts, while Qt and the main
// window are made:
// - the system fonts Open CASCADE draws text with (the 3D view's axis labels), found by reading
//   every font file, which takes a good part of a second on a machine with many fonts;
// - the process's OpenGL driver (its display connection and the OpenGL library it loads).
// Each is waited for before it is first needed. Without QerdStartStartupWork (the tests) nothing
// runs ahead, and the application makes its driver itself.
#include <Graphic3d_GraphicDriver.hxx>
#include <Standard_Handle.hxx>

// Starts both on threads of their own (once; later calls do nothing).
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
