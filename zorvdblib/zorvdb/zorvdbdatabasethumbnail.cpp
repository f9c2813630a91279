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

namespace {
constexpr int kThumbWidth = 160;
constexpr int kThumbHeight = 120;
} // namespace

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
    if (!bitmap.CreateCompatibleBitmap(viewDC ? viewDC.get() : &mem, kThumbWidth, kThumbHeight)) return;
    CBitmap* oldBitmap = mem.SelectObject(&bitmap);

    // The whole picture starts black, also where the isotropic mapping leaves a margin.
    CBrush black(RGB(0, 0, 0));
    const CRect pixels(0, 0, kThumbWidth, kThumbHeight);
    mem.FillRect(&pixels, &black);
    // Entities keep their contrast against the black ground (white stays white).
    mem.SetBkColor(RGB(0, 0, 0));

    // The world window as the view has it, with y growing upward as on the screen: the drawing's
    // top is the picture's top row.
    const CRect& world = rec->worldWindow();
    const LONG left = ZorvDbToLong(world.left * _dDispScale);
    const LONG top = ZorvDbToLong(world.top * _dDispScale);
    const LONG width = std::max<LONG>(1, ZorvDbToLong(world.Width() * _dDispScale));
    const LONG height = std::max<LONG>(1, ZorvDbToLong(world.Height() * _dDispScale));
    mem.SetMapMode(MM_ISOTROPIC);
    mem.SetWindowOrg(left, top);
    mem.SetWindowExt(width, height);
    mem.SetViewportOrg(0, kThumbHeight);
    mem.SetViewportExt(kThumbWidth, -kThumbHeight);
    const CRect window(left, top, ZorvDbToLong(static_cast<double>(left) + width),
                       ZorvDbToLong(static_cast<double>(top) + height));
    mem.FillRect(&window, &black);
    for (const CZorvDbObjectId& id : *rec->getCurrentDisplayedIdSet())
        if (auto* entity = dynamic_cast<CZorvDbEntity*>(id.getPObject())) entity->Draw(&mem);
    mem.SelectObject(oldBitmap);

    const std::vector<BYTE> packed = ZorvPackDib8(bitmap);
    if (packed.empty() || packed.size() > sizeof(m_header.thumbnail)) return;
    std::memset(m_header.thumbnail, 0, sizeof(m_header.thumbnail));
    std::memcpy(m_header.thumbnail, packed.data(), packed.size());
}
