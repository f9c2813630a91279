#pragma once
// Dialog data exchange: CDataExchange carries one UpdateData pass (to the controls, or from them
// with validation). The DDX_ functions move one value between a member and a control; the DDV_
// functions check a value read from a control. When a text is not a number of the member's kind,
// or a value is out of range, the framework's refusal message is shown (through the modal seam's
// message box), the focus goes back to the control (its text selected) and the pass fails:
// UpdateData answers FALSE and a dialog's OnOK keeps it open.
//
// Numbers: int, long, UINT and DWORD are read in decimal (leading and trailing blanks allowed; a
// sign only for the signed kinds; a value beyond the kind's range is refused); double and float
// are read in the C locale's notation and written as "%.15g" and "%.6g" would write them; a
// non-finite value (infinity, not-a-number) is refused.
#include "mfc/cstring.h"
#include "mfcwnd/wnd.h"

// The framework's refusal messages (string ids; the program may register its own texts).
#define AFX_IDP_PARSE_INT 0xF110
#define AFX_IDP_PARSE_REAL 0xF111
#define AFX_IDP_PARSE_INT_RANGE 0xF112
#define AFX_IDP_PARSE_REAL_RANGE 0xF113
#define AFX_IDP_PARSE_STRING_SIZE 0xF114
#define AFX_IDP_PARSE_RADIO_BUTTON 0xF115
#define AFX_IDP_PARSE_BYTE 0xF116
#define AFX_IDP_PARSE_UINT 0xF117

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    // The control of the last exchange, for DDV and for the focus after a failure.
    HWND m_idLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;

    // The control `id` of the dialog (nullptr, with a message on standard error, if none).
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Ends the pass as failed: the focus goes back to the last control; throws CZorvDataExchangeFailure.
    [[noreturn]] void Fail();
};

// Thrown by CDataExchange::Fail, caught by UpdateData.
struct CZorvDataExchangeFailure {};

void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, long& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, unsigned long& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
void DDX_Text(CDataExchange* dx, int id, float& value);
void DDX_Text(CDataExchange* dx, int id, CStringA& value);
void DDX_Text(CDataExchange* dx, int id, CStringW& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
// The index of the checked radio button of the group that starts at control `id` (-1: none).
void DDX_Radio(CDataExchange* dx, int id, int& value);
// Attaches `control` to the dialog's control `id` (once; later passes leave it alone).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBString(CDataExchange* dx, int id, CStringA& value);
void DDX_CBString(CDataExchange* dx, int id, CStringW& value);
void DDX_CBStringExact(CDataExchange* dx, int id, CStringA& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
void DDX_Slider(CDataExchange* dx, int id, int& value);

void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum);
void DDV_MinMaxLong(CDataExchange* dx, long value, long minimum, long maximum);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minimum, UINT maximum);
void DDV_MinMaxDWord(CDataExchange* dx, unsigned long value, unsigned long minimum, unsigned long maximum);
void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double minimum, double maximum);
void DDV_MinMaxFloat(CDataExchange* dx, const float& value, float minimum, float maximum);
void DDV_MaxChars(CDataExchange* dx, const CStringA& value, int maxChars);
void DDV_MaxChars(CDataExchange* dx, const CStringW& value, int maxChars);

// The texts the exchange writes for numbers (also used by tests and by programs that show the
// same values elsewhere).
std::string ZorvFormatDouble(double value, int digits = 15);
