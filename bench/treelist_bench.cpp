// Tree-list control: inserting 100,000 rows (with two cell texts each) and painting the visible
// page, against the same page painted over 1,000 rows: the paint must not grow with the rows
// outside the page.
#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/panes/treelist/treelistctrl.h"
#include "gdi/wingdi.h"
#include "win/zorvinput.h"

namespace {

double Ms(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// insertMs is the total for all rows of a run, while paintMs is the mean of one paint.
struct Result {
    double insertMs = 0;
    double paintMs = 0;
};

// Fills a new control with the given rows, then times repaints of one page. paints must be above
// zero, since it divides the paint time.
Result Run(int rows, int paints)
{
    ZorvResetWindowState();
    CTreeListCtrl::RegisterClass();
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"TreeListBenchParent";
    RegisterClassW(&wc);
    HWND parent = CreateWindowExW(0, L"TreeListBenchParent", L"", WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    // For a child window the menu argument carries the control's id, here 10.
    HWND tree = CreateWindowExW(0, TREELIST_CLASSW, L"", WS_CHILD | WS_VISIBLE | 0x100F, 0, 0, 800, 600, parent,
        reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(10)), nullptr, nullptr);
    CTreeListCtrl ctrl;
    ctrl.Attach(tree);
    ctrl.SetExtendedStyle(0, 0xF0000);
    ctrl.InsertColumn(0, "Contents");
    ctrl.InsertColumn(1, "Value");
    ctrl.InsertColumn(2, "Attribute");
    Result r;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < rows; ++i) {
        const std::string name = "ELEMENT_" + std::to_string(i);
        HTREEITEM h = ctrl.InsertItem(name.c_str());
        ctrl.SetItemText(h, 1, "1234.5");
        ctrl.SetItemText(h, 2, "W");
    }
    // The span includes building each name and setting both cell texts, not the insertion alone.
    r.insertMs = Ms(std::chrono::steady_clock::now() - t0);
    // The middle of the list: a page of rows.
    SendMessageW(tree, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, static_cast<LPARAM>(rows / 2));
    // A wrong count is only reported on stderr; the run still goes on to paint and return its
    // times.
    if (SendMessageW(tree, TVM_GETCOUNT, 0, 0) != rows)
        std::fprintf(stderr, "the control holds %ld rows, not %d\n", static_cast<long>(SendMessageW(tree, TVM_GETCOUNT, 0, 0)), rows);
    const auto t1 = std::chrono::steady_clock::now();
    for (int i = 0; i < paints; ++i) {
        // UpdateWindow paints at once, but only if something is invalid, so each pass must
        // invalidate the window again.
        InvalidateRect(tree, nullptr, FALSE);
        UpdateWindow(tree);
    }
    r.paintMs = Ms(std::chrono::steady_clock::now() - t1) / paints;
    // Detached first, so ctrl no longer holds the handle when destroying the parent takes the
    // child tree with it.
    ctrl.Detach();
    DestroyWindow(parent);
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    // Must precede the QGuiApplication, which picks its platform on construction; the final 0
    // keeps a value already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    const Result small = Run(1000, 50);
    const Result big = Run(100000, 50);
    // Milliseconds times 1000 over the row count: 250 ms would print as 2.50 us per row.
    std::printf("insert: %d rows in %.1f ms (%.2f us per row, with two cell texts)\n", 100000, big.insertMs,
        big.insertMs * 1000.0 / 100000);
    std::printf("paint of the visible page: %.2f ms over 100,000 rows, %.2f ms over 1,000 rows\n", big.paintMs,
        small.paintMs);
    return 0;
}
