/*
 * Binds the frame's menu bar object to the main window's Qt menu bar without owning it.
 */
#include "mfcui/cmenubar.h"

#include "mfcui/cframewnd.h"

#include <QMainWindow>
#include <QMenuBar>

BOOL CMFCMenuBar::Create(CWnd* parent, DWORD style, UINT id)
{
    if (!CreateBar(parent, style, id))
        return FALSE;
    if (QMainWindow* window = m_pDockSite->QtWindow())
        m_widget = window->menuBar();
    m_ownsWidget = false;
    return TRUE;
}
