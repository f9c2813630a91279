#pragma once
// What the 3D view tests share: the Qt application, the one graphic driver of the program, and
// a document with one view inside a top-level window of ours (no main frame: the view and the
// document do not depend on the program's frames).
#include "app/ifcbrowserdoc.h"
#include "app/ifcbrowserview.h"

#include "quenlo/ifc_view/viewscene.h"

#include "mfcwnd/wnd.h"

#include <QApplication>

#include <memory>

namespace viewtest {

inline QApplication* EnsureApp()
{
    static int argc = 1;
    static char name[] = "test_app_view";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    return app;
}

// A document (not deleted by its views) and one view, `width` x `height`, in a window of ours.
class DocAndView {
public:
    DocAndView(int width = 400, int height = 300)
    {
        EnsureApp();
        doc = std::make_unique<CQerdIfcBrowserDoc>(Driver());
        doc->m_bAutoDelete = FALSE;
        frame.CreateEx(0, nullptr, L"view test", WS_OVERLAPPEDWINDOW, CRect(0, 0, width + 40, height + 40), nullptr, 0);
        view = new CQerdIfcBrowserView();
        doc->AddView(view);
        view->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &frame, 0xE900);
    }
    ~DocAndView()
    {
        if (frame.m_hWnd) frame.DestroyWindow(); // the view goes with its window
        doc.reset();
    }
    DocAndView(const DocAndView&) = delete;
    DocAndView& operator=(const DocAndView&) = delete;

    // The framework's steps after opening: initial update, then activation (which builds).
    void Show()
    {
        view->OnInitialUpdate();
        view->OnActivateView(TRUE, view, nullptr);
    }
    bool HasViewer() const { return !doc->GetViewer().IsNull(); }

    // Synthetic mouse messages to the view (client coordinates).
    void Send(UINT message, WPARAM flags, int x, int y) { view->SendMessage(message, flags, MAKELPARAM(x, y)); }

    std::unique_ptr<CQerdIfcBrowserDoc> doc;
    CWnd frame;
    CQerdIfcBrowserView* view = nullptr;
};

} // namespace viewtest
