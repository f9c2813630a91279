// bench_zorvdbdraw [rectangles] [runs]
//
// A full redraw of `rectangles` rectangle entities (default 100,000) through the display record
// and its back buffer onto an 840 x 594 view (entities of one look share one pen), against the
// floor: a plain QPainter loop drawing the same rectangles into an image of the same size. Each
// figure is the best of `runs` runs (default 5); the ratio is reported (goal: 2 or less).
#include "mfcui/cview.h"
#include "mfcwnd/dc.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/zorvdbdatabase.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class CBenchView : public CView {
public:
    void OnDraw(CDC*) override {}
};

struct Box {
    double l, b, r, t;
};

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const int width = 840, height = 594;

    std::mt19937 rng(27);
    std::uniform_real_distribution<double> pos(0.0, 400.0), size(0.5, 20.0);
    std::vector<Box> boxes;
    for (int i = 0; i < count; ++i) {
        const double l = pos(rng), b = pos(rng) * 0.7;
        boxes.push_back({l, b, l + size(rng), b + size(rng)});
    }

    CZorvDbDatabase db(true);
    _gpDatabase = &db;
    for (const Box& x : boxes) {
        auto* e = new CZorvDbRect(&db);
        e->left = x.l;
        e->top = x.b;
        e->right = x.r;
        e->bottom = x.t;
        e->setColor(1 + static_cast<int>(x.l) % 6);
        CZorvDbObjectId id;
        db.addEntity(e, id);
    }
    auto* view = new CBenchView;
    if (!view->Create(nullptr, L"bench", WS_VISIBLE, CRect(0, 0, width, height), nullptr, 0)) return 1;
    CClientDC dc(view);
    CZorvDbDisplayTableRecord* rec = db.displayTable()->getCurrentRecord();
    rec->setView(view, &dc);
    rec->MakeUpDisplayWindow(&dc);

    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        rec->Draw(&dc);
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }

    // The floor: the same rectangles, in device units, one QPainter loop into an image.
    const double scale = static_cast<double>(width) / 420.0;
    double floor = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        for (const Box& x : boxes) {
            p.setPen(QColor::fromRgb(255, static_cast<int>(x.l) % 256, 0));
            p.drawRect(QRectF(x.l * scale, height - x.t * scale, (x.r - x.l) * scale, (x.t - x.b) * scale));
        }
        p.end();
        floor = std::min(floor, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::printf("redraw of %d rectangles through the display record: %.1f ms\n", count, best);
    std::printf("floor (plain QPainter loop into an image):        %.1f ms\n", floor);
    std::printf("ratio: %.2f (goal <= 2)\n", best / floor);
    rec->setView(nullptr, nullptr);
    db.setBuffDC(nullptr);
    view->DestroyWindow();
    _gpDatabase = nullptr;
    return 0;
}
