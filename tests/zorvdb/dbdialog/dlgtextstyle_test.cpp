// The text style dialogs: what opening shows, TrueType and stroke font styles created, renamed
// and deleted, the save question on leaving an edited style, the stroke font lists, and the
// names and deletions that are refused.
#include "propertydialogfixture.h"

#include "mfcui/zorvmodal.h"
#include "support/testtempdir.h"
#include "zorvdb/dbdialog/dlgnewtextstyle.h"
#include "zorvdb/dbdialog/dlgtextstyle.h"
#include "zorvdb/dbdialog/zorvdbpropertyresources.h"
#include "zorvdb/dbobject/zorvdbtextstyletable.h"

#include <fstream>
#include <string>

namespace {

// The stroke fonts delivered with the sources. Tests that need other files put their own folder
// into m_strFontPath.
const CStringW kFontFolder = CStringW(ZORV_SOURCE_DIR "/data/font");

// Runs each test with the shipped font folder as vector font path, and has the helpers that work
// the combos and the nested name dialog by window messages.
class TextStyleDialogTest : public ZorvPropertyDialogTest {
protected:
    void SetUp() override
    {
        ZorvPropertyDialogTest::SetUp();
        // The path is set before the test builds its dialog, which is expected to have it in
        // m_strFontPath.
        ZorvDbSetVectorFontPath(kFontFolder.GetString());
    }
    void TearDown() override
    {
        // The path is set through a free function and so is not part of the fixture object. It is
        // cleared here so that the next test does not inherit it.
        ZorvDbSetVectorFontPath(L"");
        ZorvPropertyDialogTest::TearDown();
    }

    CZorvDbTextStyleTableRecord* Style(const wchar_t* name)
    {
        // Stays null for a name the table does not have; the tests rely on this after a rename and
        // a delete.
        CZorvDbTextStyleTableRecord* rec = nullptr;
        db->textStyleTable()->getRecord(name, rec);
        return rec;
    }

    // Picks the entry `text` of a combo as the user would (selection, then CBN_SELCHANGE).
    static void Pick(CDialog& dlg, CComboBox& combo, const wchar_t* text)
    {
        // FindStringExact ignores case and wants the whole entry, and -1 starts the search at the
        // top. The index is checked before use, because SetCurSel with -1 would clear the
        // selection.
        const int index = combo.FindStringExact(-1, text);
        ASSERT_GE(index, 0) << CStringA(text).GetString();
        combo.SetCurSel(index);
        // SetCurSel changes the combo without telling the parent. The dialog's handler runs only
        // because CBN_SELCHANGE is sent here by hand.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(combo.GetDlgCtrlID(), CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.m_hWnd));
    }
    static void PickIndex(CDialog& dlg, CComboBox& combo, int index)
    {
        combo.SetCurSel(index);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(combo.GetDlgCtrlID(), CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.m_hWnd));
    }
    static std::vector<CStringW> Entries(const CComboBox& combo)
    {
        // Keeps the order of the combo, so a comparison checks the order as well as the names.
        std::vector<CStringW> out;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CStringW text;
            combo.GetLBText(i, text);
            out.push_back(text);
        }
        return out;
    }
    // The first TrueType face the font name combo lists, empty when the system has none.
    static CStringW FirstTrueType(const CComboBox& combo)
    {
        // The combo mixes two kinds of fonts. An entry with an item data pointer is a TrueType
        // face, and one without is a stroke font file.
        for (int i = 0; i < combo.GetCount(); ++i)
            if (combo.GetItemDataPtr(i)) {
                CStringW face;
                combo.GetLBText(i, face);
                return face;
            }
        return {};
    }
    static bool Enabled(CDialog& dlg, UINT id) { return ::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, static_cast<int>(id))); }
    // Answers the name dialog opened by the last click with `name` and OK.
    static void EnterName(CDlgTextStyle& dlg, const wchar_t* name)
    {
        // The name dialog has the focus on its edit.
        HWND focus = ::GetFocus();
        // The tests have no object for the name dialog, so its window is found as the parent of
        // the focused edit. This works only in a step of its own, after the click that opened it.
        HWND nameDlg = focus ? ::GetParent(focus) : nullptr;
        ASSERT_NE(nameDlg, nullptr);
        // If the focus were still in the style dialog, the text and IDOK would go there and close
        // the wrong window.
        ASSERT_NE(nameDlg, dlg.m_hWnd);
        ::SetWindowTextW(::GetDlgItem(nameDlg, IDC_ZORV_TEXTSTYLE_NEWNAME), name);
        ::SendMessageW(nameDlg, WM_COMMAND, IDOK, 0);
    }
};

TEST_F(TextStyleDialogTest, OpensOnTheCurrentStandardStyleWithItsStrokeAndBigFont)
{
    CDlgTextStyle dlg(view);
    dlg.setDatabase(db.get());
    CStringW style, font, bigFont, fontLabel, styleLabel;
    bool rename = true, erase = true, styleEnabled = false;
    std::vector<CStringW> bigFonts;
    // Everything is read into locals while the controls exist, and the checks follow after the
    // dialog has closed.
    EXPECT_EQ(RunModal(dlg, [&] {
        dlg.m_cboStyleName.GetWindowText(style);
        dlg.m_cboFontName.GetWindowText(font);
        dlg.m_cboFontStyle.GetWindowText(bigFont);
        fontLabel = Text(dlg, IDC_ZORV_TEXTSTYLE_FONTNAME_LABEL);
        styleLabel = Text(dlg, IDC_ZORV_TEXTSTYLE_FONTSTYLE_LABEL);
        rename = Enabled(dlg, IDC_ZORV_TEXTSTYLE_RENAME);
        erase = Enabled(dlg, IDC_ZORV_TEXTSTYLE_DELETE);
        styleEnabled = Enabled(dlg, IDC_ZORV_TEXTSTYLE_FONTSTYLE);
        bigFonts = Entries(dlg.m_cboFontStyle);
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    }), IDCANCEL);
    EXPECT_EQ(dlg.m_strFontPath, kFontFolder);
    EXPECT_EQ(style, CStringW(L"STANDARD"));
    // The combos show the file name with its extension, while the record keeps the name without
    // it, as "KOSDICES".
    EXPECT_EQ(font, CStringW(L"KOSDICES.shx"));
    EXPECT_EQ(bigFont, CStringW(L"KOSDICHS.shx"));
    EXPECT_TRUE(dlg.m_bUseBigFont);
    // The two labels depend on the kind of font. For a stroke font the second combo lists big
    // fonts and not Bold or Italic, which is why it has to be enabled here.
    EXPECT_EQ(fontLabel, CStringW(L"Shx Font :"));
    EXPECT_EQ(styleLabel, CStringW(L"Big Font :"));
    // STANDARD can be neither renamed nor deleted, so both buttons are off while it is shown.
    EXPECT_FALSE(rename);
    EXPECT_FALSE(erase);
    EXPECT_TRUE(styleEnabled);
    EXPECT_EQ(bigFonts, (std::vector<CStringW>{L"KOSDICHS.shx"}));
}

TEST_F(TextStyleDialogTest, StrokeFontsAreToldFromBigFontsByTheirTwelfthByte)
{
    zorvtest::TempFolder folder;
    auto write = [&](const char* name, const std::string& bytes) {
        // The temporary stream is closed at the end of the statement, so each file is complete
        // before the dialog looks at the folder.
        std::ofstream(folder.Path() / name, std::ios::binary) << bytes;
    };
    // "shapes 1.0 " takes up bytes 0 to 10, so byte 11 is the first letter of the next word: "s"
    // makes a stroke font and "b" a big font. Wide.SHX has nothing sensible after its "s" and
    // still counts, and its extension shows that case is ignored there. The text file has the
    // right content but the wrong extension and is left out.
    write("plain.shx", "shapes 1.0 shape file");
    write("Wide.SHX", "shapes 1.0 sXXXX");
    write("asian.shx", "shapes 1.0 bigfont file");
    write("short.shx", "0123456789a"); // 11 bytes: no byte 11
    write("notes.txt", "shapes 1.0 shape file");
    CDlgTextStyle dlg(view);
    dlg.setDatabase(db.get());
    // Replaces the shipped folder before the dialog opens, since the font name combo is already
    // filled when the lambda runs.
    dlg.m_strFontPath = CStringW(folder.Path().string().c_str());
    std::vector<CStringW> strokeFonts, bigFonts;
    RunModal(dlg, [&] {
        // Entries with item data are faces installed on the system and differ between machines, so
        // they are left out of the comparison.
        for (int i = 0; i < dlg.m_cboFontName.GetCount(); ++i)
            if (!dlg.m_cboFontName.GetItemDataPtr(i)) {
                CStringW name;
                dlg.m_cboFontName.GetLBText(i, name);
                strokeFonts.push_back(name);
            }
        // Called directly to fill the second combo from the folder, without having to select a
        // style that uses a big font.
        dlg.addVectorBigFontName();
        bigFonts = Entries(dlg.m_cboFontStyle);
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(strokeFonts, (std::vector<CStringW>{L"plain.shx", L"Wide.SHX"}));
    EXPECT_EQ(bigFonts, (std::vector<CStringW>{L"asian.shx"}));
}

TEST_F(TextStyleDialogTest, AMissingFontFolderListsNoStrokeFonts)
{
    CDlgTextStyle dlg(view);
    dlg.setDatabase(db.get());
    dlg.m_strFontPath = L"/nonexistent/fonts";
    int strokeFonts = -1;
    RunModal(dlg, [&] {
        // Set to 0 only here, so a lambda that never ran leaves -1 and fails the test.
        strokeFonts = 0;
        for (int i = 0; i < dlg.m_cboFontName.GetCount(); ++i)
            if (!dlg.m_cboFontName.GetItemDataPtr(i)) ++strokeFonts;
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(strokeFonts, 0);
}

// The way through the dialog takes three steps: edit the shown style and press New, answer the
// name dialog, and press OK. The values typed while STANDARD is shown must end up in the new
// style, while STANDARD stays as it was.
TEST_F(TextStyleDialogTest, CreatesATrueTypeStyleAndMakesItCurrentOnOk)
{
    CDlgTextStyle dlg(view);
    dlg.setDatabase(db.get());
    CStringW face;
    bool bigFontBox = true, verticalBox = true;
    // Holds the answers to message boxes, used up in order. It has to live until DoModal returns,
    // because the question comes up while the dialog runs.
    CZorvModalScript answers;
    answers.AnswerBox(IDNO); // leaving the edited STANDARD style: do not save
    CZorvInputScript script;
    script.Do([&] {
        face = FirstTrueType(dlg.m_cboFontName);
        // Without an installed face there is nothing to pick. The dialog is closed here, and the
        // test is skipped only after DoModal has returned.
        if (face.IsEmpty()) {
            ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        Pick(dlg, dlg.m_cboFontName, face.GetString());
        // Read right after the pick: a TrueType face has neither a big font nor vertical text, so
        // both boxes have to be off at once.
        bigFontBox = Enabled(dlg, IDC_ZORV_TEXTSTYLE_BIGFONT);
        verticalBox = Enabled(dlg, IDC_ZORV_TEXTSTYLE_VERTICAL);
        // No notification is sent for this combo, so the dialog has to read its selection when New
        // is pressed.
        dlg.m_cboFontStyle.SetCurSel(dlg.m_cboFontStyle.FindStringExact(-1, L"Bold Italic"));
        SetText(dlg, IDC_ZORV_TEXTSTYLE_HEIGHT, L"2.5");
        SetText(dlg, IDC_ZORV_TEXTSTYLE_WIDTH, L"0.8");
        Click(dlg, IDC_ZORV_TEXTSTYLE_NEW);
    });
    script.Do([&] { EnterName(dlg, L"Title"); });
    script.Do([&] { ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDOK, 0); });
    const INT_PTR result = dlg.DoModal();
    if (face.IsEmpty()) GTEST_SKIP() << "no TrueType font installed";
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(bigFontBox);
    EXPECT_FALSE(verticalBox);
    // Together these two checks say that the question came exactly once: no answer is left over,
    // and only one box was shown.
    EXPECT_TRUE(answers.Unanswered().empty());
    ASSERT_EQ(answers.Boxes().size(), 1u);
    EXPECT_EQ(answers.Boxes()[0].text, "Changed current style.\nAre you saving changed style?");

    CZorvDbTextStyleTableRecord* title = Style(L"Title");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isTTF());
    wchar_t stored[kZorvDbNameUnits] = {};
    bool bold = false, italic = false;
    int charset = 0, pitch = 0;
    // The record returns its font through the arguments. "Bold Italic" in the combo has to arrive
    // as two separate flags.
    ASSERT_TRUE(title->font(stored, bold, italic, charset, pitch));
    EXPECT_EQ(CStringW(stored), face);
    EXPECT_TRUE(bold);
    EXPECT_TRUE(italic);
    EXPECT_EQ(charset, 1);
    EXPECT_EQ(pitch, 4);
    EXPECT_DOUBLE_EQ(title->textSize(), 2.5);
    EXPECT_DOUBLE_EQ(title->widthFactor(), 0.8);
    EXPECT_EQ(title->ownerId(), db->textStyleTable()->objectId());
    // OK makes the shown style current. The table's current record and the database's current id
    // are two ways to ask, and both have to give the new style.
    EXPECT_EQ(db->textStyleTable()->currentRecord(), title);
    EXPECT_EQ(db->currentTextStyleId(), title->objectId());
    // "No" left STANDARD as it was.
    CZorvDbTextStyleTableRecord* standard = Style(L"STANDARD");
    EXPECT_FALSE(standard->isTTF());
    EXPECT_EQ(CStringW(standard->fileName()), CStringW(L"KOSDICES"));
    EXPECT_DOUBLE_EQ(standard->textSize(), 0.0);
}

TEST_F(TextStyleDialogTest, ShowsATrueTypeStyleWithItsFaceAndBoldItalic)
{
    auto* rec = new CZorvDbTextStyleTableRecord(db.get());
    rec->setName(L"Heading");
    rec->setIsTTF(true);
    // The face is a made-up name that need not be installed; the dialog has to show what the
    // record holds all the same.
    rec->setFont(L"Some Face", true, true, 1, 4);
    rec->setTextSize(3.0);
    ASSERT_TRUE(db->textStyleTable()->add(rec));
    CDlgTextStyle dlg(view);
    dlg.setDatabase(db.get());
    CStringW font, style, height;
    bool bigFontBox = true, verticalBox = true, rename = false;
    RunModal(dlg, [&] {
        // Nothing was edited on STANDARD, so this change of style must not ask whether to save,
        // and no answer is prepared.
        Pick(dlg, dlg.m_cboStyleName, L"Heading");
        dlg.m_cboFontName.GetWindowText(font);
        dlg.m_cboFontStyle.GetWindowText(style);
        height = Text(dlg, IDC_ZORV_TEXTSTYLE_HEIGHT);
        bigFontBox = Enabled(dlg, IDC_ZORV_TEXTSTYLE_BIGFONT);
        verticalBox = Enabled(dlg, IDC_ZORV_TEXTSTYLE_VERTICAL);
        rename = Enabled(dlg, IDC_ZORV_TEXTSTYLE_RENAME);
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(font, CStringW(L"Some Face"));
    EXPECT_EQ(style, CStringW(L"Bold Italic"));
    // The height 3.0 is shown without decimals.
    EXPECT_EQ(height, CStringW(L"3"));
    EXPECT_FALSE(bigFontBox);
    EXPECT_FALSE(verticalBox);
    EXPECT_TRUE(rename);
}

// Follows one record through New, Rename and Delete. The table is looked at between the steps,
// since each button changes it at once and does not wait for OK.
TEST_F(TextStyleDialogTest, StrokeStyleIsCreatedRenamedAndDeleted)
{
    CDlgTextStyle dlg(view);
    dlg.setDatabase(db.get());
    CZorvModalScript answers;
    answers.AnswerBox(IDNO);  // leaving STANDARD with another font: keep STANDARD
    answers.AnswerBox(IDYES); // "Delete Text Style : Notes ?"
    CZorvDbTextStyleTableRecord* created = nullptr;
    CStringW shownAfterRename, shownAfterDelete;
    std::vector<CStringW> listedAfterDelete;
    bool renamedFound = false, oldNameGone = false;
    CZorvInputScript script;
    script.Do([&] {
        // Big font off: the stroke font alone.
        Click(dlg, IDC_ZORV_TEXTSTYLE_BIGFONT);
        Pick(dlg, dlg.m_cboFontName, L"hershey_rowmans.shx");
        SetText(dlg, IDC_ZORV_TEXTSTYLE_HEIGHT, L"1.75");
        Click(dlg, IDC_ZORV_TEXTSTYLE_NEW);
    });
    script.Do([&] { EnterName(dlg, L"Shx1"); });
    script.Do([&] {
        // The pointer is kept to show that the rename works on the same record and does not make a
        // new one. After the delete it is only compared with null and not followed.
        created = Style(L"Shx1");
        Click(dlg, IDC_ZORV_TEXTSTYLE_RENAME);
    });
    script.Do([&] { EnterName(dlg, L"Notes"); });
    script.Do([&] {
        dlg.m_cboStyleName.GetWindowText(shownAfterRename);
        renamedFound = Style(L"Notes") == created;
        oldNameGone = Style(L"Shx1") == nullptr;
        // The question is answered by the script within this click, so the delete is over when the
        // combo is read on the next line.
        Click(dlg, IDC_ZORV_TEXTSTYLE_DELETE);
        dlg.m_cboStyleName.GetWindowText(shownAfterDelete);
        listedAfterDelete = Entries(dlg.m_cboStyleName);
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    // The dialog ends with Cancel, and the delete still stands.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(answers.Unanswered().empty());
    EXPECT_EQ(shownAfterRename, CStringW(L"Notes"));
    EXPECT_TRUE(renamedFound);
    EXPECT_TRUE(oldNameGone);
    EXPECT_EQ(Style(L"Notes"), nullptr);
    // STANDARD alone is left, and the dialog has to go back to it when the shown style is gone.
    EXPECT_EQ(db->textStyleTable()->numRecords(), 1);
    EXPECT_EQ(shownAfterDelete, CStringW(L"STANDARD"));
    EXPECT_EQ(listedAfterDelete, (std::vector<CStringW>{L"STANDARD"}));
    ASSERT_EQ(answers.Boxes().size(), 2u);
    EXPECT_EQ(answers.Boxes()[1].text, "Delete Text Style : Notes ?");
}

TEST_F(TextStyleDialogTest, NewStyleOfAStrokeFontKeepsItsFileAndHeight)
{
    CDlgTextStyle dlg(view);
    dlg.setDatabase(db.get());
    CZorvModalScript answers;
    // New leaves STANDARD with another font and height in the controls, which brings up the save
    // question. No keeps them out of STANDARD but not out of the new style.
    answers.AnswerBox(IDNO);
    CZorvInputScript script;
    script.Do([&] {
        Pick(dlg, dlg.m_cboFontName, L"hershey_futural.shx");
        SetText(dlg, IDC_ZORV_TEXTSTYLE_HEIGHT, L"1.75");
        Click(dlg, IDC_ZORV_TEXTSTYLE_NEW);
    });
    script.Do([&] { EnterName(dlg, L"Plain"); });
    script.Do([&] { ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0); });
    dlg.DoModal();
    CZorvDbTextStyleTableRecord* plain = Style(L"Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->isTTF());
    // Picked as "hershey_futural.shx" and stored without the extension.
    EXPECT_EQ(CStringW(plain->fileName()), CStringW(L"hershey_futural"));
    EXPECT_DOUBLE_EQ(plain->textSize(), 1.75);
    // Cancel keeps what "New" made; the current style stays.
    EXPECT_EQ(db->textStyleTable()->currentRecord(), Style(L"STANDARD"));
}

TEST_F(TextStyleDialogTest, LeavingAnEditedStyleAsksAndNoKeepsIt)
{
    auto* other = new CZorvDbTextStyleTableRecord(db.get());
    // A second style to switch to. Its font differs from that of STANDARD, so the font combo shows
    // whether the switch took place.
    other->setName(L"Other");
    other->setFileName(L"hershey_greek");
    ASSERT_TRUE(db->textStyleTable()->add(other));
    CZorvDbTextStyleTableRecord* standard = Style(L"STANDARD");
    struct Case {
        const char* name;
        const wchar_t* height; // null: no edit
        int answer;            // 0: no question expected
        double standardHeight;
    };
    // STANDARD starts each case with height 0. Without an edit there is no question and the height
    // stays 0; with "4" typed, No leaves 0 and Yes stores 4.
    const Case cases[] = {
        {"no edit", nullptr, 0, 0.0},
        {"edit, no", L"4", IDNO, 0.0},
        {"edit, yes", L"4", IDYES, 4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record outlives the dialog of each case, so its height is put back here and the
        // cases do not depend on their order.
        standard->setTextSize(0.0);
        CDlgTextStyle dlg(view);
        dlg.setDatabase(db.get());
        CZorvModalScript answers;
        if (c.answer) answers.AnswerBox(c.answer);
        CStringW shownFont;
        RunModal(dlg, [&] {
            if (c.height) SetText(dlg, IDC_ZORV_TEXTSTYLE_HEIGHT, c.height);
            Pick(dlg, dlg.m_cboStyleName, L"Other");
            dlg.m_cboFontName.GetWindowText(shownFont);
            ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        });
        // An answer is prepared only where a question is expected, and the count of boxes makes
        // sure that the case without an edit shows none.
        EXPECT_EQ(answers.Boxes().size(), c.answer ? 1u : 0u);
        EXPECT_TRUE(answers.Unanswered().empty());
        EXPECT_DOUBLE_EQ(standard->textSize(), c.standardHeight);
        // The same in all three cases: the answer decides about saving only, and the switch to the
        // other style goes ahead either way.
        EXPECT_EQ(shownFont, CStringW(L"hershey_greek.shx"));
    }
}

TEST_F(TextStyleDialogTest, NameDialogRefusesTakenEmptyAndOverlongNames)
{
    auto* other = new CZorvDbTextStyleTableRecord(db.get());
    other->setName(L"Other");
    ASSERT_TRUE(db->textStyleTable()->add(other));
    struct Case {
        std::wstring name;
        std::wstring message;
    };
    // "standard" and "OTHER" are taken although the case differs. The empty name and the one of
    // 10000 characters have messages of their own, and the limit is 80 characters.
    const Case cases[] = {
        {L"standard", L"Exist Name"},
        {L"OTHER", L"Exist Name"},
        {L"", L"A text style needs a name"},
        {std::wstring(10000, L'N'), L"A text style name holds at most 80 characters"},
    };
    for (const Case& c : cases) {
        // The messages add up over the cases, so they are cleared to compare each case with its
        // own message only.
        Messages().clear();
        CDlgNewTextStyle dlg(view);
        dlg.SetTextTable(db->textStyleTable());
        bool stayedOpen = false;
        EXPECT_EQ(RunModal(dlg, [&] {
            SetText(dlg, IDC_ZORV_TEXTSTYLE_NEWNAME, c.name.c_str());
            ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDOK, 0);
            // Checked between OK and Cancel, as the refusal must leave the dialog open for another
            // try.
            stayedOpen = ::IsWindow(dlg.m_hWnd);
            ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        }), IDCANCEL);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(Messages(), (std::vector<std::wstring>{c.message}));
    }
    // STANDARD and Other: no refused name may reach the table.
    EXPECT_EQ(db->textStyleTable()->numRecords(), 2);
}

TEST_F(TextStyleDialogTest, RenameModeHasItsCaptionAndRefusesTheCurrentName)
{
    CDlgNewTextStyle dlg(view);
    // The mode and the name have to be set before the dialog opens, because the caption and the
    // edit are filled from them.
    dlg.m_nRename = 1;
    dlg.m_strName = L"STANDARD";
    dlg.SetTextTable(db->textStyleTable());
    CStringW caption, shown;
    RunModal(dlg, [&] {
        dlg.GetWindowText(caption);
        shown = Text(dlg, IDC_ZORV_TEXTSTYLE_NEWNAME);
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDOK, 0);
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(caption, CStringW(L"Rename text style name"));
    EXPECT_EQ(shown, CStringW(L"STANDARD"));
    // The unchanged name counts as taken in this mode too, so OK on it is refused and only Cancel
    // closes the dialog.
    EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"Exist Name"}));
}

TEST_F(TextStyleDialogTest, AStyleTheTableKeepsStaysListedAfterDelete)
{
    auto* used = new CZorvDbTextStyleTableRecord(db.get());
    used->setName(L"Used");
    used->setFileName(L"hershey_greek");
    ASSERT_TRUE(db->textStyleTable()->add(used));
    // Making the style current is what keeps the table from deleting it. The Delete button is
    // still enabled, since only STANDARD turns it off.
    ASSERT_TRUE(db->setCurrentTextStyle(L"Used"));
    CDlgTextStyle dlg(view);
    dlg.setDatabase(db.get());
    CZorvModalScript answers;
    // Yes to the question whether to delete. The refusal comes after it, from the table, and is
    // reported as a message.
    answers.AnswerBox(IDYES);
    std::vector<CStringW> listed;
    CStringW shown;
    RunModal(dlg, [&] {
        Click(dlg, IDC_ZORV_TEXTSTYLE_DELETE);
        listed = Entries(dlg.m_cboStyleName);
        dlg.m_cboStyleName.GetWindowText(shown);
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(Style(L"Used"), used);
    // The entry must stay in the combo and stay selected. Removing it before the table has agreed
    // would leave a style in the drawing that the dialog does not show.
    EXPECT_EQ(listed, (std::vector<CStringW>{L"STANDARD", L"Used"}));
    EXPECT_EQ(shown, CStringW(L"Used"));
    EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"Text style Used is current or used by texts and cannot be deleted"}));
}

TEST_F(TextStyleDialogTest, WithoutADatabaseTheDialogIsEmpty)
{
    // setDatabase is left out, so there is no style table to read. The dialog still has to open
    // with an empty style list, and OK has to close it with no style to make current.
    CDlgTextStyle dlg(view);
    int styles = -1;
    RunModal(dlg, [&] {
        styles = dlg.m_cboStyleName.GetCount();
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(styles, 0);
}

} // namespace
