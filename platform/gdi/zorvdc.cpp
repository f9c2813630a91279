/*
 * Maps device context handles to shared objects and implements what the kinds of context have in
 * common: object selection, saved states, capabilities and text layout. A lookup hands out shared
 * ownership, so a context removed from the table lives on until its last user lets go. One mutex
 * guards the table and the handle counter, but not the contexts themselves. Selection writes into
 * m_state, which Save and Restore copy whole, while the selected bitmap is kept outside it. Layout
 * gets its measures from the derived class through TextWidth, TextAscent and TextDescent.
 */
#include "gdi/zorvdc.h"
#include "gdi/wingdi.h"

#include <QStringList>

#include <cmath>
#include <map>
#include <mutex>

namespace {

std::mutex g_dcMutex;
// Built at the first call, so the table exists even for a caller that runs during static
// initialisation.
std::map<std::uintptr_t, std::shared_ptr<CZorvDc>>& DcTable()
{
    static std::map<std::uintptr_t, std::shared_ptr<CZorvDc>> table;
    return table;
}
std::uintptr_t g_nextDc = 0x100000;

} // namespace

HDC ZorvGdiAddDc(std::shared_ptr<CZorvDc> dc)
{
    std::lock_guard<std::mutex> lock(g_dcMutex);
    // The counter only moves forward, so a removed context's handle is not handed to the next one.
    // The first handle is 0x100004.
    g_nextDc += 4;
    HDC h = reinterpret_cast<HDC>(g_nextDc);
    // Must come before the move below, which leaves dc empty.
    dc->SetHandle(h);
    DcTable()[g_nextDc] = std::move(dc);
    return h;
}

std::shared_ptr<CZorvDc> ZorvGdiFindDc(HDC hdc)
{
    std::lock_guard<std::mutex> lock(g_dcMutex);
    auto it = DcTable().find(reinterpret_cast<std::uintptr_t>(hdc));
    return it == DcTable().end() ? nullptr : it->second;
}

bool ZorvGdiRemoveDc(HDC hdc)
{
    // Takes over the table's reference so that the destructor runs after the lock is released;
    // std::mutex is not recursive, and a destructor reaching the table would deadlock.
    std::shared_ptr<CZorvDc> dc;
    {
        std::lock_guard<std::mutex> lock(g_dcMutex);
        auto it = DcTable().find(reinterpret_cast<std::uintptr_t>(hdc));
        if (it == DcTable().end())
            return false;
        dc = std::move(it->second);
        DcTable().erase(it);
    }
    return true; // destroyed here, outside the lock
}

// Handle and pointer are kept side by side: the handle is what Select returns as the previous
// object, the pointer keeps the object alive while it is in use.
CZorvDc::CZorvDc(Kind kind) : m_kind(kind)
{
    m_state.penHandle = GetStockObject(BLACK_PEN);
    m_state.brushHandle = GetStockObject(WHITE_BRUSH);
    m_state.fontHandle = GetStockObject(SYSTEM_FONT);
    m_state.pen = ZorvGdiFind<CZorvGdiPen>(m_state.penHandle);
    m_state.brush = ZorvGdiFind<CZorvGdiBrush>(m_state.brushHandle);
    m_state.font = ZorvGdiFind<CZorvGdiFont>(m_state.fontHandle);
}

CZorvDc::~CZorvDc()
{
    if (m_bitmap)
        m_bitmap->selectedInto = 0;
}

HGDIOBJ CZorvDc::Select(HGDIOBJ object)
{
    auto obj = ZorvGdiFindObject(object);
    if (!obj)
        return nullptr;
    HGDIOBJ old = nullptr;
    switch (obj->Type()) {
    case OBJ_PEN:
        old = m_state.penHandle;
        m_state.penHandle = object;
        m_state.pen = std::static_pointer_cast<CZorvGdiPen>(obj);
        return old;
    case OBJ_BRUSH:
        old = m_state.brushHandle;
        m_state.brushHandle = object;
        m_state.brush = std::static_pointer_cast<CZorvGdiBrush>(obj);
        return old;
    case OBJ_FONT:
        old = m_state.fontHandle;
        m_state.fontHandle = object;
        m_state.font = std::static_pointer_cast<CZorvGdiFont>(obj);
        return old;
    case OBJ_BITMAP: {
        if (m_kind != Kind::Memory)
            return nullptr;
        auto bm = std::static_pointer_cast<CZorvGdiBitmap>(obj);
        // A selectedInto of 0 means free, so the context needs its handle from ZorvGdiAddDc before
        // a bitmap is selected.
        auto self = reinterpret_cast<std::uintptr_t>(m_handle);
        if (bm->selectedInto && bm->selectedInto != self)
            return nullptr; // a bitmap is selected into one context at a time
        old = m_bitmapHandle;
        // The old bitmap is released before the new one is marked. In the reverse order, selecting
        // the same bitmap again would leave it marked as free.
        if (m_bitmap)
            m_bitmap->selectedInto = 0;
        bm->selectedInto = self;
        m_bitmap = bm;
        m_bitmapHandle = object;
        return old;
    }
    case OBJ_REGION: {
        auto rgn = std::static_pointer_cast<CZorvGdiRegion>(obj);
        m_state.hasClip = true;
        // The clip is a copy, so later changes to the region object do not move it. The result is
        // the region's kind, not a previous handle.
        m_state.clip = rgn->region;
        return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(
            rgn->region.isEmpty() ? NULLREGION : (rgn->region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION)));
    }
    default:
        return nullptr;
    }
}

HGDIOBJ CZorvDc::CurrentObject(UINT type) const
{
    switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return m_state.penHandle;
    case OBJ_BRUSH: return m_state.brushHandle;
    case OBJ_FONT: return m_state.fontHandle;
    case OBJ_BITMAP: return m_bitmapHandle;
    default: return nullptr;
    }
}

int CZorvDc::Save()
{
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

bool CZorvDc::Restore(int saved)
{
    int depth = static_cast<int>(m_saved.size());
    // A negative value counts back from the newest state: with three saved, -1 gives 3 and -3
    // gives 1. Zero is rejected as out of range.
    int target = saved < 0 ? depth + saved + 1 : saved;
    if (target < 1 || target > depth)
        return false;
    m_state = m_saved[static_cast<std::size_t>(target - 1)];
    // Drops the restored state together with those saved after it, so each saved state can be
    // restored once.
    m_saved.resize(static_cast<std::size_t>(target - 1));
    return true;
}

int CZorvDc::DeviceCaps(int index) const
{
    QSize s = DeviceSize();
    int dpi = Dpi();
    switch (index) {
    case HORZRES: return s.width();
    case VERTRES: return s.height();
    // Pixels to millimetres, rounded to nearest: 800 pixels at 96 dpi are 211.67, reported as 212.
    case HORZSIZE: return static_cast<int>(s.width() * 25.4 / dpi + 0.5);
    case VERTSIZE: return static_cast<int>(s.height() * 25.4 / dpi + 0.5);
    case LOGPIXELSX:
    case LOGPIXELSY: return dpi;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    default: return 0;
    }
}

LONG CZorvDc::ToLogicalX(double device) const
{
    // A length has no direction, so the sign of the scale is dropped: 30 device units at scale -2
    // give 15. The cap keeps huge results within a 32-bit range before rounding.
    double v = device / std::fabs(m_state.mapping.ScaleX());
    return static_cast<LONG>(std::lround(std::min(v, 2.0e9)));
}

LONG CZorvDc::ToLogicalY(double device) const
{
    double v = device / std::fabs(m_state.mapping.ScaleY());
    return static_cast<LONG>(std::lround(std::min(v, 2.0e9)));
}

QString CZorvDc::ElideEnd(const QString& row, double width)
{
    if (TextWidth(row) <= width)
        return row;
    const QString ellipsis(QChar(0x2026));
    // The longest start that fits with the ellipsis (widths grow with the length).
    qsizetype low = 0;
    qsizetype high = row.size();
    while (low < high) {
        // Rounds up so that the search ends: with low 3 and high 4, rounding down would pick 3
        // again and again whenever it fits.
        const qsizetype mid = (low + high + 1) / 2;
        if (TextWidth(row.left(mid) + ellipsis) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    // Avoids cutting a surrogate pair in half. If nothing fits, the result is the ellipsis alone,
    // even when that is too wide.
    if (low > 0 && row[low - 1].isHighSurrogate())
        --low;
    return row.left(low) + ellipsis;
}

QRectF CZorvDc::LayoutText(const QString& source, const QRectF& box, UINT format, std::vector<CZorvTextLine>& lines)
{
    QString text = source;
    if (!(format & DT_NOPREFIX)) {
        // "&&" shows one ampersand; a single one marks the mnemonic and is not shown.
        QString out;
        // "a&&b" becomes "a&b" and "&File" becomes "File"; an ampersand at the very end is
        // dropped.
        for (int i = 0; i < text.size(); ++i) {
            if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
                ++i;
            } else if (text[i] == QLatin1Char('&')) {
                continue;
            }
            out += text[i];
        }
        text = out;
    }
    if (format & DT_EXPANDTABS)
        text.replace(QLatin1Char('\t'), QStringLiteral("        "));
    QStringList paragraphs;
    if (format & DT_SINGLELINE) {
        // The pair goes first, otherwise one "\r\n" would turn into two spaces.
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        paragraphs << text;
    } else {
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        paragraphs = text.split(QLatin1Char('\n'));
    }
    std::vector<QString> rows;
    const bool wrap = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE) && box.width() > 0;
    for (const QString& para : paragraphs) {
        if (!wrap) {
            rows.push_back(para);
            continue;
        }
        QStringList words = para.split(QLatin1Char(' '));
        QString current;
        for (const QString& word : words) {
            QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
            // Rows fill greedily. At 10 units a character and a width of 50, "ab cd ef" gives "ab
            // cd" and "ef". A word wider than the box stays whole on its own row, as an empty row
            // is not broken.
            if (!current.isEmpty() && TextWidth(candidate) > box.width()) {
                rows.push_back(current);
                current = word;
            } else {
                current = candidate;
            }
        }
        // Also adds the row of an empty paragraph, so blank lines keep their height.
        rows.push_back(current);
    }
    // A line too long for the rectangle ends in an ellipsis, cut after the last whole character
    // that leaves room for it (measuring never cuts).
    if ((format & DT_END_ELLIPSIS) && !(format & DT_CALCRECT) && box.width() > 0)
        for (QString& row : rows)
            row = ElideEnd(row, box.width());
    const double ascent = TextAscent();
    const double lineHeight = ascent + TextDescent();
    double maxWidth = 0;
    for (const QString& row : rows)
        maxWidth = std::max(maxWidth, TextWidth(row));
    const double total = lineHeight * static_cast<double>(rows.size());
    double top = box.top();
    // Vertical alignment applies to single-line text alone; other text starts at the top of the
    // box. A line of 16 centred in a height of 40 starts 12 below the top.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = box.top() + (box.height() - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = box.bottom() - lineHeight;
    }
    lines.clear();
    double y = top;
    for (const QString& row : rows) {
        double w = TextWidth(row);
        double x = box.left();
        if (format & DT_CENTER)
            x = box.left() + (box.width() - w) / 2;
        else if (format & DT_RIGHT)
            x = box.right() - w;
        // The y stored is the baseline, one ascent below the top of the row.
        lines.push_back(CZorvTextLine{row, x, y + ascent});
        y += lineHeight;
    }
    // Aligns the widest row as the rows above were aligned, so the returned rectangle encloses
    // them all. It may reach outside the box when the text is larger.
    double left = box.left();
    if (format & DT_CENTER)
        left = box.left() + (box.width() - maxWidth) / 2;
    else if (format & DT_RIGHT)
        left = box.right() - maxWidth;
    return QRectF(left, top, maxWidth, total);
}
