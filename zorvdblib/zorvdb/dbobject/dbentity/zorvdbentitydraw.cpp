// The drawing half of the entity base: the pen every entity draws with, erasing, highlighting
// and the parameterless entry points that draw on the current view.
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"

#include "mfcwnd/dc.h"
#include "mfcwnd/gdiobject.h"
#include "zorvdb/dbobject/zorvdbcolortable.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/dbobject/zorvdblayertable.h"
#include "zorvdb/dbobject/zorvdblinetypetable.h"
#include "zorvdb/zorvdbdatabase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

// A user-style pen takes at most this many dash entries.
constexpr std::size_t kMaxUserStyleEntries = 16;

// Colour and width of the pen selected in `dc` (whichever way the pen was made).
void CurrentPenLook(CDC* dc, COLORREF& color, int& width)
{
    color = RGB(0, 0, 0);
    width = 0;
    CPen* pen = dc->GetCurrentPen();
    if (!pen) return;
    LOGPEN lp{};
    if (pen->GetLogPen(&lp)) {
        color = lp.lopnColor;
        width = static_cast<int>(lp.lopnWidth.x);
        return;
    }
    EXTLOGPEN ep{};
    if (pen->GetExtLogPen(&ep)) {
        color = ep.elpColor;
        width = static_cast<int>(ep.elpWidth);
    }
}

// The look of a pen: colour, width and dash pattern (no dashes: solid).
struct PenLook {
    COLORREF color = 0;
    int width = 0;
    std::size_t count = 0;
    std::array<DWORD, kMaxUserStyleEntries> dashes{};

    bool operator<(const PenLook& o) const
    {
        if (color != o.color) return color < o.color;
        if (width != o.width) return width < o.width;
        if (count != o.count) return count < o.count;
        return std::lexicographical_compare(dashes.begin(), dashes.begin() + static_cast<std::ptrdiff_t>(count),
                                            o.dashes.begin(), o.dashes.begin() + static_cast<std::ptrdiff_t>(o.count));
    }
};

// Makes a geometric pen of that look (from a brush: the colour form of pen creation takes no
// geometric styles); false when the platform refuses it.
bool MakePen(CPen& pen, const PenLook& look)
{
    LOGBRUSH brush{BS_SOLID, look.color, 0};
    if (look.count && pen.CreatePen(PS_GEOMETRIC | PS_USERSTYLE, look.width, &brush, static_cast<int>(look.count),
                                    look.dashes.data()))
        return true;
    return pen.CreatePen(PS_GEOMETRIC | PS_SOLID, look.width, &brush) != FALSE;
}

// Pens shared by every entity that draws with the same look, so that a redraw makes no pen per
// entity. Pens are only ever selected between setPen and RemovePen, never left in a device
// context, and live until the process ends (the cache is not torn down with the statics, whose
// order against the platform's object table is not fixed). Looks beyond the bound get a pen of
// their own, as before.
constexpr std::size_t kMaxCachedPens = 1024;

CPen* CachedPen(const PenLook& look)
{
    static auto* cache = new std::map<PenLook, std::unique_ptr<CPen>>;
    auto it = cache->find(look);
    if (it != cache->end()) return it->second.get();
    if (cache->size() >= kMaxCachedPens) return nullptr;
    auto pen = std::make_unique<CPen>();
    if (!MakePen(*pen, look)) return nullptr;
    return cache->emplace(look, std::move(pen)).first->second.get();
}

// The width in `dc`'s logical units of a line weight (hundredths of a millimetre) drawn at its
// size on the device: on paper at the printer's resolution, on screen at the screen's. A weight
// in world units alone would grow without end as the view zooms in (a 0.18 weight is a quarter
// of a metre on a plan drawn in metres).
LONG DeviceWeightWidth(CDC* dc, ZorvDb::LineWeight weight)
{
    if (weight <= 0) return 0;
    const int dpi = dc->GetDeviceCaps(LOGPIXELSX);
    const CSize window = dc->GetWindowExt();
    const CSize viewport = dc->GetViewportExt();
    if (dpi <= 0 || window.cx == 0 || viewport.cx == 0) return 0x7FFFFFFF;
    const double pixels = static_cast<double>(weight) / 100.0 / 25.4 * dpi;
    const double perPixel = std::fabs(static_cast<double>(window.cx) / viewport.cx);
    return ZorvDbToLong(std::min(pixels * perPixel, 2147483647.0));
}

} // namespace

CPen* CZorvDbEntity::setPen(CDC* dc)
{
    if (!dc) return nullptr;
    if (m_useCurrentPen) return dc->GetCurrentPen();
    const CZorvDbLayerTableRecord* layer = LayerRecord();
    const CZorvDbColorTableRecord* colorRec = layer ? Color() : nullptr;
    const CZorvDbLTypeTableRecord* linetype = colorRec ? LineTypeRecord() : nullptr;
    if (!layer || !colorRec || !linetype) return dc->GetCurrentPen();

    // The current pen is asked only where its colour or width is taken over.
    COLORREF currentColor = 0;
    int currentWidth = 0;
    const int index = colorRec->colorIndex();
    const ZorvDb::LineWeight weight = LineWeight();
    if (index == 0 || weight == ZorvDb::kLnWtDefault) CurrentPenLook(dc, currentColor, currentWidth);

    // Colour: 0 the current pen's, 1 to 254 the record's own, 255 and above the layer's.
    PenLook look;
    COLORREF color = colorRec->getColor();
    if (index == 0) color = currentColor;
    else if (index >= 255) {
        const CZorvDbColorTableRecord* layerColor = layer->colorRecord();
        color = layerColor ? layerColor->getColor() : RGB(255, 255, 255);
    }
    const COLORREF background = dc->GetBkColor() & 0xFFFFFF;
    if ((color & 0xFFFFFF) == 0xFFFFFF && background == 0xFFFFFF) color = RGB(0, 0, 0);
    else if ((color & 0xFFFFFF) == 0 && background == 0) color = RGB(255, 255, 255);
    if (m_backgroundFlag) color = background;
    look.color = color;

    // Linetype: "ByLayer" is the layer's; more than one dash gives a user-style pen.
    if (ZorvDbEqualNoCase(linetype->getName(), L"ByLayer")) linetype = layer->linetypeRecord();
    if (linetype) {
        const double scale = database() ? database()->settings().linetypeScale : 1.0;
        const std::vector<double>& d = linetype->dashes();
        if (d.size() > 1) {
            look.count = std::min(d.size(), kMaxUserStyleEntries);
            for (std::size_t i = 0; i < look.count; ++i) {
                const double v = std::fabs(d[i]) * scale * _dDispScale;
                look.dashes[i] = v >= 4294967295.0 || std::isnan(v) ? 0xFFFFFFFFu : static_cast<DWORD>(v);
            }
        }
    }

    // Width in logical units: -1 the layer's weight, -3 the current pen's width.
    if (weight == ZorvDb::kLnWtDefault) look.width = currentWidth;
    else {
        const ZorvDb::LineWeight w = weight == ZorvDb::kLnWtByLayer ? layer->getLineWeight() : weight;
        // By block (-2) has no width of its own here: it draws as thin as possible.
        const double units = w < 0 ? 0.0 : static_cast<double>(static_cast<std::uint32_t>(w)) / 100.0 * _dDispScale;
        look.width = std::min(ZorvDbToLong(units), DeviceWeightWidth(dc, w));
    }

    delete m_pen;
    m_pen = nullptr;
    if (CPen* shared = CachedPen(look)) return dc->SelectObject(shared);
    m_pen = new CPen;
    if (!MakePen(*m_pen, look)) {
        delete m_pen;
        m_pen = nullptr;
        return dc->GetCurrentPen();
    }
    return dc->SelectObject(m_pen);
}

void CZorvDbEntity::RemovePen(CDC* dc, CPen* old)
{
    if (dc && old && old != m_pen) dc->SelectObject(old);
    delete m_pen;
    m_pen = nullptr;
}

void CZorvDbEntity::HighlightDraw(CDC* dc)
{
    if (!dc) return;
    const CZorvDbColorTableRecord* rec = Color();
    CPen pen(PS_DOT, 1, rec ? rec->getColor() : RGB(255, 255, 255));
    CPen* old = dc->SelectObject(&pen);
    m_useCurrentPen = 1;
    Draw(dc);
    m_useCurrentPen = 0;
    dc->SelectObject(old);
    m_highlighted = 1;
}

void CZorvDbEntity::Draw()
{
    CZorvDbDatabase* db = database();
    CZorvDbDisplayTableRecord* rec = db ? db->displayTable()->getCurrentRecord() : nullptr;
    if (!rec) return;
    CView* view = nullptr;
    CDC* dc = nullptr;
    rec->GetCurrentDC(view, dc);
    if (dc) Draw(dc);
}

void CZorvDbEntity::HighlightDraw()
{
    if (!isVisiable()) return;
    CZorvDbDatabase* db = database();
    CZorvDbDisplayTableRecord* rec = db ? db->displayTable()->getCurrentRecord() : nullptr;
    if (!rec) return;
    CView* view = nullptr;
    CDC* dc = nullptr;
    rec->GetCurrentDC(view, dc);
    if (!dc) return;
    HighlightDraw(dc);
    m_highlighted = 1;
}
