/*
 * Carries out GDI drawing calls with QPainter on the image or surface a derived context supplies.
 * A call maps its logical points to device pixels, builds a pen or brush from the state, and
 * paints through PaintFigure or through a painter opened by Begin; both rely on Setup for the
 * clip, composition mode and brush origin. PaintFigure can leave its painter open for the next
 * figure, tracked per thread in g_keptHolder. Code that opens another painter or touches pixels
 * directly must end that one first, which Begin and Target do.
 */
#include "gdi/zorvrasterdc.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include "gdi/zorvgdifont.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Device coordinates are kept within this range so the rasteriser never overflows; a point
// farther away than that is moved onto the limit.
constexpr double kDeviceLimit = 4194304.0;

int ClampDev(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, -static_cast<long long>(kDeviceLimit),
        static_cast<long long>(kDeviceLimit)));
}

// NaN is caught first because std::clamp would pass it through, and converting it to an int later
// is undefined.
double ClampDevF(double v)
{
    if (std::isnan(v))
        return 0;
    return std::clamp(v, -kDeviceLimit, kDeviceLimit);
}

// R2_COPYPEN and unknown codes take the default and draw plainly. R2_NOP has no mode here: Setup
// and PaintFigure leave before painting when it is set.
QPainter::CompositionMode ModeForRop2(int rop2)
{
    switch (rop2) {
    case R2_BLACK: return QPainter::RasterOp_ClearDestination;
    case R2_NOTMERGEPEN: return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN: return QPainter::RasterOp_NotSourceAndDestination;
    case R2_NOTCOPYPEN: return QPainter::RasterOp_NotSource;
    case R2_MASKPENNOT: return QPainter::RasterOp_SourceAndNotDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTMASKPEN: return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MERGENOTPEN: return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT: return QPainter::RasterOp_SourceOrNotDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    case R2_WHITE: return QPainter::RasterOp_SetDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// The 8x8 hatch patterns, anchored at the brush origin in device space.
bool HatchBit(int hatch, int x, int y)
{
    switch (hatch) {
    case HS_HORIZONTAL: return y == 0;
    case HS_VERTICAL: return x == 0;
    case HS_FDIAGONAL: return x == y;       // "\" on the device
    case HS_BDIAGONAL: return x + y == 7;   // "/" on the device
    case HS_CROSS: return x == 0 || y == 0;
    case HS_DIAGCROSS: return x == y || x + y == 7;
    default: return false;
    }
}

} // namespace

QColor ZorvQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

COLORREF ZorvColorRef(QRgb rgb)
{
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

namespace {
// The context whose painter stays open between figures on this thread, if any.
thread_local CZorvRasterDc* g_keptHolder = nullptr;
} // namespace

// Ends the painter kept open on this thread, whichever context holds it, because Qt allows one
// active painter on an image at a time. Does nothing when none is kept. The holder pointer is
// cleared together with the painter, so it does not go on naming a context that has none.
void ZorvGdiReleaseKeptPainter()
{
    if (CZorvRasterDc* holder = g_keptHolder) {
        g_keptHolder = nullptr;
        if (holder->m_kept) {
            holder->m_kept->painter.end();
            holder->m_kept.reset();
        }
    }
}

CZorvRasterDc::~CZorvRasterDc()
{
    // Without this, g_keptHolder would go on pointing at a destroyed context.
    ReleasePainter();
}

// Ends the kept painter only if it belongs to this context; one held by another context stays
// open.
void CZorvRasterDc::ReleasePainter()
{
    if (g_keptHolder == this) ZorvGdiReleaseKeptPainter();
}

// For callers that read or write pixels themselves: the kept painter is ended before the image is
// handed out. Code that must leave a run of figures undisturbed calls TargetImage directly, as
// PaintFigure does.
QImage* CZorvRasterDc::Target()
{
    ZorvGdiReleaseKeptPainter();
    return TargetImage();
}

QSize CZorvRasterDc::DeviceSize() const
{
    // TargetImage is not const, hence the cast. Asking for the size through Target would end the
    // kept painter as a side effect.
    QImage* img = const_cast<CZorvRasterDc*>(this)->TargetImage();
    return img ? img->size() : QSize(0, 0);
}

QRegion CZorvRasterDc::SurfaceClip()
{
    QImage* img = TargetImage();
    return img ? QRegion(img->rect()) : QRegion();
}

QPoint CZorvRasterDc::Dev(int x, int y) const
{
    POINT d = m_state.mapping.LPtoDP(POINT{x, y});
    return QPoint(ClampDev(d.x), ClampDev(d.y));
}

QPointF CZorvRasterDc::DevF(double x, double y) const
{
    return QPointF(ClampDevF(m_state.mapping.DeviceX(x)), ClampDevF(m_state.mapping.DeviceY(y)));
}

// The corners are sorted after mapping because an axis may run backwards. In a mapping of 254
// units to 96 pixels with y upward, top 100 and bottom 0 become -38 and 0, giving a top of -38 and
// a height of 38. Both corners are clamped by Dev, so their difference fits an int.
QRect CZorvRasterDc::DeviceRect(int l, int t, int r, int b) const
{
    QPoint a = Dev(l, t);
    QPoint c = Dev(r, b);
    return QRect(QPoint(std::min(a.x(), c.x()), std::min(a.y(), c.y())),
        QSize(std::abs(c.x() - a.x()), std::abs(c.y() - a.y())));
}

QPaintDevice* CZorvRasterDc::PaintSurface()
{
    QImage* img = TargetImage();
    return img && !img->isNull() ? img : nullptr;
}

// Opens a painter for a single call. The kept painter goes first, since it may be active on the
// same image. With useRop2 false the pen's raster operation is ignored, including R2_NOP, as
// fills, blits and text require.
bool CZorvRasterDc::Begin(QPainter& p, bool useRop2)
{
    ZorvGdiReleaseKeptPainter();
    return Setup(p, PaintSurface(), useRop2);
}

// Returns false when there is nothing to paint on, when the raster operation leaves the surface
// unchanged, or when Qt refuses the device. The painter is then not active, and callers simply
// skip the drawing.
bool CZorvRasterDc::Setup(QPainter& p, QPaintDevice* device, bool useRop2)
{
    if (!device)
        return false;
    if (useRop2 && m_state.rop2 == R2_NOP)
        return false;
    if (!p.begin(device))
        return false;
    const bool image = device->devType() == QInternal::Image;
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    QRegion clip = SurfaceClip();
    if (m_state.hasClip)
        clip &= m_state.clip;
    // A painter on an image is clipped to the image already: setting that same clip again costs
    // more than the small figures most calls draw.
    const QRect whole = image ? static_cast<QImage*>(device)->rect() : QRect(QPoint(0, 0), DeviceSize());
    // An empty clip has no rectangles, so it fails the first test and is set, which suppresses the
    // drawing as it should.
    if (clip.rectCount() != 1 || clip.boundingRect() != whole)
        p.setClipRegion(clip);
    // Raster operations need the pixels under them: a vector surface draws with plain copies.
    if (image)
        p.setCompositionMode(useRop2 ? ModeForRop2(m_state.rop2) : QPainter::CompositionMode_SourceOver);
    // Hatches and patterns are anchored here, so neighbouring figures filled with the same brush
    // join without a seam.
    p.setBrushOrigin(m_state.brushOrg.x, m_state.brushOrg.y);
    return true;
}

QPen CZorvRasterDc::RealizePen() const
{
    const CZorvGdiPen& pen = *m_state.pen;
    int kind = pen.Kind();
    if (kind == PS_NULL)
        return QPen(Qt::NoPen);
    QPen qp(ZorvQColor(pen.color));
    // Only the horizontal scale sets the width, so a pen is equally thick in both directions even
    // when the axes differ. At 96 pixels to 254 units, width 3 is 1.13 pixels and becomes a
    // cosmetic line, while width 5 is 1.89 and becomes 2 pixels wide.
    const double scale = std::fabs(m_state.mapping.ScaleX());
    const bool cosmeticByType = pen.extended && !pen.Geometric();
    const double widthPx = std::min(pen.width * scale, 100000.0);
    const bool cosmetic = cosmeticByType || pen.width == 0 || std::lround(widthPx) <= 1;
    if (cosmetic) {
        qp.setWidth(0);
        qp.setCosmetic(true);
        qp.setCapStyle(Qt::FlatCap);
        qp.setJoinStyle(Qt::MiterJoin);
    } else {
        qp.setWidthF(static_cast<double>(std::lround(widthPx)));
        // Round caps and joins are what a pen without the extended style gets; the cap and join
        // bits are read for extended pens alone.
        Qt::PenCapStyle cap = Qt::RoundCap;
        Qt::PenJoinStyle join = Qt::RoundJoin;
        if (pen.extended) {
            DWORD c = pen.style & PS_ENDCAP_MASK;
            cap = c == PS_ENDCAP_SQUARE ? Qt::SquareCap : (c == PS_ENDCAP_FLAT ? Qt::FlatCap : Qt::RoundCap);
            DWORD j = pen.style & PS_JOIN_MASK;
            join = j == PS_JOIN_BEVEL ? Qt::BevelJoin : (j == PS_JOIN_MITER ? Qt::MiterJoin : Qt::RoundJoin);
        }
        qp.setCapStyle(cap);
        qp.setJoinStyle(join);
    }
    // Dash patterns in device pixels. The fixed cosmetic styles are ours: dot 3/3, dash 18/6,
    // dash-dot 9/6/3/6, dash-dot-dot 9/3/3/3/3/3, alternate 1/1.
    std::vector<double> px;
    switch (kind) {
    case PS_DASH: px = {18, 6}; break;
    case PS_DOT: px = {3, 3}; break;
    case PS_DASHDOT: px = {9, 6, 3, 6}; break;
    case PS_DASHDOTDOT: px = {9, 3, 3, 3, 3, 3}; break;
    case PS_ALTERNATE: px = {1, 1}; break;
    case PS_USERSTYLE:
        // For an extended cosmetic pen the lengths count device pixels as they stand; for other
        // pens they are logical units and follow the scale.
        for (DWORD v : pen.userStyle)
            px.push_back(cosmeticByType ? static_cast<double>(v) : static_cast<double>(v) * scale);
        break;
    default: break;
    }
    if (!px.empty()) {
        if (px.size() % 2)
            px.insert(px.end(), px.begin(), px.end()); // an odd pattern repeats with on and off swapped
        double period = 0;
        for (double v : px)
            period += v;
        if (period >= 2.0) { // shorter than that it reads as a solid line
            QList<qreal> pattern;
            // Qt measures dashes in pen widths, so pixel lengths are divided by the width: the
            // 18/6 dash on a 2 pixel pen becomes 9/3. A cosmetic pen counts as one pixel wide. The
            // lower limits keep a tiny entry from becoming zero.
            const double unit = cosmetic ? 1.0 : qp.widthF();
            for (double v : px)
                pattern << (cosmetic ? std::max(v, 1.0) : std::max(v / unit, 0.01));
            qp.setDashPattern(pattern);
        }
    }
    return qp;
}

// A style not handled here, or a pattern brush without an image, gives a brush that paints
// nothing.
QBrush CZorvRasterDc::RealizeBrush(const CZorvGdiBrush& b) const
{
    switch (b.style) {
    case BS_SOLID: return QBrush(ZorvQColor(b.color));
    case BS_HATCHED: {
        QImage tex(8, 8, QImage::Format_ARGB32);
        // The background mode decides what lies between hatch lines: the background colour when
        // opaque, otherwise fully transparent pixels that let the surface show through.
        QRgb gap = m_state.bkMode == OPAQUE ? (0xFF000000u | ZorvQColor(m_state.bkColor).rgb()) : 0u;
        QRgb line = ZorvQColor(b.color).rgb() | 0xFF000000u;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                tex.setPixel(x, y, HatchBit(b.hatch, x, y) ? line : gap);
        return QBrush(tex);
    }
    case BS_PATTERN:
        if (!b.pattern.isNull())
            return QBrush(b.pattern);
        return QBrush(Qt::NoBrush);
    default: return QBrush(Qt::NoBrush);
    }
}

// Building a font means resolving a family and measuring, so the last result is kept until the
// description or either scale changes. The comparison covers the raw bytes of the LOGFONTW, so a
// difference after the face name's terminator also rebuilds the font, which costs time but gives
// the same result.
QFont CZorvRasterDc::CurrentFont() const
{
    const LOGFONTW& lf = m_state.font->logFont;
    const double sx = m_state.mapping.ScaleX();
    const double sy = m_state.mapping.ScaleY();
    FontCache& c = m_fontCache;
    if (!c.valid || c.scaleX != sx || c.scaleY != sy || std::memcmp(&c.logFont, &lf, sizeof lf) != 0) {
        c.font = CZorvGdiFontEngine::MakeFont(lf, sx, sy);
        c.logFont = lf;
        c.scaleX = sx;
        c.scaleY = sy;
        c.valid = true;
    }
    return c.font;
}

// Paints one shape with the current pen, and with the current brush when filled is true. The
// callback receives a painter that is already set up and draws in device coordinates. It must not
// call anything that releases the kept painter, because it may be drawing with that very one.
void CZorvRasterDc::PaintFigure(bool filled, const std::function<void(QPainter&)>& draw)
{
    if (KeepsPainter()) {
        // Figures come in runs (a redraw of every entity): one painter serves the run as long as
        // the image and the clipping, raster-operation and brush-origin state stay the same.
        QImage* img = TargetImage();
        if (!img || img->isNull() || m_state.rop2 == R2_NOP)
            return;
        // A clip is compared only when one is set. Pen and brush are not part of the test because
        // they are set anew for each figure below.
        const bool fits = g_keptHolder == this && m_kept && m_kept->image == img && m_kept->rop2 == m_state.rop2
            && m_kept->hasClip == m_state.hasClip && (!m_state.hasClip || m_kept->clip == m_state.clip)
            && m_kept->brushOrg.x == m_state.brushOrg.x && m_kept->brushOrg.y == m_state.brushOrg.y;
        if (!fits) {
            // The old painter must end before Setup begins a new one, since both may be for the
            // same image. The new one is stored in m_kept only after Setup succeeds, so a failure
            // leaves no painter kept.
            ZorvGdiReleaseKeptPainter();
            auto kept = std::make_unique<KeptPainter>();
            if (!Setup(kept->painter, img, true))
                return;
            kept->image = img;
            kept->rop2 = m_state.rop2;
            kept->hasClip = m_state.hasClip;
            if (m_state.hasClip)
                kept->clip = m_state.clip;
            kept->brushOrg = m_state.brushOrg;
            m_kept = std::move(kept);
            g_keptHolder = this;
        }
        QPainter& p = m_kept->painter;
        p.setPen(RealizePen());
        // The kept painter still has the previous figure's brush, so an unfilled figure has to
        // clear it explicitly; the one-call painter below starts without a brush.
        p.setBrush(filled ? RealizeBrush(*m_state.brush) : QBrush(Qt::NoBrush));
        draw(p);
        Changed(QRect());
        return;
    }
    QPainter p;
    if (!Begin(p, true))
        return;
    p.setPen(RealizePen());
    if (filled)
        p.setBrush(RealizeBrush(*m_state.brush));
    draw(p);
    p.end();
    Changed(QRect());
}

// The current position is stored in logical units and moves to the end point even when nothing can
// be painted. The old position is mapped before it is overwritten.
BOOL CZorvRasterDc::LineTo(int x, int y)
{
    QPoint a = Dev(m_state.cp.x, m_state.cp.y);
    QPoint b = Dev(x, y);
    m_state.cp = POINT{x, y};
    PaintFigure(false, [&](QPainter& p) {
        p.drawLine(a, b);
    });
    return TRUE;
}

// Fails for fewer than two points and leaves the current position alone.
BOOL CZorvRasterDc::Polyline(const POINT* pts, int count)
{
    if (!pts || count < 2)
        return FALSE;
    QPolygon poly(count);
    for (int i = 0; i < count; ++i)
        poly[i] = Dev(pts[i].x, pts[i].y);
    PaintFigure(false, [&](QPainter& p) {
        p.drawPolyline(poly);
    });
    return TRUE;
}

BOOL CZorvRasterDc::Polygon(const POINT* pts, int count)
{
    if (!pts || count < 2)
        return FALSE;
    QPolygon poly(count);
    for (int i = 0; i < count; ++i)
        poly[i] = Dev(pts[i].x, pts[i].y);
    PaintFigure(true, [&](QPainter& p) {
        // The fill mode matters where the outline crosses itself: winding fills the inner overlaps
        // that the odd-even rule leaves open.
        p.drawPolygon(poly, m_state.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    });
    return TRUE;
}

// The polygons go into one path so that the fill rule sees them together: under the odd-even rule
// a ring inside another becomes a hole, which separate polygons could not produce. The path is
// complete before painting starts, so a count below 2 fails the call with nothing drawn.
BOOL CZorvRasterDc::PolyPolygon(const POINT* pts, const INT* counts, int polygons)
{
    if (!pts || !counts || polygons <= 0)
        return FALSE;
    QPainterPath path;
    path.setFillRule(m_state.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    const POINT* at = pts;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 2)
            return FALSE;
        QPolygonF poly;
        for (int k = 0; k < counts[i]; ++k)
            poly << QPointF(Dev(at[k].x, at[k].y));
        path.addPolygon(poly);
        path.closeSubpath();
        // The points of the polygons lie one after another in a single array, so the counts must
        // add up to no more than the array holds.
        at += counts[i];
    }
    PaintFigure(true, [&](QPainter& p) {
        p.drawPath(path);
    });
    return TRUE;
}

BOOL CZorvRasterDc::Rectangle(int l, int t, int r, int b)
{
    // A rectangle from 0 to 10 has a device width of 10. Qt's outline covers one column more than
    // the width it is given, so 9 is passed below and columns 0 to 9 are painted.
    QRect d = DeviceRect(l, t, r, b);
    if (d.width() < 1 || d.height() < 1)
        return TRUE;
    PaintFigure(true, [&](QPainter& p) {
        // Right and bottom device edges are excluded.
        p.drawRect(QRect(d.left(), d.top(), d.width() - 1, d.height() - 1));
    });
    return TRUE;
}

BOOL CZorvRasterDc::Ellipse(int l, int t, int r, int b)
{
    QRect d = DeviceRect(l, t, r, b);
    if (d.width() < 1 || d.height() < 1)
        return TRUE;
    PaintFigure(true, [&](QPainter& p) {
        // Reduced by one for the same reason as in Rectangle: the outline adds a column and a row.
        p.drawEllipse(QRect(d.left(), d.top(), d.width() - 1, d.height() - 1));
    });
    return TRUE;
}

// Draws a curve given as logical points, joined to the current position first when leadIn is true.
// It opens its own painter through Begin, so a run of figures kept by PaintFigure ends here.
void CZorvRasterDc::DrawCurve(const std::vector<QPointF>& logical, bool leadIn)
{
    QPolygon poly;
    if (leadIn)
        poly << Dev(m_state.cp.x, m_state.cp.y);
    for (const QPointF& q : logical) {
        QPointF d = DevF(q.x(), q.y());
        // Points are rounded to whole pixels, and one equal to its predecessor is dropped. A curve
        // that shrinks to a single pixel therefore has fewer than two points and is not drawn.
        QPoint pt(static_cast<int>(std::floor(d.x() + 0.5)), static_cast<int>(std::floor(d.y() + 0.5)));
        if (poly.isEmpty() || poly.back() != pt)
            poly << pt;
    }
    if (poly.size() < 2)
        return;
    QPainter p;
    if (!Begin(p, true))
        return;
    p.setPen(RealizePen());
    p.drawPolyline(poly);
    p.end();
    Changed(QRect());
}

namespace {
// Points of an elliptical arc in logical space; angles counter-clockwise with y pointing down
// (the Win32 convention in logical units), in radians.
std::vector<QPointF> ArcPoints(double cx, double cy, double rx, double ry, double a0, double sweep, double devRadius)
{
    // Aims at chords about two device pixels long: a full circle of radius 100 gives 628.3 / 2 =
    // 314.2, hence 315 segments. At least 4 keep a tiny arc in shape, and 2048 bound the work for
    // a huge one.
    int n = static_cast<int>(std::ceil(std::fabs(sweep) * std::max(devRadius, 1.0) / 2.0));
    n = std::clamp(n, 4, 2048);
    std::vector<QPointF> pts;
    pts.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        double a = a0 + sweep * i / n;
        pts.emplace_back(cx + rx * std::cos(a), cy - ry * std::sin(a));
    }
    return pts;
}
} // namespace

BOOL CZorvRasterDc::Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    double cx = (static_cast<double>(l) + r) / 2;
    double cy = (static_cast<double>(t) + b) / 2;
    double rx = std::fabs(static_cast<double>(r) - l) / 2;
    double ry = std::fabs(static_cast<double>(b) - t) / 2;
    // A box without width or height has no arc, and its radius would be a zero divisor in the
    // angles below.
    if (rx <= 0 || ry <= 0)
        return TRUE;
    // The two given points need not lie on the ellipse; they only mark directions from the centre.
    // Dividing by the radii turns the ellipse into a unit circle, so the angle fits the cosine and
    // sine used in ArcPoints. The minus sign turns downward y into counter-clockwise angles.
    double a0 = std::atan2(-(ys - cy) / ry, (xs - cx) / rx);
    double a1 = std::atan2(-(ye - cy) / ry, (xe - cx) / rx);
    double sweep = a1 - a0;
    // The sweep is brought to the sign of the drawing direction. From 0 to 90 degrees it is 90
    // counter-clockwise but -270 clockwise. Equal start and end directions give a sweep of zero,
    // which becomes a full turn, so the whole ellipse is drawn.
    if (m_state.arcDirection == AD_COUNTERCLOCKWISE) {
        if (sweep <= 0)
            sweep += 2 * M_PI;
    } else if (sweep >= 0) {
        sweep -= 2 * M_PI;
    }
    // The larger radius in device pixels decides how finely the arc is divided.
    double devR = std::max(rx * std::fabs(m_state.mapping.ScaleX()), ry * std::fabs(m_state.mapping.ScaleY()));
    DrawCurve(ArcPoints(cx, cy, rx, ry, a0, sweep, devR), false);
    return TRUE;
}

BOOL CZorvRasterDc::AngleArc(int x, int y, DWORD radius, float start, float sweep)
{
    if (radius > 0x7FFFFFFF || !std::isfinite(start) || !std::isfinite(sweep))
        return FALSE;
    double a0 = start * M_PI / 180.0;
    // The sweep is limited to 100 turns, and the drawing below to one. The end point still follows
    // the longer sweep: 450 degrees draws a full circle and leaves the position 90 degrees past
    // the start.
    double sw = std::clamp(static_cast<double>(sweep), -36000.0, 36000.0) * M_PI / 180.0;
    double r = radius;
    double devR = r * std::max(std::fabs(m_state.mapping.ScaleX()), std::fabs(m_state.mapping.ScaleY()));
    // A straight line leads from the current position to the arc's start.
    DrawCurve(ArcPoints(x, y, r, r, a0, std::clamp(sw, -2 * M_PI, 2 * M_PI), devR), true);
    // The current position changes after the drawing because DrawCurve starts its lead-in line
    // from the old one.
    double end = a0 + sw;
    m_state.cp = POINT{static_cast<LONG>(std::lround(x + r * std::cos(end))),
        static_cast<LONG>(std::lround(y - r * std::sin(end)))};
    return TRUE;
}

// Fills with the brush passed in, not the selected one. No outline is drawn, so the device
// rectangle is used at its full size, and its right and bottom edges are excluded without the
// correction Rectangle needs. An empty rectangle or a missing surface still counts as success.
BOOL CZorvRasterDc::FillRect(const RECT& rect, const CZorvGdiBrush& brush)
{
    QRect d = DeviceRect(rect.left, rect.top, rect.right, rect.bottom);
    if (d.isEmpty())
        return TRUE;
    QPainter p;
    if (!Begin(p, false))
        return TRUE;
    p.fillRect(d, RealizeBrush(brush));
    p.end();
    Changed(d);
    return TRUE;
}

BOOL CZorvRasterDc::FrameRect(const RECT& rect, const CZorvGdiBrush& brush)
{
    QRect d = DeviceRect(rect.left, rect.top, rect.right, rect.bottom);
    if (d.isEmpty())
        return TRUE;
    QPainter p;
    if (!Begin(p, false))
        return TRUE;
    QBrush qb = RealizeBrush(brush);
    // The frame is one device pixel thick whatever the mapping. The side strips start below the
    // top row and stop above the bottom one, so corners are not painted twice; for a height of 1
    // or 2 they have no length.
    p.fillRect(QRect(d.left(), d.top(), d.width(), 1), qb);
    p.fillRect(QRect(d.left(), d.bottom(), d.width(), 1), qb);
    p.fillRect(QRect(d.left(), d.top() + 1, 1, std::max(0, d.height() - 2)), qb);
    p.fillRect(QRect(d.right(), d.top() + 1, 1, std::max(0, d.height() - 2)), qb);
    p.end();
    Changed(d);
    return TRUE;
}

BOOL CZorvRasterDc::InvertRect(const RECT& rect)
{
    QRect d = DeviceRect(rect.left, rect.top, rect.right, rect.bottom);
    QPainter p;
    if (d.isEmpty() || !Begin(p, false))
        return TRUE;
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    // The colour has no effect, since this operation inverts what is already there; inverting the
    // same rectangle twice restores it.
    p.fillRect(d, Qt::black);
    p.end();
    Changed(d);
    return TRUE;
}

BOOL CZorvRasterDc::DrawFocusRect(const RECT& rect)
{
    // A dotted frame drawn by inverting every other pixel: drawing it again removes it.
    QRect d = DeviceRect(rect.left, rect.top, rect.right, rect.bottom);
    // Pixels are changed directly below, so the kept painter must be ended first, and the clip has
    // to be applied by hand.
    QImage* img = Target();
    if (!img || d.isEmpty())
        return TRUE;
    QRegion clip = SurfaceClip();
    if (m_state.hasClip)
        clip &= m_state.clip;
    // The parity of the device coordinates picks the pixels, so the same rectangle hits the same
    // ones when drawn again. The exclusive-or leaves the top byte of the pixel as it was.
    auto invert = [&](int x, int y) {
        if (((x + y) & 1) == 0 && img->rect().contains(x, y) && clip.contains(QPoint(x, y))) {
            auto* line = reinterpret_cast<QRgb*>(img->scanLine(y));
            line[x] ^= 0x00FFFFFFu;
        }
    };
    for (int x = d.left(); x <= d.right(); ++x) {
        invert(x, d.top());
        // In a frame one pixel high the top and bottom rows are the same; inverting that row twice
        // would cancel it. The side loop guards a one pixel wide frame likewise and skips the
        // corners, which are already done.
        if (d.bottom() != d.top())
            invert(x, d.bottom());
    }
    for (int y = d.top() + 1; y < d.bottom(); ++y) {
        invert(d.left(), y);
        if (d.right() != d.left())
            invert(d.right(), y);
    }
    Changed(d);
    return TRUE;
}

// The region is taken in device pixels and does not go through the mapping, unlike the rectangles
// of the other fills.
BOOL CZorvRasterDc::FillRegion(const QRegion& region, const CZorvGdiBrush& brush)
{
    QPainter p;
    if (!Begin(p, false))
        return TRUE;
    QBrush qb = RealizeBrush(brush);
    for (const QRect& r : region)
        p.fillRect(r, qb);
    p.end();
    Changed(region.boundingRect());
    return TRUE;
}

// Answers CLR_INVALID when the mapped point is outside the image or the clip and nothing was
// written. Otherwise it returns the requested colour without its top byte.
COLORREF CZorvRasterDc::SetPixel(int x, int y, COLORREF color)
{
    QImage* img = Target();
    QPoint d = Dev(x, y);
    if (!img || !img->rect().contains(d))
        return CLR_INVALID;
    QRegion clip = SurfaceClip();
    if (m_state.hasClip)
        clip &= m_state.clip;
    if (!clip.contains(d))
        return CLR_INVALID;
    img->setPixel(d, 0xFF000000u | ZorvQColor(color).rgb());
    Changed(QRect(d, QSize(1, 1)));
    return color & 0x00FFFFFF;
}

// Reading depends on the image bounds alone; a pixel outside the clip can still be read.
COLORREF CZorvRasterDc::GetPixel(int x, int y)
{
    QImage* img = Target();
    QPoint d = Dev(x, y);
    if (!img || !img->rect().contains(d))
        return CLR_INVALID;
    return ZorvColorRef(img->pixel(d));
}

// Sets the composition mode for a raster operation and reports what the operation consumes: a
// source image, the selected brush, or neither. For an unknown code it returns false and leaves
// the painter's mode alone.
bool CZorvRasterDc::BlitOp(QPainter& p, DWORD rop, bool* needsSource, bool* needsPattern)
{
    *needsSource = true;
    *needsPattern = false;
    switch (rop) {
    case SRCCOPY: p.setCompositionMode(QPainter::CompositionMode_Source); return true;
    case SRCPAINT: p.setCompositionMode(QPainter::RasterOp_SourceOrDestination); return true;
    case SRCAND: p.setCompositionMode(QPainter::RasterOp_SourceAndDestination); return true;
    case SRCINVERT: p.setCompositionMode(QPainter::RasterOp_SourceXorDestination); return true;
    case SRCERASE: p.setCompositionMode(QPainter::RasterOp_SourceAndNotDestination); return true;
    case NOTSRCCOPY: p.setCompositionMode(QPainter::RasterOp_NotSource); return true;
    case NOTSRCERASE: p.setCompositionMode(QPainter::RasterOp_NotSourceAndNotDestination); return true;
    case MERGEPAINT: p.setCompositionMode(QPainter::RasterOp_NotSourceOrDestination); return true;
    default: break;
    }
    *needsSource = false;
    switch (rop) {
    case PATCOPY: *needsPattern = true; p.setCompositionMode(QPainter::CompositionMode_Source); return true;
    case PATINVERT: *needsPattern = true; p.setCompositionMode(QPainter::RasterOp_SourceXorDestination); return true;
    case DSTINVERT: p.setCompositionMode(QPainter::RasterOp_NotDestination); return true;
    case BLACKNESS: p.setCompositionMode(QPainter::RasterOp_ClearDestination); return true;
    case WHITENESS: p.setCompositionMode(QPainter::RasterOp_SetDestination); return true;
    default: return false;
    }
}

// With no source context, a raster operation that needs one fails inside StretchBlt, while pattern
// and destination operations go through.
BOOL CZorvRasterDc::PatBlt(int x, int y, int w, int h, DWORD rop)
{
    return StretchBlt(x, y, w, h, nullptr, 0, 0, 0, 0, rop, "PatBlt");
}

BOOL CZorvRasterDc::StretchBlt(int x, int y, int w, int h, CZorvDc* src, int xs, int ys, int ws, int hs, DWORD rop,
    const char*)
{
    QPoint d0 = Dev(x, y);
    // The far corner is added in 64 bits and clamped, because position plus size can exceed an
    // int.
    QPoint d1 = Dev(static_cast<int>(std::clamp<long long>(static_cast<long long>(x) + w, INT32_MIN, INT32_MAX)),
        static_cast<int>(std::clamp<long long>(static_cast<long long>(y) + h, INT32_MIN, INT32_MAX)));
    // The signs of dw and dh are kept for the mirroring test below; the rectangle itself is
    // normalised.
    int dw = d1.x() - d0.x();
    int dh = d1.y() - d0.y();
    QRect drect(std::min(d0.x(), d1.x()), std::min(d0.y(), d1.y()), std::abs(dw), std::abs(dh));
    QImage* target = Target();
    if (!target)
        return TRUE;
    if (drect.isEmpty())
        return TRUE;
    if (static_cast<long long>(drect.width()) * drect.height() > kZorvMaxBitmapPixels)
        return FALSE;

    QImage piece;
    {
        QPainter probe;
        bool needsSource = false;
        bool needsPattern = false;
        // The operation is tried on a one pixel image first, to learn whether it is known and
        // needs a source before a painter is opened on the real target. The source is then copied
        // while no painter is active, so a blit within one image reads the old pixels even where
        // the two areas overlap.
        QImage scratch(1, 1, QImage::Format_RGB32);
        probe.begin(&scratch);
        bool known = BlitOp(probe, rop, &needsSource, &needsPattern);
        probe.end();
        if (!known)
            return FALSE;
        if (needsSource) {
            auto* rsrc = dynamic_cast<CZorvRasterDc*>(src);
            QImage* simg = rsrc ? rsrc->Target() : nullptr;
            if (!simg)
                return FALSE;
            POINT s0 = src->Mapping().LPtoDP(POINT{xs, ys});
            POINT s1 = src->Mapping().LPtoDP(POINT{static_cast<LONG>(std::clamp<long long>(static_cast<long long>(xs) + ws, INT32_MIN, INT32_MAX)),
                static_cast<LONG>(std::clamp<long long>(static_cast<long long>(ys) + hs, INT32_MIN, INT32_MAX))});
            long long sw = static_cast<long long>(s1.x) - s0.x;
            long long sh = static_cast<long long>(s1.y) - s0.y;
            if (sw == 0 || sh == 0)
                return TRUE;
            // The source size depends on the source context's mapping, so it is checked separately
            // from the destination before the copy allocates memory.
            if (std::llabs(sw) * std::llabs(sh) > kZorvMaxBitmapPixels)
                return FALSE;
            QRect srect(static_cast<int>(std::min<long long>(s0.x, s1.x)), static_cast<int>(std::min<long long>(s0.y, s1.y)),
                static_cast<int>(std::llabs(sw)), static_cast<int>(std::llabs(sh)));
            // Source rows and columns run the way their logical axes run on each device, so a
            // source whose axis points the other way than the destination's is mirrored.
            piece = simg->copy(srect).convertToFormat(QImage::Format_RGB32);
            // With positive sizes, a destination whose y runs upward has dh below zero while an
            // ordinary source has sh above zero. The signs differ, so the rows are flipped.
            bool flipX = (dw < 0) != (sw < 0);
            bool flipY = (dh < 0) != (sh < 0);
            if (flipX || flipY)
                piece = piece.mirrored(flipX, flipY);
            // Fast scaling picks existing pixels without blending them, which keeps the colours
            // exact for the bitwise operations.
            if (piece.size() != drect.size())
                piece = piece.scaled(drect.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        }
    }
    QPainter p;
    if (!Begin(p, false))
        return TRUE;
    bool needsSource = false;
    bool needsPattern = false;
    // Begin has set plain drawing on this painter, so the operation tried on the probe has to be
    // set again here.
    BlitOp(p, rop, &needsSource, &needsPattern);
    if (needsSource)
        p.drawImage(drect.topLeft(), piece);
    else if (needsPattern)
        p.fillRect(drect, RealizeBrush(*m_state.brush));
    else
        p.fillRect(drect, rop == WHITENESS ? Qt::white : Qt::black);
    p.end();
    Changed(drect);
    return TRUE;
}

// The result is in device pixels because the font is built at device size; callers convert it when
// they need logical units.
double CZorvRasterDc::TextWidth(const QString& text)
{
    return QFontMetricsF(CurrentFont()).horizontalAdvance(text);
}

double CZorvRasterDc::TextAscent()
{
    return QFontMetricsF(CurrentFont()).ascent();
}

double CZorvRasterDc::TextDescent()
{
    return QFontMetricsF(CurrentFont()).descent();
}

BOOL CZorvRasterDc::TextOut(int x, int y, const QString& text)
{
    if (!CZorvGdiFontEngine::Available())
        return FALSE;
    const UINT align = m_state.textAlign;
    POINT ref = (align & TA_UPDATECP) ? m_state.cp : POINT{x, y};
    QFont font = CurrentFont();
    QFontMetricsF fm(font);
    const double w = fm.horizontalAdvance(text);
    const double a = fm.ascent();
    const double de = fm.descent();
    double dx = 0;
    // TA_CENTER contains the bit of TA_RIGHT, so the masked value is compared as a whole; testing
    // single bits would confuse the two.
    switch (align & TA_CENTER) {
    case TA_CENTER: dx = -w / 2; break;
    case TA_RIGHT: dx = -w; break;
    default: break;
    }
    double dy = a; // TA_TOP: the reference point is the top of the cell
    // TA_BASELINE likewise contains the bit of TA_BOTTOM and must be tested first. For bottom
    // alignment the baseline is raised by the descent, so that the lower edge of the cell meets
    // the reference point.
    if ((align & TA_BASELINE) == TA_BASELINE)
        dy = 0;
    else if (align & TA_BOTTOM)
        dy = -de;
    const double angle = CZorvGdiFontEngine::EscapementDegrees(m_state.font->logFont);
    QPoint origin = Dev(ref.x, ref.y);
    if (align & TA_UPDATECP) {
        // The position advances along the slanted baseline: a left-aligned text 50 pixels wide at
        // 90 degrees moves it 50 pixels up. Right-aligned text moves it backwards and centred text
        // adds no movement. This happens before Begin, so it holds even if nothing can be painted.
        double move = (align & TA_CENTER) == TA_CENTER ? 0 : ((align & TA_CENTER) == TA_RIGHT ? -w : w);
        double rad = angle * M_PI / 180.0;
        POINT end{static_cast<LONG>(std::lround(origin.x() + move * std::cos(rad))),
            static_cast<LONG>(std::lround(origin.y() - move * std::sin(rad)))};
        m_state.cp = m_state.mapping.DPtoLP(end);
    }
    QPainter p;
    if (!Begin(p, false))
        return TRUE;
    // Moving the origin to the reference point before turning makes the text rotate about that
    // point. Qt turns clockwise for positive angles, hence the minus sign.
    p.translate(origin);
    p.rotate(-angle);
    if (m_state.bkMode == OPAQUE)
        p.fillRect(QRectF(dx, dy - a, w, a + de), ZorvQColor(m_state.bkColor));
    p.setFont(font);
    p.setPen(ZorvQColor(m_state.textColor));
    p.drawText(QPointF(dx, dy), text);
    p.end();
    Changed(QRect());
    return TRUE;
}

int CZorvRasterDc::DrawText(const QString& text, RECT& rect, UINT format)
{
    if (!CZorvGdiFontEngine::Available())
        return 0;
    // Layout works in device pixels, so the box is mapped and its corners sorted first, as in
    // DeviceRect.
    QPoint a = Dev(rect.left, rect.top);
    QPoint b = Dev(rect.right, rect.bottom);
    QRectF box(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
        QSizeF(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
    std::vector<CZorvTextLine> lines;
    QRectF used = LayoutText(text, box, format, lines);
    const double ascent = TextAscent();
    const double lineHeight = ascent + TextDescent();
    if (format & DT_CALCRECT) {
        // Measuring only: the left and top stay, the right and bottom are moved, and nothing is
        // painted. Sizes are rounded up to whole pixels so that the text is not cut, and take the
        // sign of the scale because an axis may run backwards.
        const double sx = m_state.mapping.ScaleX() < 0 ? -1 : 1;
        const double sy = m_state.mapping.ScaleY() < 0 ? -1 : 1;
        double w = (format & DT_WORDBREAK) ? std::max(used.width(), 0.0) : used.width();
        rect.right = rect.left + static_cast<LONG>(sx * ToLogicalX(std::ceil(w)));
        rect.bottom = rect.top + static_cast<LONG>(sy * ToLogicalY(std::ceil(used.height())));
        return ToLogicalY(std::ceil(used.height()));
    }
    QPainter p;
    if (!Begin(p, false))
        return ToLogicalY(used.height());
    // The box is intersected with the clip from Setup; replacing that clip would let text escape
    // the context's own clip region.
    if (!(format & DT_NOCLIP))
        p.setClipRect(box.toAlignedRect(), Qt::IntersectClip);
    QFont font = CurrentFont();
    p.setFont(font);
    for (const CZorvTextLine& line : lines) {
        // The background is filled line by line, as wide as the line's text, so the rest of the
        // box keeps its pixels.
        if (m_state.bkMode == OPAQUE)
            p.fillRect(QRectF(line.x, line.baseline - ascent, TextWidth(line.text), lineHeight),
                ZorvQColor(m_state.bkColor));
        p.setPen(ZorvQColor(m_state.textColor));
        p.drawText(QPointF(line.x, line.baseline), line.text);
    }
    p.end();
    Changed(QRect());
    return ToLogicalY(used.height());
}

// Gives both sizes in device pixels. The two pointers must be valid, and when fonts are
// unavailable the targets are left unchanged.
bool CZorvRasterDc::MeasureText(const QString& text, double* width, double* height)
{
    if (!CZorvGdiFontEngine::Available())
        return false;
    QFontMetricsF fm(CurrentFont());
    *width = fm.horizontalAdvance(text);
    *height = fm.ascent() + fm.descent();
    return true;
}

bool CZorvRasterDc::FontMetrics(TEXTMETRICW* tm)
{
    if (!CZorvGdiFontEngine::Available() || !tm)
        return false;
    QFont font = CurrentFont();
    QFontMetricsF fm(font);
    std::memset(tm, 0, sizeof *tm);
    const LOGFONTW& lf = m_state.font->logFont;
    tm->tmAscent = ToLogicalY(fm.ascent());
    tm->tmDescent = ToLogicalY(fm.descent());
    // The height is the sum of the two rounded values, not a rounded sum, so that ascent plus
    // descent matches it exactly.
    tm->tmHeight = tm->tmAscent + tm->tmDescent;
    // Internal leading is the part of the cell beyond the em size, with zero as its floor because
    // rounding could make it negative.
    tm->tmInternalLeading = std::max<LONG>(0, tm->tmHeight - ToLogicalY(font.pixelSize()));
    tm->tmExternalLeading = ToLogicalY(std::max(0.0, fm.leading()));
    tm->tmAveCharWidth = ToLogicalX(fm.averageCharWidth());
    tm->tmMaxCharWidth = ToLogicalX(fm.maxWidth());
    tm->tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFFFC;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = lf.lfItalic;
    tm->tmUnderlined = lf.lfUnderline;
    tm->tmStruckOut = lf.lfStrikeOut;
    tm->tmPitchAndFamily = static_cast<BYTE>(TMPF_TRUETYPE | TMPF_VECTOR | (font.fixedPitch() ? 0 : TMPF_FIXED_PITCH));
    tm->tmCharSet = lf.lfCharSet;
    return true;
}
