#pragma once
// The end of the desktop session, as the program's application object hears of it: the session
// manager's request to commit data asks the application whether it may end (CWinApp::
// QueryEndSession: "Save changes?" for every changed document; Cancel cancels the shutdown, and
// without leave to ask, changed documents cancel it), and its order to quit, once the user let the
// session end, ends the program without asking again (CWinApp::EndSession), as Win32's
// WM_QUERYENDSESSION and WM_ENDSESSION do. Any other quit is left to Qt.
#include <QObject>

class CWinApp;

class CZorvSessionEnd : public QObject {
public:
    explicit CZorvSessionEnd(CWinApp* app);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CWinApp* m_app;
};
