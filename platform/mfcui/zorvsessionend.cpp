#include "mfcui/zorvsessionend.h"

#include "mfcui/cwinapp.h"
#include "mfcui/zorvcloseafterloops.h"

#include <QCoreApplication>
#include <QEvent>

CZorvSessionEnd::CZorvSessionEnd(CWinApp* app) : m_app(app)
{
    if (QCoreApplication* qt = QCoreApplication::instance())
        qt->installEventFilter(this);
}

CZorvSessionEnd::~CZorvSessionEnd()
{
    if (QCoreApplication* qt = QCoreApplication::instance())
        qt->removeEventFilter(this);
}

bool CZorvSessionEnd::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Quit || watched != QCoreApplication::instance())
        return false;
    // Once the main frame is gone the quit ends the program's loop, as it always has.
    if (AfxGetApp() != m_app || !m_app->m_pMainWnd || !m_app->m_pMainWnd->m_hWnd)
        return false;
    ZorvCloseOnceNothingWaits(m_app->m_pMainWnd->m_hWnd);
    return true;
}
