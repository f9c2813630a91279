#pragma once
// A printer-like device context: a page of a given paper size and resolution with an unprintable
// margin. The device units are the printable area's pixels (origin at the printable corner);
// GetDeviceCaps answers the paper and margin sizes as a printer does, and IsPrinting is true.
//
// A raster page draws into a white page image that can be read for saving or comparison. A
// vector page keeps every figure and text as painter commands (no pixels), to be played onto a
// real printer surface such as a PDF page, so that lines stay lines at any resolution.
#include "gdi/zorvrasterdc.h"

#include <QPicture>

#include <deque>

class CZorvPrinterDc : public CZorvRasterDc {
public:
    CZorvPrinterDc(int paperWidthMm, int paperHeightMm, int dpi, int marginMm, bool vector = false);
    int Dpi() const override { return m_dpi; }
    bool IsPrinting() const override { return true; }
    int DeviceCaps(int index) const override;
    QSize DeviceSize() const override { return m_printable; }
    bool IsVector() const { return m_vector; }
    // Plays the vector page's commands onto `painter` in the order they were drawn, in device
    // units (printable-area pixels); false for a raster page.
    bool Play(QPainter& painter) const;

private:
    QImage m_page;
    std::deque<QPicture> m_pictures;
    QSize m_printable;
    int m_dpi;
    int m_paperWidthPx;
    int m_paperHeightPx;
    int m_marginPx;
    bool m_vector;

protected:
    QImage* TargetImage() override { return m_page.isNull() ? nullptr : &m_page; }
    QPaintDevice* PaintSurface() override;
    QRegion SurfaceClip() override { return QRegion(QRect(QPoint(0, 0), m_printable)); }
};

// A printer-like context (nullptr for sizes that are not acceptable) and its page image.
HDC ZorvCreatePrinterDC(int paperWidthMm, int paperHeightMm, int dpi, int marginMm);
QImage* ZorvPrinterPage(HDC hdc);
// A vector printer context (nullptr for sizes that are not acceptable), and the playing of what
// was drawn on it onto a painter (false when `hdc` is not a vector page).
HDC ZorvCreateVectorPrinterDC(int paperWidthMm, int paperHeightMm, int dpi, int marginMm);
bool ZorvPlayPrinterPage(HDC hdc, QPainter& painter);
