/*
 * Lays out and draws a two-column table of parameter names and values, with all text held as glyph
 * outlines. Build measures each label through its outline, so column and row positions follow the
 * real extent of the text. It leaves behind labels, integer line segments and a frame path, which
 * FrameBounds and Draw only read, so Build has to run before either gives anything useful.
 */
#include "app/panes/attview.h"

#include "shell/parameter.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int RoundToInt(double v)
{
    return static_cast<int>(std::lround(v));
}

// The bytes are read as UTF-8, which the Korean names rely on.
std::wstring Wide(const CString& text)
{
    return QString::fromUtf8(text.GetString()).toStdWString();
}

} // namespace

GpFontFamily* AttViewFontFamily()
{
    // The initializer runs once, so its result, null included, stays for the life of the process
    // and a font installed later is not noticed.
    static GpFontFamily* family = [] {
        GpFontFamily* f = nullptr;
        for (const wchar_t* name : {L"맑은 고딕", L"돋움", L"Noto Sans CJK KR", L"NanumGothic", L"Noto Serif CJK KR"})
            if (GdipCreateFontFamilyFromName(name, nullptr, &f) == Gdiplus::Ok)
                return f;
        // Any installed family: the glyphs fall back where it lacks them.
        const QStringList families = QFontDatabase::families();
        if (!families.isEmpty())
            GdipCreateFontFamilyFromName(families.front().toStdWString().c_str(), nullptr, &f);
        return f;
    }();
    return family;
}

CAttLabel::CAttLabel(const CString& text, float x, float y, bool title) : m_strText(text), m_x(x), m_y(y), m_bTitle(title ? 1 : 0)
{
    m_status = GdipCreatePath(Gdiplus::FillModeAlternate, &m_pPath);
    GpStringFormat* format = nullptr;
    GdipStringFormatGetGenericTypographic(&format);
    // A layout rectangle of zero size gives only an origin: GDI+ then neither wraps nor cuts the
    // text.
    const Gdiplus::RectF layout{x, y, 0, 0};
    const std::wstring wide = Wide(text);
    // An empty text adds nothing to the path, and Bounds then falls back to the origin.
    if (m_status == Gdiplus::Ok && !wide.empty())
        m_status = GdipAddPathString(m_pPath, wide.c_str(), -1, AttViewFontFamily(), Gdiplus::FontStyleRegular, 4.0f,
            &layout, format);
}

CAttLabel::~CAttLabel()
{
    GdipDeletePath(m_pPath);
}

// Without a matrix or pen this is the extent of the outlines alone, so Y can differ from m_y and
// the height depends on which glyphs the text has.
Gdiplus::RectF CAttLabel::Bounds() const
{
    Gdiplus::RectF r{};
    GdipGetPathWorldBounds(m_pPath, &r, nullptr, nullptr);
    // An empty text has no outline: it stands at its origin with no extent.
    if (r.Width <= 0 && r.Height <= 0)
        r = Gdiplus::RectF{m_x, m_y, 0, 0};
    return r;
}

void CAttLabel::Draw(GpGraphics* graphics)
{
    const Gdiplus::ARGB colour = m_bTitle ? 0xFF0000FF : 0xFF000000;
    GpPen* pen = nullptr;
    GpSolidFill* brush = nullptr;
    // GDI+ draws a pen of width 0 one device pixel wide at any zoom, so the stroke does not
    // thicken the small glyphs as the figure is scaled up.
    GdipCreatePen1(colour, 0.0f, Gdiplus::UnitWorld, &pen);
    GdipCreateSolidFill(colour, &brush);
    m_status = GdipDrawPath(graphics, pen, m_pPath);
    GdipFillPath(graphics, brush, m_pPath);
    GdipDeletePen(pen);
    GdipDeleteBrush(brush);
}

CAttView::CAttView() = default;

CAttView::~CAttView()
{
    GdipDeletePath(m_pFrame);
}

// Names are measured first, because the value column starts 15 units right of the widest one. With
// x = y = 0, a title 3 high and two names 3 high reaching to 20, the rows start at 13 and 18,
// bottom is 23, valueX is 35 and the column divider stands at 30. Values reaching to 50 put the
// right edge at 55.
void CAttView::Build(double x, double y, const CString& title, const CMapStringToPtr* parameters, int language)
{
    m_status = GdipCreatePath(Gdiplus::FillModeAlternate, &m_pFrame);
    m_title = std::make_unique<CAttLabel>(title, static_cast<float>(x), static_cast<float>(y + 3.0), true);
    const Gdiplus::RectF titleBounds = m_title->Bounds();
    const double firstRow = y + titleBounds.Height + 10.0;
    // Names and values are made in two passes and paired by index, so the map is walked only once
    // and its order, which is not sorted, is fixed here. Entries with a null value get no row.
    std::vector<CParameter*> params;
    if (parameters)
        for (POSITION pos = parameters->GetStartPosition(); pos;) {
            CString key;
            void* value = nullptr;
            parameters->GetNextAssoc(pos, key, value);
            if (value)
                params.push_back(static_cast<CParameter*>(value));
        }
    double rowY = firstRow;
    double nameRight = x;
    for (CParameter* p : params) {
        CString name;
        // A language outside the parameter's display names gives the plain name twice: Width
        // becomes Width(Width).
        if (language >= 0 && language < p->m_arrDisplayName.GetSize())
            name = p->GetDisplayName(language);
        else
            name.Format("%s(%s)", p->GetName().GetString(), p->GetName().GetString());
        auto label = std::make_unique<CAttLabel>(name, static_cast<float>(x), static_cast<float>(rowY), false);
        const Gdiplus::RectF b = label->Bounds();
        rowY += b.Height + 2.0;
        nameRight = std::max(nameRight, static_cast<double>(b.X + b.Width));
        m_names.push_back(std::move(label));
    }
    const double valueX = nameRight + 15.0;
    rowY = firstRow;
    double right = valueX;
    for (std::size_t i = 0; i < params.size(); ++i) {
        auto label = std::make_unique<CAttLabel>(params[i]->GetValueText(), static_cast<float>(valueX), static_cast<float>(rowY), false);
        // The step is the height of the name, not of the value, so value i starts at the same rowY
        // as name i.
        rowY += m_names[i]->Bounds().Height + 2.0;
        const Gdiplus::RectF b = label->Bounds();
        right = std::max(right, static_cast<double>(b.X + b.Width));
        m_values.push_back(std::move(label));
    }
    right += 5.0;
    const double bottom = rowY;
    // The segment list and the frame path get the same rounded coordinates, so FrameBounds agrees
    // with the lines drawn. Only the four outer edges go into the path.
    auto line = [this](double ax, double ay, double bx, double by, bool frame) {
        m_lines.push_back(std::make_unique<linePt>(RoundToInt(ax), RoundToInt(ay), RoundToInt(bx), RoundToInt(by)));
        if (frame)
            GdipAddPathLine(m_pFrame, static_cast<float>(RoundToInt(ax)), static_cast<float>(RoundToInt(ay)),
                static_cast<float>(RoundToInt(bx)), static_cast<float>(RoundToInt(by)));
    };
    line(x, y, right, y, true);
    line(x, y, x, bottom, true);
    line(x, bottom, right, bottom, true);
    line(right, bottom, right, y, true);
    const double separatorY = titleBounds.Y + titleBounds.Height + 5.0;
    line(titleBounds.X, separatorY, right, separatorY, false);
    line(valueX - 5.0, separatorY, valueX - 5.0, bottom, false);
    // One separator per row, the last row included. That one ends up last in m_lines, where Draw
    // leaves it out.
    for (const auto& n : m_names) {
        const Gdiplus::RectF b = n->Bounds();
        // The top is rounded before the height is added: 13.6 with height 3.2 gives 14 + 3.2 + 1 =
        // 18.2, drawn at 18.
        const double sy = RoundToInt(b.Y) + b.Height + 1.0;
        line(b.X, sy, right, sy, false);
    }
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        const Gdiplus::RectF b = m_names[i]->Bounds();
        m_names[i]->m_cellX = static_cast<float>(RoundToInt(b.X));
        m_names[i]->m_cellY = static_cast<float>(RoundToInt(b.Y));
        m_names[i]->m_cellW = b.Width;
        m_names[i]->m_cellH = b.Height;
        // A value's cell takes its top and height from the name and runs to the frame's right
        // edge, so the cells of a row line up whatever the value's text is.
        m_values[i]->m_cellX = static_cast<float>(valueX);
        m_values[i]->m_cellY = static_cast<float>(RoundToInt(b.Y));
        m_values[i]->m_cellW = static_cast<float>(right - valueX);
        m_values[i]->m_cellH = b.Height;
    }
}

Gdiplus::RectF CAttView::FrameBounds() const
{
    Gdiplus::RectF r{};
    GdipGetPathWorldBounds(m_pFrame, &r, nullptr, nullptr);
    return r;
}

void CAttView::Draw(GpGraphics* graphics, GpPen* linePen)
{
    if (m_title)
        m_title->Draw(graphics);
    for (auto& n : m_names)
        n->Draw(graphics);
    for (auto& v : m_values)
        v->Draw(graphics);
    // Written as i + 1 < size() because size() - 1 would wrap around on an empty list.
    for (std::size_t i = 0; i + 1 < m_lines.size(); ++i) {
        const linePt& l = *m_lines[i];
        GdipDrawLineI(graphics, linePen, l.x1, l.y1, l.x2, l.y2);
    }
}
