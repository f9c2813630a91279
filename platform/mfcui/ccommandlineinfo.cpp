/*
 * Takes one argument per call; a known option sets its field, an unknown one changes nothing.
 */
#include "mfcui/ccommandlineinfo.h"

#include <cstring>

void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL)
{
    if (!param)
        return;
    if (flag) {
        if (std::strcmp(param, "p") == 0 || std::strcmp(param, "P") == 0)
            m_nShellCommand = FilePrint;
        else if (std::strcmp(param, "nologo") == 0)
            m_bShowSplash = FALSE;
        else if (std::strcmp(param, "Embedding") == 0)
            m_bRunEmbedded = TRUE;
        else if (std::strcmp(param, "Automation") == 0)
            m_bRunAutomated = TRUE;
        return;
    }
    // Once a file name is held, later ones are dropped.
    if (m_strFileName.IsEmpty()) {
        m_strFileName = param;
        // "/p a.txt" stays FilePrint; in the other order, FilePrint replaces FileOpen.
        if (m_nShellCommand == FileNew)
            m_nShellCommand = FileOpen;
    }
}
