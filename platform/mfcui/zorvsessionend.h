#pragma once
// The end of the desktop session, as the program hears it. On X11 the session manager's last
// word reaches Qt's application object as a quit event; left to Qt, it would close every window
// at once, the main frame's documents and views too, while a dialog's or a popup menu's loop is
// still running on them. Win32 tells a program the same with WM_ENDSESSION, after which nothing
// is asked any more. Here the quit is taken from Qt, and the main frame is closed as its own
// close box closes it once nothing waits for the user any more (zorvcloseafterloops.h).
#include <QObject>

class CWinApp;

class CZorvSessionEnd : public QObject {
public:
    // Listens for the end of the session on behalf of `app` (installed on Qt's application object).
    explicit CZorvSessionEnd(CWinApp* app);
    ~CZorvSessionEnd() override;
    CZorvSessionEnd(const CZorvSessionEnd&) = delete;
    CZorvSessionEnd& operator=(const CZorvSessionEnd&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CWinApp* m_app;
};
