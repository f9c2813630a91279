/*
 * Keeps a list of drawing calls instead of producing pixels. Each accepted figure, fill, blit or
 * text call appends one record holding its arguments as given, plus a copy of the pen, brush,
 * font, colours and modes in force at that moment, so later state changes leave earlier records
 * alone. Text sizes come from a fixed formula on the font height, not from a real font, which
 * makes layout independent of installed fonts. ZorvCreateRecordingDC registers such a context and
 * ZorvRecordsOf gives access to its list.
 */
#include "gdi/zorvrecordingdc.h"

#include <cmath>
#include <cstring>

// The returned reference points into the records vector, so fill it in before the next Add, which
// may reallocate the storage. Pen, brush and font are dereferenced untested and must be set in the
// state.
CZorvGdiRecord& CZorvRecordingDc::Add(const char* call)
{
    CZorvGdiRecord r;
    r.call = call;
    const CZorvGdiPen& pen = *m_state.pen;
    r.penStyle = pen.style;
    r.penWidth = pen.width;
    r.penColor = pen.color;
    r.penUserStyle = pen.userStyle;
    r.brushStyle = m_state.brush->style;
    r.brushColor = m_state.brush->color;
    r.brushHatch = m_state.brush->hatch;
    r.font = m_state.font->logFont;
    r.rop2 = m_state.rop2;
    r.bkMode = m_state.bkMode;
    r.bkColor = m_state.bkColor;
    r.textColor = m_state.textColor;
    r.textAlign = m_state.textAlign;
    r.fillMode = m_state.fillMode;
    r.mapMode = m_state.mapping.Mode();
    records.push_back(std::move(r));
    return records.back();
}

// Calls that take their own brush overwrite the selected brush's fields, so the record shows the
// brush that was passed.
CZorvGdiRecord& CZorvRecordingDc::AddWithBrush(const char* call, const CZorvGdiBrush& brush)
{
    CZorvGdiRecord& r = Add(call);
    r.brushStyle = brush.style;
    r.brushColor = brush.color;
    r.brushHatch = brush.hatch;
    return r;
}

BOOL CZorvRecordingDc::LineTo(int x, int y)
{
    // The segment's start is the current position, so it has to be recorded before the next line
    // moves that position.
    Add("LineTo").points = {m_state.cp, POINT{x, y}};
    m_state.cp = POINT{x, y};
    return TRUE;
}

BOOL CZorvRecordingDc::Polyline(const POINT* pts, int count)
{
    if (!pts || count < 2)
        return FALSE;
    Add("Polyline").points.assign(pts, pts + count);
    return TRUE;
}

BOOL CZorvRecordingDc::Polygon(const POINT* pts, int count)
{
    if (!pts || count < 2)
        return FALSE;
    Add("Polygon").points.assign(pts, pts + count);
    return TRUE;
}

BOOL CZorvRecordingDc::PolyPolygon(const POINT* pts, const INT* counts, int polygons)
{
    if (!pts || !counts || polygons <= 0)
        return FALSE;
    // Every count is checked before Add, so a rejected call leaves no record. Points are stored
    // flat and args holds the split: counts {3, 4} give 7 points and args {3, 4}.
    long long total = 0;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 2)
            return FALSE;
        total += counts[i];
    }
    CZorvGdiRecord& r = Add("PolyPolygon");
    r.points.assign(pts, pts + total);
    r.args.assign(counts, counts + polygons);
    return TRUE;
}

BOOL CZorvRecordingDc::Rectangle(int l, int t, int r, int b)
{
    Add("Rectangle").args = {l, t, r, b};
    return TRUE;
}

BOOL CZorvRecordingDc::Ellipse(int l, int t, int r, int b)
{
    Add("Ellipse").args = {l, t, r, b};
    return TRUE;
}

BOOL CZorvRecordingDc::Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    Add("Arc").args = {l, t, r, b, xs, ys, xe, ye};
    return TRUE;
}

BOOL CZorvRecordingDc::AngleArc(int x, int y, DWORD radius, float start, float sweep)
{
    if (!std::isfinite(start) || !std::isfinite(sweep))
        return FALSE;
    CZorvGdiRecord& r = Add("AngleArc");
    r.points = {m_state.cp, POINT{x, y}};
    // Angles are kept as whole thousandths of a degree: a sweep of 90 becomes 90000.
    r.args = {static_cast<long long>(radius), std::llround(start * 1000.0), std::llround(sweep * 1000.0)};
    double end = (static_cast<double>(start) + sweep) * M_PI / 180.0;
    // The current position moves to the arc's end. Sine is subtracted because angles run
    // counter-clockwise while y grows downwards: centre (100, 100), radius 50, start 0, sweep 90
    // ends at (100, 50).
    m_state.cp = POINT{static_cast<LONG>(std::lround(x + radius * std::cos(end))),
        static_cast<LONG>(std::lround(y - radius * std::sin(end)))};
    return TRUE;
}

BOOL CZorvRecordingDc::FillRect(const RECT& rect, const CZorvGdiBrush& brush)
{
    AddWithBrush("FillRect", brush).args = {rect.left, rect.top, rect.right, rect.bottom};
    return TRUE;
}

BOOL CZorvRecordingDc::FrameRect(const RECT& rect, const CZorvGdiBrush& brush)
{
    AddWithBrush("FrameRect", brush).args = {rect.left, rect.top, rect.right, rect.bottom};
    return TRUE;
}

BOOL CZorvRecordingDc::InvertRect(const RECT& rect)
{
    Add("InvertRect").args = {rect.left, rect.top, rect.right, rect.bottom};
    return TRUE;
}

BOOL CZorvRecordingDc::DrawFocusRect(const RECT& rect)
{
    Add("DrawFocusRect").args = {rect.left, rect.top, rect.right, rect.bottom};
    return TRUE;
}

BOOL CZorvRecordingDc::FillRegion(const QRegion& region, const CZorvGdiBrush& brush)
{
    QRect b = region.boundingRect();
    // QRect's right and bottom are the last pixels inside, so 1 is added to get exclusive edges as
    // in a RECT. A 20x5 region at (10, 10) gives {10, 10, 30, 15}; an empty one gives zeros.
    AddWithBrush("FillRgn", brush).args = {b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return TRUE;
}

COLORREF CZorvRecordingDc::SetPixel(int x, int y, COLORREF color)
{
    CZorvGdiRecord& r = Add("SetPixel");
    r.points = {POINT{x, y}};
    r.args = {static_cast<long long>(color & 0x00FFFFFF)};
    return color & 0x00FFFFFF;
}

COLORREF CZorvRecordingDc::GetPixel(int, int)
{
    // No pixels exist to read back, so the background colour is the answer everywhere, even after
    // SetPixel.
    return m_state.bkColor;
}

BOOL CZorvRecordingDc::PatBlt(int x, int y, int w, int h, DWORD rop)
{
    Add("PatBlt").args = {x, y, w, h, static_cast<long long>(rop)};
    return TRUE;
}

BOOL CZorvRecordingDc::StretchBlt(int x, int y, int w, int h, CZorvDc*, int xs, int ys, int ws, int hs, DWORD rop,
    const char* name)
{
    // The caller's name labels the record; the source context is not recorded.
    Add(name).args = {x, y, w, h, xs, ys, ws, hs, static_cast<long long>(rop)};
    return TRUE;
}

double CZorvRecordingDc::FontHeightDevice() const
{
    LONG h = m_state.font->logFont.lfHeight;
    // Height 0 falls back to 16, and the sign of lfHeight is ignored. With lfHeight -12 and a
    // vertical scale of 2 the result is 24.
    double logical = h == 0 ? 16.0 : std::fabs(static_cast<double>(h));
    return logical * std::fabs(m_state.mapping.ScaleY());
}

double CZorvRecordingDc::TextWidth(const QString& text)
{
    // Each character is half the font height wide, with the vertical scale swapped for the
    // horizontal one. lfHeight -20 with scales 1 and 2 gives 40 / 2 * 0.5 = 10 per character.
    // size() counts UTF-16 units, so a surrogate pair counts twice.
    double charWidth = FontHeightDevice() / 2 * std::fabs(m_state.mapping.ScaleX() / m_state.mapping.ScaleY());
    return charWidth * text.size();
}

double CZorvRecordingDc::TextAscent()
{
    return FontHeightDevice() * 0.75;
}

double CZorvRecordingDc::TextDescent()
{
    return FontHeightDevice() * 0.25;
}

BOOL CZorvRecordingDc::TextOut(int x, int y, const QString& text)
{
    CZorvGdiRecord& r = Add("TextOut");
    // Under TA_UPDATECP the text starts at the current position and x and y are ignored.
    r.points = {(m_state.textAlign & TA_UPDATECP) ? m_state.cp : POINT{x, y}};
    r.text = text.toStdWString();
    return TRUE;
}

int CZorvRecordingDc::DrawText(const QString& text, RECT& rect, UINT format)
{
    CZorvGdiRecord& r = Add("DrawText");
    r.text = text.toStdWString();
    // Stored before DT_CALCRECT can change rect, so the record keeps the caller's input.
    r.args = {rect.left, rect.top, rect.right, rect.bottom, static_cast<long long>(format)};
    POINT a = m_state.mapping.LPtoDP(POINT{rect.left, rect.top});
    POINT b = m_state.mapping.LPtoDP(POINT{rect.right, rect.bottom});
    // A mapping with a flipped axis can swap the corners, so the box is built from the smaller
    // coordinates and absolute sizes.
    QRectF box(QPointF(std::min(a.x, b.x), std::min(a.y, b.y)), QSizeF(std::abs(b.x - a.x), std::abs(b.y - a.y)));
    std::vector<CZorvTextLine> lines;
    QRectF used = LayoutText(text, box, format, lines);
    if (format & DT_CALCRECT) {
        // The signs carry the axis directions into the computed extents; left and top stay fixed.
        const double sx = m_state.mapping.ScaleX() < 0 ? -1 : 1;
        const double sy = m_state.mapping.ScaleY() < 0 ? -1 : 1;
        rect.right = rect.left + static_cast<LONG>(sx * ToLogicalX(std::ceil(used.width())));
        rect.bottom = rect.top + static_cast<LONG>(sy * ToLogicalY(std::ceil(used.height())));
    }
    return ToLogicalY(std::ceil(used.height()));
}

bool CZorvRecordingDc::MeasureText(const QString& text, double* width, double* height)
{
    *width = TextWidth(text);
    *height = FontHeightDevice();
    return true;
}

bool CZorvRecordingDc::FontMetrics(TEXTMETRICW* tm)
{
    if (!tm)
        return false;
    std::memset(tm, 0, sizeof *tm);
    tm->tmAscent = ToLogicalY(TextAscent());
    tm->tmDescent = ToLogicalY(TextDescent());
    // Summed from the already converted parts, so height equals ascent plus descent exactly.
    tm->tmHeight = tm->tmAscent + tm->tmDescent;
    tm->tmAveCharWidth = tm->tmMaxCharWidth = ToLogicalX(TextWidth(QStringLiteral("x")));
    tm->tmWeight = m_state.font->logFont.lfWeight ? m_state.font->logFont.lfWeight : FW_NORMAL;
    tm->tmPitchAndFamily = TMPF_TRUETYPE | TMPF_VECTOR;
    return true;
}

HDC ZorvCreateRecordingDC(int width, int height)
{
    // Negative sizes become 0.
    return ZorvGdiAddDc(std::make_shared<CZorvRecordingDc>(std::max(width, 0), std::max(height, 0)));
}

std::vector<CZorvGdiRecord>* ZorvRecordsOf(HDC hdc)
{
    auto dc = std::dynamic_pointer_cast<CZorvRecordingDc>(ZorvGdiFindDc(hdc));
    // Null for an unknown handle or another kind of context. The list belongs to the context, so
    // the pointer must not outlive it.
    return dc ? &dc->records : nullptr;
}
