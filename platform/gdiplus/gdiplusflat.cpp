/*
 * Implements paths, matrices, pens, brushes and graphics as small heap structs around Qt values. A
 * caller creates a graphics from a device context, which lends its image and a copy of its clip,
 * then sets a world transform and draws. Each drawing call opens its own QPainter through Begin,
 * and that painter ends when the call returns, so nothing stays open between calls. Create calls
 * hand out raw pointers that the caller frees with the matching delete call; the shared string
 * format is the exception. Missing arguments are answered with InvalidParameter.
 */
#include "gdiplus/gdiplusflat.h"

#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <memory>

#include "gdi/zorvrasterdc.h"
#include "win/zorvwindowlistener.h"

using namespace Gdiplus;

struct GpPath {
    QPainterPath path;
};
struct GpMatrix {
    QTransform t;
};
struct GpPen {
    QColor colour;
    REAL width = 1;
    Qt::PenCapStyle startCap = Qt::FlatCap, endCap = Qt::FlatCap;
};
struct GpBrush {
    QColor colour;
};
struct GpFontFamily {
    QString name;
};
struct GpStringFormat {};
// The shared pointer keeps the context object alive even after its handle is removed. The image is
// borrowed, not owned, and the image pointer and clip are taken once at creation, so a later clip
// change on the context is not seen here.
struct GpGraphics {
    std::shared_ptr<CZorvDc> dc;
    QImage* image = nullptr;
    QTransform world;
    QRegion clip;
    bool hasClip = false;
};

namespace {

// Splits a packed colour, alpha in the top byte: 0x80FF0000 becomes red 255, green 0, blue 0,
// alpha 128.
QColor Colour(ARGB c)
{
    return QColor(static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF),
        static_cast<int>(c >> 24));
}

// A painter on the graphics' image, with its clip and world transform, antialiased.
bool Begin(GpGraphics* g, QPainter& p)
{
    if (!g || !g->image || g->image->isNull())
        return false;
    ZorvGdiReleaseKeptPainter(); // one painter on an image at a time
    p.begin(g->image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The clip must be set before the transform. QPainter reads a clip region in the coordinates
    // in force at that moment, and this one is in device pixels; set afterwards, it would be
    // scaled and moved with the world.
    if (g->hasClip)
        p.setClipRegion(g->clip);
    p.setTransform(g->world);
    return true;
}

QPen QtPen(const GpPen* pen)
{
    QPen q(pen->colour);
    // Width 0 is the thinnest line the device draws (one pixel whatever the transform).
    q.setWidthF(pen->width);
    q.setCosmetic(pen->width <= 0);
    // QPen has one cap style for both ends. A round cap at either end rounds both; otherwise the
    // start cap decides, so a flat start with a square end draws flat.
    q.setCapStyle(pen->startCap == Qt::RoundCap || pen->endCap == Qt::RoundCap ? Qt::RoundCap : pen->startCap);
    q.setJoinStyle(Qt::MiterJoin);
    return q;
}

} // namespace

// There is no library state to set up, so the token is a constant and GdiplusShutdown has nothing
// to undo.
GpStatus GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, void*)
{
    if (!token || !input)
        return InvalidParameter;
    *token = 1;
    return Ok;
}

void GdiplusShutdown(ULONG_PTR) {}

GpStatus GdipCreatePath(FillMode mode, GpPath** path)
{
    if (!path)
        return InvalidParameter;
    *path = new GpPath;
    (*path)->path.setFillRule(mode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
    return Ok;
}

GpStatus GdipDeletePath(GpPath* path)
{
    delete path;
    return Ok;
}

GpStatus GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2)
{
    if (!path)
        return InvalidParameter;
    path->path.moveTo(x1, y1);
    path->path.lineTo(x2, y2);
    return Ok;
}

// Only the origin of the layout rectangle is used: its width and height neither wrap nor cut the
// text. Of the style bits, only bold is read.
GpStatus GdipAddPathString(GpPath* path, const wchar_t* text, int length, const GpFontFamily* family, int style,
    REAL emSize, const RectF* layout, const GpStringFormat*)
{
    if (!path || !text || !family || !layout || emSize <= 0)
        return InvalidParameter;
    const QString s = length < 0 ? QString::fromWCharArray(text) : QString::fromWCharArray(text, length);
    // Outlines are taken at a large size and scaled down, so small em sizes keep their shapes.
    constexpr qreal kBase = 100.0;
    QFont font(family->name);
    font.setPixelSize(static_cast<int>(kBase));
    font.setBold((style & FontStyleBold) != 0);
    font.setStyleStrategy(QFont::PreferOutline);
    QPainterPath glyphs;
    glyphs.addText(0, 0, font, s);
    // GDI+ puts the layout origin at the top of the line: the ascent goes below it.
    const QFontMetricsF metrics(font);
    // The steps apply to a point in reverse of the order written: lowered by the ascent in
    // 100-pixel units, then scaled, then moved to the layout origin. With emSize 20 and an ascent
    // of 90, the baseline lands 90 * 0.2 = 18 units below the layout's Y.
    QTransform t;
    t.translate(layout->X, layout->Y);
    t.scale(emSize / kBase, emSize / kBase);
    t.translate(0, metrics.ascent());
    path->path.addPath(t.map(glyphs));
    return Ok;
}

GpStatus GdipGetPathWorldBounds(GpPath* path, RectF* bounds, const GpMatrix* matrix, const GpPen*)
{
    if (!path || !bounds)
        return InvalidParameter;
    // The path itself is mapped before it is measured. Mapping its box instead would give too
    // large a result under rotation.
    QRectF r = matrix ? matrix->t.map(path->path).boundingRect() : path->path.boundingRect();
    bounds->X = static_cast<REAL>(r.x());
    bounds->Y = static_cast<REAL>(r.y());
    bounds->Width = static_cast<REAL>(r.width());
    bounds->Height = static_cast<REAL>(r.height());
    return Ok;
}

// The name is matched without regard to case and kept as the caller spelled it. A family that is
// not found sets the output to null, whereas InvalidParameter leaves it untouched.
GpStatus GdipCreateFontFamilyFromName(const wchar_t* name, void*, GpFontFamily** family)
{
    if (!name || !family)
        return InvalidParameter;
    const QString qname = QString::fromWCharArray(name);
    if (!QFontDatabase::families().contains(qname, Qt::CaseInsensitive)) {
        *family = nullptr;
        return FontFamilyNotFound;
    }
    *family = new GpFontFamily{qname};
    return Ok;
}

GpStatus GdipDeleteFontFamily(GpFontFamily* family)
{
    delete family;
    return Ok;
}

GpStatus GdipStringFormatGetGenericTypographic(GpStringFormat** format)
{
    if (!format)
        return InvalidParameter;
    // One static object serves all callers, so it must not be deleted.
    static GpStringFormat shared;
    *format = &shared;
    return Ok;
}

GpStatus GdipCreateMatrix(GpMatrix** matrix)
{
    if (!matrix)
        return InvalidParameter;
    *matrix = new GpMatrix;
    return Ok;
}

GpStatus GdipCreateMatrix2(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy, GpMatrix** matrix)
{
    if (!matrix)
        return InvalidParameter;
    *matrix = new GpMatrix{QTransform(m11, m12, m21, m22, dx, dy)};
    return Ok;
}

GpStatus GdipDeleteMatrix(GpMatrix* matrix)
{
    delete matrix;
    return Ok;
}

GpStatus GdipSetMatrixElements(GpMatrix* matrix, REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy)
{
    if (!matrix)
        return InvalidParameter;
    matrix->t = QTransform(m11, m12, m21, m22, dx, dy);
    return Ok;
}

// The order is the one GdipCreateMatrix2 takes, so the values can be passed straight back. The
// array must have room for six.
GpStatus GdipGetMatrixElements(const GpMatrix* matrix, REAL* six)
{
    if (!matrix || !six)
        return InvalidParameter;
    const QTransform& t = matrix->t;
    six[0] = static_cast<REAL>(t.m11());
    six[1] = static_cast<REAL>(t.m12());
    six[2] = static_cast<REAL>(t.m21());
    six[3] = static_cast<REAL>(t.m22());
    six[4] = static_cast<REAL>(t.dx());
    six[5] = static_cast<REAL>(t.dy());
    return Ok;
}

// QTransform maps row vectors (p * M): "prepend" (the new operation applied first) is the
// operation's matrix on the left.
GpStatus GdipScaleMatrix(GpMatrix* matrix, REAL sx, REAL sy, MatrixOrder order)
{
    if (!matrix)
        return InvalidParameter;
    const QTransform s = QTransform::fromScale(sx, sy);
    // With a matrix that moves x by 10 and a scale of 2, x = 3 gives 3 * 2 + 10 = 16 when
    // prepended and (3 + 10) * 2 = 26 when appended.
    matrix->t = order == MatrixOrderPrepend ? s * matrix->t : matrix->t * s;
    return Ok;
}

GpStatus GdipTranslateMatrix(GpMatrix* matrix, REAL dx, REAL dy, MatrixOrder order)
{
    if (!matrix)
        return InvalidParameter;
    const QTransform s = QTransform::fromTranslate(dx, dy);
    // With a matrix that scales by 2 and a move of 5, x = 3 gives (3 + 5) * 2 = 16 when prepended
    // and 3 * 2 + 5 = 11 when appended.
    matrix->t = order == MatrixOrderPrepend ? s * matrix->t : matrix->t * s;
    return Ok;
}

// Maps in place. The array holds count x, y pairs, so 2 * count values; a count of 0 succeeds and
// changes nothing.
GpStatus GdipTransformMatrixPoints(const GpMatrix* matrix, REAL* xy, int count)
{
    if (!matrix || !xy || count < 0)
        return InvalidParameter;
    for (int i = 0; i < count; ++i) {
        const QPointF p = matrix->t.map(QPointF(xy[2 * i], xy[2 * i + 1]));
        xy[2 * i] = static_cast<REAL>(p.x());
        xy[2 * i + 1] = static_cast<REAL>(p.y());
    }
    return Ok;
}

GpStatus GdipCreateFromHDC(HDC hdc, GpGraphics** graphics)
{
    if (!graphics)
        return InvalidParameter;
    auto dc = ZorvGdiFindDc(hdc);
    // The cast gives null both for an unknown handle and for a context that is not a raster one,
    // so the test below refuses both.
    auto* raster = dynamic_cast<CZorvRasterDc*>(dc.get());
    if (!raster || !raster->Target())
        return InvalidParameter;
    auto* g = new GpGraphics;
    g->dc = dc;
    g->image = raster->Target();
    // The clip is copied but the mapping mode is not: the world starts as identity, so coordinates
    // are image pixels until GdipSetWorldTransform.
    g->hasClip = raster->State().hasClip;
    g->clip = raster->State().clip;
    *graphics = g;
    return Ok;
}

GpStatus GdipDeleteGraphics(GpGraphics* graphics)
{
    // The drawing calls write to the image without telling the window, so it is notified here,
    // before the delete drops the context.
    if (graphics && graphics->dc && graphics->dc->Window())
        ZorvNotifyWindowSurfaceChanged(graphics->dc->Window());
    delete graphics;
    return Ok;
}

GpStatus GdipGraphicsClear(GpGraphics* graphics, ARGB colour)
{
    QPainter p;
    if (!Begin(graphics, p))
        return InvalidParameter;
    // The fill covers the image in device pixels, so the world transform must be off. The clip
    // still applies, and Source mode replaces pixels instead of blending a translucent colour over
    // them.
    p.resetTransform();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(QPoint(0, 0), graphics->image->size()), Colour(colour));
    return Ok;
}

GpStatus GdipSetWorldTransform(GpGraphics* graphics, const GpMatrix* matrix)
{
    if (!graphics || !matrix)
        return InvalidParameter;
    graphics->world = matrix->t;
    return Ok;
}

// The unit is not consulted. A positive width scales with the world transform, and both caps start
// flat.
GpStatus GdipCreatePen1(ARGB colour, REAL width, Unit, GpPen** pen)
{
    if (!pen)
        return InvalidParameter;
    *pen = new GpPen{Colour(colour), width};
    return Ok;
}

GpStatus GdipDeletePen(GpPen* pen)
{
    delete pen;
    return Ok;
}

GpStatus GdipSetPenStartCap(GpPen* pen, LineCap cap)
{
    if (!pen)
        return InvalidParameter;
    pen->startCap = cap == LineCapRound ? Qt::RoundCap : cap == LineCapSquare ? Qt::SquareCap : Qt::FlatCap;
    return Ok;
}

GpStatus GdipSetPenEndCap(GpPen* pen, LineCap cap)
{
    if (!pen)
        return InvalidParameter;
    pen->endCap = cap == LineCapRound ? Qt::RoundCap : cap == LineCapSquare ? Qt::SquareCap : Qt::FlatCap;
    return Ok;
}

GpStatus GdipCreateSolidFill(ARGB colour, GpSolidFill** brush)
{
    if (!brush)
        return InvalidParameter;
    *brush = new GpBrush{Colour(colour)};
    return Ok;
}

GpStatus GdipDeleteBrush(GpBrush* brush)
{
    delete brush;
    return Ok;
}

GpStatus GdipDrawPath(GpGraphics* graphics, const GpPen* pen, const GpPath* path)
{
    QPainter p;
    // Begin comes last so that no painter is opened when the pen or path is missing.
    if (!pen || !path || !Begin(graphics, p))
        return InvalidParameter;
    p.strokePath(path->path, QtPen(pen));
    return Ok;
}

GpStatus GdipFillPath(GpGraphics* graphics, const GpBrush* brush, const GpPath* path)
{
    QPainter p;
    if (!brush || !path || !Begin(graphics, p))
        return InvalidParameter;
    // Where outlines overlap, the fill rule chosen in GdipCreatePath decides what is inside.
    p.fillPath(path->path, brush->colour);
    return Ok;
}

GpStatus GdipDrawLineI(GpGraphics* graphics, const GpPen* pen, int x1, int y1, int x2, int y2)
{
    QPainter p;
    if (!pen || !Begin(graphics, p))
        return InvalidParameter;
    p.setPen(QtPen(pen));
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    return Ok;
}
