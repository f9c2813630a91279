#pragma once
// The sample drawing: rectangles on several layers and in several colours in model space, a
// line, an arc, a circle, a point, a box and a filled polyline, and a block definition "frame".
// Each entity issue adds its kinds here.
class CZorvDbDatabase;

void ZorvDrawFillSample(CZorvDbDatabase& db);
