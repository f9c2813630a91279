#include "mfcui/zorvfirstpanelayout.h"

#include "mfcui/cdockablepane.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QStyle>
#include <QTabBar>

#include <algorithm>
#include <numeric>

ZorvPanePlaces ZorvPlaceFirstPanes(const std::vector<int>& firsts, int length, int separator)
{
    ZorvPanePlaces places;
    const int n = static_cast<int>(firsts.size());
    if (n == 0)
        return places;
    const long long sum = std::accumulate(firsts.begin(), firsts.end(), 0LL);
    if (sum + static_cast<long long>(n - 1) * separator <= length) {
        // All fit: each pane grows with the side, in proportion to its first length.
        places.own = n;
        const long long available = std::max(0LL, static_cast<long long>(length) - static_cast<long long>(n - 1) * separator);
        long long given = 0;
        for (int i = 0; i < n; ++i) {
            const long long share = i + 1 == n ? available - given : (sum > 0 ? available * firsts[i] / sum : available / n);
            places.lengths.push_back(static_cast<int>(share));
            given += share;
        }
        return places;
    }
    int remaining = length;
    while (places.own + 1 < n) {
        const int i = places.own;
        const int left = remaining - firsts[i] - separator;
        if (left < firsts[i + 1] / 2)
            break;
        places.lengths.push_back(firsts[i]);
        remaining = left;
        ++places.own;
    }
    // The last place: the last pane alone, or the panes left over as tabs.
    if (places.own + 1 == n)
        places.own = n;
    places.lengths.push_back(std::max(0, remaining));
    return places;
}

std::vector<ZorvPaneRow> ZorvArrangeFirstPaneRows(const std::vector<SIZE>& firsts, bool alongIsHeight, int length,
    int across, int separator)
{
    std::vector<ZorvPaneRow> rows;
    const auto along = [alongIsHeight](const SIZE& s) { return static_cast<int>(alongIsHeight ? s.cy : s.cx); };
    const auto wide = [alongIsHeight](const SIZE& s) { return static_cast<int>(alongIsHeight ? s.cx : s.cy); };
    std::size_t start = 0;
    int used = 0;
    while (start < firsts.size()) {
        std::vector<int> lengths;
        for (std::size_t i = start; i < firsts.size(); ++i)
            lengths.push_back(along(firsts[i]));
        const ZorvPanePlaces places = ZorvPlaceFirstPanes(lengths, length, separator);
        const std::size_t own = static_cast<std::size_t>(places.own);
        const std::size_t count = firsts.size() - start;
        if (own > 0 && own < count) {
            // A row of the panes that keep places of their own, and the others beside it, when the
            // frame has room for both rows.
            int rowWide = 0;
            int nextWide = 0;
            for (std::size_t i = start; i < firsts.size(); ++i) {
                int& widest = i < start + own ? rowWide : nextWide;
                widest = std::max(widest, wide(firsts[i]));
            }
            if (used + rowWide + separator + nextWide <= across) {
                lengths.resize(own);
                rows.push_back({static_cast<int>(own), ZorvPlaceFirstPanes(lengths, length, separator)});
                used += rowWide + separator;
                start += own;
                continue;
            }
        }
        rows.push_back({static_cast<int>(count), places});
        break;
    }
    return rows;
}

namespace {

// The sides, each with the Qt area it is.
struct Side {
    DWORD alignment;
    Qt::DockWidgetArea area;
};

constexpr Side kSides[] = {
    {CBRS_ALIGN_LEFT, Qt::LeftDockWidgetArea},
    {CBRS_ALIGN_RIGHT, Qt::RightDockWidgetArea},
    {CBRS_ALIGN_TOP, Qt::TopDockWidgetArea},
    {CBRS_ALIGN_BOTTOM, Qt::BottomDockWidgetArea},
};

// Lays the side's docks out again in rows (`rows[i]` panes each, the outermost row first), each
// row's docks one after the other along the side.
void BuildRows(QMainWindow* window, const Side& side, const std::vector<CDockablePane*>& panes,
    const std::vector<ZorvPaneRow>& rows)
{
    const bool beside = (side.alignment & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
    const Qt::Orientation alongSide = beside ? Qt::Vertical : Qt::Horizontal;
    const Qt::Orientation acrossSide = beside ? Qt::Horizontal : Qt::Vertical;
    std::vector<std::vector<QDockWidget*>> docks;
    std::size_t next = 0;
    for (const ZorvPaneRow& row : rows) {
        docks.emplace_back();
        for (int i = 0; i < row.panes && next < panes.size(); ++i)
            docks.back().push_back(panes[next++]->QtDock());
    }
    for (QDockWidget* dock : window->findChildren<QDockWidget*>())
        if (std::any_of(docks.begin(), docks.end(),
                [dock](const auto& row) { return std::find(row.begin(), row.end(), dock) != row.end(); }))
            window->removeDockWidget(dock);
    // A row added across the side goes after what is there already: towards the frame's middle
    // at the left and top, towards the edge at the right and bottom. The rows are added in the
    // order that puts the first at the edge.
    const bool edgeFirst = side.area == Qt::LeftDockWidgetArea || side.area == Qt::TopDockWidgetArea;
    std::vector<std::size_t> order(docks.size());
    std::iota(order.begin(), order.end(), 0);
    if (!edgeFirst)
        std::reverse(order.begin(), order.end());
    bool first = true;
    for (std::size_t r : order) {
        const std::vector<QDockWidget*>& row = docks[r];
        if (row.empty())
            continue;
        window->addDockWidget(side.area, row.front(), first ? alongSide : acrossSide);
        first = false;
        for (std::size_t i = 1; i < row.size(); ++i)
            window->splitDockWidget(row[i - 1], row[i], alongSide);
    }
    for (const auto& row : docks)
        for (QDockWidget* dock : row)
            dock->show();
}

// How wide a row must be for the tabs of `docks` (sharing one place) to show their titles whole,
// as the window's own tab bars lay them out: a tab bar of the window's style and font, not shown.
int TabsWidth(QMainWindow* window, const std::vector<QDockWidget*>& docks)
{
    QTabBar bar(window);
    bar.hide();
    bar.setDocumentMode(window->documentMode());
    bar.setDrawBase(true);
    for (QDockWidget* dock : docks)
        bar.addTab(dock->windowIcon(), dock->windowTitle());
    return bar.sizeHint().width();
}

} // namespace

void ZorvArrangeFirstDockedPanes(QMainWindow* window, const std::vector<CDockablePane*>& panes)
{
    if (!window)
        return;
    const int separator = window->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, window);
    for (const Side& side : kSides) {
        // The side's panes shown on their own, in docking order.
        std::vector<CDockablePane*> shown;
        for (CDockablePane* pane : panes) {
            QDockWidget* dock = pane ? pane->QtDock() : nullptr;
            if (dock && pane->IsDocked() && !pane->IsTabbed() && !dock->isHidden() && window->dockWidgetArea(dock) == side.area)
                shown.push_back(pane);
        }
        if (shown.empty())
            continue;
        const bool beside = (side.alignment & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
        std::vector<SIZE> firsts;
        int length = 0;
        for (CDockablePane* pane : shown) {
            QDockWidget* dock = pane->QtDock();
            SIZE first = pane->FirstDockedSize();
            // The dock's title and frame come on top of the pane's own size.
            if (const QWidget* inside = dock->widget()) {
                first.cx += std::max(0, dock->width() - inside->width());
                first.cy += std::max(0, dock->height() - inside->height());
            }
            firsts.push_back(first);
            length += beside ? dock->height() : dock->width();
        }
        length += static_cast<int>(shown.size() - 1) * separator;
        const int across = (beside ? window->width() : window->height()) * 2 / 5;
        const std::vector<ZorvPaneRow> rows = ZorvArrangeFirstPaneRows(firsts, beside, length, across, separator);
        if (rows.size() > 1)
            BuildRows(window, side, shown, rows);
        // Each row: the panes left over join the first of them as tabs (it stays in front), the
        // places take their lengths along the side, the row its width across it.
        std::size_t start = 0;
        QList<QDockWidget*> heads;
        QList<int> widths;
        for (const ZorvPaneRow& row : rows) {
            const std::size_t own = static_cast<std::size_t>(std::min(row.places.own, row.panes));
            const std::size_t end = start + static_cast<std::size_t>(row.panes);
            int tabs = 0;
            if (start + own < end) {
                CDockablePane* head = shown[start + own];
                std::vector<QDockWidget*> tabbed;
                for (std::size_t i = start + own; i < end; ++i)
                    tabbed.push_back(shown[i]->QtDock());
                for (std::size_t i = start + own + 1; i < end; ++i)
                    shown[i]->AttachToTabWnd(head, DM_SHOW, FALSE);
                head->ShowPane(TRUE, FALSE, TRUE);
                // Along a side at the left or right the tabs lie across the row: the row is wide
                // enough for their titles, not cut to "Parameter Rela…" beside "XML Wi…".
                if (beside)
                    tabs = TabsWidth(window, tabbed);
            }
            QList<QDockWidget*> placed;
            QList<int> lengths;
            int wide = 0;
            for (std::size_t i = 0; i < row.places.lengths.size() && start + i < end; ++i) {
                placed.append(shown[start + i]->QtDock());
                lengths.append(row.places.lengths[i]);
            }
            for (std::size_t i = start; i < end; ++i)
                wide = std::max(wide, static_cast<int>(beside ? firsts[i].cx : firsts[i].cy));
            wide = std::max(wide, tabs);
            if (placed.size() > 1)
                window->resizeDocks(placed, lengths, beside ? Qt::Vertical : Qt::Horizontal);
            heads.append(shown[start]->QtDock());
            widths.append(wide);
            start = end;
        }
        window->resizeDocks(heads, widths, beside ? Qt::Horizontal : Qt::Vertical);
    }
}
