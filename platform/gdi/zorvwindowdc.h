#pragma once
// Each window's backing image, and the device contexts that draw into it. The backing image has
// the window's client size (kept, top-left anchored, when the window is resized; new parts take
// the class background colour). A host shows a window by copying its backing image.
#include <QImage>
#include <QRegion>

#include "gdi/zorvrasterdc.h"
#include "win/zorvwindowlistener.h"

#include <map>

class CZorvWindowSurfaces : public CZorvWindowListener {
public:
    static CZorvWindowSurfaces& Get();
    ~CZorvWindowSurfaces() override;
    // The backing image of a window at its current client size; nullptr for no window or an
    // empty client area.
    QImage* Surface(HWND hwnd);
    void OnWindowDestroyed(HWND hwnd) override;

private:
    CZorvWindowSurfaces();
    std::map<HWND, QImage> m_images;
};

// The window's backing image (for hosts and tests).
QImage* ZorvWindowSurface(HWND hwnd);

class CZorvWindowDc : public CZorvRasterDc {
public:
    // `paintClip`: the part a paint cycle may draw (empty region and `limited`: nothing).
    explicit CZorvWindowDc(HWND hwnd, bool limited = false, QRegion paintClip = QRegion());
    QImage* TargetImage() override;
    HWND Window() const override { return m_hwnd; }

protected:
    QRegion SurfaceClip() override;
    void Changed(const QRect& deviceRect) override;

private:
    HWND m_hwnd;
    bool m_limited;
    QRegion m_paintClip;
};
