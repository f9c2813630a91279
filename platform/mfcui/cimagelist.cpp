/*
 * Keeps lists of equally sized images as 32-bit QImages and draws them through GDI calls. Creating
 * a list registers it in a map from handle to object, which is how the handle-based functions at
 * the end find it again; deleting it takes it out. Bitmap strips are cut into cells, with a colour
 * key or mask turned into per-pixel alpha, and drawing turns that alpha back into a mask and
 * colour bitmap for two raster blits. Images can be added only between creation and deletion.
 */
#include "mfcui/cimagelist.h"

#include <QPainter>

#include <map>

#include "gdi/zorvgdiobject.h"
#include "mfcui/zorvcontrolwnd.h"

namespace {

// Built on the first call, so a list created during static initialisation finds the map ready.
std::map<HIMAGELIST, CImageList*>& Lists()
{
    static std::map<HIMAGELIST, CImageList*> lists;
    return lists;
}

// A null bitmap gives a null image, which AddStrip refuses as a strip and the masked Add takes as
// "no mask".
QImage BitmapImage(CBitmap* bitmap)
{
    return bitmap ? ZorvBitmapImage(bitmap->m_hObject) : QImage();
}

} // namespace

CImageList::~CImageList()
{
    DeleteImageList();
}

CImageList* CImageList::FromHandle(HIMAGELIST list)
{
    auto it = Lists().find(list);
    return it == Lists().end() ? nullptr : it->second;
}

// Fails on a list that already has a handle, and for sides outside 1 to 4096.
BOOL CImageList::Create(int cx, int cy, UINT flags, int, int)
{
    if (m_hImageList || cx <= 0 || cy <= 0 || cx > 4096 || cy > 4096)
        return FALSE;
    m_cx = cx;
    m_cy = cy;
    m_flags = flags;
    // The handle is the object's own address, so it is unique among live lists.
    m_hImageList = reinterpret_cast<HIMAGELIST>(this);
    Lists()[m_hImageList] = this;
    return TRUE;
}

// The strip's height becomes the image height; `cx` alone decides where it is cut.
BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask)
{
    QImage strip = ZorvResourceImage(bitmapId);
    if (strip.isNull())
        return FALSE;
    if (!Create(cx, strip.height(), ILC_COLOR24 | ILC_MASK, 0, grow))
        return FALSE;
    AddStrip(strip.convertToFormat(QImage::Format_RGB32), nullptr, mask);
    return TRUE;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    // The entry goes while the handle, its key, is still set.
    Lists().erase(m_hImageList);
    m_hImageList = nullptr;
    Clear();
    return TRUE;
}

void CImageList::Clear()
{
    m_images.clear();
}

BOOL CImageList::GetIconSize(int* cx, int* cy) const
{
    if (!m_hImageList)
        return FALSE;
    if (cx)
        *cx = m_cx;
    if (cy)
        *cy = m_cy;
    return TRUE;
}

int CImageList::AddStrip(const QImage& strip, const QImage* maskImage, COLORREF maskColor)
{
    // A list with a handle has m_cx of at least 1, which the division below relies on.
    if (!m_hImageList || strip.isNull())
        return -1;
    // With 16-pixel cells, a strip 70 wide gives 4 images and its last 6 columns are dropped; one
    // 10 wide still gives 1 image, transparent on the right.
    const int count = std::max(1, strip.width() / m_cx);
    const int first = GetImageCount();
    // A mask image takes precedence over a colour key.
    const bool useColor = maskColor != CLR_NONE && !maskImage;
    QRgb key = 0;
    // CLR_DEFAULT takes the strip's top left pixel as the transparent colour.
    if (useColor)
        key = maskColor == CLR_DEFAULT ? strip.pixel(0, 0) : qRgb(GetRValue(maskColor), GetGValue(maskColor), GetBValue(maskColor));
    for (int i = 0; i < count; ++i) {
        QImage image(m_cx, m_cy, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        for (int y = 0; y < m_cy && y < strip.height(); ++y) {
            for (int x = 0; x < m_cx && i * m_cx + x < strip.width(); ++x) {
                const int sx = i * m_cx + x;
                const QRgb pixel = strip.pixel(sx, y);
                bool transparent = false;
                if (useColor)
                    transparent = (pixel & 0xFFFFFF) == (key & 0xFFFFFF);
                else if (maskImage && sx < maskImage->width() && y < maskImage->height())
                    transparent = qGray(maskImage->pixel(sx, y)) > 127;
                // Kept pixels become fully opaque, so alpha in the source strip is lost here.
                if (!transparent)
                    image.setPixel(x, y, pixel | 0xFF000000);
            }
        }
        m_images.push_back(std::move(image));
    }
    return first;
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask)
{
    return AddStrip(BitmapImage(bitmap), nullptr, mask);
}

int CImageList::Add(CBitmap* bitmap, CBitmap* mask)
{
    QImage maskImage = BitmapImage(mask);
    return AddStrip(BitmapImage(bitmap), maskImage.isNull() ? nullptr : &maskImage, CLR_NONE);
}

// Stretches the whole picture to one cell, where AddStrip would cut it, and keeps its alpha.
int CImageList::Add(const QImage& image)
{
    if (!m_hImageList || image.isNull())
        return -1;
    m_images.push_back(image.scaled(m_cx, m_cy).convertToFormat(QImage::Format_ARGB32));
    return GetImageCount() - 1;
}

BOOL CImageList::Replace(int index, CBitmap* bitmap, CBitmap* mask)
{
    if (index < 0 || index >= GetImageCount())
        return FALSE;
    // A temporary list of the same cell size does the cutting and masking, so a failed Add leaves
    // the old image in place. Only the first cell of a wider bitmap is used.
    CImageList scratch;
    scratch.Create(m_cx, m_cy, m_flags, 1, 1);
    if (scratch.Add(bitmap, mask) < 0)
        return FALSE;
    m_images[static_cast<std::size_t>(index)] = scratch.m_images.front();
    return TRUE;
}

// Index -1 empties the list; removing a single image moves the later ones down by one index.
BOOL CImageList::Remove(int index)
{
    if (index == -1) {
        m_images.clear();
        return TRUE;
    }
    if (index < 0 || index >= GetImageCount())
        return FALSE;
    m_images.erase(m_images.begin() + index);
    return TRUE;
}

COLORREF CImageList::SetBkColor(COLORREF color)
{
    COLORREF old = m_bkColor;
    m_bkColor = color;
    return old;
}

QImage CImageList::ZorvImage(int index) const
{
    if (index < 0 || index >= GetImageCount())
        return {};
    return m_images[static_cast<std::size_t>(index)];
}

BOOL CImageList::Draw(CDC* dc, int index, POINT point, UINT style)
{
    if (!dc || !dc->m_hDC || index < 0 || index >= GetImageCount())
        return FALSE;
    // QImage copies on write, so the highlight tint below never reaches the stored image.
    QImage image = m_images[static_cast<std::size_t>(index)];
    if (style & (ILD_BLEND25 | ILD_BLEND50)) {
        const COLORREF hl = GetSysColor(COLOR_HIGHLIGHT);
        const QColor blend(GetRValue(hl), GetGValue(hl), GetBValue(hl));
        QPainter p(&image);
        // SourceAtop keeps the image's alpha, so the tint colours only what is already visible.
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.setOpacity((style & ILD_BLEND50) ? 0.5 : 0.25);
        p.fillRect(image.rect(), blend);
    }
    const bool fillBack = !(style & ILD_TRANSPARENT) && m_bkColor != CLR_NONE;
    // The classic masked blit: the mask (white where transparent) ANDed in, then the image
    // (black where transparent) ORed over it.
    QImage maskImage(m_cx, m_cy, QImage::Format_RGB32);
    QImage colorImage(m_cx, m_cy, QImage::Format_RGB32);
    for (int y = 0; y < m_cy; ++y)
        for (int x = 0; x < m_cx; ++x) {
            const QRgb px = image.pixel(x, y);
            // A raster mask has no partial coverage: alpha 128 and up is drawn solid, 127 and
            // below not at all.
            const bool opaque = qAlpha(px) >= 128;
            maskImage.setPixel(x, y, opaque ? 0xFF000000 : 0xFFFFFFFF);
            colorImage.setPixel(x, y, opaque ? (px | 0xFF000000) : 0xFF000000);
        }
    auto makeBitmap = [&](const QImage& src) {
        HBITMAP h = CreateBitmap(m_cx, m_cy, 1, 32, nullptr);
        if (auto object = ZorvGdiFind<CZorvGdiBitmap>(h))
            object->image = src;
        return h;
    };
    HBITMAP maskBitmap = makeBitmap(maskImage);
    HBITMAP colorBitmap = makeBitmap(colorImage);
    HDC mem = CreateCompatibleDC(dc->m_hDC);
    BOOL ok = maskBitmap && colorBitmap && mem;
    if (ok) {
        HGDIOBJ old = SelectObject(mem, maskBitmap);
        // The background covers the whole cell first and remains visible only where the mask is
        // white.
        if (fillBack) {
            HBRUSH brush = CreateSolidBrush(m_bkColor);
            RECT r{point.x, point.y, point.x + m_cx, point.y + m_cy};
            ::FillRect(dc->m_hDC, &r, brush);
            DeleteObject(brush);
        }
        // Where transparent, the target ANDed with white and ORed with black stays as it was;
        // where opaque, ANDing with black clears it and the OR puts in the pixel. The AND has to
        // come first, or it would black out the image.
        ok = ::BitBlt(dc->m_hDC, point.x, point.y, m_cx, m_cy, mem, 0, 0, SRCAND);
        SelectObject(mem, colorBitmap);
        // The blit stands before `&& ok` so that it runs even when the first one failed.
        ok = ::BitBlt(dc->m_hDC, point.x, point.y, m_cx, m_cy, mem, 0, 0, SRCPAINT) && ok;
        // A bitmap still selected into a DC cannot be deleted, so the old one goes back before the
        // cleanup.
        SelectObject(mem, old);
    }
    if (mem)
        DeleteDC(mem);
    if (maskBitmap)
        DeleteObject(maskBitmap);
    if (colorBitmap)
        DeleteObject(colorBitmap);
    return ok;
}

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow)
{
    auto* list = new CImageList;
    if (!list->Create(cx, cy, flags, initial, grow)) {
        delete list;
        return nullptr;
    }
    // Marks the list as heap-allocated and owned through its handle, which ImageList_Destroy
    // requires before it deletes.
    list->m_ownedByHandle = true;
    return list->GetSafeHandle();
}

BOOL ImageList_Destroy(HIMAGELIST handle)
{
    CImageList* list = CImageList::FromHandle(handle);
    // A list made as an ordinary C++ object is refused, since its owner destroys it.
    if (!list || !list->m_ownedByHandle)
        return FALSE;
    delete list;
    return TRUE;
}
