/*
 * Paints a row of toolbar pictures into one image. For each command id the strip function saves
 * the painter, moves the origin to that cell, clips to it, sets the ink pen and a brush, and lets
 * a switch pick the figure. The figures therefore draw in local coordinates from 0 to 16 with y
 * downwards and rely on the pen and brush they are handed. The restore after each cell undoes
 * whatever a figure changed.
 */
#include "zorvdrawtoolbarpictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

// The figures' coordinates are written out for a 16 pixel cell, so another value here resizes the
// cells but not the drawings in them.
constexpr int kSize = 16;
constexpr double kPi = 3.14159265358979323846;

const QColor kInk(20, 45, 120);
const QColor kMark(200, 30, 30);
const QColor kFill(150, 190, 240);

// A small square on a defining point of the figure.
void Mark(QPainter& p, QPointF at)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(kMark);
    p.drawRect(QRectF(at.x() - 1.5, at.y() - 1.5, 3, 3));
    p.restore();
}

// The sine is subtracted because y grows downwards, so a start of kPi / 2 puts the first corner at
// the top: centre (8, 8.5) with radius 6.5 gives (8, 2).
QPolygonF Regular(QPointF c, double r, int corners, double start)
{
    QPolygonF poly;
    for (int i = 0; i < corners; ++i) {
        const double a = start + 2 * kPi * i / corners;
        poly << QPointF(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
    }
    return poly;
}

void Curve(QPainter& p, QPointF a, QPointF c1, QPointF c2, QPointF b)
{
    QPainterPath path(a);
    path.cubicTo(c1, c2, b);
    p.drawPath(path);
}

void Line(QPainter& p)
{
    p.drawLine(QPointF(2.5, 13.5), QPointF(13.5, 2.5));
    Mark(p, QPointF(2.5, 13.5));
    Mark(p, QPointF(13.5, 2.5));
}

void Arc(QPainter& p)
{
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so this is
    // the upper half, ending at the box's mid-height 3.5 + 5.5 = 9, where the marks sit.
    p.drawArc(QRectF(2.5, 3.5, 11, 11), 0, 180 * 16);
    Mark(p, QPointF(2.5, 9));
    Mark(p, QPointF(13.5, 9));
}

void Circle(QPainter& p)
{
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    Mark(p, QPointF(8, 8));
}

void Ellipse(QPainter& p) { p.drawEllipse(QRectF(1.5, 4.5, 13, 7)); }

void EllipticalArc(QPainter& p)
{
    p.drawArc(QRectF(1.5, 4.5, 13, 7), 0, 200 * 16);
    Mark(p, QPointF(14.5, 8));
}

void Polyline(QPainter& p)
{
    const QPointF pts[] = {QPointF(1.5, 13.5), QPointF(5.5, 4.5), QPointF(10, 11), QPointF(14.5, 2.5)};
    p.drawPolyline(pts, 4);
    for (const QPointF& q : pts) Mark(p, q);
}

void ArcPolyline(QPainter& p)
{
    p.drawLine(QPointF(1.5, 13.5), QPointF(7.5, 13.5));
    // The half circle about (7.5, 10) runs from the bottom, (7.5, 13.5), round the right to the
    // top, (7.5, 6.5), and so joins the two lines.
    p.drawArc(QRectF(4, 6.5, 7, 7), -90 * 16, 180 * 16);
    p.drawLine(QPointF(7.5, 6.5), QPointF(14.5, 2.5));
    Mark(p, QPointF(1.5, 13.5));
    Mark(p, QPointF(14.5, 2.5));
}

void Polygon(QPainter& p) { p.drawPolygon(Regular(QPointF(8, 8.5), 6.5, 6, kPi / 2)); }

void Star(QPainter& p)
{
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double a = kPi / 2 + kPi * i / 5;
        // Even steps are the tips and odd ones the notches, 36 degrees apart; the first tip is at
        // (8, 1.5).
        const double r = i % 2 ? 2.8 : 7;
        star << QPointF(8 + r * std::cos(a), 8.5 - r * std::sin(a));
    }
    p.drawPolygon(star);
}

void Spline(QPainter& p)
{
    Curve(p, QPointF(1.5, 12), QPointF(5, 0), QPointF(10, 16), QPointF(14.5, 4));
    p.save();
    p.setPen(QPen(kMark, 0.8, Qt::DotLine));
    const QPointF hull[] = {QPointF(1.5, 12), QPointF(5, 2), QPointF(10, 14), QPointF(14.5, 4)};
    p.drawPolyline(hull, 4);
    p.restore();
}

void CubicSpline(QPainter& p)
{
    // Halfway along, this curve passes about (7.6, 8), so the middle mark at (8, 8) covers it.
    Curve(p, QPointF(1.5, 12), QPointF(4, 2), QPointF(11, 14), QPointF(14.5, 4));
    Mark(p, QPointF(1.5, 12));
    Mark(p, QPointF(8, 8));
    Mark(p, QPointF(14.5, 4));
}

void Rectangle(QPainter& p) { p.drawRect(QRectF(2.5, 4.5, 11, 7)); }

void Box(QPainter& p)
{
    const QPointF box[] = {QPointF(2, 9), QPointF(8, 3), QPointF(14, 8), QPointF(8, 14)};
    p.drawPolygon(box, 4);
    Mark(p, QPointF(2, 9));
}

void Text(QPainter& p)
{
    // The changed font is left on the painter; the restore after each cell in the strip function
    // takes it back.
    QFont font = p.font();
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 0, kSize, kSize), Qt::AlignCenter, QStringLiteral("A"));
    p.drawLine(QPointF(2, 14.5), QPointF(14, 14.5));
}

void Dimension(QPainter& p)
{
    p.drawLine(QPointF(1.5, 4), QPointF(1.5, 14));
    p.drawLine(QPointF(14.5, 4), QPointF(14.5, 14));
    p.drawLine(QPointF(1.5, 9.5), QPointF(14.5, 9.5));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    const QPointF left[] = {QPointF(1.5, 9.5), QPointF(5, 8), QPointF(5, 11)};
    const QPointF right[] = {QPointF(14.5, 9.5), QPointF(11, 8), QPointF(11, 11)};
    p.drawPolygon(left, 3);
    p.drawPolygon(right, 3);
    p.restore();
    p.drawLine(QPointF(6, 5.5), QPointF(10, 5.5));
}

void Hatch(QPainter& p)
{
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.save();
    // This replaces the cell's clip until the restore. The lines satisfy x + y = i + 15, so they
    // overrun the square and are cut at its frame; the one for i = 16 lies wholly outside, since
    // the far corner sums to 29.
    p.setClipRect(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(kInk, 0.9));
    for (int i = -12; i <= 16; i += 4) p.drawLine(QPointF(i, 15), QPointF(i + 14, 1));
    p.restore();
}

void Spiral(QPainter& p)
{
    QPainterPath path(QPointF(8, 8));
    for (int i = 1; i <= 80; ++i) {
        // Eighty steps of 13.5 degrees make three full turns while the radius grows evenly to 6.5,
        // ending at (14.5, 8).
        const double a = i * 3 * kPi / 40;
        const double r = 6.5 * i / 80;
        path.lineTo(8 + r * std::cos(a), 8 - r * std::sin(a));
    }
    p.drawPath(path);
}

void Cobweb(QPainter& p)
{
    const QPointF c(8, 8);
    const QPolygonF outer = Regular(c, 6.5, 6, kPi / 2);
    // The same start angle as the outer ring puts the inner corners on the spokes.
    const QPolygonF inner = Regular(c, 3.3, 6, kPi / 2);
    for (const QPointF& q : outer) p.drawLine(c, q);
    p.drawPolygon(outer);
    p.drawPolygon(inner);
}

void EditPolyline(QPainter& p)
{
    const QPointF pts[] = {QPointF(1.5, 13.5), QPointF(5.5, 4.5), QPointF(10, 11)};
    p.drawPolyline(pts, 3);
    // A pencil on the last vertex.
    p.save();
    p.setPen(QPen(QColor(120, 80, 0), 1));
    p.setBrush(QColor(250, 200, 60));
    // The first point is the pencil's tip and must equal the polyline's last vertex.
    const QPointF pencil[] = {QPointF(10, 11), QPointF(11, 8), QPointF(15, 4), QPointF(16, 5), QPointF(12, 9)};
    p.drawPolygon(pencil, 5);
    p.restore();
    Mark(p, QPointF(5.5, 4.5));
}

void Plain(QPainter& p)
{
    p.drawLine(QPointF(3, 13), QPointF(13, 3));
    p.drawLine(QPointF(3, 13), QPointF(6, 13));
}

void Picture(QPainter& p, unsigned long command)
{
    // The cases are library command ids, not positions in the strip; an id without a case, such as
    // 14, gets the plain pen.
    switch (command) {
    case 1: Line(p); break;
    case 2: Arc(p); break;
    case 3: Circle(p); break;
    case 4: Ellipse(p); break;
    case 5: EllipticalArc(p); break;
    case 6: Polyline(p); break;
    case 7: ArcPolyline(p); break;
    case 8: Polygon(p); break;
    case 9: Star(p); break;
    case 10: Spiral(p); break;
    case 11: Spline(p); break;
    case 12: CubicSpline(p); break;
    case 13: Cobweb(p); break;
    case 15: Hatch(p); break;
    case 16: Text(p); break;
    case 17: Rectangle(p); break;
    case 18: Box(p); break;
    case 19: Dimension(p); break;
    case 36: EditPolyline(p); break;
    default: Plain(p); break;
    }
}

} // namespace

QImage ZorvDrawToolBarStrip(const std::vector<unsigned long>& commands)
{
    // An empty list still gives one transparent cell, because a painter cannot open an image of
    // zero width.
    QImage strip(kSize * static_cast<int>(std::max<std::size_t>(1, commands.size())), kSize, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so the fill must come before any drawing.
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        p.save();
        p.translate(static_cast<double>(i) * kSize, 0);
        // Without the clip a stroke could spill into the next picture: the pencil of the polyline
        // edit reaches x = 16, and its outline goes beyond.
        p.setClipRect(QRectF(0, 0, kSize, kSize));
        p.setPen(QPen(kInk, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Only the polygon (8) and the star (9) are filled; the other closed figures stay outlines
        // because they draw with no brush.
        p.setBrush(commands[i] == 8 || commands[i] == 9 ? QBrush(kFill) : QBrush(Qt::NoBrush));
        Picture(p, commands[i]);
        p.restore();
    }
    return strip;
}
