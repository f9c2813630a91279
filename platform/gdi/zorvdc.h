#pragma once
// A device context: the state every kind shares (mapping, selected objects, current position,
// modes, clipping) and the drawing calls each kind implements. Raster contexts draw into an
// image; the recording context lists the calls.
#include <QRegion>
#include <QSize>
#include <QString>

#include "gdi/zorvgdimapping.h"
#include "gdi/zorvgdiobject.h"

struct HWND__;
using HWND = HWND__*;

#include <memory>
#include <vector>

struct CZorvDcState {
    CZorvGdiMapping mapping;
    HGDIOBJ penHandle = nullptr;
    HGDIOBJ brushHandle = nullptr;
    HGDIOBJ fontHandle = nullptr;
    std::shared_ptr<CZorvGdiPen> pen;
    std::shared_ptr<CZorvGdiBrush> brush;
    std::shared_ptr<CZorvGdiFont> font;
    POINT cp{0, 0};
    int rop2 = R2_COPYPEN;
    int bkMode = OPAQUE;
    COLORREF bkColor = RGB(255, 255, 255);
    COLORREF textColor = RGB(0, 0, 0);
    UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    int fillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    POINT brushOrg{0, 0};
    int arcDirection = AD_COUNTERCLOCKWISE;
    bool hasClip = false;
    QRegion clip; // device units
};

// One line of text placed by DrawText, in device units (baseline origin).
struct CZorvTextLine {
    QString text;
    double x = 0;
    double baseline = 0;
};

// Finishes the painter a memory context keeps open over a run of figures (one per thread at
// most). Everything that reaches a bitmap's image by another way than the context calls it first.
void ZorvGdiReleaseKeptPainter();

class CZorvDc {
public:
    enum class Kind { Window, Memory, Recording, Info };
    explicit CZorvDc(Kind kind);
    virtual ~CZorvDc();
    CZorvDc(const CZorvDc&) = delete;
    CZorvDc& operator=(const CZorvDc&) = delete;

    Kind GetKind() const { return m_kind; }
    // In parentheses, as every declaration of a Handle method: Open CASCADE defines Handle as a
    // macro, and a source that includes its headers first (or a batch of sources) would otherwise
    // see that.
    HDC (Handle)() const { return m_handle; }
    void SetHandle(HDC h) { m_handle = h; }
    CZorvDcState& State() { return m_state; }
    const CZorvDcState& State() const { return m_state; }
    const CZorvGdiMapping& Mapping() const { return m_state.mapping; }

    // Size of the drawing surface in device units.
    virtual QSize DeviceSize() const = 0;
    virtual int Dpi() const { return 96; }
    virtual bool IsPrinting() const { return false; }
    virtual HWND Window() const { return nullptr; }
    // GetDeviceCaps; the default describes a screen-like surface of DeviceSize() at Dpi().
    virtual int DeviceCaps(int index) const;

    HGDIOBJ Select(HGDIOBJ object);
    HGDIOBJ CurrentObject(UINT type) const;
    int Save();
    bool Restore(int saved);
    // The bitmap selected into a memory context.
    // The selected bitmap, for reading or changing its image directly.
    std::shared_ptr<CZorvGdiBitmap> Bitmap() const
    {
        ZorvGdiReleaseKeptPainter();
        return m_bitmap;
    }

    // Drawing, in logical coordinates. The raster kinds draw; the recording kind lists.
    virtual BOOL LineTo(int x, int y) = 0;
    virtual BOOL Polyline(const POINT* pts, int count) = 0;
    virtual BOOL Polygon(const POINT* pts, int count) = 0;
    virtual BOOL PolyPolygon(const POINT* pts, const INT* counts, int polygons) = 0;
    virtual BOOL Rectangle(int l, int t, int r, int b) = 0;
    virtual BOOL Ellipse(int l, int t, int r, int b) = 0;
    virtual BOOL Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye) = 0;
    virtual BOOL AngleArc(int x, int y, DWORD radius, float start, float sweep) = 0;
    virtual BOOL FillRect(const RECT& rect, const CZorvGdiBrush& brush) = 0;
    virtual BOOL FrameRect(const RECT& rect, const CZorvGdiBrush& brush) = 0;
    virtual BOOL InvertRect(const RECT& rect) = 0;
    virtual BOOL DrawFocusRect(const RECT& rect) = 0;
    virtual BOOL FillRegion(const QRegion& deviceRegion, const CZorvGdiBrush& brush) = 0;
    virtual COLORREF SetPixel(int x, int y, COLORREF color) = 0;
    virtual COLORREF GetPixel(int x, int y) = 0;
    virtual BOOL PatBlt(int x, int y, int w, int h, DWORD rop) = 0;
    virtual BOOL StretchBlt(int x, int y, int w, int h, CZorvDc* src, int xs, int ys, int ws, int hs, DWORD rop,
        const char* name) = 0;
    virtual BOOL TextOut(int x, int y, const QString& text) = 0;
    virtual int DrawText(const QString& text, RECT& rect, UINT format) = 0;
    // Text measures in device units.
    virtual bool MeasureText(const QString& text, double* width, double* height) = 0;
    virtual bool FontMetrics(TEXTMETRICW* tm) = 0;

    // Logical extent of a device length along x / y.
    LONG ToLogicalX(double device) const;
    LONG ToLogicalY(double device) const;

protected:
    // Lays DrawText lines out in a device rectangle; returns the bounding rectangle of the text.
    QRectF LayoutText(const QString& text, const QRectF& box, UINT format, std::vector<CZorvTextLine>& lines);
    virtual double TextWidth(const QString& text) = 0;
    virtual double TextAscent() = 0;
    virtual double TextDescent() = 0;

    CZorvDcState m_state;
    std::shared_ptr<CZorvGdiBitmap> m_bitmap;
    HGDIOBJ m_bitmapHandle = nullptr;

private:
    Kind m_kind;
    HDC m_handle = nullptr;
    std::vector<CZorvDcState> m_saved;
};

// Handle table of device contexts.
HDC ZorvGdiAddDc(std::shared_ptr<CZorvDc> dc);
std::shared_ptr<CZorvDc> ZorvGdiFindDc(HDC hdc);
bool ZorvGdiRemoveDc(HDC hdc);
