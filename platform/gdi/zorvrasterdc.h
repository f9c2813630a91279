#pragma once
// A device context that draws into an image with QPainter, antialiasing off, with Win32's pen,
// brush, raster-operation and text rules. Subclasses say which image (a selected bitmap, a
// window's backing image) and which part of it may be drawn.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <functional>
#include <memory>

#include "gdi/zorvdc.h"

class CZorvRasterDc : public CZorvDc {
public:
    using CZorvDc::CZorvDc;

    QSize DeviceSize() const override;

    BOOL LineTo(int x, int y) override;
    BOOL Polyline(const POINT* pts, int count) override;
    BOOL Polygon(const POINT* pts, int count) override;
    BOOL PolyPolygon(const POINT* pts, const INT* counts, int polygons) override;
    BOOL Rectangle(int l, int t, int r, int b) override;
    BOOL Ellipse(int l, int t, int r, int b) override;
    BOOL Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye) override;
    BOOL AngleArc(int x, int y, DWORD radius, float start, float sweep) override;
    BOOL FillRect(const RECT& rect, const CZorvGdiBrush& brush) override;
    BOOL FrameRect(const RECT& rect, const CZorvGdiBrush& brush) override;
    BOOL InvertRect(const RECT& rect) override;
    BOOL DrawFocusRect(const RECT& rect) override;
    BOOL FillRegion(const QRegion& deviceRegion, const CZorvGdiBrush& brush) override;
    COLORREF SetPixel(int x, int y, COLORREF color) override;
    COLORREF GetPixel(int x, int y) override;
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop) override;
    BOOL StretchBlt(int x, int y, int w, int h, CZorvDc* src, int xs, int ys, int ws, int hs, DWORD rop,
        const char* name) override;
    BOOL TextOut(int x, int y, const QString& text) override;
    int DrawText(const QString& text, RECT& rect, UINT format) override;
    bool MeasureText(const QString& text, double* width, double* height) override;
    bool FontMetrics(TEXTMETRICW* tm) override;

    ~CZorvRasterDc() override;

    // The image drawn into (nullptr: nothing to draw on), for any use outside the figure calls:
    // a painter kept open for a run of figures is finished first.
    QImage* Target();

    // Whether the painter of a run of figures may stay open between calls (memory contexts,
    // whose image only the context and the bitmap functions reach).
    virtual bool KeepsPainter() const { return false; }

protected:
    // The image itself, without finishing a kept painter.
    virtual QImage* TargetImage() = 0;
    // What the figure, text and fill calls paint on: the target image (nullptr when there is none
    // or it is empty). A vector surface (a printed page) answers a paint device of its own; on
    // such a surface only the copying raster operations draw and blits and pixel calls do nothing.
    virtual QPaintDevice* PaintSurface();
    // Finishes this context's kept painter, if it has one.
    void ReleasePainter();

    // The part of the image that may be drawn, in device units (before the DC's clip region).
    virtual QRegion SurfaceClip();
    // Called after drawing touched `deviceRect`.
    virtual void Changed(const QRect& deviceRect) { (void)deviceRect; }

    double TextWidth(const QString& text) override;
    double TextAscent() override;
    double TextDescent() override;

private:
    QPoint Dev(int x, int y) const;
    QPointF DevF(double x, double y) const;
    // Starts a painter on the paint surface with clipping and the ROP2 mode; false when there is
    // nothing to draw (no surface, R2_NOP).
    bool Begin(QPainter& p, bool useRop2);
    bool Setup(QPainter& p, QPaintDevice* device, bool useRop2);
    // Draws one figure with the current pen (and, when `filled`, the current brush) under the
    // ROP2 mode; nothing when there is nothing to draw on.
    void PaintFigure(bool filled, const std::function<void(QPainter&)>& draw);
    QPen RealizePen() const;
    QBrush RealizeBrush(const CZorvGdiBrush& brush) const;
    QFont CurrentFont() const;
    void DrawCurve(const std::vector<QPointF>& logical, bool leadIn);
    bool BlitOp(QPainter& p, DWORD rop, bool* needsSource, bool* needsPattern);
    QRect DeviceRect(int l, int t, int r, int b) const;

    // The Qt font of the last LOGFONT and scale used, kept because text calls come in runs.
    struct FontCache {
        bool valid = false;
        LOGFONTW logFont{};
        double scaleX = 0;
        double scaleY = 0;
        QFont font;
    };
    mutable FontCache m_fontCache;

    // The painter kept open over a run of figures, with the image and the state it was begun for.
    struct KeptPainter {
        QPainter painter;
        QImage* image = nullptr;
        int rop2 = 0;
        bool hasClip = false;
        QRegion clip;
        POINT brushOrg{};
    };
    std::unique_ptr<KeptPainter> m_kept;
    friend void ZorvGdiReleaseKeptPainter();
};

// Colour conversions between COLORREF and Qt.
QColor ZorvQColor(COLORREF c);
COLORREF ZorvColorRef(QRgb rgb);
