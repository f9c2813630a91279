/*
 * Lays four combo boxes over runs of toolbar buttons and sets them to the properties of an entity
 * or to the current ones of a database. The constructor registers the toolbar resource; once the
 * buttons are loaded, CreateControl measures them and creates the combos, and only after that does
 * OnSize move them. selectedEntity and nonSelectedEntity set the same four combos by name, so the
 * latest call decides what they show.
 */
#include "zorvdb/dbdialog/ctoolbarlayerprop.h"

#include "mfcui/zorvresources.h"
#include "zorvdb/dbdialog/zorvdblayericons.h"
#include "mfcwnd/wndmsgmap.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/zorvdbcolortable.h"
#include "zorvdb/dbobject/zorvdblayertable.h"
#include "zorvdb/dbobject/zorvdblinetypetable.h"
#include "zorvdb/zorvdbdatabase.h"

#include <cwchar>

namespace {

// Each combo and the buttons it covers (the first and last command of its span).
struct Span {
    UINT first;
    UINT last;
};
// The first command of a span doubles as the control id of its combo, which OnSize turns back into
// a button index.
constexpr Span kLayerSpan{30087, 30093};
constexpr Span kColorSpan{30094, 30098};
constexpr Span kLinetypeSpan{30100, 30106};
constexpr Span kLinewidthSpan{30107, 30112};

} // namespace

void ZorvDbRegisterLayerPropToolBar()
{
    // Every bar constructed comes through here; the flag lets only the first one register.
    static bool registered = false;
    if (registered) return;
    registered = true;
    ZorvToolBarResource bar;
    bar.width = 18;
    bar.height = 18;
    // A 0 is a separator and takes an index too: 30086 is at 0, the layer span runs from 1 to 6,
    // and the colour span starts at 8.
    bar.buttons = {30086, 30087, 30088, 30089, 30090, 30092, 30093, 0, 30094, 30095, 30096, 30097, 30098, 0, 30100,
        30101, 30102, 30103, 30104, 30105, 30106, 0, 30107, 30108, 30109, 30110, 30111, 30112};
    bar.bitmap = IDR_ZORV_LAYERPROP_TOOLBAR;
    zorvres::RegisterBitmap(IDR_ZORV_LAYERPROP_TOOLBAR, ZorvDbLayerPropToolBarStrip());
    zorvres::RegisterToolBar(IDR_ZORV_LAYERPROP_TOOLBAR, bar);
}

BEGIN_MESSAGE_MAP(CToolbarLayerProp, CMFCToolBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CToolbarLayerProp::CToolbarLayerProp() { ZorvDbRegisterLayerPropToolBar(); }

int CToolbarLayerProp::OnCreate(LPCREATESTRUCT create)
{
    if (CMFCToolBar::OnCreate(create) == -1) return -1;
    return 0;
}

BOOL CToolbarLayerProp::CreateControl()
{
    // The combos are placed by button rectangles, so the toolbar must be loaded before this call.
    if (GetCount() == 0 || !EnableChildWindows()) return FALSE;
    m_logFont = LOGFONTW{};
    // A negative height asks for a character height of 11 rather than a cell height.
    m_logFont.lfHeight = -11;
    m_logFont.lfWeight = FW_NORMAL;
    m_logFont.lfCharSet = 1;
    // The copy stops one short of the array, and the zeroed struct supplies the terminator.
    std::wcsncpy(m_logFont.lfFaceName, L"Microsoft Sans Serif", LF_FACESIZE - 1);
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&m_logFont);

    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
    struct Item {
        CZorvDbCombo& combo;
        Span span;
        int firstIndex;
    };
    // The layer combo starts at entry 1, beside the layer button.
    const Item items[] = {{m_cboLayer, kLayerSpan, 1}, {m_cboColor, kColorSpan, CommandToIndex(kColorSpan.first)},
        {m_cboLinetype, kLinetypeSpan, CommandToIndex(kLinetypeSpan.first)},
        {m_cboLinewidth, kLinewidthSpan, CommandToIndex(kLinewidthSpan.first)}};
    for (const Item& item : items) {
        CRect first, last;
        if (!GetItemRect(item.firstIndex, &first) || !GetItemRect(CommandToIndex(item.span.last), &last)) return FALSE;
        // Top, right and bottom come from the last button and the left edge from the first, so the
        // combo covers the whole run.
        CRect rect = last;
        rect.left = first.left;
        if (!item.combo.Create(style, rect, this, item.span.first)) return FALSE;
        item.combo.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_font)), TRUE);
    }
    // Set only when all four combos exist, so OnSize does not move a partly built set.
    m_bCreated = true;
    return TRUE;
}

void CToolbarLayerProp::OnSize(UINT type, int cx, int cy)
{
    CMFCToolBar::OnSize(type, cx, cy);
    if (!m_bCreated) return;
    CZorvDbCombo* combos[] = {&m_cboLayer, &m_cboColor, &m_cboLinetype, &m_cboLinewidth};
    for (CZorvDbCombo* combo : combos) {
        CRect rect;
        if (!GetItemRect(CommandToIndex(static_cast<UINT>(combo->GetDlgCtrlID())), &rect)) continue;
        // SWP_NOSIZE makes the two zeros count for nothing: the combo follows its first button and
        // keeps the size it was created with.
        combo->SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CToolbarLayerProp::selectedEntity(CZorvDbEntity* entity)
{
    if (!entity) return;
    m_cboLayer.setName(entity->Layer());
    // An entity without a colour record leaves the colour combo as it was.
    if (CZorvDbColorTableRecord* colour = entity->Color()) m_cboColor.setName(colour->getName());
    m_cboLinetype.setName(entity->LineType());
    CStringW weight;
    // The line-width combo is set by the number as text: a weight of 25 becomes "25".
    weight.Format(L"%d", static_cast<int>(entity->LineWeight()));
    m_cboLinewidth.setName(weight);
}

void CToolbarLayerProp::nonSelectedEntity(CZorvDbDatabase* db)
{
    if (!db) return;
    // A table without a current record leaves its combo showing the previous name.
    if (auto* layer = db->layerTable()->currentRecord()) m_cboLayer.setName(layer->getName());
    if (auto* colour = db->colorTable()->currentRecord()) m_cboColor.setName(colour->getName());
    if (auto* linetype = db->linetypeTable()->currentRecord()) m_cboLinetype.setName(linetype->getName());
    CStringW weight;
    weight.Format(L"%d", static_cast<int>(db->currentLineWeight()));
    m_cboLinewidth.setName(weight);
}
