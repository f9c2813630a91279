// The thumbnail a saved drawing carries in its header: a 160 x 120 picture of the current view,
// 8 bits per pixel with a 256-entry colour table, stored as a packed bottom-up bitmap.
#include "zorvdb/zorvdbdatabase.h"

#include "gdi/zorvgdidib.h"
#include "mfcui/cview.h"
#include "mfcwnd/dc.h"
#include "mfcwnd/gdiobject.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/zorvdbhost.h"

#include <algorithm>
#include <cstring>
#include <memory>

void CZorvDbDatabase::DrawThumnail()
{
    CView* view = ZorvDbHost::ActiveView();
    CZorvDbDisplayTableRecord* rec = m_displayTable.getCurrentRecord();
    if (!view || !rec) return;

    std::unique_ptr<CClientDC> viewDC;
    if (view->m_hWnd) viewDC = std::make_unique<CClientDC>(view);
    CDC mem;
    if (!mem.CreateCompatibleDC(viewDC.get())) return;
    CBitmap bitmap;
    if (!bitmap.CreateCompatibleBitmap(viewDC ? viewDC.get() : &mem, kThumbnailWidth, kThumbnailHeight)) return;
    CBitmap* oldBitmap = mem.SelectObject(&bitmap);

    // The picture has the ground of the view it shows: the background of the device context the
    // view's drawing is drawn on. Entities keep their contrast against it as in the view (white
    // draws black on white, black white on black).
    CView* shownIn = nullptr;
    CDC* shownOn = nullptr;
    rec->GetCurrentDC(shownIn, shownOn);
    CDC* viewGround = shownOn ? shownOn : viewDC ? viewDC.get() : &mem;
    const COLORREF ground = viewGround->GetBkColor() & 0xFFFFFF;
    CBrush groundBrush(ground);
    const CRect pixels(0, 0, kThumbnailWidth, kThumbnailHeight);
    mem.FillRect(&pixels, &groundBrush);
    mem.SetBkColor(ground);

    // The world window as the view has it, with y growing upward as on the screen (the drawing's
    // top is the picture's top row), widened about its centre to the picture's proportions: the
    // view's window fills the picture across or down and sits in its middle the other way.
    const CRect& world = rec->worldWindow();
    double left = world.left * _dDispScale;
    double bottom = world.top * _dDispScale;
    double width = std::max(1.0, world.Width() * _dDispScale);
    double height = std::max(1.0, world.Height() * _dDispScale);
    if (width * kThumbnailHeight > height * kThumbnailWidth) {
        const double widened = width * kThumbnailHeight / kThumbnailWidth;
        bottom -= (widened - height) / 2;
        height = widened;
    } else {
        const double widened = height * kThumbnailWidth / kThumbnailHeight;
        left -= (widened - width) / 2;
        width = widened;
    }
    const LONG windowLeft = ZorvDbToLong(left);
    const LONG windowBottom = ZorvDbToLong(bottom);
    const LONG windowWidth = std::max<LONG>(1, ZorvDbToLong(width));
    const LONG windowHeight = std::max<LONG>(1, ZorvDbToLong(height));
    mem.SetMapMode(MM_ISOTROPIC);
    mem.SetWindowOrg(windowLeft, windowBottom);
    mem.SetWindowExt(windowWidth, windowHeight);
    mem.SetViewportOrg(0, kThumbnailHeight);
    mem.SetViewportExt(kThumbnailWidth, -kThumbnailHeight);
    for (const CZorvDbObjectId& id : *rec->getCurrentDisplayedIdSet())
        if (auto* entity = dynamic_cast<CZorvDbEntity*>(id.getPObject())) entity->Draw(&mem);
    mem.SelectObject(oldBitmap);

    const std::vector<BYTE> packed = ZorvPackDib8(bitmap);
    if (packed.empty() || packed.size() > sizeof(m_header.thumbnail)) return;
    std::memset(m_header.thumbnail, 0, sizeof(m_header.thumbnail));
    std::memcpy(m_header.thumbnail, packed.data(), packed.size());
}
