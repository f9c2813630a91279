#pragma once
// For the tests that press keys in a program's dialogs: which dialogs made from templates run
// modally (the user answers them; nothing is scripted) and how each ended, and steps that wait
// for something to happen before the next one runs.
#include "mfcui/cdialog.h"
#include "mfcui/cmfctoolbarscustomizedialog.h"
#include "mfcui/zorvmodal.h"
#include "win/zorvwindowlistener.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zorvtest {

class DialogWatch : public CZorvWindowListener {
public:
    DialogWatch()
    {
        m_previous = CZorvModal::SetHandlers({});
        ZorvModalHandlers mine = m_previous;
        mine.templateDialog = [this](CDialog& dialog, INT_PTR&) {
            m_open.push_back({&dialog, dialog.m_hWnd});
            return false; // the user answers it
        };
        CZorvModal::SetHandlers(mine);
        ZorvAddWindowListener(this);
    }
    ~DialogWatch() override
    {
        ZorvRemoveWindowListener(this);
        CZorvModal::SetHandlers(m_previous);
    }
    DialogWatch(const DialogWatch&) = delete;
    DialogWatch& operator=(const DialogWatch&) = delete;

    // (The dialog object still lives here: its DoModal destroys the window before it returns.)
    void OnWindowDestroyed(HWND hwnd) override
    {
        for (auto it = m_open.begin(); it != m_open.end(); ++it)
            if (it->window == hwnd) {
                m_ended.push_back(it->dialog->ModalResult());
                m_open.erase(it);
                return;
            }
    }
    // The innermost dialog that is open and shown; null when none.
    CDialog* Top() const
    {
        if (m_open.empty() || !::IsWindowVisible(m_open.back().window))
            return nullptr;
        return m_open.back().dialog;
    }
    // Ends every dialog still open as Cancel (a test that failed half-way).
    void CancelAll()
    {
        for (const Open& o : m_open)
            if (::IsWindow(o.window))
                o.dialog->EndDialog(IDCANCEL);
    }
    std::size_t Depth() const { return m_open.size(); }
    // How the dialogs that were closed ended (IDOK, IDCANCEL, ...), in order.
    const std::vector<int>& Ended() const { return m_ended; }

private:
    struct Open {
        CDialog* dialog;
        HWND window;
    };
    ZorvModalHandlers m_previous;
    std::vector<Open> m_open;
    std::vector<int> m_ended;
};

// Ends what a test left waiting for the user: popup menus, the dialogs made from templates (as
// Cancel), modal Qt windows, toolbar customisation.
inline void EndWhatWaits(DialogWatch* watch)
{
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    if (watch)
        watch->CancelAll();
    for (int guard = 0; guard < 8; ++guard) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else if (auto* chooser = modal->findChild<QFileDialog*>())
            chooser->reject();
        else
            modal->close();
        QCoreApplication::processEvents();
    }
    if (CMFCToolBarsCustomizeDialog* customize = CMFCToolBarsCustomizeDialog::GetOpen())
        customize->QtDialog()->close();
}

// The caption of a window.
inline std::wstring CaptionOf(HWND hwnd)
{
    wchar_t text[128] = {};
    ::GetWindowTextW(hwnd, text, 128);
    return text;
}

// A step of a list of steps (played one at a time, the front first) that waits until `ready`
// holds: it puts itself back in front until then, and fails the test (dropping the steps left and
// running `giveUp`, which ends what still waits for the user) after `tries` turns in vain.
inline void WaitStep(std::deque<std::function<void()>>& steps, std::function<bool()> ready, std::string what,
    std::function<void()> giveUp = nullptr, int tries = 400)
{
    struct Waiting {
        std::deque<std::function<void()>>& steps;
        std::function<bool()> ready;
        std::string what;
        std::function<void()> giveUp;
        int left;
        static void Attempt(const std::shared_ptr<Waiting>& w)
        {
            if (w->ready())
                return;
            if (--w->left < 0) {
                ADD_FAILURE() << "waited in vain for " << w->what;
                w->steps.clear();
                if (w->giveUp)
                    w->giveUp();
                return;
            }
            w->steps.push_front([w] { Attempt(w); });
        }
    };
    auto wait = std::make_shared<Waiting>(Waiting{steps, std::move(ready), std::move(what), std::move(giveUp), tries});
    steps.push_back([wait] { Waiting::Attempt(wait); });
}

} // namespace zorvtest
