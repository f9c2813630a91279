#pragma once
// The text style manager: lists a drawing's text styles and shows the selected one's font
// (a TrueType face with its style, or a stroke font file with an optional big font file), height,
// width factor, obliquing angle and vertical flag. Styles are created, renamed and deleted at
// once; edits of the shown values reach a style only when the user confirms them on leaving it.
// OK makes the selected style the drawing's current one.
#include "gdi/wingdi.h"
#include "mfc/cstring.h"
#include "mfcui/ccombobox.h"
#include "mfcui/cdialog.h"
#include "zorvdb/zorvexport.h"

#include <memory>
#include <vector>

class CZorvDbDatabase;
class CZorvDbTextStyleTable;
class CZorvDbTextStyleTableRecord;

class ZORVDB_EXPORT CDlgTextStyle : public CDialog {
public:
    explicit CDlgTextStyle(CWnd* parent = nullptr);
    ~CDlgTextStyle() override;

    CZorvDbDatabase* m_pDatabase = nullptr;
    CStringW m_strFontPath;
    CZorvDbTextStyleTable* m_pStyleTable = nullptr;
    int m_nCurStyle = 0;
    CStringW m_strCurStyle;
    CComboBox m_cboStyleName;
    CComboBox m_cboFontName;
    CComboBox m_cboFontStyle;
    BOOL m_bUseBigFont = FALSE;
    double m_dWidthFactor = 0.0;
    double m_dObliqueAngle = 0.0;
    BOOL m_bUpsideDown = FALSE;
    BOOL m_bBackwards = FALSE;
    BOOL m_bVertical = FALSE;
    double m_dHeight = 0.0;
    CStringW m_strFontName;
    CStringW m_strFontStyle;

    void setDatabase(CZorvDbDatabase* db) { m_pDatabase = db; }

    void addStyleName();
    void addFontName();
    void addVectorFontName();
    void addVectorBigFontName();
    void addTruetypeStyle();
    static int EnumFontProc(const LOGFONTW* logFont, const TEXTMETRICW* metrics, DWORD fontType, LPARAM lParam);

    // The TrueType face and style text ("Normal", "Bold", "Italic", "Bold Italic") of the style
    // of the current index.
    void getTTFInfo(CStringW& name, CStringW& style);
    // The text up to its first ".", or the whole text.
    static CStringW getFontName(const CStringW& text);
    void setStyleData();
    void changedSelStyle();
    void enableButton();
    void selChangeFontName();
    void ClickedChkUseBigFont();

    // The style shown (the record of the current index), null when there is none.
    CZorvDbTextStyleTableRecord* currentRecord() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnBnClickedBtnNewStyle();
    afx_msg void OnBnClickedBtnRename();
    afx_msg void OnBnClickedBtnDelete();
    afx_msg void OnBnClickedChkUseBigFont();
    afx_msg void OnBnClickedOk();
    afx_msg void OnCbnSelchangeCboStyleName();
    afx_msg void OnCbnSelchangeCboFontName();
    DECLARE_MESSAGE_MAP()

private:
    // Reads the controls: the values and both font texts; false when a value does not parse.
    bool readControls();
    // Shows the values (not the font combos).
    void showValues();
    // The stroke font files of the font folder whose byte 11 is (or is not) 'b'.
    void addShxFiles(CComboBox& combo, bool bigFonts);
    void selectExact(CComboBox& combo, const CStringW& text);
    bool selectedFontIsTrueType() const;
    void setLabels(bool bigFont);
    void showStyleAfterPick();

    // The copies of the enumerated fonts the font name combo points to.
    std::vector<std::unique_ptr<LOGFONTW>> m_logFonts;
};
