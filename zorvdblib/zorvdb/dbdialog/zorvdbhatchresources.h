#pragma once
// The template and control ids of the hatch pattern dialog (831), registered with the framework's
// resource tables the first time the dialog needs them.
#include "win/windef.h"

#define IDD_ZORV_HATCH 831
#define IDC_ZORV_HATCH_LIST 8443
#define IDC_ZORV_HATCH_PATTERN 8445
#define IDC_ZORV_HATCH_PREVIEW 8106
#define IDC_ZORV_HATCH_DISTANCE 8447
#define IDC_ZORV_HATCH_SCALE 8446
#define IDC_ZORV_HATCH_ANGLE 8029

void ZorvDbRegisterHatchDialogResources();
