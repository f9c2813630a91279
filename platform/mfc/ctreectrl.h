#pragma once
// The tree control is a window (it lives with the windows, in mfcwnd); code that only fills and
// reads its items keeps including it from here.
#include "mfcwnd/ctreectrl.h"
