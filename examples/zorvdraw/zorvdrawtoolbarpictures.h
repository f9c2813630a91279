#pragma once
// The pictures of ZorvDraw's Draw toolbar, drawn by the program itself: one 16 x 16 picture per
// drawing command (a line, an arc, a circle ... each shown as the figure the command makes).
#include <QImage>

#include <vector>

// The pictures of the given library command ids side by side (16 pixels each, transparent
// ground); a command without a picture of its own gets a plain pen.
QImage ZorvDrawToolBarStrip(const std::vector<unsigned long>& commands);
