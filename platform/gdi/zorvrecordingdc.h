#pragma once
// A device context that draws nothing and lists every drawing call with its logical arguments
// and the pen, brush, font and modes in force, for exact tests of drawing code. It has the same
// state rules as the other contexts (mapping, selection, current position). Text is measured
// with fixed metrics so results do not depend on installed fonts: every character is half the
// font height wide, and a line is the font height tall (16 units when the height is 0).
#include "gdi/zorvdc.h"

#include <string>
#include <vector>

struct CZorvGdiRecord {
    std::string call;            // "LineTo", "Polyline", "Rectangle", "TextOut", "BitBlt", ...
    std::vector<POINT> points;   // logical points (for LineTo: from and to)
    std::vector<long long> args; // other arguments in call order (rectangle sides, rop, format...)
    std::wstring text;
    DWORD penStyle = 0;
    int penWidth = 0;
    COLORREF penColor = 0;
    std::vector<DWORD> penUserStyle;
    UINT brushStyle = 0;
    COLORREF brushColor = 0;
    int brushHatch = 0;
    LOGFONTW font{};
    int rop2 = 0;
    int bkMode = 0;
    COLORREF bkColor = 0;
    COLORREF textColor = 0;
    UINT textAlign = 0;
    int fillMode = 0;
    int mapMode = 0;
};

class CZorvRecordingDc : public CZorvDc {
public:
    CZorvRecordingDc(int width, int height) : CZorvDc(Kind::Recording), m_size(width, height) {}
    QSize DeviceSize() const override { return m_size; }

    std::vector<CZorvGdiRecord> records;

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

protected:
    double TextWidth(const QString& text) override;
    double TextAscent() override;
    double TextDescent() override;

private:
    CZorvGdiRecord& Add(const char* call);
    CZorvGdiRecord& AddWithBrush(const char* call, const CZorvGdiBrush& brush);
    double FontHeightDevice() const;
    QSize m_size;
};

// A recording context of the given device size, and its records (nullptr for another kind).
HDC ZorvCreateRecordingDC(int width, int height);
std::vector<CZorvGdiRecord>* ZorvRecordsOf(HDC hdc);
