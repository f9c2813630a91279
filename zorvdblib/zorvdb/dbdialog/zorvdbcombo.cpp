/*
 * Fills, paints and handles picks in the combo boxes for a drawing's colours, layers, linetypes
 * and line weights. An entry is held as text, and that text is the key: painting a row or handling
 * a pick reads it back through entryText and looks it up in the database's tables. makeList copies
 * the record names in and selects the current one; OnSelchange turns the pick into a record, or
 * for weights the text itself, and hands it to notifyView. The database must be set before
 * makeList, otherwise the colour, layer and linetype lists are left as they are.
 */
#include "zorvdb/dbdialog/zorvdbcombo.h"

#include "gdi/wingdi.h"
#include "mfcui/cview.h"
#include "mfcwnd/wndmsgmap.h"
#include "win/tchar.h"
#include "zorvdb/dbdialog/zorvdblayericons.h"
#include "zorvdb/dbdialog/zorvdbtablewalk.h"
#include "zorvdb/dbdialog/zorvdbweightsample.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/zorvdbcolorpalette.h"
#include "zorvdb/dbobject/zorvdbcolortable.h"
#include "zorvdb/dbobject/zorvdblayertable.h"
#include "zorvdb/dbobject/zorvdblinetypetable.h"
#include "zorvdb/dbtracker/zorvdbentitytracker.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbhost.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

// The brush lives for this one call, so callers have no GDI object to release.
void FillSolid(HDC dc, const CRect& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void Swatch(HDC dc, const CRect& rect, COLORREF colour)
{
    FillSolid(dc, rect, colour);
    // The frame goes on after the fill because FrameRect draws its one-pixel border inside the
    // rectangle, where the fill would cover it. A stock brush must not be deleted by its user.
    FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void DrawIcon(HDC dc, UINT id, int x, int y)
{
    // Icons come as 18 x 18 images with the picture set inside columns 2 to 15, so the cut to 16 x
    // 16 loses background and no picture. The row layout in CLayerCB::DrawItem relies on this
    // width of 16.
    const QImage icon = ZorvDbLayerComboIcon(id).copy(0, 0, 16, 16);
    for (int j = 0; j < icon.height(); ++j)
        for (int i = 0; i < icon.width(); ++i) {
            const QRgb p = icon.pixel(i, j);
            SetPixel(dc, x + i, y + j, RGB(qRed(p), qGreen(p), qBlue(p)));
        }
}

// ByLayer is recognised by the record's name, the text "256", and a null record counts as not
// ByLayer.
bool IsByLayer(CZorvDbColorTableRecord* rec) { return rec && ZorvDbEqualNoCase(rec->getName(), L"256"); }

} // namespace

// ---- base ----

int CZorvDbCombo::isExsit(const CStringW& text) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (entryText(i).CompareNoCase(text) == 0) return i;
    return -1;
}

void CZorvDbCombo::setName(const CStringW& text)
{
    int index = isExsit(text);
    // With ten entries the new text goes to index 9, in front of the last one, which keeps "Other"
    // at the end of a colour list. The max covers an empty list, where the count minus one would
    // be -1, a value that InsertString takes as "append".
    if (index < 0) index = InsertString(std::max(GetCount() - 1, 0), text.GetString());
    SetCurSel(index);
}

void CZorvDbCombo::MeasureItem(LPMEASUREITEMSTRUCT item)
{
    item->itemHeight = 18;
    item->itemWidth = 100;
}

CStringW CZorvDbCombo::entryText(int index) const
{
    CStringW text;
    // An index out of range, such as the -1 that GetCurSel gives without a selection, yields an
    // empty text, so callers can pass it on unchecked.
    if (index >= 0 && index < GetCount()) GetLBText(index, text);
    return text;
}

void CZorvDbCombo::notifyView(WPARAM what, LPARAM value)
{
    // SendMessage returns after the view has handled the message, so a pointer in `value` has to
    // stay valid just for the length of this call.
    if (CView* view = ZorvDbHost::ActiveView()) view->SendMessage(ZORV_WM_PROPERTY_CHANGED, what, value);
}

CRect CZorvDbCombo::drawFrame(LPDRAWITEMSTRUCT item, int sampleWidth, const CStringW& text, bool drawText)
{
    HDC dc = item->hDC;
    const CRect rect(item->rcItem);
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    FillSolid(dc, rect, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // A selected row gets the inverted text colour, for example black 0x000000 becomes white
    // 0xFFFFFF. The mask clears the top byte, which the inversion would set and which a plain RGB
    // COLORREF keeps at zero.
    COLORREF textColour = selected ? (~GetSysColor(COLOR_WINDOWTEXT) & 0xFFFFFF) : GetSysColor(COLOR_WINDOWTEXT);
    // Comes after the selection colour so that a disabled entry looks disabled even when it is
    // selected.
    if (item->itemState & ODS_DISABLED) textColour = GetSysColor(COLOR_INACTIVECAPTIONTEXT);
    // DrawFocusRect inverts the pixels already there, so it has to follow the background fill.
    if (item->itemState & ODS_FOCUS) DrawFocusRect(dc, &rect);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColour);
    if (drawText) {
        CRect textRect(rect.left + sampleWidth + 2, rect.top + 2, rect.right, rect.bottom);
        DrawTextW(dc, text.GetString(), -1, &textRect, DT_SINGLELINE);
    }
    // For a row from (0, 0) to (100, 18) and a sampleWidth of 19, the sample is x 2 to 19 and y 2
    // to 16, and the text starts at x 21.
    CRect sample = rect;
    sample.DeflateRect(2, 2);
    sample.right = sampleWidth;
    return sample;
}

// ---- colours ----

BEGIN_MESSAGE_MAP(CColorCB, CZorvDbCombo)
    ON_CONTROL_REFLECT(CBN_SELCHANGE, &CColorCB::OnSelchange)
END_MESSAGE_MAP()

void CColorCB::AddColour(const CStringW& text, int index)
{
    // Index 0 goes through AddString, so it does not put the text at the top of a list that
    // already has entries.
    if (index == 0)
        AddString(text.GetString());
    else
        InsertString(index, text.GetString());
}

namespace {

// Where a colour stands in the colour combo: ByLayer, ByBlock, then the colours by their index
// (the table's own order, by name, would put "256" between "2" and "3").
int ColourListRank(const CZorvDbColorTableRecord* rec)
{
    const int index = rec->colorIndex();
    if (index == 256) return -2;
    if (index == 0) return -1;
    return index;
}

} // namespace

void CColorCB::makeList()
{
    if (!m_pDatabase) return;
    CZorvDbColorTable* table = m_pDatabase->colorTable();
    std::vector<CZorvDbColorTableRecord*> records;
    // The records are gathered first because the walk follows the table's own order, while the
    // list needs them by rank.
    ZorvDbForEachRecord<CZorvDbColorTableRecord>(table, [&](CZorvDbColorTableRecord* rec) { records.push_back(rec); });
    std::stable_sort(records.begin(), records.end(), [](const CZorvDbColorTableRecord* a, const CZorvDbColorTableRecord* b) {
        return ColourListRank(a) < ColourListRank(b);
    });
    // Taken once before the loop, since the first AddString would change the answer. An empty list
    // is filled from scratch; a filled one keeps its entries and gains just the names it lacks,
    // placed in front of the last entry.
    const bool empty = GetCount() == 0;
    for (CZorvDbColorTableRecord* rec : records) {
        if (empty)
            AddString(rec->getName());
        else if (isExsit(rec->getName()) < 0)
            InsertString(GetCount() - 1, rec->getName());
    }
    if (empty) AddString(L"Other");
    const CZorvDbColorTableRecord* current = table->currentRecord();
    // Without a current record, or with one that has no entry, the first entry is selected.
    const int at = current ? isExsit(current->getName()) : -1;
    SetCurSel(at >= 0 ? at : 0);
}

void CColorCB::DrawItem(LPDRAWITEMSTRUCT item)
{
    // Windows passes an itemID of -1 when there is no item to draw, such as for an empty combo.
    if (static_cast<int>(item->itemID) < 0) return;
    const CStringW text = entryText(static_cast<int>(item->itemID));
    CZorvDbColorTableRecord* rec = nullptr;
    if (m_pDatabase) m_pDatabase->colorTable()->getRecord(text.GetString(), rec);
    // A disabled combo shows the raw entry text and a grey swatch, whatever colour the entry
    // stands for.
    if (item->itemState & ODS_DISABLED) {
        const CRect sample = drawFrame(item, 19, text);
        Swatch(item->hDC, sample, GetSysColor(COLOR_INACTIVECAPTIONTEXT));
        return;
    }
    // An entry with no matching record, as is usual for "Other", gets its text and no swatch.
    if (!rec) {
        drawFrame(item, 19, text);
        return;
    }
    CStringW natural;
    rec->getNaturColorName(natural);
    const CRect sample = drawFrame(item, 19, natural);
    if (!IsByLayer(rec)) {
        Swatch(item->hDC, sample, rec->getColor());
        return;
    }
    // The database pointer needs no test here: `rec` is set only by a lookup that ran with a
    // database.
    CZorvDbLayerTableRecord* current = m_pDatabase->layerTable()->currentRecord();
    if (!m_pSelection || m_pSelection->empty()) {
        if (current) Swatch(item->hDC, sample, current->getColorValue());
        return;
    }
    // The swatch for ByLayer is a layer's colour, so it is drawn only if the whole selection is
    // ByLayer; one entity with its own colour leaves it out. The loop also proves the last tracker
    // and its entity non-null for the line below, which takes the colour from that entity's layer.
    for (CZorvDbEntityTracker* tracker : *m_pSelection)
        if (!tracker || !tracker->GetEntity() || !IsByLayer(tracker->GetEntity()->Color())) return;
    if (CZorvDbLayerTableRecord* layer = m_pSelection->back()->GetEntity()->LayerRecord())
        Swatch(item->hDC, sample, layer->getColorValue());
}

void CColorCB::OnSelchange()
{
    if (!m_pDatabase) return;
    const CStringW text = entryText(GetCurSel());
    CZorvDbColorTable* table = m_pDatabase->colorTable();
    CZorvDbColorTableRecord* rec = nullptr;
    if (text.CompareNoCase(L"Other") == 0) {
        if (m_dlgColor.DoModal() == IDOK && !m_dlgColor.m_strColor.IsEmpty()) {
            const CStringW colour = m_dlgColor.m_strColor;
            // Looks for an existing record first, so that picking a colour already in the table
            // reuses it and adds no second record of the same name. The test on `rec` keeps the
            // first match.
            ZorvDbForEachRecord<CZorvDbColorTableRecord>(table, [&](CZorvDbColorTableRecord* r) {
                if (!rec && ZorvDbEqualNoCase(r->getName(), colour.GetString())) rec = r;
            });
            if (!rec) {
                rec = new CZorvDbColorTableRecord(m_pDatabase);
                rec->setName(colour.GetString());
                // The name is the colour index written as text, so "30" gives the colour value of
                // index 30.
                rec->setColor(_getColorValueByIndex(_wtoi(colour.GetString())));
                // A record the table refuses still belongs to this method, so it is deleted, and
                // the pointer is cleared to keep a dangling address out of the message below.
                if (!table->add(rec)) {
                    delete rec;
                    rec = nullptr;
                }
            }
            if (rec) {
                table->setCurrentRecord(rec);
                // Adds an entry for a new colour and moves the selection from "Other" to it.
                setName(colour);
            }
        }
    } else {
        table->getRecord(text.GetString(), rec);
    }
    // Sent even when the dialog was cancelled or no record was found; LPARAM is then 0, which the
    // receiver must expect.
    notifyView(0, reinterpret_cast<LPARAM>(rec));
}

// ---- layers ----

BEGIN_MESSAGE_MAP(CLayerCB, CZorvDbCombo)
    ON_WM_LBUTTONDOWN()
    ON_CONTROL_REFLECT(CBN_SELCHANGE, &CLayerCB::OnSelchange)
    ON_CONTROL_REFLECT(CBN_DROPDOWN, &CLayerCB::OnDropdown)
END_MESSAGE_MAP()

void CLayerCB::makeList()
{
    if (!m_pDatabase) return;
    // The list is rebuilt from nothing, which also drops the selection; it is set again from the
    // current layer once the names are in.
    ResetContent();
    CZorvDbLayerTable* table = m_pDatabase->layerTable();
    int currentAt = 0;
    ZorvDbForEachRecord<CZorvDbLayerTableRecord>(table, [&](CZorvDbLayerTableRecord* rec) {
        const int index = AddString(rec->getName());
        if (rec == table->currentRecord()) currentAt = index;
    });
    SetCurSel(currentAt);
}

// Finds the layer by the row's text and not by its position, so the order of the rows need not
// match the order of the table. Returns null without a database or when no name matches.
CZorvDbLayerTableRecord* CLayerCB::getLayerRecord(int index) const
{
    if (!m_pDatabase) return nullptr;
    const CStringW name = entryText(index);
    CZorvDbLayerTableRecord* found = nullptr;
    ZorvDbForEachRecord<CZorvDbLayerTableRecord>(m_pDatabase->layerTable(), [&](CZorvDbLayerTableRecord* rec) {
        if (!found && name.CompareNoCase(rec->getName()) == 0) found = rec;
    });
    return found;
}

void CLayerCB::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (static_cast<int>(item->itemID) < 0) return;
    HDC dc = item->hDC;
    const CRect rect(item->rcItem);
    CRect rest = rect;
    // The left 34 pixels hold the icons and stay white even on a selected row; the highlight
    // starts to the right of them. A plain combo has no icons, so the highlight and the text begin
    // at the left edge.
    if (!m_bPlain) {
        FillSolid(dc, CRect(rect.left, rect.top, rect.left + 34, rect.bottom), RGB(255, 255, 255));
        rest.left += 34;
    }
    const bool focus = (item->itemState & (ODS_FOCUS | ODS_SELECTED)) != 0;
    FillSolid(dc, rest, focus ? RGB(49, 106, 197) : RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, focus ? RGB(255, 255, 255) : RGB(0, 0, 0));
    CRect textRect(m_bPlain ? rect.left : rect.left + 60, rect.top, rect.right, rect.bottom);
    const CStringW text = entryText(static_cast<int>(item->itemID));
    DrawTextW(dc, text.GetString(), -1, &textRect, DT_SINGLELINE | DT_VCENTER);
    if (m_bPlain) return;
    CZorvDbLayerTableRecord* layer = getLayerRecord(static_cast<int>(item->itemID));
    if (!layer) return;
    // A row 16 high has just enough room for the icons, which then sit at x 0 and 17. Other
    // heights, such as the 18 set by MeasureItem, move them down by one and to x 4 and 21. The
    // swatch spans x 40 to 54 and the text starts at 60.
    const bool exact = rect.Height() == 16;
    const int y = exact ? rect.top : rect.top + 1;
    DrawIcon(dc, layer->isOff() ? 828 : 826, rect.left + (exact ? 0 : 4), y);
    DrawIcon(dc, layer->isLocked() ? 827 : 829, rect.left + (exact ? 17 : 21), y);
    Swatch(dc, CRect(rect.left + 40, rect.top + 2, rect.left + 54, rect.bottom - 2), layer->getColorValue());
}

void CLayerCB::OnLButtonDown(UINT flags, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    // On the closed combo a click on the icons toggles the selected layer instead of reaching the
    // base class: x 10 flips on/off, x 25 flips the lock, and x 40 is passed on.
    if (!m_bPlain && point.x >= client.left + 3 && point.x < client.left + 35) {
        const int sel = GetCurSel();
        if (sel >= 0) {
            if (CZorvDbLayerTableRecord* layer = getLayerRecord(sel)) {
                if (point.x < client.left + 19)
                    layer->setIsOff(!layer->isOff());
                else
                    layer->setIsLocked(!layer->isLocked());
            }
            // Just the icons depend on the two flags, so the repaint is limited to them. The zone
            // ends at 37 because the lock icon, drawn at 21, is 16 wide.
            CRect zone(client.left + 3, client.top, client.left + 37, client.bottom);
            InvalidateRect(&zone, TRUE);
        }
        return;
    }
    CZorvDbCombo::OnLButtonDown(flags, point);
}

// Does nothing, but the message map refers to it, so the two have to be removed together.
void CLayerCB::OnDropdown() {}

BOOL CLayerCB::OnDroppedListButtonDown(int item, CPoint point, const CRect& itemRect)
{
    if (m_bPlain || point.x >= itemRect.left + 34) return FALSE;
    if (CZorvDbLayerTableRecord* layer = getLayerRecord(item)) {
        // Offsets up to and including 16 count as the on/off icon, and 17 to 33 as the lock.
        if (point.x - itemRect.left <= 16) {
            layer->setIsOff(!layer->isOff());
            if (CView* view = ZorvDbHost::ActiveView()) view->SendMessage(WM_PAINT, 0, 0);
        } else {
            layer->setIsLocked(!layer->isLocked());
        }
    }
    return TRUE;
}

void CLayerCB::OnSelchange()
{
    CZorvDbLayerTableRecord* rec = nullptr;
    // The temporary text lasts to the end of this statement, long enough for the lookup to read
    // its characters.
    if (m_pDatabase) m_pDatabase->layerTable()->getRecord(entryText(GetCurSel()).GetString(), rec);
    notifyView(1, reinterpret_cast<LPARAM>(rec));
}

// ---- linetypes ----

BEGIN_MESSAGE_MAP(CLinetypeCB, CZorvDbCombo)
    ON_CONTROL_REFLECT(CBN_SELCHANGE, &CLinetypeCB::OnSelchange)
END_MESSAGE_MAP()

void CLinetypeCB::makeList()
{
    if (!m_pDatabase) return;
    ResetContent();
    CZorvDbLTypeTable* table = m_pDatabase->linetypeTable();
    int currentAt = 0;
    ZorvDbForEachRecord<CZorvDbLTypeTableRecord>(table, [&](CZorvDbLTypeTableRecord* rec) {
        const int index = AddString(rec->getName());
        // The record pointer serves as a non-zero mark. "Other" below carries 0, which lets
        // OnSelchange tell it from a linetype that happens to have that name.
        SetItemData(index, reinterpret_cast<DWORD_PTR>(rec));
        if (rec == table->currentRecord()) currentAt = index;
    });
    SetCurSel(currentAt);
    SetItemData(AddString(L"Other"), 0);
}

void CLinetypeCB::DrawItem(LPDRAWITEMSTRUCT item)
{
    const CRect rect(item->rcItem);
    // The line sample takes the left half of the row: 100 pixels give a sample from x 2 to 50 and
    // text from x 52.
    const int s = rect.Width() / 2;
    if (static_cast<int>(item->itemID) < 0) {
        drawFrame(item, s, CStringW(), false);
        return;
    }
    const CStringW text = entryText(static_cast<int>(item->itemID));
    const CRect sample = drawFrame(item, s, text);
    if (!m_pDatabase) return;
    CZorvDbLTypeTableRecord* rec = nullptr;
    // ByLayer is drawn with the linetype of the current layer, and if there is none the row keeps
    // its text alone.
    if (text.CompareNoCase(L"ByLayer") == 0) {
        if (CZorvDbLayerTableRecord* layer = m_pDatabase->layerTable()->currentRecord()) rec = layer->linetypeRecord();
    } else {
        m_pDatabase->linetypeTable()->getRecord(text.GetString(), rec);
    }
    if (!rec) return;
    HDC dc = item->hDC;
    LOGBRUSH brush{BS_SOLID, RGB(0, 0, 0), 0};
    HPEN pen = nullptr;
    const int dashes = rec->getNumDashes();
    const double length = rec->getPatternLength();
    if (dashes > 1 && length > 0 && sample.Width() > 0) {
        // `r` is the pattern length per pixel. With a sample 48 wide, a length of 96 gives 2, and
        // a dash of 24 becomes 12 pixels. A length of 12 gives 0.25, replaced by 0.75, so a dash
        // of 6 becomes 8 pixels. The divisor is thus never below 0.5.
        double r = length / sample.Width();
        if (r < 0.5) r = 1 - r;
        std::vector<DWORD> style;
        // A user-style pen takes at most 16 lengths and alternates dash and gap by position, so
        // the sign is dropped. The minimum of 1 keeps zero-length dots visible.
        for (int i = 0; i < dashes && i < 16; ++i)
            style.push_back(std::max<DWORD>(1, static_cast<DWORD>(std::fabs(rec->getDashAt(i)) / r)));
        pen = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 1, &brush, static_cast<DWORD>(style.size()), style.data());
    } else {
        pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 1, &brush, 0, nullptr);
    }
    HGDIOBJ old = SelectObject(dc, pen);
    const int middle = (sample.top + sample.bottom) / 2;
    MoveToEx(dc, sample.left, middle, nullptr);
    LineTo(dc, sample.right, middle);
    // The old pen goes back first, since a pen must not be deleted while it is selected into a
    // device context.
    SelectObject(dc, old);
    DeleteObject(pen);
}

void CLinetypeCB::OnSelchange()
{
    if (!m_pDatabase) return;
    const CStringW text = entryText(GetCurSel());
    CZorvDbLTypeTableRecord* rec = nullptr;
    if (text.CompareNoCase(L"Other") == 0 && GetItemData(GetCurSel()) == 0) {
        m_dlgLinetype.setDatabase(m_pDatabase);
        if (m_dlgLinetype.DoModal() == IDOK) makeList();
        // Whichever way the dialog was closed, the table's current linetype is what the view is
        // told.
        rec = m_pDatabase->linetypeTable()->currentRecord();
    } else {
        m_pDatabase->linetypeTable()->getRecord(text.GetString(), rec);
    }
    notifyView(2, reinterpret_cast<LPARAM>(rec));
}

// ---- line weights ----

const int CLinewidthCB::kWeights[26] = {-1, -2, -3, 0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 53, 60, 70, 80, 90, 100,
    106, 120, 140, 158, 200, 211};

// The reflected notification lets the combo handle its own CBN_SELCHANGE, which Windows sends to
// the parent.
BEGIN_MESSAGE_MAP(CLinewidthCB, CZorvDbCombo)
    ON_CONTROL_REFLECT(CBN_SELCHANGE, &CLinewidthCB::OnSelchange)
END_MESSAGE_MAP()

int CLinewidthCB::AddLineWidth(ZorvDb::LineWeight weight)
{
    CStringW text;
    // The entry text is the bare number. DrawItem parses it back and OnSelchange sends it, so a
    // change of format here affects both.
    text.Format(L"%d", static_cast<int>(weight));
    const int index = AddString(text.GetString());
    if (m_pDatabase && m_pDatabase->currentLineWeight() == weight) SetCurSel(index);
    return index;
}

void CLinewidthCB::makeList()
{
    ResetContent();
    // Works without a database too, but then no entry gets selected.
    for (int w : kWeights) AddLineWidth(static_cast<ZorvDb::LineWeight>(w));
}

void CLinewidthCB::DrawItem(LPDRAWITEMSTRUCT item)
{
    const CRect rect(item->rcItem);
    const int s = rect.Width() / 2;
    if (static_cast<int>(item->itemID) < 0) {
        drawFrame(item, s, CStringW(), false);
        return;
    }
    const CStringW text = entryText(static_cast<int>(item->itemID));
    // The row shows the readable form from _getStrWeight, while the entry itself keeps the number.
    const CRect sample = drawFrame(item, s, _getStrWeight(text));
    int weight = _wtoi(text.GetString());
    // Weight -1 borrows the current layer's weight for the sample; the other values, -2 and -3
    // among them, are passed on unchanged.
    if (weight == -1 && m_pDatabase)
        if (CZorvDbLayerTableRecord* layer = m_pDatabase->layerTable()->currentRecord()) weight = layer->getLineWeight();
    ZorvDbDrawWeightSample(item->hDC, sample, weight);
}

void CLinewidthCB::OnSelchange()
{
    const CStringW text = entryText(GetCurSel());
    // LPARAM points into the local `text`, which is gone once this method returns, so a receiver
    // that wants to keep the weight must copy it.
    notifyView(3, reinterpret_cast<LPARAM>(text.GetString()));
}
