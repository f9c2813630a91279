#pragma once
// A printer-like device context: a white page image of a given paper size and resolution with an
// unprintable margin. The device units are the printable area's pixels (origin at the printable
// corner); GetDeviceCaps answers the paper and margin sizes as a printer does, and IsPrinting is
// true. The finished page can be read for saving or comparison.
#include "gdi/zorvrasterdc.h"

class CZorvPrinterDc : public CZorvRasterDc {
public:
    CZorvPrinterDc(int paperWidthMm, int paperHeightMm, int dpi, int marginMm);
    int Dpi() const override { return m_dpi; }
    bool IsPrinting() const override { return true; }
    int DeviceCaps(int index) const override;

private:
    QImage m_page;
    int m_dpi;
    int m_paperWidthPx;
    int m_paperHeightPx;
    int m_marginPx;

protected:
    QImage* TargetImage() override { return m_page.isNull() ? nullptr : &m_page; }
};

// A printer-like context (nullptr for sizes that are not acceptable) and its page image.
HDC ZorvCreatePrinterDC(int paperWidthMm, int paperHeightMm, int dpi, int marginMm);
QImage* ZorvPrinterPage(HDC hdc);
