#pragma once
// The command line as the framework's shell commands: no argument opens a new empty document,
// a file name opens that file. Options start with "-" or "/" ("/p" print, "/nologo" ...).
#include "mfc/cstring.h"
#include "win/windef.h"

#include <string>
#include <vector>

class CCommandLineInfo {
public:
    enum Command { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };

    virtual ~CCommandLineInfo() = default;
    // One argument: `param` without its "-" or "/" when `flag`.
    virtual void ParseParam(const char* param, BOOL flag, BOOL last);

    Command m_nShellCommand = FileNew;
    CStringA m_strFileName;
    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
};
