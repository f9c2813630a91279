#include "gdi/zorvprinterdc.h"

#include <algorithm>
#include <cmath>

namespace {
int MmToPx(int mm, int dpi)
{
    return static_cast<int>(std::lround(mm * dpi / 25.4));
}
} // namespace

CZorvPrinterDc::CZorvPrinterDc(int paperWidthMm, int paperHeightMm, int dpi, int marginMm)
    : CZorvRasterDc(Kind::Memory), m_dpi(dpi), m_paperWidthPx(MmToPx(paperWidthMm, dpi)),
      m_paperHeightPx(MmToPx(paperHeightMm, dpi)), m_marginPx(MmToPx(marginMm, dpi))
{
    m_state.mapping.SetResolution(dpi, dpi);
    int w = m_paperWidthPx - 2 * m_marginPx;
    int h = m_paperHeightPx - 2 * m_marginPx;
    if (w > 0 && h > 0 && static_cast<long long>(w) * h <= kZorvMaxBitmapPixels) {
        m_page = QImage(w, h, QImage::Format_RGB32);
        m_page.fill(Qt::white);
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

HDC ZorvCreatePrinterDC(int paperWidthMm, int paperHeightMm, int dpi, int marginMm)
{
    if (paperWidthMm <= 0 || paperHeightMm <= 0 || paperWidthMm > 10000 || paperHeightMm > 10000 || dpi <= 0
        || dpi > 2400 || marginMm < 0)
        return nullptr;
    auto dc = std::make_shared<CZorvPrinterDc>(paperWidthMm, paperHeightMm, dpi, marginMm);
    if (!dc->Target())
        return nullptr;
    return ZorvGdiAddDc(dc);
}

QImage* ZorvPrinterPage(HDC hdc)
{
    auto dc = std::dynamic_pointer_cast<CZorvPrinterDc>(ZorvGdiFindDc(hdc));
    return dc ? dc->Target() : nullptr;
}
