/*
 * Builds a page context in device pixels from millimetres and dpi, either as a white image or as a
 * list of recorded pictures. The two creating functions check the sizes, construct the context and
 * register a handle only if it ended up with a usable page. Drawing then reaches the page through
 * TargetImage or PaintSurface, and the result is fetched as an image or replayed with Play.
 */
#include "gdi/zorvprinterdc.h"

#include <algorithm>
#include <cmath>

namespace {
// For example, 210 mm at 300 dpi is 2480.3, hence 2480 pixels.
int MmToPx(int mm, int dpi)
{
    return static_cast<int>(std::lround(mm * dpi / 25.4));
}

bool AcceptablePage(int paperWidthMm, int paperHeightMm, int dpi, int marginMm)
{
    return paperWidthMm > 0 && paperHeightMm > 0 && paperWidthMm <= 10000 && paperHeightMm <= 10000 && dpi > 0
        && dpi <= 2400 && marginMm >= 0;
}
} // namespace

CZorvPrinterDc::CZorvPrinterDc(int paperWidthMm, int paperHeightMm, int dpi, int marginMm, bool vector)
    : CZorvRasterDc(Kind::Memory), m_dpi(dpi), m_paperWidthPx(MmToPx(paperWidthMm, dpi)),
      m_paperHeightPx(MmToPx(paperHeightMm, dpi)), m_marginPx(MmToPx(marginMm, dpi)), m_vector(vector)
{
    // The mapping needs the page's resolution before a metric mode is chosen, because such a mode
    // derives its extents from it.
    m_state.mapping.SetResolution(dpi, dpi);
    int w = m_paperWidthPx - 2 * m_marginPx;
    int h = m_paperHeightPx - 2 * m_marginPx;
    // Leaving here keeps m_printable empty and m_page null, which is how the creating functions
    // recognise a failed page.
    if (w <= 0 || h <= 0)
        return;
    if (vector) {
        m_printable = QSize(w, h);
    } else if (static_cast<long long>(w) * h <= kZorvMaxBitmapPixels) {
        m_page = QImage(w, h, QImage::Format_RGB32);
        m_page.fill(Qt::white);
        m_printable = m_page.size();
    }
}

int CZorvPrinterDc::DeviceCaps(int index) const
{
    switch (index) {
    case PHYSICALWIDTH: return m_paperWidthPx;
    case PHYSICALHEIGHT: return m_paperHeightPx;
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY: return m_marginPx;
    default: return CZorvRasterDc::DeviceCaps(index);
    }
}

// A raster page paints on its image. For a vector page the returned pointer stays good while the
// painter is open, because adding to the end of a deque does not move the pictures already in it.
QPaintDevice* CZorvPrinterDc::PaintSurface()
{
    if (!m_vector)
        return CZorvRasterDc::PaintSurface();
    if (m_printable.isEmpty())
        return nullptr;
    // A painter begun on a picture starts it anew: each run of drawing gets a picture of its own.
    m_pictures.emplace_back();
    return &m_pictures.back();
}

bool CZorvPrinterDc::Play(QPainter& painter) const
{
    if (!m_vector)
        return false;
    // A picture plays at the painter's resolution over its own (the screen's): the page's
    // device units are already the painter's, so that scaling is taken back.
    const QPaintDevice* device = painter.device();
    painter.save();
    if (device && device->logicalDpiX() > 0 && device->logicalDpiY() > 0) {
        // With pictures at 96 dpi and a painter at 1200 dpi, drawPicture would enlarge by 12.5;
        // scaling by 96 / 1200 = 0.08 first cancels that.
        const QPicture probe;
        painter.scale(static_cast<double>(probe.logicalDpiX()) / device->logicalDpiX(),
            static_cast<double>(probe.logicalDpiY()) / device->logicalDpiY());
    }
    for (const QPicture& picture : m_pictures)
        painter.drawPicture(0, 0, picture);
    painter.restore();
    return true;
}

HDC ZorvCreatePrinterDC(int paperWidthMm, int paperHeightMm, int dpi, int marginMm)
{
    if (!AcceptablePage(paperWidthMm, paperHeightMm, dpi, marginMm))
        return nullptr;
    auto dc = std::make_shared<CZorvPrinterDc>(paperWidthMm, paperHeightMm, dpi, marginMm);
    if (!dc->Target())
        return nullptr;
    return ZorvGdiAddDc(dc);
}

// Null for an unknown handle, for another kind of context and for a vector page, which has no
// image. Target also ends a kept painter, so the caller may read the pixels.
QImage* ZorvPrinterPage(HDC hdc)
{
    auto dc = std::dynamic_pointer_cast<CZorvPrinterDc>(ZorvGdiFindDc(hdc));
    return dc ? dc->Target() : nullptr;
}

HDC ZorvCreateVectorPrinterDC(int paperWidthMm, int paperHeightMm, int dpi, int marginMm)
{
    if (!AcceptablePage(paperWidthMm, paperHeightMm, dpi, marginMm))
        return nullptr;
    auto dc = std::make_shared<CZorvPrinterDc>(paperWidthMm, paperHeightMm, dpi, marginMm, true);
    if (dc->DeviceSize().isEmpty())
        return nullptr;
    return ZorvGdiAddDc(dc);
}

bool ZorvPlayPrinterPage(HDC hdc, QPainter& painter)
{
    auto dc = std::dynamic_pointer_cast<CZorvPrinterDc>(ZorvGdiFindDc(hdc));
    return dc && dc->Play(painter);
}
