/*
 * Keeps one reference count and three GDI objects in a single static record. Hold creates the
 * objects when the count leaves 0, and Release deletes them when it returns to 0, both under the
 * mutex. The getters read the handles without the mutex, so a caller must hold the objects for as
 * long as it uses one.
 */
#include "app/panes/treelist/treelistshared.h"

#include <mutex>

namespace {

struct Shared {
    std::mutex mutex;
    int holders = 0;
    HPEN linePen = nullptr;
    HFONT defaultFont = nullptr;
    HFONT boldFont = nullptr;
};

Shared& State()
{
    static Shared shared;
    return shared;
}

HPEN MakeLinePen()
{
    LOGBRUSH brush{};
    brush.lbStyle = BS_SOLID;
    brush.lbColor = GetSysColor(COLOR_BTNSHADOW);
    if (HPEN pen = ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &brush, 0, nullptr))
        return pen;
    return CreatePen(PS_DOT, 1, GetSysColor(COLOR_BTNSHADOW));
}

} // namespace

void CTreeListShared::Hold()
{
    Shared& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.holders++ > 0)
        return;
    s.linePen = MakeLinePen();
    LOGFONTW lf{};
    SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof lf, &lf, 0);
    lf.lfWeight = FW_NORMAL;
    s.defaultFont = CreateFontIndirectW(&lf);
    lf.lfWeight = FW_BOLD;
    s.boldFont = CreateFontIndirectW(&lf);
}

void CTreeListShared::Release()
{
    Shared& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // A Release without a holder does nothing, so the count cannot fall below 0. With two holders,
    // the first Release only lowers it to 1.
    if (s.holders == 0 || --s.holders > 0)
        return;
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(s.linePen), static_cast<HGDIOBJ>(s.defaultFont),
             static_cast<HGDIOBJ>(s.boldFont)})
        if (object)
            DeleteObject(object);
    s.linePen = nullptr;
    s.defaultFont = s.boldFont = nullptr;
}

int CTreeListShared::Holders()
{
    Shared& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.holders;
}

HPEN CTreeListShared::LinePen()
{
    return State().linePen;
}

HFONT CTreeListShared::DefaultFont()
{
    return State().defaultFont;
}

HFONT CTreeListShared::BoldFont()
{
    return State().boldFont;
}
