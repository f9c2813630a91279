#pragma once
// The sample drawing: rectangles on several layers and in several colours in model space, and a
// block definition "frame". Each entity issue adds its kinds here.
class CZorvDbDatabase;

void ZorvDrawFillSample(CZorvDbDatabase& db);
