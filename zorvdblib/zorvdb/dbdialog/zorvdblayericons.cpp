/*
 * Paints the layer pictures with QPainter instead of loading bitmaps. The helpers draw one symbol
 * each, scaled to the box they are given, so the same bulb and padlock serve both the 14-pixel
 * strip and the 18-pixel combo icons. The three public functions create an image, fill its
 * background and place the symbols; the position in a strip, or the id, is what callers use to
 * choose a picture.
 */
#include "zorvdb/dbdialog/zorvdblayericons.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// The images of the layer-property toolbar under its colour and linetype combos.
constexpr int kLayerPropColorImage = 7;
// Image numbers count from 0, so image 12 starts at x 12 * 18 = 216.
constexpr int kLayerPropLinetypeImage = 12;

void Bulb(QPainter& p, QRectF box, bool lit)
{
    const QColor glass = lit ? QColor(255, 230, 0) : QColor(70, 70, 90);
    p.setPen(QPen(lit ? QColor(160, 120, 0) : QColor(30, 30, 40), 1));
    p.setBrush(glass);
    const double w = box.width();
    p.drawEllipse(QRectF(box.left() + w * 0.15, box.top(), w * 0.7, w * 0.7));
    p.setBrush(QColor(150, 150, 150));
    // The socket starts at 0.68 of the width, just above the lower edge of the glass at 0.7, so
    // the two parts join without a gap.
    p.drawRect(QRectF(box.left() + w * 0.35, box.top() + w * 0.68, w * 0.3, w * 0.25));
}

void Padlock(QPainter& p, QRectF box, bool closed)
{
    const double w = box.width();
    p.setPen(QPen(QColor(90, 70, 0), 1.5));
    p.setBrush(Qt::NoBrush);
    const QRectF shackle(box.left() + w * 0.25, box.top(), w * 0.5, w * 0.6);
    if (closed) {
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so
        // this is the upper half of the ellipse.
        p.drawArc(shackle, 0, 180 * 16);
    } else {
        // The open shackle is the same arc moved aside: in a box 13 wide, 2.6 to the right and
        // about 1 up.
        p.drawArc(shackle.translated(w * 0.2, -w * 0.08), 0, 180 * 16);
    }
    p.setPen(QPen(QColor(120, 90, 0), 1));
    p.setBrush(closed ? QColor(230, 180, 30) : QColor(250, 215, 90));
    p.drawRect(QRectF(box.left() + w * 0.15, box.top() + w * 0.4, w * 0.7, w * 0.5));
}

void Snowflake(QPainter& p, QRectF box)
{
    p.setPen(QPen(QColor(40, 110, 220), 1.2));
    const QPointF c = box.center();
    const double r = box.width() * 0.45;
    // Three lines through the centre, 60 degrees apart, make the six arms.
    for (int i = 0; i < 3; ++i) {
        const double a = i * 3.14159265358979 / 3;
        p.drawLine(QPointF(c.x() - r * std::cos(a), c.y() - r * std::sin(a)),
                   QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a)));
    }
}

void Sun(QPainter& p, QRectF box)
{
    p.setPen(QPen(QColor(230, 140, 0), 1));
    p.setBrush(QColor(255, 200, 0));
    const QPointF c = box.center();
    const double r = box.width() * 0.22;
    p.drawEllipse(c, r, r);
    for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265358979 / 4;
        // The rays run from 1.4 to 2.1 times the radius. In a box 12 wide the radius is 2.64 and
        // they end about 5.5 from the centre, still inside the box.
        p.drawLine(QPointF(c.x() + 1.4 * r * std::cos(a), c.y() + 1.4 * r * std::sin(a)),
                   QPointF(c.x() + 2.1 * r * std::cos(a), c.y() + 2.1 * r * std::sin(a)));
    }
}

// Three sheets stacked one over the other, a little apart: the layers.
void Sheets(QPainter& p, QRectF box)
{
    const double w = box.width();
    const double h = box.height();
    const QColor fills[] = {QColor(120, 170, 230), QColor(250, 210, 90), QColor(130, 200, 120)};
    for (int i = 0; i < 3; ++i) {
        // The sheets start at 0.12, 0.38 and 0.64 of the height and are 0.36 high, so each lower
        // one covers a little of the one above and the last ends exactly at the bottom.
        const double y = box.top() + h * (0.12 + 0.26 * i);
        const QPointF sheet[] = {QPointF(box.left() + w * 0.5, y), QPointF(box.right(), y + h * 0.18),
                                 QPointF(box.left() + w * 0.5, y + h * 0.36), QPointF(box.left(), y + h * 0.18)};
        p.setPen(QPen(QColor(40, 50, 80), 1));
        p.setBrush(fills[i]);
        p.drawPolygon(sheet, 4);
    }
}

} // namespace

QImage ZorvDbLayerPropToolBarStrip()
{
    constexpr int kSize = 18;
    constexpr int kImages = 25;
    QImage strip(kSize * kImages, kSize, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    Sheets(p, QRectF(1.5, 1.5, 15, 15));
    // Under the colour combo: a red, a green and a blue circle.
    const QColor circles[] = {QColor(220, 0, 0), QColor(0, 170, 0), QColor(0, 0, 220)};
    for (int i = 0; i < 3; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(circles[i]);
        // The centres fall at x 135, 153 and 171, the middles of images 7, 8 and 9.
        p.drawEllipse(QPointF((kLayerPropColorImage + i) * kSize + 9.0, 9.0), 5.0, 5.0);
    }
    // Under the linetype combo: the letter L.
    p.setPen(QPen(Qt::black, 2));
    const double x = kLayerPropLinetypeImage * kSize;
    p.drawLine(QPointF(x + 6, 3), QPointF(x + 6, 15));
    p.drawLine(QPointF(x + 6, 15), QPointF(x + 13, 15));
    return strip;
}

QImage ZorvDbLayerIconStrip()
{
    constexpr int kSize = 14;
    // There is room for eight images, but only the first six are drawn; the last two stay white.
    QImage strip(kSize * 8, kSize, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    // Leaves a margin of one pixel around each picture: image 3 uses x 43 to 55 of its 42 to 56.
    auto box = [](int i) { return QRectF(i * 14 + 1, 1, 12, 12); };
    Bulb(p, box(0), true);
    Bulb(p, box(1), false);
    Snowflake(p, box(2));
    Sun(p, box(3));
    Padlock(p, box(4), true);
    Padlock(p, box(5), false);
    return strip;
}

QImage ZorvDbLayerComboIcon(UINT id)
{
    QImage icon(18, 18, QImage::Format_RGB32);
    icon.fill(QColor(192, 192, 192));
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(2, 1, 13, 13);
    switch (id) {
    case 826: Bulb(p, box, true); break;
    case 827: Padlock(p, box, true); break;
    case 828: Bulb(p, box, false); break;
    case 829: Padlock(p, box, false); break;
    // An unknown id gives the plain grey square.
    default: break;
    }
    return icon;
}
