#include "mfcui/zorvcloseafterloops.h"

#include "mfcui/cdialog.h"
#include "mfcui/cwinapp.h"
#include "win/winuser.h"
#include "winhost/zorvembeddedwidget.h"
#include "winhost/zorvhostwidget.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// The windows whose close waits for the loops to end.
std::vector<HWND>& CloseAfterLoopsPending()
{
    static std::vector<HWND> windows;
    return windows;
}

// Ends the innermost things that wait for the user; true while any of them still runs.
bool CloseAfterLoopsEndWaiting()
{
    bool waiting = false;
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        waiting = true;
    }
    // The dialogs made from templates first: their windows go as their loops end.
    if (CDialog::EndModalLoops(IDCANCEL))
        waiting = true;
    if (QWidget* modal = QApplication::activeModalWidget()) {
        waiting = true;
        if (auto* host = dynamic_cast<CZorvHostWidget*>(modal); host && ZorvIsDialogWindow(host->Window())) {
            // A dialog's window, closing with its loop.
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
    }
    return waiting;
}

} // namespace

bool ZorvSomethingWaits()
{
    return QApplication::activePopupWidget() || QApplication::activeModalWidget() || CDialog::ModalLoopsRun();
}

void ZorvCloseOnceNothingWaits(HWND window)
{
    std::vector<HWND>& pending = CloseAfterLoopsPending();
    if (!window || std::find(pending.begin(), pending.end(), window) != pending.end())
        return;
    const CWinApp* app = AfxGetApp();
    if (!ZorvSomethingWaits() && !(app && app->IsStarting())) {
        ::SendMessageW(window, WM_CLOSE, 0, 0);
        return;
    }
    pending.push_back(window);
    auto* timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, window] {
        const CWinApp* app = AfxGetApp();
        if (::IsWindow(window) && ((app && app->IsStarting()) || CloseAfterLoopsEndWaiting()))
            return;
        std::erase(CloseAfterLoopsPending(), window);
        timer->deleteLater();
        CZorvEmbeddedNotifyScope scope;
        if (::IsWindow(window))
            ::SendMessageW(window, WM_CLOSE, 0, 0);
    });
    timer->start();
}
