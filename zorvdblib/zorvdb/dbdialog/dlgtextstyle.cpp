/*
 * Edits the records of a text style table through one set of controls. Each entry of the style
 * combo carries its record pointer, and m_nCurStyle and m_strCurStyle name the style on show.
 * setStyleData copies that record to the controls; changedSelStyle compares the controls with it
 * and, once the user agrees, writes them back. When another style is picked, changedSelStyle has
 * to run first, while m_nCurStyle still names the old one. A font text with a dot is stored as a
 * stroke font file, one without as a TrueType face.
 */
#include "zorvdb/dbdialog/dlgtextstyle.h"

#include "mfc/zorvregularfile.h"
#include "mfcui/zorvmodal.h"
#include "mfcwnd/dc.h"
#include "mfcwnd/wndmsgmap.h"
#include "win/unicodeconv.h"
#include "zorvdb/dbdialog/dlgnewtextstyle.h"
#include "zorvdb/dbdialog/zorvdbpropertyresources.h"
#include "zorvdb/dbdialog/zorvdbtablewalk.h"
#include "zorvdb/dbobject/zorvdbtextstyletable.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbhost.h"

#include <cmath>
#include <filesystem>

namespace {

// The same texts that getTTFInfo builds, so that a record's style can be found in the combo by
// exact text. The savers look for the words "Bold" and "Italic" in them.
constexpr const wchar_t* kTrueTypeStyles[] = {L"Normal", L"Bold", L"Italic", L"Bold Italic"};

// The tolerance is 1e-12 for small values and grows with larger ones: for 200 against 200 it is
// 1e-12 * 400 = 4e-10. Tiny rounding differences therefore do not count as an edit.
bool SameValue(double a, double b) { return std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(a) + std::fabs(b)); }

// Only the letters A to Z are lowered, so "TXT.SHX" passes and the result does not depend on the
// locale.
bool HasShxExtension(const std::filesystem::path& file)
{
    std::string ext = file.extension().string();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext == ".shx";
}

// The byte at offset 11 of a stroke font file ('b' marks a big font); false when the file
// cannot be opened or is shorter than that.
bool ReadKindByte(const std::filesystem::path& file, char& kind)
{
    // Only a regular file is read: a pipe in the font folder would make the dialog wait.
    std::FILE* in = ZorvOpenRegularFile(file.string().c_str());
    if (!in) return false;
    // The result stays an int until it has been compared with EOF, because a byte of 0xFF held in
    // a char could be taken for EOF. The file needs at least 12 bytes: one of 11 bytes ends right
    // at the offset and gives EOF.
    const int c = std::fseek(in, 11, SEEK_SET) == 0 ? std::fgetc(in) : EOF;
    std::fclose(in);
    if (c == EOF) return false;
    kind = static_cast<char>(c);
    return true;
}

} // namespace

// IDOK has its own handler here, so that pending edits are saved and the current style is set
// before CDialog::OnOK runs.
BEGIN_MESSAGE_MAP(CDlgTextStyle, CDialog)
    ON_BN_CLICKED(IDC_ZORV_TEXTSTYLE_NEW, &CDlgTextStyle::OnBnClickedBtnNewStyle)
    ON_BN_CLICKED(IDC_ZORV_TEXTSTYLE_RENAME, &CDlgTextStyle::OnBnClickedBtnRename)
    ON_BN_CLICKED(IDC_ZORV_TEXTSTYLE_DELETE, &CDlgTextStyle::OnBnClickedBtnDelete)
    ON_BN_CLICKED(IDC_ZORV_TEXTSTYLE_BIGFONT, &CDlgTextStyle::OnBnClickedChkUseBigFont)
    ON_BN_CLICKED(IDOK, &CDlgTextStyle::OnBnClickedOk)
    ON_CBN_SELCHANGE(IDC_ZORV_TEXTSTYLE_STYLENAME, &CDlgTextStyle::OnCbnSelchangeCboStyleName)
    ON_CBN_SELCHANGE(IDC_ZORV_TEXTSTYLE_FONTNAME, &CDlgTextStyle::OnCbnSelchangeCboFontName)
END_MESSAGE_MAP()

CDlgTextStyle::CDlgTextStyle(CWnd* parent) : CDialog(IDD_ZORV_TEXTSTYLE, parent)
{
    ZorvDbRegisterPropertyDialogResources();
}

CDlgTextStyle::~CDlgTextStyle() = default;

// The texts of the two font combos are not exchanged here; readControls fetches them separately.
void CDlgTextStyle::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_ZORV_TEXTSTYLE_STYLENAME, m_cboStyleName);
    DDX_Control(dx, IDC_ZORV_TEXTSTYLE_FONTNAME, m_cboFontName);
    DDX_Control(dx, IDC_ZORV_TEXTSTYLE_FONTSTYLE, m_cboFontStyle);
    // The boxes first: they are read even when a value below does not parse.
    DDX_Check(dx, IDC_ZORV_TEXTSTYLE_BIGFONT, m_bUseBigFont);
    DDX_Check(dx, IDC_ZORV_TEXTSTYLE_UPSIDEDOWN, m_bUpsideDown);
    DDX_Check(dx, IDC_ZORV_TEXTSTYLE_BACKWARDS, m_bBackwards);
    DDX_Check(dx, IDC_ZORV_TEXTSTYLE_VERTICAL, m_bVertical);
    DDX_Text(dx, IDC_ZORV_TEXTSTYLE_WIDTH, m_dWidthFactor);
    DDX_Text(dx, IDC_ZORV_TEXTSTYLE_OBLIQUE, m_dObliqueAngle);
    DDX_Text(dx, IDC_ZORV_TEXTSTYLE_HEIGHT, m_dHeight);
}

BOOL CDlgTextStyle::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_pDatabase) return TRUE;
    // A style table or font folder set by the caller before the dialog opens takes precedence over
    // the defaults.
    if (!m_pStyleTable) m_pStyleTable = m_pDatabase->textStyleTable();
    if (m_strFontPath.IsEmpty()) m_strFontPath = _GetVectorFontPath();
    // Both lists must be filled before setStyleData, which takes the record from the style combo
    // and looks its font up in the font combo.
    addStyleName();
    addFontName();
    setStyleData();
    return TRUE;
}

CZorvDbTextStyleTableRecord* CDlgTextStyle::currentRecord() const
{
    // The window check covers calls made before the combo is attached. With an empty list an index
    // of 0 is already out of range, so the result is null.
    if (!m_cboStyleName.m_hWnd || m_nCurStyle < 0 || m_nCurStyle >= m_cboStyleName.GetCount()) return nullptr;
    return static_cast<CZorvDbTextStyleTableRecord*>(m_cboStyleName.GetItemDataPtr(m_nCurStyle));
}

void CDlgTextStyle::addStyleName()
{
    m_cboStyleName.ResetContent();
    ZorvDbForEachRecord<CZorvDbTextStyleTableRecord>(m_pStyleTable, [&](CZorvDbTextStyleTableRecord* rec) {
        // AddString returns the place where the entry landed, which in a sorted combo need not be
        // the end, so the record is attached to that index.
        const int index = m_cboStyleName.AddString(rec->getName());
        if (index >= 0) m_cboStyleName.SetItemDataPtr(index, rec);
    });
    CZorvDbTextStyleTableRecord* current = m_pStyleTable ? m_pStyleTable->currentRecord() : nullptr;
    for (int i = 0; i < m_cboStyleName.GetCount(); ++i) {
        if (m_cboStyleName.GetItemDataPtr(i) == current) {
            m_nCurStyle = i;
            break;
        }
    }
    // Without a match the earlier index is kept as long as it lies inside the list; otherwise the
    // first entry is taken.
    if (m_nCurStyle >= m_cboStyleName.GetCount()) m_nCurStyle = 0;
    if (m_cboStyleName.GetCount() > 0) {
        m_cboStyleName.SetCurSel(m_nCurStyle);
        m_cboStyleName.GetLBText(m_nCurStyle, m_strCurStyle);
    }
    enableButton();
}

// Called by EnumFontFamiliesExW once for each font found, with the dialog passed in lParam. The
// return value 1 keeps the enumeration going, also for fonts that are skipped.
int CDlgTextStyle::EnumFontProc(const LOGFONTW* logFont, const TEXTMETRICW*, DWORD fontType, LPARAM lParam)
{
    auto* dlg = reinterpret_cast<CDlgTextStyle*>(lParam);
    if (!dlg || !logFont || fontType != TRUETYPE_FONTTYPE) return 1;
    // The enumeration's own structure is valid only during the call, so the entry points to a heap
    // copy. Moving the unique_ptr into m_logFonts does not change that address, and if AddString
    // fails the copy is freed here.
    auto copy = std::make_unique<LOGFONTW>(*logFont);
    const int index = dlg->m_cboFontName.AddString(copy->lfFaceName);
    if (index >= 0) {
        dlg->m_cboFontName.SetItemDataPtr(index, copy.get());
        dlg->m_logFonts.push_back(std::move(copy));
    }
    return 1;
}

void CDlgTextStyle::addFontName()
{
    // The entries go before the copies they point to, so that no entry is left with a dangling
    // pointer.
    m_cboFontName.ResetContent();
    m_logFonts.clear();
    CDC* dc = m_cboFontName.GetDC();
    LOGFONTW filter{};
    // DEFAULT_CHARSET asks for fonts of every character set; the zeroed face name does not
    // restrict the search to one family.
    filter.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(dc ? dc->GetSafeHdc() : nullptr, &filter, &CDlgTextStyle::EnumFontProc,
        reinterpret_cast<LPARAM>(this), 0);
    if (dc) m_cboFontName.ReleaseDC(dc);
    addVectorFontName();
}

// Appends to the combo without emptying it, since the stroke fonts may follow the TrueType faces
// in the same list. The entries get no item data, which is how selectedFontIsTrueType tells them
// apart. A folder that cannot be opened adds nothing.
void CDlgTextStyle::addShxFiles(CComboBox& combo, bool bigFonts)
{
    namespace fs = std::filesystem;
    const fs::path folder(unicode::WideToUtf8(m_strFontPath.GetString()));
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) return;
    for (const fs::directory_entry& entry : it) {
        if (!entry.is_regular_file(error) || !HasShxExtension(entry.path())) continue;
        char kind = 0;
        // A file too short to tell its kind is no font.
        if (!ReadKindByte(entry.path(), kind)) continue;
        if ((kind == 'b') != bigFonts) continue;
        combo.AddString(unicode::Utf8ToWide(entry.path().filename().string()).c_str());
    }
}

void CDlgTextStyle::addVectorFontName() { addShxFiles(m_cboFontName, false); }

void CDlgTextStyle::addVectorBigFontName()
{
    m_cboFontStyle.ResetContent();
    addShxFiles(m_cboFontStyle, true);
}

void CDlgTextStyle::addTruetypeStyle()
{
    m_cboFontStyle.ResetContent();
    for (const wchar_t* style : kTrueTypeStyles) m_cboFontStyle.AddString(style);
}

// Without a current record both arguments keep their values.
void CDlgTextStyle::getTTFInfo(CStringW& name, CStringW& style)
{
    CZorvDbTextStyleTableRecord* rec = currentRecord();
    if (!rec) return;
    wchar_t face[kZorvDbNameUnits] = {};
    bool bold = false, italic = false;
    int charset = 0, pitchAndFamily = 0;
    rec->font(face, bold, italic, charset, pitchAndFamily);
    name = face;
    style = bold && italic ? L"Bold Italic" : bold ? L"Bold" : italic ? L"Italic" : L"Normal";
    style.Trim();
}

// Comparing the result with the argument tests for a dot: "txt.shx" gives "txt" and differs, so it
// is a stroke font file, while "Arial" comes back unchanged and is a TrueType face.
CStringW CDlgTextStyle::getFontName(const CStringW& text)
{
    const int dot = text.Find(L'.');
    return dot < 0 ? text : text.Left(dot);
}

void CDlgTextStyle::selectExact(CComboBox& combo, const CStringW& text)
{
    const int index = combo.FindStringExact(-1, text.GetString());
    // An index of -1 clears the selection together with the edit text. The text of a font that is
    // not listed is therefore set afterwards, which keeps its name on show.
    combo.SetCurSel(index);
    if (index < 0) combo.SetWindowText(text.GetString());
}

// A typed name counts as a pick when it matches an entry exactly. A name found in no entry is not
// treated as TrueType.
bool CDlgTextStyle::selectedFontIsTrueType() const
{
    int index = m_cboFontName.GetCurSel();
    if (index < 0) {
        CStringW typed;
        m_cboFontName.GetWindowText(typed);
        index = m_cboFontName.FindStringExact(-1, typed.GetString());
    }
    return index >= 0 && m_cboFontName.GetItemDataPtr(index) != nullptr;
}

void CDlgTextStyle::setLabels(bool bigFont)
{
    if (CWnd* label = GetDlgItem(IDC_ZORV_TEXTSTYLE_FONTNAME_LABEL))
        label->SetWindowText(bigFont ? L"Shx Font :" : L"Font name :");
    if (CWnd* label = GetDlgItem(IDC_ZORV_TEXTSTYLE_FONTSTYLE_LABEL))
        label->SetWindowText(bigFont ? L"Big Font :" : L"Font style :");
}

bool CDlgTextStyle::readControls()
{
    // The font texts are fetched even when a number does not parse, so callers that ignore the
    // result still get both of them.
    const bool ok = UpdateData(TRUE);
    m_cboFontName.GetWindowText(m_strFontName);
    m_cboFontStyle.GetWindowText(m_strFontStyle);
    return ok;
}

void CDlgTextStyle::showValues() { UpdateData(FALSE); }

// Loads the current record into the members first and then into the controls. It neither saves nor
// compares, so edits still in the controls are lost unless changedSelStyle ran before.
void CDlgTextStyle::setStyleData()
{
    CZorvDbTextStyleTableRecord* rec = currentRecord();
    if (!rec) return;
    const bool trueType = rec->isTTF();
    const CStringW bigFile = trueType ? CStringW() : CStringW(rec->bigFileName());
    if (trueType) {
        getTTFInfo(m_strFontName, m_strFontStyle);
    } else {
        // The record holds the file name without its extension, as changedSelStyle stores it. With
        // ".shx" added, "txt" becomes "txt.shx", which can match a listed file, and the dot marks
        // it as a stroke font when the style is saved.
        m_strFontName = CStringW(rec->fileName()) + L".shx";
        m_strFontStyle = bigFile.IsEmpty() ? CStringW() : bigFile + L".shx";
    }
    if (CWnd* box = GetDlgItem(IDC_ZORV_TEXTSTYLE_BIGFONT)) box->EnableWindow(!trueType);
    if (CWnd* box = GetDlgItem(IDC_ZORV_TEXTSTYLE_VERTICAL)) box->EnableWindow(!trueType);
    selectExact(m_cboFontName, m_strFontName);
    // For a stroke font without a big font nothing refills this list, and the combo ends up
    // disabled below.
    m_cboFontStyle.ResetContent();
    m_dHeight = rec->textSize();
    m_dWidthFactor = rec->widthFactor();
    m_dObliqueAngle = rec->obliquingAngle();
    m_bVertical = rec->isVertical();
    if (trueType) {
        m_bUseBigFont = FALSE;
        addTruetypeStyle();
    } else if (bigFile.IsEmpty()) {
        m_bUseBigFont = FALSE;
    } else {
        m_bUseBigFont = TRUE;
        addVectorBigFontName();
    }
    showValues();
    // The style or big font can be selected only now, after the branch above has filled the list.
    const int style = m_cboFontStyle.FindStringExact(-1, m_strFontStyle.GetString());
    if (style >= 0) m_cboFontStyle.SetCurSel(style);
    setLabels(m_bUseBigFont);
    m_cboFontStyle.EnableWindow(selectedFontIsTrueType() || m_bUseBigFont);
}

// Offers to save the edits of the style named by m_nCurStyle. After a pick in the style combo the
// selection has already moved, but m_nCurStyle has not, so the values are still compared with the
// style they belong to. Answering no leaves the record as it was.
void CDlgTextStyle::changedSelStyle()
{
    CZorvDbTextStyleTableRecord* rec = currentRecord();
    if (!rec) return;
    // Values that do not parse are not saved into the style.
    if (!readControls()) return;
    CStringW recFont, recBig;
    if (rec->isTTF()) {
        // For a TrueType style recBig receives the style text, such as "Bold", because the font
        // style combo shows that in place of a big font file.
        getTTFInfo(recFont, recBig);
    } else {
        recFont = rec->fileName();
        recBig = rec->bigFileName();
    }
    const CStringW shownBig = m_strFontStyle.IsEmpty() ? CStringW() : getFontName(m_strFontStyle);
    // Extensions are dropped and case is ignored, so "TXT.shx" on show equals "txt" in the record.
    const bool changed = getFontName(m_strFontName).CompareNoCase(recFont) != 0 ||
        shownBig.CompareNoCase(recBig) != 0 || !SameValue(m_dHeight, rec->textSize()) ||
        (m_bVertical != FALSE) != rec->isVertical() || !SameValue(m_dObliqueAngle, rec->obliquingAngle()) ||
        !SameValue(m_dWidthFactor, rec->widthFactor());
    if (!changed) return;
    if (AfxMessageBox(L"Changed current style.\nAre you saving changed style?", MB_YESNO) != IDYES) return;
    if (getFontName(m_strFontName) == m_strFontName) {
        rec->setIsTTF(true);
        const bool bold = m_strFontStyle.Find(L"Bold") >= 0;
        const bool italic = m_strFontStyle.Find(L"Italic") >= 0;
        rec->setFont(m_strFontName.GetString(), bold, italic, 1, 4);
        // The stroke font names are cleared, so a style switched to a TrueType face does not keep
        // its former files.
        rec->setFileName(L"");
        rec->setBigFileName(L"");
    } else {
        rec->setIsTTF(false);
        rec->setFileName(getFontName(m_strFontName).GetString());
        if (!m_strFontStyle.IsEmpty()) rec->setBigFileName(getFontName(m_strFontStyle).GetString());
    }
    rec->setTextSize(m_dHeight);
    rec->setIsVertical(m_bVertical != FALSE);
    rec->setObliquingAngle(m_dObliqueAngle);
    rec->setWidthFactor(m_dWidthFactor);
}

// Judges by m_strCurStyle, so it has to run after that member has been updated. "STANDARD" in any
// case can be neither renamed nor deleted from here.
void CDlgTextStyle::enableButton()
{
    const bool standard = m_strCurStyle.CompareNoCase(L"STANDARD") == 0;
    if (CWnd* button = GetDlgItem(IDC_ZORV_TEXTSTYLE_RENAME)) button->EnableWindow(!standard);
    if (CWnd* button = GetDlgItem(IDC_ZORV_TEXTSTYLE_DELETE)) button->EnableWindow(!standard);
}

void CDlgTextStyle::showStyleAfterPick()
{
    const int index = m_cboStyleName.GetCurSel();
    if (index < 0) return;
    // The index is moved before setStyleData, which finds its record through it. Without a
    // selection the method returns and the former style stays on show.
    m_nCurStyle = index;
    m_cboStyleName.GetLBText(index, m_strCurStyle);
    setStyleData();
    enableButton();
}

void CDlgTextStyle::OnCbnSelchangeCboStyleName()
{
    changedSelStyle();
    showStyleAfterPick();
}

void CDlgTextStyle::OnCbnSelchangeCboFontName() { selChangeFontName(); }

void CDlgTextStyle::selChangeFontName()
{
    const bool trueType = selectedFontIsTrueType();
    if (trueType) {
        // A TrueType face has no big font: the box is cleared as well as disabled.
        m_bUseBigFont = FALSE;
        // The box itself has to be cleared as well as the member, because ClickedChkUseBigFont
        // reads the controls again and would bring back the old tick.
        CheckDlgButton(IDC_ZORV_TEXTSTYLE_BIGFONT, BST_UNCHECKED);
    }
    if (CWnd* box = GetDlgItem(IDC_ZORV_TEXTSTYLE_BIGFONT)) box->EnableWindow(!trueType);
    if (CWnd* box = GetDlgItem(IDC_ZORV_TEXTSTYLE_VERTICAL)) box->EnableWindow(!trueType);
    ClickedChkUseBigFont();
}

void CDlgTextStyle::ClickedChkUseBigFont()
{
    readControls();
    setLabels(m_bUseBigFont);
    if (m_bUseBigFont)
        addVectorBigFontName();
    else
        addTruetypeStyle();
    // The second combo is of use for a TrueType face, as its style, or with the box ticked, as the
    // big font. In other cases it is disabled.
    if (selectedFontIsTrueType()) {
        m_cboFontStyle.EnableWindow(TRUE);
        m_cboFontStyle.SetCurSel(0);
    } else {
        m_cboFontStyle.EnableWindow(m_bUseBigFont);
        if (m_bUseBigFont) m_cboFontStyle.SetCurSel(0);
    }
}

void CDlgTextStyle::OnBnClickedChkUseBigFont()
{
    readControls();
    // The font name is kept because rebuilding the font list below empties the combo. It is
    // selected again if the new list still has it.
    const CStringW remembered = m_strFontName;
    ClickedChkUseBigFont();
    if (m_bUseBigFont) {
        // With a big font the main font must be a stroke font too, so the TrueType faces leave the
        // list, and the copies they pointed to are freed after the entries are gone.
        m_cboFontName.ResetContent();
        m_logFonts.clear();
        addVectorFontName();
    } else {
        addFontName();
    }
    const int index = m_cboFontName.FindStringExact(-1, remembered.GetString());
    if (index >= 0) m_cboFontName.SetCurSel(index);
}

void CDlgTextStyle::OnBnClickedBtnNewStyle()
{
    if (!m_pStyleTable) return;
    // Edits are offered to the old style first. The new style then starts from whatever the
    // controls show, whether or not those edits were saved.
    changedSelStyle();
    CDlgNewTextStyle dlg(this);
    dlg.SetTextTable(m_pStyleTable);
    if (dlg.DoModal() != IDOK) return;
    readControls();

    auto* rec = new CZorvDbTextStyleTableRecord(m_pDatabase);
    rec->setName(dlg.m_strName.GetString());
    rec->setOwnerId(m_pStyleTable->objectId());
    rec->resetFlag();
    if (getFontName(m_strFontName) == m_strFontName) {
        rec->setIsTTF(true);
        // Refilling the list drops its selection. The style text was read before this, so it is
        // looked up again below, and index 0 is used when it is not found.
        addTruetypeStyle();
        bool bold = false, italic = false;
        int style = 0;
        if (!m_strFontStyle.IsEmpty()) {
            bold = m_strFontStyle.Find(L"Bold") >= 0;
            italic = m_strFontStyle.Find(L"Italic") >= 0;
            style = std::max(0, m_cboFontStyle.FindStringExact(-1, m_strFontStyle.GetString()));
        }
        m_cboFontStyle.SetCurSel(style);
        rec->setFont(m_strFontName.GetString(), bold, italic, 1, 4);
    } else {
        rec->setIsTTF(false);
        rec->setFileName(getFontName(m_strFontName).GetString());
        if (!m_strFontStyle.IsEmpty()) rec->setBigFileName(getFontName(m_strFontStyle).GetString());
    }
    rec->setTextSize(m_dHeight);
    rec->setIsVertical(m_bVertical != FALSE);
    rec->setObliquingAngle(m_dObliqueAngle);
    rec->setWidthFactor(m_dWidthFactor);
    // The record belongs to this method until the table accepts it, so it is deleted here only on
    // failure. Afterwards the combo merely points to it.
    if (!m_pStyleTable->add(rec)) {
        delete rec;
        ZorvDbHost::MessageBox(L"The text style could not be added");
        return;
    }
    const int index = m_cboStyleName.AddString(rec->getName());
    m_cboStyleName.SetItemDataPtr(index, rec);
    m_cboStyleName.SetCurSel(index);
    m_nCurStyle = index;
    m_strCurStyle = rec->getName();
    enableButton();
}

void CDlgTextStyle::OnBnClickedBtnRename()
{
    if (!m_pStyleTable) return;
    changedSelStyle();
    CZorvDbTextStyleTableRecord* rec = currentRecord();
    if (!rec) return;
    CDlgNewTextStyle dlg(this);
    dlg.m_nRename = 1;
    dlg.m_strName = m_strCurStyle;
    dlg.SetTextTable(m_pStyleTable);
    if (dlg.DoModal() != IDOK) return;
    // A refused name leaves the record, the combo and m_strCurStyle as they were.
    if (!m_pStyleTable->reName(rec, dlg.m_strName.GetString())) {
        ZorvDbHost::MessageBox(L"Exist Name");
        return;
    }
    // A combo entry's text cannot be changed in place, so the entry is removed and added again
    // with the same record. Its index may change in a sorted list, hence the new m_nCurStyle.
    m_cboStyleName.DeleteString(static_cast<UINT>(m_nCurStyle));
    const int index = m_cboStyleName.AddString(rec->getName());
    m_cboStyleName.SetItemDataPtr(index, rec);
    m_cboStyleName.SetCurSel(index);
    m_nCurStyle = index;
    m_strCurStyle = rec->getName();
    enableButton();
}

void CDlgTextStyle::OnBnClickedBtnDelete()
{
    if (!m_pStyleTable || !currentRecord()) return;
    readControls();
    CStringW question;
    question.Format(L"Delete Text Style : %s ?", m_strCurStyle.GetString());
    if (AfxMessageBox(question.GetString(), MB_YESNO) != IDYES) return;
    // The table keeps "STANDARD", the current style and styles that texts use: such a style
    // stays listed.
    if (!m_pStyleTable->removeRecord(m_strCurStyle.GetString())) {
        CStringW message;
        message.Format(L"Text style %s is current or used by texts and cannot be deleted", m_strCurStyle.GetString());
        ZorvDbHost::MessageBox(message.GetString());
        return;
    }
    m_cboStyleName.DeleteString(static_cast<UINT>(m_nCurStyle));
    m_cboStyleName.SetCurSel(0);
    // The values on show belong to the deleted style and m_nCurStyle may already name its
    // neighbour. changedSelStyle is therefore not called; the first style is simply loaded.
    showStyleAfterPick();
}

void CDlgTextStyle::OnBnClickedOk()
{
    // Edits are saved before the style becomes current. The table is given the record and the
    // database its name, so both have to be set together.
    changedSelStyle();
    if (CZorvDbTextStyleTableRecord* rec = currentRecord(); rec && m_pDatabase) {
        m_pStyleTable->setCurrentRecord(rec);
        m_pDatabase->setCurrentTextStyle(rec->getName());
    }
    CDialog::OnOK();
}
