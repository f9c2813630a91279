#include "mfcui/zorvsessionend.h"

#include "mfcui/cdoctemplate.h"
#include "mfcui/cdocument.h"
#include "mfcui/cwinapp.h"

#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>

namespace {

bool SessionEndFindsChanges(const CWinApp& app)
{
    for (const CDocTemplate* t : app.DocTemplates())
        for (const CDocument* d : t->Documents())
            if (d->IsModified())
                return true;
    return false;
}

} // namespace

CZorvSessionEnd::CZorvSessionEnd(CWinApp* app) : m_app(app)
{
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!gui)
        return;
    gui->installEventFilter(this);
    QObject::connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!manager.allowsInteraction()) {
            // Nobody may be asked: changes are not given up behind the user's back.
            if (SessionEndFindsChanges(*m_app))
                manager.cancel();
            return;
        }
        const bool mayEnd = m_app->QueryEndSession() != FALSE;
        manager.release();
        if (!mayEnd)
            manager.cancel();
    });
}

bool CZorvSessionEnd::eventFilter(QObject* watched, QEvent* event)
{
    // The session manager's order to quit once the user let the session end: the main window
    // closes everything and the program's loop ends once it has gone (any other quit is Qt's).
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance() && m_app->SessionEnding()
        && m_app->m_pMainWnd && m_app->m_pMainWnd->m_hWnd) {
        m_app->EndSession();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
