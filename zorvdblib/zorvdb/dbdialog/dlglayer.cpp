/*
 * Shows the database's layers as rows that the user edits in place, and writes them back only on
 * OK. The cell texts are the working copy, and each row's item data points to its layer record.
 * insertListItem fills a row from a record, the click and label handlers change only texts, and
 * OnOK carries the texts into the records and the layer table. A new layer's record belongs to its
 * row until OnOK adds it to the table; DestroyWindow frees those that were never added. The cells
 * are drawn by drawCell, which turns the stored texts into icons, swatches and line samples.
 */
#include "zorvdb/dbdialog/dlglayer.h"

#include "gdi/wingdi.h"
#include "mfcwnd/wndmsgmap.h"
#include "win/tchar.h"
#include "zorvdb/dbdialog/zorvdblayericons.h"
#include "zorvdb/dbdialog/zorvdbpropertyresources.h"
#include "zorvdb/dbdialog/zorvdbtablewalk.h"
#include "zorvdb/dbdialog/zorvdbweightsample.h"
#include "zorvdb/dbobject/zorvdbcolorpalette.h"
#include "zorvdb/dbobject/zorvdbcolortable.h"
#include "zorvdb/dbobject/zorvdblayertable.h"
#include "zorvdb/dbobject/zorvdblinetypetable.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbhost.h"

#include <algorithm>
#include <cwctype>
#include <set>
#include <vector>

namespace {

// These values are the list's subitem numbers and also index kColumns, so the two must keep the
// same order.
enum Column { kName, kOnOff, kLock, kColor, kLinetype, kWidth };

// The pictures of the On/Off and Lock cells are squares of this size.
constexpr int kIconSize = 14;

// The columns' headings and widths in pixels.
constexpr struct {
    const wchar_t* heading;
    int width;
} kColumns[] = {{L"Name", 90}, {L"On/Off", 70}, {L"Lock", 70}, {L"Color", 70}, {L"Linetype", 150}, {L"Line Width", 150}};

// A line width's text starts this far into its cell, after the sample.
constexpr int kWeightTextAt = 90;

// The colour's name as the list shows it: the seven pure colours by name, pure white as
// "ByBlock" (index 0), "ByLayer" (256) or "white"; any other colour its index text.
CStringW ColourName(int index, const CStringW& text)
{
    const COLORREF c = _getColorValueByIndex(index);
    struct Named {
        COLORREF colour;
        const wchar_t* name;
    };
    static constexpr Named kNamed[] = {{RGB(0, 0, 0), L"black"}, {RGB(0, 0, 255), L"blue"}, {RGB(0, 255, 0), L"green"},
        {RGB(0, 255, 255), L"cyan"}, {RGB(255, 0, 0), L"red"}, {RGB(255, 0, 255), L"magenta"},
        {RGB(255, 255, 0), L"yellow"}};
    // The mask drops the top byte of the COLORREF, so only red, green and blue are compared.
    for (const Named& n : kNamed)
        if ((c & 0xFFFFFF) == n.colour) return n.name;
    if ((c & 0xFFFFFF) == RGB(255, 255, 255)) return index == 0 ? L"ByBlock" : index == 256 ? L"ByLayer" : L"white";
    return text;
}

// Layer "0" can be neither deleted nor renamed in the dialog: OnBtnDelete and OnClickLstLayerInfo
// both ask here.
bool IsBaseLayer(const CStringW& name) { return name.CompareNoCase(L"0") == 0; }

} // namespace

BEGIN_MESSAGE_MAP(CDlgLayer, CDialog)
    ON_BN_CLICKED(8010, &CDlgLayer::OnBtnNew)
    ON_BN_CLICKED(8011, &CDlgLayer::OnBtnDelete)
    ON_NOTIFY(NM_CLICK, 8004, &CDlgLayer::OnClickLstLayerInfo)
    ON_NOTIFY(LVN_ENDLABELEDIT, 8004, &CDlgLayer::OnEndlabeleditLstLayerInfo)
    ON_NOTIFY(NM_CUSTOMDRAW, 8004, &CDlgLayer::OnCustomdrawList)
END_MESSAGE_MAP()

CDlgLayer::CDlgLayer(CWnd* parent) : CDialog(IDD_ZORV_LAYER, parent) { ZorvDbRegisterPropertyDialogResources(); }

// DestroyWindow leaves the pointer null after its own delete, so the image list is not freed
// twice.
CDlgLayer::~CDlgLayer() { delete m_pImageList; }

void CDlgLayer::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 8012, m_btnAll);
    DDX_Control(dx, 8013, m_btnUsed);
    DDX_Control(dx, IDOK, m_btnOk);
    DDX_Control(dx, IDCANCEL, m_btnCancel);
    DDX_Control(dx, 8014, m_btnGroup);
    DDX_Control(dx, 8011, m_btnDelete);
    DDX_Control(dx, 8010, m_btnAdd);
    DDX_Control(dx, 8004, m_list);
}

BOOL CDlgLayer::OnInitDialog()
{
    // The base call runs the data exchange that attaches m_list to its control, so it has to come
    // before the columns are added.
    CDialog::OnInitDialog();
    for (int i = 0; i < 6; ++i) m_list.InsertColumn(i, kColumns[i].heading, LVCFMT_LEFT, kColumns[i].width);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    if (!m_pImageList) {
        m_pImageList = new CImageList;
        m_pImageList->Create(kIconSize, kIconSize, ILC_COLOR16 | ILC_MASK, 6, 1);
        const QImage strip = ZorvDbLayerIconStrip();
        // The strip is cut into squares of 14 pixels from left to right; a square's place in it is
        // the picture number that drawCell uses.
        for (int i = 0; i < strip.width() / kIconSize; ++i) {
            QImage image = strip.copy(i * kIconSize, 0, kIconSize, kIconSize).convertToFormat(QImage::Format_ARGB32);
            // Pure white is the strip's background: those pixels become transparent so that the
            // cell's own colour, such as the selection's, shows through.
            for (int y = 0; y < kIconSize; ++y)
                for (int x = 0; x < kIconSize; ++x)
                    if (image.pixel(x, y) == qRgb(255, 255, 255)) image.setPixel(x, y, qRgba(0, 0, 0, 0));
            m_pImageList->Add(image);
        }
    }
    // The rows come before the fit, because fitLastColumn measures their texts.
    makeList();
    fitLastColumn();
    // The list always shows every layer.
    m_btnAll.SetCheck(BST_CHECKED);
    return TRUE;
}

void CDlgLayer::fitLastColumn()
{
    // The last column takes what the others leave of the list's width: at its own 150 pixels
    // the six columns (600 pixels) run past the right edge of the list (394 dialog units, about
    // 587 pixels inside its edge with the 6 x 13 dialog font). Rows added or deleted can bring
    // or take away the vertical scroll bar, so the column is fitted again after each.
    //
    // A line width's text is drawn 90 pixels into its cell, after the sample; when what is left
    // is too narrow for it (the scroll bar shown: about 120 pixels, and "0.00 mm" needs about
    // 135), the Linetype column gives up what its names do not need.
    if (!m_list.m_hWnd) return;
    // Text is measured in the list's own font; a fresh device context would otherwise measure in
    // its default font.
    HDC dc = ::GetDC(m_list.m_hWnd);
    HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(m_list.SendMessage(WM_GETFONT, 0, 0)));
    auto textWidth = [dc](const CStringW& text) {
        SIZE size{};
        ::GetTextExtentPoint32W(dc, text.GetString(), text.GetLength(), &size);
        return static_cast<int>(size.cx);
    };
    // The heading starts at the column's left edge, not 90 pixels in, so the 90 added again below
    // is taken off here. A heading 60 pixels wide counts as -30, and the column then needs 90 - 30
    // + 8 = 68 pixels.
    int widest = textWidth(L"Line Width") - kWeightTextAt;
    int widestLinetype = textWidth(L"Linetype");
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        const CStringW weight = ZorvDbListText(m_list, row, kWidth);
        // The cell holds the raw weight text, but drawCell shows it through _getStrWeight, so the
        // shown form is what gets measured.
        widest = std::max(widest, textWidth(weight == L"Default" ? weight : _getStrWeight(weight)));
        widestLinetype = std::max(widestLinetype, textWidth(ZorvDbListText(m_list, row, kLinetype)));
    }
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(m_list.m_hWnd, dc);

    constexpr int kMargin = 8; // the cell's inset and a little air
    // Linetype gets its full 150 pixels back first, so that what an earlier call took from it does
    // not add up. The header autosize then stretches the last column over the width that remains.
    m_list.SetColumnWidth(kLinetype, kColumns[kLinetype].width);
    m_list.SetColumnWidth(kWidth, LVSCW_AUTOSIZE_USEHEADER);
    // With 120 pixels left and a text 37 wide, 90 + 37 + 8 - 120 = 15 are missing. If the longest
    // linetype name is 100 wide, 150 - 108 = 42 can be spared, so Linetype shrinks by 15 to 135
    // and the last column grows to 135.
    const int missing = kWeightTextAt + widest + kMargin - m_list.GetColumnWidth(kWidth);
    const int spare = kColumns[kLinetype].width - (widestLinetype + kMargin);
    if (missing > 0 && spare > 0) {
        m_list.SetColumnWidth(kLinetype, kColumns[kLinetype].width - std::min(missing, spare));
        m_list.SetColumnWidth(kWidth, LVSCW_AUTOSIZE_USEHEADER);
    }
}

BOOL CDlgLayer::DestroyWindow()
{
    // Rows of new layers that never reached the table (Cancel) hold the only reference.
    if (m_pDatabase && m_list.m_hWnd) {
        // Records found in the table belong to the database and must survive the dialog. After OK
        // that includes the new layers OnOK has added, so the set is built here from the table as
        // it now stands.
        std::set<CZorvDbLayerTableRecord*> inTable;
        ZorvDbForEachRecord<CZorvDbLayerTableRecord>(m_pDatabase->layerTable(),
            [&](CZorvDbLayerTableRecord* r) { inTable.insert(r); });
        for (int row = 0; row < m_list.GetItemCount(); ++row) {
            CZorvDbLayerTableRecord* rec = rowRecord(row);
            // The row forgets its record before the record may be deleted, so no row is left with
            // a dangling pointer.
            m_list.SetItemData(row, 0);
            if (rec && !inTable.count(rec)) delete rec;
        }
    }
    // The pointer is set to null at once because drawCell tests it before drawing an icon.
    delete m_pImageList;
    m_pImageList = nullptr;
    return CDialog::DestroyWindow();
}

// Without a database the list stays empty.
void CDlgLayer::makeList()
{
    if (!m_pDatabase) return;
    ZorvDbForEachRecord<CZorvDbLayerTableRecord>(m_pDatabase->layerTable(),
        [&](CZorvDbLayerTableRecord* rec) { insertListItem(rec); });
}

// Appends one row. On/Off and Lock are stored as "1" or "0", and a layer without a colour or
// linetype record gets an empty cell, which OnOK then leaves unapplied.
void CDlgLayer::insertListItem(CZorvDbLayerTableRecord* rec)
{
    if (!rec) return;
    const int row = m_list.InsertItem(m_list.GetItemCount(), rec->getName());
    CStringW text;
    text.Format(L"%d", rec->isOff() ? 1 : 0);
    m_list.SetItemText(row, kOnOff, text.GetString());
    text.Format(L"%d", rec->isLocked() ? 1 : 0);
    m_list.SetItemText(row, kLock, text.GetString());
    CZorvDbColorTableRecord* colour = rec->colorRecord();
    m_list.SetItemText(row, kColor, colour ? colour->getName() : L"");
    CZorvDbLTypeTableRecord* linetype = rec->linetypeRecord();
    m_list.SetItemText(row, kLinetype, linetype ? linetype->getName() : L"");
    m_list.SetItemText(row, kWidth, CDlgLineWidth::getStrWeight(rec->getLineWeight()).GetString());
    // The record pointer ties the row to its layer even after the name cell is edited; rowRecord
    // reads it back.
    m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(rec));
}

// Null for a row whose item data was cleared, so callers test the result.
CZorvDbLayerTableRecord* CDlgLayer::rowRecord(int row) const
{
    return reinterpret_cast<CZorvDbLayerTableRecord*>(m_list.GetItemData(row));
}

// Returns "Layer" with the lowest number from 1 up that no row uses. Names are taken from the
// rows, not the table, so that layers added since the dialog opened count too.
CStringW CDlgLayer::getNewLayerName()
{
    std::vector<long long> numbers;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        const std::wstring name = ZorvDbListText(m_list, row, kName).GetString();
        if (name.rfind(L"Layer", 0) != 0) continue;
        const std::wstring digits = name.substr(5);
        if (!std::all_of(digits.begin(), digits.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; })) continue;
        // Beyond 18 digits a number cannot be the next candidate.
        numbers.push_back(digits.empty() ? 0 : digits.size() > 18 ? -1 : std::stoll(digits));
    }
    // Ascending order lets one pass find the gap: 1, 2, 4 moves n to 2, then 3, and 4 does not
    // match, so the result is "Layer3". A repeated number is passed over, as n has already moved
    // on.
    std::sort(numbers.begin(), numbers.end());
    long long n = 1;
    for (long long v : numbers)
        if (v == n) ++n;
    CStringW name;
    name.Format(L"Layer%lld", n);
    return name;
}

// The new record goes into the list only. Until OnOK adds it to the table, its row holds the one
// pointer to it.
void CDlgLayer::OnBtnNew()
{
    if (!m_pDatabase) return;
    auto* rec = new CZorvDbLayerTableRecord(m_pDatabase);
    rec->setName(getNewLayerName().GetString());
    CZorvDbObjectId id;
    // The colour and the linetype are set only if the tables have these entries.
    if (m_pDatabase->colorTable()->getAt(L"7", id)) rec->setColorId(id);
    CZorvDbObjectId linetype;
    if (m_pDatabase->linetypeTable()->getAt(L"CONTINUOUS", linetype)) rec->setLinetypeId(linetype);
    rec->setLineWeight(ZorvDb::kLnWt000);
    rec->resetStatus();
    insertListItem(rec);
    fitLastColumn();
}

// Takes the selected rows out of the list but leaves the layer table alone. OnOK later removes the
// table layers that no row holds, so Cancel keeps them.
void CDlgLayer::OnBtnDelete()
{
    if (!m_pDatabase) return;
    CZorvDbLayerTable* table = m_pDatabase->layerTable();
    int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    while (row >= 0) {
        const CStringW name = ZorvDbListText(m_list, row, kName);
        CZorvDbLayerTableRecord* rec = rowRecord(row);
        const wchar_t* refusal = nullptr;
        // The first reason that applies is the one shown. The base layer is recognised by its cell
        // text, the other two cases by the record.
        if (IsBaseLayer(name))
            refusal = L"Cannot delete base layer";
        else if (rec && rec == table->currentRecord())
            refusal = L"Can't delete(Current Layer)";
        else if (rec && rec->getNumEntity() > 0)
            refusal = L"Can't delete(Used Layer)";
        if (refusal) {
            ZorvDbHost::MessageBox(refusal);
            // A refused row stays selected, so the search must go on below it; from the top it
            // would find the same row again without end.
            row = m_list.GetNextItem(row, LVNI_SELECTED);
            continue;
        }
        // A row of a layer that is not in the table yet holds the only reference to its record.
        bool inTable = false;
        ZorvDbForEachRecord<CZorvDbLayerTableRecord>(table, [&](CZorvDbLayerTableRecord* r) { inTable |= r == rec; });
        m_list.DeleteItem(row);
        if (!inTable) delete rec;
        // The rows below have moved up by one, so a search from the old row number could miss a
        // selected one.
        row = m_list.GetNextItem(-1, LVNI_SELECTED);
    }
    fitLastColumn();
}

void CDlgLayer::OnClickLstLayerInfo(NMHDR* header, LRESULT* result)
{
    *result = 0;
    // A name edit still open from an earlier click is dropped before this click is acted on.
    if (m_list.IsEditingLabel()) m_list.CancelEditLabel();
    // A click with m_bCtrlDown set changes no cell.
    if (m_list.m_bCtrlDown) return;
    const auto* hit = reinterpret_cast<const NMITEMACTIVATE*>(header);
    const int row = hit->iItem;
    if (row < 0) return;
    switch (hit->iSubItem) {
    case kName:
        // A name is edited only when its row is the one selected row.
        if (!IsBaseLayer(ZorvDbListText(m_list, row, kName)) && m_list.GetSelectedCount() == 1) m_list.EditLabel(row);
        break;
    case kOnOff:
    case kLock: {
        // A text that reads as 0 becomes "1", and any other number becomes "0".
        const int value = _wtoi(ZorvDbListText(m_list, row, hit->iSubItem).GetString());
        m_list.SetItemText(row, hit->iSubItem, value == 0 ? L"1" : L"0");
        break;
    }
    case kColor:
        // An empty colour text (nothing picked) names no colour: the cell stays.
        if (m_dlgColor.DoModal() == IDOK && !m_dlgColor.m_strColor.IsEmpty())
            m_list.SetItemText(row, kColor, m_dlgColor.m_strColor.GetString());
        break;
    case kLinetype:
        // The linetype dialog is given the database before it opens. Its chosen record can be null
        // even after IDOK, so it is tested before its name is read.
        m_dlgLinetype.setDatabase(m_pDatabase);
        if (m_dlgLinetype.DoModal() == IDOK && m_dlgLinetype.getSelLinetypeRec())
            m_list.SetItemText(row, kLinetype, m_dlgLinetype.getSelLinetypeRec()->getName());
        // The new name may be longer or shorter than the old one, which changes how much width
        // this column can give up.
        fitLastColumn();
        break;
    case kWidth:
        if (m_dlgLineWidth.DoModal() == IDOK)
            m_list.SetItemText(row, kWidth, CDlgLineWidth::getStrWeight(m_dlgLineWidth.m_lineWeight).GetString());
        fitLastColumn();
        break;
    default: break;
    }
}

// The result stays 0, so the control does not store the typed text itself; the accepted name is
// written at the end of this method.
void CDlgLayer::OnEndlabeleditLstLayerInfo(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* info = reinterpret_cast<const NMLVDISPINFO*>(header);
    // The text is null when the edit was cancelled.
    if (!info->item.pszText) return;
    CStringW typed(info->item.pszText);
    const int row = info->item.iItem;
    // The layer table keys its layers by name: an empty name or one that another row has is
    // refused, and the row keeps its name.
    if (CStringW(typed).Trim().IsEmpty()) {
        ZorvDbHost::MessageBox(L"A layer needs a name");
        return;
    }
    // The comparison ignores case, and the edited row is left out so that a change of case alone
    // is accepted.
    for (int other = 0; other < m_list.GetItemCount(); ++other) {
        if (other != row && ZorvDbListText(m_list, other, kName).CompareNoCase(typed) == 0) {
            CStringW message;
            message.Format(L"Layer name already in use: %s", typed.GetString());
            ZorvDbHost::MessageBox(message.GetString());
            return;
        }
    }
    // A text of exactly kZorvDbNameUnits characters is already refused; the longest accepted name
    // is one shorter.
    if (typed.GetLength() >= kZorvDbNameUnits) {
        CStringW message;
        message.Format(L"A layer name holds at most %d characters", kZorvDbNameUnits - 1);
        ZorvDbHost::MessageBox(message.GetString());
        return;
    }
    m_list.SetItemText(row, kName, typed.GetString());
}

// The Esc key press is reported as handled, so it never reaches the dialog manager, which would
// close the dialog as Cancel does.
BOOL CDlgLayer::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

// The list asks in stages: the answers for the whole list and for each row request notice of the
// next finer stage, until each cell is offered. Skipping the default there keeps the control from
// drawing its raw text over drawCell's work.
void CDlgLayer::OnCustomdrawList(NMHDR* header, LRESULT* result)
{
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
    case CDDS_ITEMPREPAINT: *result = CDRF_NOTIFYSUBITEMDRAW; return;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        drawCell(draw);
        *result = CDRF_SKIPDEFAULT;
        return;
    default: *result = CDRF_DODEFAULT; return;
    }
}

void CDlgLayer::drawCell(NMLVCUSTOMDRAW* draw)
{
    const int row = static_cast<int>(draw->nmcd.dwItemSpec);
    const int column = draw->iSubItem;
    HDC dc = draw->nmcd.hdc;
    CRect cell;
    m_list.GetSubItemRect(row, column, LVIR_LABEL, cell);
    // The one-pixel inset keeps the fill off the grid lines.
    cell.DeflateRect(1, 1);
    const bool selected = (m_list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    const bool focusedList = ::GetFocus() == m_list.m_hWnd;
    COLORREF back = GetSysColor(COLOR_WINDOW);
    COLORREF textColour = GetSysColor(COLOR_BTNTEXT);
    // Only a selected row in a list with the focus gets the highlight colours; a selected row
    // without it gets the button face colour and ordinary text.
    if (selected && focusedList) {
        back = GetSysColor(COLOR_HIGHLIGHT);
        textColour = GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else if (selected) {
        back = GetSysColor(COLOR_BTNFACE);
    }
    HBRUSH fill = CreateSolidBrush(back);
    FillRect(dc, &cell, fill);
    DeleteObject(fill);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColour);
    const CStringW text = ZorvDbListText(m_list, row, column);
    const UINT imageStyle = ILD_TRANSPARENT | (selected && focusedList ? ILD_BLEND50 : 0);
    // The bulb and the padlock sit in the middle of the cell: drawn from its top, as high as
    // they are (14 pixels), they would run into the next row of a list whose rows are only as
    // high as a line of its font and a pixel either side (14 pixels with the dialog font).
    const POINT iconAt{cell.left - 7 + cell.Width() / 2, cell.top + (cell.Height() - kIconSize) / 2};
    switch (column) {
    case kOnOff:
        // Picture 1 is for a layer that is off, picture 0 for one that is on.
        if (m_pImageList) m_pImageList->Draw(CDC::FromHandle(dc), _wtoi(text.GetString()) ? 1 : 0, iconAt, imageStyle);
        break;
    case kLock:
        // Picture 4 is for a locked layer, picture 5 for an unlocked one.
        if (m_pImageList) m_pImageList->Draw(CDC::FromHandle(dc), _wtoi(text.GetString()) ? 4 : 5, iconAt, imageStyle);
        break;
    case kColor: {
        const int index = _wtoi(text.GetString());
        CRect swatch(cell.left + 4, cell.top + 3, cell.left + 15, cell.bottom - 2);
        HBRUSH brush = CreateSolidBrush(_getColorValueByIndex(index));
        // Rectangle fills with the brush selected into the device context. The old brush must be
        // selected again before this one is deleted, as a GDI object in use must not be deleted.
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        Rectangle(dc, swatch.left, swatch.top, swatch.right, swatch.bottom);
        SelectObject(dc, oldBrush);
        DeleteObject(brush);
        if (cell.Width() > 12) {
            CRect label(cell.left + 19, cell.top, cell.right, cell.bottom);
            const CStringW name = ColourName(index, text);
            DrawTextW(dc, name.GetString(), -1, &label, DT_SINGLELINE | DT_VCENTER);
        }
        break;
    }
    case kWidth: {
        const bool byDefault = text == L"Default";
        const int weight = byDefault ? -3 : _wtoi(text.GetString());
        CRect sample = cell;
        // The sample ends at most 80 pixels in, which leaves a gap of 10 before the text at 90.
        if (sample.Width() > 80) sample.right = sample.left + 80;
        ZorvDbDrawWeightSample(dc, sample, weight);
        CRect label(cell.left + kWeightTextAt, cell.top + 1, cell.right, cell.bottom);
        const CStringW shown = byDefault ? text : _getStrWeight(text);
        DrawTextW(dc, shown.GetString(), -1, &label, DT_SINGLELINE | DT_VCENTER);
        break;
    }
    default: {
        CRect label = cell;
        DrawTextW(dc, text.GetString(), -1, &label, DT_SINGLELINE | DT_VCENTER);
        break;
    }
    }
}

// Applies the rows in list order, then removes the layers whose rows are gone. Each new record
// either passes to the table or is deleted here.
void CDlgLayer::OnOK()
{
    if (m_pDatabase) {
        CZorvDbLayerTable* layers = m_pDatabase->layerTable();
        CZorvDbColorTable* colours = m_pDatabase->colorTable();
        // This set is taken before any layer is added, so it holds only those the table had
        // beforehand. It tells new records from existing ones, and later shows which layers lost
        // their row.
        std::set<CZorvDbLayerTableRecord*> inTable;
        ZorvDbForEachRecord<CZorvDbLayerTableRecord>(layers, [&](CZorvDbLayerTableRecord* r) { inTable.insert(r); });
        std::set<CZorvDbLayerTableRecord*> held;
        for (int row = 0; row < m_list.GetItemCount(); ++row) {
            CZorvDbLayerTableRecord* rec = rowRecord(row);
            if (!rec) continue;
            held.insert(rec);
            const bool existing = inTable.count(rec) != 0;
            const CStringW name = ZorvDbListText(m_list, row, kName);
            // A record in the table is renamed through the table, which keys its layers by name; a
            // new one is not in it yet and takes the name directly.
            if (name != rec->getName()) {
                if (existing)
                    layers->reName(rec, name.GetString());
                else
                    rec->setName(name.GetString());
            }
            rec->setIsOff(_wtoi(ZorvDbListText(m_list, row, kOnOff).GetString()) != 0);
            rec->setIsLocked(_wtoi(ZorvDbListText(m_list, row, kLock).GetString()) != 0);
            const CStringW colourText = ZorvDbListText(m_list, row, kColor);
            bool found = false;
            // The search for a colour record of this name ignores case, so an existing one is
            // reused rather than doubled.
            ZorvDbForEachRecord<CZorvDbColorTableRecord>(colours, [&](CZorvDbColorTableRecord* c) {
                found |= ZorvDbEqualNoCase(c->getName(), colourText.GetString());
            });
            if (found) {
                CZorvDbObjectId id;
                if (colours->getAt(colourText.GetString(), id)) rec->setColorId(id);
            } else if (!colourText.IsEmpty()) {
                // For the text "30" without a record, this makes one named "30" with the palette
                // value of index 30. The table takes it over if add succeeds; otherwise it is
                // deleted here.
                auto* colour = new CZorvDbColorTableRecord(m_pDatabase);
                colour->setName(colourText.GetString());
                colour->setColor(_getColorValueByIndex(_wtoi(colourText.GetString())));
                CZorvDbObjectId id;
                if (colours->add(id, colour))
                    rec->setColorId(id);
                else
                    delete colour;
            }
            CZorvDbObjectId linetype;
            // A linetype name the table does not know leaves the record's linetype as it was.
            if (m_pDatabase->linetypeTable()->getAt(ZorvDbListText(m_list, row, kLinetype).GetString(), linetype))
                rec->setLinetypeId(linetype);
            const CStringW width = ZorvDbListText(m_list, row, kWidth);
            // The three words are tested before the number, because _wtoi would read each of them
            // as 0. A text such as "25" becomes the weight 25.
            if (width.CompareNoCase(L"ByBlock") == 0)
                rec->setLineWeight(ZorvDb::kLnWtByBlock);
            else if (width.CompareNoCase(L"ByLayer") == 0)
                rec->setLineWeight(ZorvDb::kLnWtByLayer);
            else if (width.CompareNoCase(L"Default") == 0)
                rec->setLineWeight(ZorvDb::kLnWtDefault);
            else
                rec->setLineWeight(static_cast<ZorvDb::LineWeight>(_wtoi(width.GetString())));
            // A new layer whose name a layer of the table has (in another row's place) would
            // replace that layer: it is kept out.
            if (!existing) {
                CZorvDbLayerTableRecord* same = nullptr;
                if (layers->getRecord(rec->getName(), same) && same != rec) {
                    CStringW message;
                    message.Format(L"Layer name already in use: %s", rec->getName());
                    ZorvDbHost::MessageBox(message.GetString());
                    // The record is deleted just below, so the row and the held set must both let
                    // go of it first; DestroyWindow reads the row's pointer again later.
                    m_list.SetItemData(row, 0);
                    held.erase(rec);
                    delete rec;
                } else if (!layers->add(rec)) {
                    m_list.SetItemData(row, 0);
                    held.erase(rec);
                    delete rec;
                }
            }
        }
        // The names are copied before anything is removed, so the removal loop does not read from
        // records it is taking out.
        std::vector<std::wstring> gone;
        for (CZorvDbLayerTableRecord* r : inTable)
            if (!held.count(r)) gone.emplace_back(r->getName());
        for (const std::wstring& name : gone) layers->removeRecord(name.c_str());
    }
    // The dialog ends only after the table is up to date, so that DestroyWindow finds the added
    // records there and does not delete them.
    CDialog::OnOK();
}
