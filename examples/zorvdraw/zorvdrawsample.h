#pragma once
// The sample drawing: rectangles on several layers and in several colours in model space, a
// line, an arc, a circle, a point, a box and a filled polyline, a block definition "frame",
// texts in a stroke font and in a TrueType font, and two inserts of a block "tag".
// Each entity issue adds its kinds here.
class CZorvDbDatabase;

void ZorvDrawFillSample(CZorvDbDatabase& db);
