#pragma once
// The library's own dialog templates (command window 814, value popup 806), registered with the
// framework's resource tables the first time a dialog of the library needs them.
#include "win/windef.h"

#define IDD_ZORV_COMMAND 814
#define IDD_ZORV_GETVALUE 806
#define IDC_ZORV_HISTORY 8002
#define IDC_ZORV_COMMAND_EDIT 8003
#define IDC_ZORV_VALUE_EDIT 8115
#define IDC_ZORV_VALUE_LABEL 8116

void ZorvDbRegisterDialogResources();
