#pragma once
// The window flags of our tip windows: a frameless window of its own over the others that takes
// no input, so that the pointer and its clicks go through it to the window below (a label tip laid
// over the label it shows whole).
//
// Stays-on-top is asked for here as well, though a tip is kept on top anyway: X11's Qt adds it to
// a tip window's flags by itself, and when the widget's own flags lack it, the window is made anew
// when first shown, and the new one no longer lets the pointer through. The pointer then lies in
// the tip: the window below sees it leave (and a tip that goes when the pointer leaves its label
// goes at once), and clicks on the label are lost in the tip.
#include <Qt>

constexpr Qt::WindowFlags kZorvTipWindowFlags = Qt::ToolTip | Qt::FramelessWindowHint |
                                                Qt::WindowTransparentForInput | Qt::WindowStaysOnTopHint |
                                                Qt::WindowDoesNotAcceptFocus;
