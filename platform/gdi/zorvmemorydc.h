#pragma once
// A memory device context: draws into the bitmap selected into it (a 1x1 black bitmap until one is).
#include "gdi/zorvrasterdc.h"

class CZorvMemoryDc : public CZorvRasterDc {
public:
    CZorvMemoryDc();
    ~CZorvMemoryDc() override;
    bool KeepsPainter() const override { return true; }

protected:
    QImage* TargetImage() override;

private:
    HGDIOBJ m_defaultBitmap = nullptr;
};

// A context for measuring only (the screen's, from GetDC(NULL)): it draws nothing.
class CZorvInfoDc : public CZorvRasterDc {
public:
    CZorvInfoDc() : CZorvRasterDc(Kind::Info) {}
    QSize DeviceSize() const override { return QSize(1920, 1080); }

protected:
    QImage* TargetImage() override { return nullptr; }
};
