#pragma once
// The drop-down lists bound to a drawing's properties: layers (with on/off and lock icons that a
// click toggles), colours (with swatches; "Other" opens the colour dialog), linetypes (with a
// drawn sample; "Other" opens the linetype picker) and line weights (with a drawn sample). A pick
// is reported to the host's active view with message 81 (WPARAM 0 colour, 1 layer, 2 linetype,
// 3 line weight; LPARAM the record, or the weight's text).
#include "mfc/cstring.h"
#include "mfcui/ccombobox.h"
#include "zorvdb/dbdialog/dlgcolor.h"
#include "zorvdb/dbdialog/dlgloadedlinetype.h"
#include "zorvdb/zorvdbdefs.h"
#include "zorvdb/zorvexport.h"

#include <vector>

class CZorvDbDatabase;
class CZorvDbEntityTracker;
class CZorvDbLayerTableRecord;

// The property-change message to the host's view.
#define ZORV_WM_PROPERTY_CHANGED 81

class ZORVDB_EXPORT CZorvDbCombo : public CComboBox {
public:
    CZorvDbDatabase* m_pDatabase = nullptr;

    void setDatabase(CZorvDbDatabase* db) { m_pDatabase = db; }
    // Index of the first entry equal to `text` without regard to case, else -1.
    int isExsit(const CStringW& text) const;
    // Selects that entry; a text no entry has is inserted in front of the last entry first.
    void setName(const CStringW& text);
    // Entries are 18 pixels high and 100 wide.
    void MeasureItem(LPMEASUREITEMSTRUCT item) override;

protected:
    CStringW entryText(int index) const;
    // Sends message 81 to the active view of the host (nothing when there is none).
    static void notifyView(WPARAM what, LPARAM value);
    // The frame shared by the colour, linetype and line-weight entries: background, text colour,
    // focus rectangle, and the text at sampleWidth + 2. Returns the sample rectangle.
    CRect drawFrame(LPDRAWITEMSTRUCT item, int sampleWidth, const CStringW& text, bool drawText = true);
};

class ZORVDB_EXPORT CColorCB : public CZorvDbCombo {
public:
    CDlgColor m_dlgColor;
    std::vector<CZorvDbEntityTracker*>* m_pSelection = nullptr;

    void makeList();
    void AddColour(const CStringW& text, int index);
    DWORD_PTR GetSelectedColourValue() const { return GetItemData(GetCurSel()); }
    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    afx_msg void OnSelchange();
    DECLARE_MESSAGE_MAP()
};

class ZORVDB_EXPORT CLayerCB : public CZorvDbCombo {
public:
    bool m_bPlain = false;

    void makeList();
    CZorvDbLayerTableRecord* getLayerRecord(int index) const;
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    // A click on a row's on/off icon (the first 16 pixels) or lock icon (up to 34 pixels) in the
    // dropped list toggles that layer's flag and keeps the list open; the on/off icon also has
    // the view redrawn (WM_PAINT).
    BOOL OnDroppedListButtonDown(int item, CPoint point, const CRect& itemRect) override;

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnSelchange();
    afx_msg void OnDropdown();
    DECLARE_MESSAGE_MAP()
};

class ZORVDB_EXPORT CLinetypeCB : public CZorvDbCombo {
public:
    CDlgLoadedLineType m_dlgLinetype;

    void makeList();
    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    afx_msg void OnSelchange();
    DECLARE_MESSAGE_MAP()
};

class ZORVDB_EXPORT CLinewidthCB : public CZorvDbCombo {
public:
    static const int kWeights[26];

    int AddLineWidth(ZorvDb::LineWeight weight);
    void makeList();
    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    afx_msg void OnSelchange();
    DECLARE_MESSAGE_MAP()
};
