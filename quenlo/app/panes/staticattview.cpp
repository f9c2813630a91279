/*
 * Lays the groups of one parameter table out as a row of boxes, joins values to matching names in
 * later boxes, and paints both through a single GDI+ matrix. BuildFigure fills m_boxes first,
 * since BuildLinks measures the finished boxes and FitToWindow needs their total size. Fitting,
 * panning and zooming leave boxes and links alone: they change m_pMatrix together with m_dZoom,
 * m_dPanX and m_dPanY, which repeat its scale and offset and must stay in step with it. The mouse
 * handlers share m_ptPress as their reference point.
 */
#include "app/panes/staticattview.h"

#include "mfcwnd/wndmsgmap.h"
#include "shell/parametertable.h"

#include <algorithm>
#include <cmath>

namespace {

int RoundToPixel(double v)
{
    return static_cast<int>(std::lround(v));
}

} // namespace

BEGIN_MESSAGE_MAP(CStaticAttView, CStatic)
    ON_WM_PAINT()
    ON_WM_MOUSEWHEEL()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CStaticAttView::CStaticAttView()
{
    // GDI+ must be started before this object is constructed and still be running when the
    // destructor frees the matrix.
    m_status = GdipCreateMatrix(&m_pMatrix);
}

CStaticAttView::~CStaticAttView()
{
    GdipDeleteMatrix(m_pMatrix);
}

void CStaticAttView::Clear()
{
    m_boxes.clear();
    m_links.clear();
}

void CStaticAttView::BuildFigure(CMapStringToPtr* tables, int language)
{
    Clear();
    m_bHasTemplate = false;
    if (!tables || tables->GetCount() == 0)
        return;
    // One table is shown. The map holds a table per file read (the template's own first, in
    // reading order); a file without parameters, such as a template that only assembles others,
    // has an empty one, so the first table that has a group is taken, else the first.
    CParameterTable* table = nullptr;
    for (POSITION pos = tables->GetStartPosition(); pos;) {
        CString file;
        void* value = nullptr;
        tables->GetNextAssoc(pos, file, value);
        auto* candidate = static_cast<CParameterTable*>(value);
        if (!table)
            table = candidate;
        if (candidate && candidate->GetGroupCount() > 0) {
            table = candidate;
            break;
        }
    }
    m_bHasTemplate = true;
    // The size is that of the figure on show: a build starts it afresh.
    m_dWidth = 0;
    m_dHeight = 0;
    double x = 5.0;
    if (table) {
        const CMapStringToPtr& groups = table->GetGroups();
        for (POSITION g = groups.GetStartPosition(); g;) {
            CString name;
            void* params = nullptr;
            groups.GetNextAssoc(g, name, params);
            auto box = std::make_unique<CAttView>();
            box->Build(x, 5.0, name, static_cast<const CMapStringToPtr*>(params), language);
            const Gdiplus::RectF b = box->FrameBounds();
            m_dWidth = b.X + b.Width;
            m_dHeight = std::max(m_dHeight, static_cast<double>(b.Height));
            x = b.X + b.Width + 30.0;
            m_boxes.push_back(std::move(box));
        }
    }
    if (GetSafeHwnd())
        Invalidate();
    // Invalidate only marks the window, so links and scale are in place before the next WM_PAINT
    // is handled.
    BuildLinks();
    FitToWindow();
}

// Compares each non-empty value with the names in the later boxes and takes the first match per
// box, so one value can link to several boxes but only once to each.
void CStaticAttView::BuildLinks()
{
    m_links.clear();
    auto add = [this](double ax, double ay, double bx, double by) {
        m_links.push_back(std::make_unique<linePt>(RoundToPixel(ax), RoundToPixel(ay), RoundToPixel(bx), RoundToPixel(by)));
    };
    for (std::size_t a = 0; a < m_boxes.size(); ++a) {
        for (std::size_t b = a + 1; b < m_boxes.size(); ++b) {
            for (const auto& v : m_boxes[a]->m_values) {
                const std::string valueText = v->m_strText.GetString();
                // An empty value names nothing.
                if (valueText.empty())
                    continue;
                const CAttLabel* target = nullptr;
                for (const auto& n : m_boxes[b]->m_names) {
                    const std::string nameText = n->m_strText.GetString();
                    // The search starts at the second character: value AB matches the name xAB,
                    // but not AB or ABx. It is a substring test, so xABC matches as well.
                    if (nameText.size() > 1 && nameText.find(valueText, 1) != std::string::npos) {
                        target = n.get();
                        break;
                    }
                }
                if (!target)
                    continue;
                const double sx = v->m_cellX + v->m_cellW, sy = v->m_cellY + v->m_cellH * 0.5;
                const double ex = target->m_cellX, ey = target->m_cellY + v->m_cellH * 0.5;
                if (b == a + 1) {
                    // Compared after rounding, as lines are stored in whole units: heights 40.2
                    // and 39.9 both become 40 and need one straight line.
                    if (RoundToPixel(sy) == RoundToPixel(ey)) {
                        add(sx, sy, ex, ey);
                    } else if (ey < sy) {
                        const double m = sx + (ex - sx) * 0.5;
                        add(sx, sy, m, sy);
                        add(m, sy, m, ey);
                        add(m, ey, ex, ey);
                    }
                    continue;
                }
                // The link passes under the boxes between a and b, so their lowest edge sets its
                // depth: bottoms at 80 and 120 put the horizontal part at 125.
                double bottom = 0, rightmost = 0;
                for (std::size_t k = a + 1; k < b; ++k) {
                    const Gdiplus::RectF r = m_boxes[k]->FrameBounds();
                    bottom = std::max(bottom, static_cast<double>(r.Y + r.Height));
                    rightmost = std::max(rightmost, static_cast<double>(r.X + r.Width));
                }
                bottom += 5.0;
                const double left = sx + (m_boxes[b - 1]->FrameBounds().X - sx) * 0.5;
                const double right = rightmost + (ex - rightmost) * 0.5;
                add(sx, sy, left, sy);
                add(left, sy, left, bottom);
                add(left, bottom, right, bottom);
                add(right, bottom, right, ey);
                add(right, ey, ex, ey);
            }
        }
    }
}

void CStaticAttView::FitToWindow()
{
    m_nClickMode = 0;
    RECT client{0, 0, 0, 0};
    if (GetSafeHwnd())
        GetClientRect(&client);
    double scale = 1.0;
    // A figure without size (nothing built yet) keeps an identity scale.
    if (m_dWidth > 0 && m_dHeight > 0) {
        // Keeps 10 pixels of width and 20 of height free and takes the tighter ratio: a 400 by 200
        // figure in a 410 by 120 client gives min(1.0, 0.5) = 0.5.
        scale = std::min((client.right - 10.0) / m_dWidth, (client.bottom - 20.0) / m_dHeight);
        // Without a window the client is empty and the ratio negative. Translate and ZoomAbout
        // divide by m_dZoom, so it must stay positive and finite.
        if (!(scale > 0) || !std::isfinite(scale))
            scale = 1.0;
    }
    m_dZoom = scale;
    GdipSetMatrixElements(m_pMatrix, static_cast<float>(scale), 0, 0, static_cast<float>(scale), 0, 0);
    m_dPanX = 0;
    m_dPanY = 0;
}

void CStaticAttView::Translate(double dx, double dy)
{
    // The offset is prepended, so the matrix scales it afterwards; dividing by the zoom cancels
    // that. At zoom 2 a move of 10 pixels is passed as 5, while m_dPanX counts the full 10.
    // Repainting is left to the caller.
    m_status = GdipTranslateMatrix(m_pMatrix, static_cast<float>(dx / m_dZoom), static_cast<float>(dy / m_dZoom),
        Gdiplus::MatrixOrderPrepend);
    m_dPanX += dx;
    m_dPanY += dy;
}

void CStaticAttView::ZoomAbout(POINT point, double factor)
{
    m_dZoom *= factor;
    m_status = GdipScaleMatrix(m_pMatrix, static_cast<float>(factor), static_cast<float>(factor), Gdiplus::MatrixOrderPrepend);
    // Scaling alone would push the figure point away from the cursor, so that shift is taken back.
    // From zoom 1 and pan 0, point 100 and factor 2 give dx 100 and pan -100: figure point 100
    // lands at 2 * 100 - 100 = 100 again.
    const double dx = (point.x - m_dPanX) * (factor - 1.0);
    const double dy = (point.y - m_dPanY) * (factor - 1.0);
    m_status = GdipTranslateMatrix(m_pMatrix, static_cast<float>(-dx / m_dZoom), static_cast<float>(-dy / m_dZoom),
        Gdiplus::MatrixOrderPrepend);
    m_dPanX -= dx;
    m_dPanY -= dy;
    if (GetSafeHwnd())
        Invalidate();
}

void CStaticAttView::FigureToClient(double x, double y, double* cx, double* cy) const
{
    float xy[2] = {static_cast<float>(x), static_cast<float>(y)};
    GdipTransformMatrixPoints(m_pMatrix, xy, 1);
    *cx = xy[0];
    *cy = xy[1];
}

void CStaticAttView::OnPaint()
{
    PAINTSTRUCT ps{};
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    GpGraphics* graphics = nullptr;
    if (dc && GdipCreateFromHDC(dc, &graphics) == Gdiplus::Ok) {
        GdipGraphicsClear(graphics, 0xFFFFFFFF);
        GdipSetWorldTransform(graphics, m_pMatrix);
        GpPen* black = nullptr;
        GdipCreatePen1(0xFF000000, 0.0f, Gdiplus::UnitWorld, &black);
        for (auto& box : m_boxes)
            box->Draw(graphics, black);
        GpPen* red = nullptr;
        // One world unit wide, so links thicken with the zoom; round caps close the corners where
        // separate segments meet.
        GdipCreatePen1(0xFFFF0000, 1.0f, Gdiplus::UnitWorld, &red);
        GdipSetPenStartCap(red, Gdiplus::LineCapRound);
        GdipSetPenEndCap(red, Gdiplus::LineCapRound);
        for (auto& l : m_links)
            GdipDrawLineI(graphics, red, l->x1, l->y1, l->x2, l->y2);
        GdipDeletePen(red);
        GdipDeletePen(black);
        GdipDeleteGraphics(graphics);
    }
    ::EndPaint(m_hWnd, &ps);
}

BOOL CStaticAttView::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    POINT client{point.x, point.y};
    ::ScreenToClient(m_hWnd, &client);
    m_ptPress = client;
    ZoomAbout(client, delta > 0 ? 2.0 : 0.5);
    (void)flags;
    Default();
    return TRUE;
}

void CStaticAttView::OnMouseMove(UINT flags, CPoint point)
{
    if (flags & MK_MBUTTON) {
        const double dx = point.x - m_ptPress.x, dy = point.y - m_ptPress.y;
        Translate(dx, dy);
        // Makes each step relative to the last: a drag from 10 through 15 to 18 pans by 5, then 3.
        // Left at 10, the second step would add 8.
        m_ptPress = POINT{point.x, point.y};
        Invalidate();
    }
    Default();
}

void CStaticAttView::OnLButtonDown(UINT, CPoint point)
{
    m_ptPress = POINT{point.x, point.y};
    Default();
}

void CStaticAttView::OnMButtonDown(UINT, CPoint point)
{
    m_ptPress = POINT{point.x, point.y};
    Default();
}

void CStaticAttView::OnLButtonUp(UINT, CPoint point)
{
    // Click modes act on release, measured from or centred on the press point. ZoomAbout
    // invalidates the window itself; Translate does not.
    switch (m_nClickMode) {
    case 1:
        Translate(point.x - m_ptPress.x, point.y - m_ptPress.y);
        Invalidate();
        break;
    case 2: ZoomAbout(m_ptPress, 2.0); break;
    case 3: ZoomAbout(m_ptPress, 0.5); break;
    default: break;
    }
    Default();
}
