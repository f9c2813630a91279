#pragma once
// The first layout of a frame's docked panes, when no layout of the user's was restored: each
// side's panes take their first sizes (their creation rectangles', or what their program gave
// them, such as their dialogs' templates) and share the side's length, so that no pane is
// squeezed to a strip where its content cannot be read.
//
// Along the side, the panes (in docking order) keep their first lengths when all of them fit,
// and then share the whole length in proportion to them. When they do not all fit, each pane in
// turn takes a place of its own at its first length while what is left still holds half the next
// pane's. The panes left over go to a row of their own beside the first (nearer the frame's
// middle, arranged the same way) while the frame is wide enough for that row (the side's rows
// taking at most two fifths of it); otherwise they share the last place as tabs, the first of
// them in front, and a row at the left or right is made wide enough for the tabs' titles.
#include "win/windef.h"

#include <vector>

class CDockablePane;
class QMainWindow;

void ZorvArrangeFirstDockedPanes(QMainWindow* window, const std::vector<CDockablePane*>& panes);

// The places of one row: how many panes, in order, keep a place of their own (the rest are
// tabbed into the last place), and each place's length. `firsts` are the panes' first lengths,
// `length` the side's length, `separator` the gap between two places.
struct ZorvPanePlaces {
    int own = 0;
    std::vector<int> lengths;
};
ZorvPanePlaces ZorvPlaceFirstPanes(const std::vector<int>& firsts, int length, int separator);

// The rows of one side, the outermost first: how many panes (in order) each holds, and their
// places. `firsts` are the panes' first sizes (cx along a side at the left or right, cy across
// it; the other way round at the top or bottom: `along` says which), `across` how far the side's
// rows may reach into the frame in all.
struct ZorvPaneRow {
    int panes = 0;
    ZorvPanePlaces places;
};
std::vector<ZorvPaneRow> ZorvArrangeFirstPaneRows(const std::vector<SIZE>& firsts, bool alongIsHeight, int length,
    int across, int separator);
