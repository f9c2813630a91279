/*
 * Gives GDI drawing an object interface in which calls act on the handle in m_hDC. Plain forwards
 * are inline here, while those that need null checks, wrapper lookup or an out-parameter are in
 * dc.cpp. Colours, origins, clipping and selected objects live in the GDI context, not in the C++
 * object, so two wrappers of one handle see the same state. Overloads taking a point, size,
 * rectangle or string unpack it and call the basic form. An object is empty until Attach or
 * CreateCompatibleDC gives it a handle; the window contexts get theirs on construction.
 */
#pragma once
// The framework's device contexts: CDC over an HDC, and the window contexts CClientDC,
// CWindowDC and CPaintDC. Coordinates are logical; see gdi/wingdi.h for the rules.
#include "gdi/wingdi.h"
#include "mfc/atltypes.h"
#include "mfc/cobject.h"
#include "mfc/cstring.h"
#include "mfcwnd/gdiobject.h"
#include "win/winuser.h"

class CWnd;

// Holds at most one handle at a time and deletes it on destruction only when m_owned is set. A
// handle from elsewhere stays the responsibility of whoever obtained it.
class CDC : public CObject {
public:
    CDC() = default;
    ~CDC() override;

    // Public, but assigning it directly bypasses the handle map that FromHandle searches; Attach
    // and Detach keep the two in step.
    HDC m_hDC = nullptr;
    // Set and cleared together with m_hDC. The methods here, queries included, use m_hDC.
    HDC m_hAttribDC = nullptr;

    // Lets a CDC be passed where GDI functions expect a handle. Ownership does not move, so the
    // handle must not be used after the object has deleted it.
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    // FALSE when the handle is null or the object already has one. Attaching does not take
    // ownership.
    BOOL Attach(HDC hdc);
    // Empties the object without deleting the context and returns the handle, or null if there was
    // none. The caller must then release an owned one.
    HDC Detach();
    // The wrapper of a handle: the CDC that owns it, else a temporary one.
    static CDC* FromHandle(HDC hdc);

    // Makes a memory context that this object owns. A null argument makes one compatible with the
    // screen. It starts with a one-pixel monochrome bitmap, so a bitmap must be selected before
    // useful drawing.
    BOOL CreateCompatibleDC(CDC* dc);
    // Deletes the context whether or not m_owned is set; FALSE when the object is empty.
    BOOL DeleteDC();
    // The result is the number to pass to RestoreDC, or 0 on failure. Saves nest, and restoring an
    // outer one discards those made after it.
    int SaveDC();
    BOOL RestoreDC(int saved);
    int GetDeviceCaps(int index) const;
    // True for a printer context (one that has a physical page size).
    BOOL IsPrinting() const { return m_printing || (m_hDC && ::GetDeviceCaps(m_hDC, PHYSICALWIDTH) > 0); }
    CWnd* GetWindow() const;

    // Objects
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    // Returns a region code, unlike its siblings, so there is no previous region to select back.
    int SelectObject(CRgn* region);
    // For callers that know only the base type; the previous object comes back untyped as well.
    CGdiObject* SelectObject(CGdiObject* object);
    CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    // Attributes
    int SetROP2(int rop2) { return ::SetROP2(m_hDC, rop2); }
    int GetROP2() const { return ::GetROP2(m_hDC); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    // Like the other attribute setters, this returns the previous value, which callers can keep to
    // restore the setting.
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    UINT SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }
    UINT GetTextAlign() const { return ::GetTextAlign(m_hDC); }
    int SetPolyFillMode(int mode) { return ::SetPolyFillMode(m_hDC, mode); }
    int GetPolyFillMode() const { return ::GetPolyFillMode(m_hDC); }
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
    CPoint SetBrushOrg(int x, int y);

    // Mapping
    int SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
    int GetMapMode() const { return ::GetMapMode(m_hDC); }
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint GetWindowOrg() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint GetViewportOrg() const;
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint OffsetWindowOrg(int dx, int dy);
    CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
    CSize GetWindowExt() const;
    CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
    CSize GetViewportExt() const;
    void LPtoDP(LPPOINT points, int count = 1) const { ::LPtoDP(m_hDC, points, count); }
    // A RECT is laid out as two POINTs, left-top then right-bottom, so both corners convert in one
    // call with a count of 2. If the mapping flips an axis, top can end up greater than bottom.
    void LPtoDP(LPRECT rect) const { ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(rect), 2); }
    void DPtoLP(LPPOINT points, int count = 1) const { ::DPtoLP(m_hDC, points, count); }
    void DPtoLP(LPRECT rect) const { ::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(rect), 2); }

    // Clipping
    int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
    // The rectangle is dereferenced here, so it must not be null; the same holds for the Rectangle
    // and Ellipse overloads.
    int IntersectClipRect(LPCRECT rc) { return IntersectClipRect(rc->left, rc->top, rc->right, rc->bottom); }
    // Clipping only shrinks through this call and IntersectClipRect. To widen it again, use
    // SelectClipRgn or restore a saved state.
    int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
    int SelectClipRgn(CRgn* region);
    int GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }

    // Drawing
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    CPoint GetCurrentPosition() const;
    // Draws from the current position, up to but not including the end point, then makes that
    // point the current position.
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
    BOOL Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
    // The points of the polygons follow one another in one array: with counts 4 and 3, the first
    // polygon uses points 0 to 3 and the second 4 to 6.
    BOOL PolyPolygon(const POINT* points, const INT* counts, int polygons)
    {
        return ::PolyPolygon(m_hDC, points, counts, polygons);
    }
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(LPCRECT rc) { return Rectangle(rc->left, rc->top, rc->right, rc->bottom); }
    BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
    BOOL Ellipse(LPCRECT rc) { return Ellipse(rc->left, rc->top, rc->right, rc->bottom); }
    BOOL Arc(int l, int t, int r, int b, int x3, int y3, int x4, int y4)
    {
        return ::Arc(m_hDC, l, t, r, b, x3, y3, x4, y4);
    }
    BOOL AngleArc(int x, int y, int radius, float start, float sweep);
    // A null brush draws nothing, and no result reports it.
    void FillRect(LPCRECT rect, CBrush* brush);
    // Fills with a colour; like the framework, it leaves the background colour set to it.
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void FrameRect(LPCRECT rect, CBrush* brush);
    // Inverting the same rectangle a second time restores the original pixels.
    void InvertRect(LPCRECT rect) { ::InvertRect(m_hDC, rect); }
    // Drawn by XOR, so a second call with the same rectangle erases it.
    void DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }
    BOOL FillRgn(CRgn* region, CBrush* brush);
    COLORREF SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
    COLORREF SetPixel(POINT p, COLORREF color) { return SetPixel(p.x, p.y, color); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
    BOOL BitBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, DWORD rop);
    BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, DWORD rop);

    // Text
    BOOL TextOut(int x, int y, LPCWSTR text, int count) { return ::TextOutW(m_hDC, x, y, text, count); }
    BOOL TextOut(int x, int y, LPCSTR text, int count) { return ::TextOutA(m_hDC, x, y, text, count); }
    // The length comes from the string object, so embedded null characters do not cut the text
    // short.
    BOOL TextOut(int x, int y, const CStringW& text) { return TextOut(x, y, text.GetString(), text.GetLength()); }
    BOOL TextOut(int x, int y, const CStringA& text) { return TextOut(x, y, text.GetString(), text.GetLength()); }
    // A count of -1 means null-terminated text. With DT_CALCRECT nothing is drawn and the
    // rectangle is resized to fit, so it must be writable.
    int DrawText(LPCWSTR text, int count, LPRECT rect, UINT format) { return ::DrawTextW(m_hDC, text, count, rect, format); }
    int DrawText(LPCSTR text, int count, LPRECT rect, UINT format) { return ::DrawTextA(m_hDC, text, count, rect, format); }
    int DrawText(const CStringW& text, LPRECT rect, UINT format)
    {
        return DrawText(text.GetString(), text.GetLength(), rect, format);
    }
    int DrawText(const CStringA& text, LPRECT rect, UINT format)
    {
        return DrawText(text.GetString(), text.GetLength(), rect, format);
    }
    CSize GetTextExtent(LPCWSTR text, int count) const;
    CSize GetTextExtent(LPCSTR text, int count) const;
    CSize GetTextExtent(const CStringW& text) const { return GetTextExtent(text.GetString(), text.GetLength()); }
    CSize GetTextExtent(const CStringA& text) const { return GetTextExtent(text.GetString(), text.GetLength()); }
    BOOL GetTextMetrics(TEXTMETRICW* metrics) const { return ::GetTextMetricsW(m_hDC, metrics); }

protected:
    // Lets a derived class declare itself a printing context; IsPrinting then answers true without
    // asking the device.
    bool m_printing = false;
    bool m_owned = false; // DeleteDC on destruction
};

// A context for drawing into a window's client area at any time (its backing image).
class CClientDC : public CDC {
public:
    // A null window gives the context of the whole screen, as GetDC does for a null handle.
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

protected:
    // Kept because ReleaseDC needs the window as well as the context.
    HWND m_hWnd = nullptr;
};

class CWindowDC : public CClientDC {
public:
    explicit CWindowDC(CWnd* wnd) : CClientDC(wnd) {}
};

// The context of a paint cycle: BeginPaint on construction, EndPaint on destruction.
class CPaintDC : public CDC {
public:
    // Meant for handling WM_PAINT: BeginPaint validates the update region, so the window is not
    // asked to paint the same area again.
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    // Filled by BeginPaint. Its rcPaint tells a paint handler which area needs drawing, and
    // EndPaint reads the structure again, so leave it unchanged.
    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd = nullptr;
};
