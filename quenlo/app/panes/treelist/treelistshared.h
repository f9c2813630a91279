#pragma once
// CTreeListShared: what every tree-list window of the process draws with unless told otherwise:
// the line pen (alternate pixels in the button shadow colour, or dotted where such a pen cannot
// be made) and the default fonts (the desktop's icon-title font at normal and at bold weight).
// They are made when the first control is created and deleted when the last one is destroyed:
// each control holds them from its creation to its destruction.
#include "gdi/wingdi.h"

class CTreeListShared {
public:
    // A control starts or stops holding the shared objects.
    static void Hold();
    static void Release();
    // How many controls hold them (0: none are made).
    static int Holders();

    // The shared objects; null while no control holds them.
    static HPEN LinePen();
    static HFONT DefaultFont();
    static HFONT BoldFont();
};
